// Walks over a text through its interface: paragraphs, the n-th paragraph,
// words, sentences and resolved ranges.
#include "TelaText/Common/MQParagraphIterator.h"
#include "TelaText/Common/MQResolvedRange.h"
#include "TelaText/Common/MQSentence.h"
#include "TelaText/Common/MQWordBreaker.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include <vector>

namespace {

// Each test loads its text with Fill, which replaces what was there before, so a test may fill
// twice and count offsets from 0 again. Ranges are half open, and a paragraph's range includes its
// closing return.
class MQTextWalksTest : public MQTelaTextFixture {
protected:
    // Gathers the paragraph ranges from the one holding the offset to the last. A start inside a
    // paragraph yields that paragraph whole: from 3 in "A\rBB\rC" the first range is {2, 5}, not
    // {3, 5}.
    std::vector<MQRange> Walk(std::int32_t from)
    {
        std::vector<MQRange> seen;
        const MQTextPosition position(from);
        const MQParagraphIterator end = MQParagraphIterator::End(text.get());
        for (MQParagraphIterator it = MQParagraphIterator::Begin(text.get(), &position); it.NotEquals(end);
             it.Next())
            seen.push_back(it.Get().GetRange());
        return seen;
    }
};

TEST_F(MQTextWalksTest, ParagraphWalkVisitsEachParagraphOnce)
{
    Fill("A\rBB\rC");
    EXPECT_EQ(Walk(0), (std::vector<MQRange>{{0, 2}, {2, 5}, {5, 6}}));
    EXPECT_EQ(Walk(3), (std::vector<MQRange>{{2, 5}, {5, 6}}));
    Fill("A\rB\r");
    EXPECT_EQ(Walk(0), (std::vector<MQRange>{{0, 2}, {2, 4}})) << "no empty paragraph after the last return";
}

TEST_F(MQTextWalksTest, IteratorsShareStateAndAtEndOnesAreEqual)
{
    Fill("A\rB\rC");
    const MQTextPosition start(0);
    MQParagraphIterator a = MQParagraphIterator::Begin(text.get(), &start);
    MQParagraphIterator shared = a;
    // The iterator handed back must have a state of its own: it stays on {0, 2} while a, and with
    // it shared, moves on to {2, 4}.
    const MQParagraphIterator before = a.PostIncrement();
    EXPECT_EQ(before.Get().GetRange(), (MQRange{0, 2}));
    EXPECT_EQ(shared.Get().GetRange(), (MQRange{2, 4})) << "copies share the state";

    MQParagraphIterator last = MQParagraphIterator::Begin(text.get(), &start);
    // Three paragraphs, so the third step leaves the last one. The iterator then equals End
    // although the two report different ranges: at the end, equality says nothing about position.
    last.Next().Next().Next();
    const MQParagraphIterator end = MQParagraphIterator::End(text.get());
    EXPECT_TRUE(last.Equals(end));
    EXPECT_NE(last.Get().GetRange(), end.Get().GetRange());
    EXPECT_FALSE(end.Equals(a));
    EXPECT_FALSE(a.Equals(end));
}

TEST_F(MQTextWalksTest, ParagraphByIndex)
{
    Fill("A\rBB\rC");
    EXPECT_EQ(GetParagraphRangeByIndex(text.get(), 0), (MQRange{0, 2}));
    EXPECT_EQ(GetParagraphRangeByIndex(text.get(), 2), (MQRange{5, 6}));
    EXPECT_EQ(GetParagraphRangeByIndex(text.get(), 3), kUnsetRange);
    EXPECT_EQ(GetParagraphRangeByIndex(text.get(), -1), kUnsetRange);
}

TEST_F(MQTextWalksTest, WordBreakerFindsWords)
{
    // The start is compared in every case, the word and the end only when a word is expected.
    struct Case {
        const char* name;
        std::string text;
        std::int32_t from;
        const char* word;
        std::int32_t start;
        std::int32_t end;
        bool found;
    };
    // The range counts characters of the text, not of the word: "ab[]cd" spans 0 to 6 while the
    // word "abcd" has four letters. With no word left, the start is the text's length, 6 for "ab
    // ()".
    const Case cases[] = {
        {"inside parentheses", "(see) it", 0, "see", 1, 4, true},
        {"after the parenthesis", "(see) it", 4, "it", 6, 8, true},
        {"full stops and apostrophes stay inside", "don't. now", 0, "don't.", 0, 6, true},
        {"an empty bracket pair is dropped", "ab[]cd ef", 0, "abcd", 0, 6, true},
        {"a lone bracket ends the word", "ab[cd", 0, "ab", 0, 2, true},
        {"a carriage return ends the word after it", "ab\rcd", 0, "ab\r", 0, 3, true},
        {"curly double quotes break", "\xD2hi\xD3", 0, "hi", 1, 3, true},
        {"only break characters left", "ab  ()", 2, "", 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.text);
        const MQWordBreaker::Word w = MQWordBreaker(text.get()).NextWord(c.from);
        EXPECT_EQ(w.found, c.found);
        EXPECT_EQ(w.start, c.start);
        if (c.found) {
            EXPECT_EQ(w.word.str(), c.word);
            EXPECT_EQ(w.end, c.end);
        }
        EXPECT_FALSE(w.spare);
    }
    EXPECT_FALSE(MQWordBreaker().NextWord(0).found);
    // A return ends a word yet is no break character, which is why it stays in the word "ab\r"
    // above.
    EXPECT_FALSE(MQWordBreaker::IsBreakCharacter('\r'));
    EXPECT_TRUE(MQWordBreaker::IsBreakCharacter(201));
}

TEST_F(MQTextWalksTest, LongWordIsCutAt255)
{
    Fill(std::string(300, 'w') + " x");
    const MQWordBreaker::Word w = MQWordBreaker(text.get()).NextWord(0);
    EXPECT_EQ(w.word.length(), 255u);
    // The end is where the word was cut, not 300 where the letters stop.
    EXPECT_EQ(w.end, 255);
}

TEST(MQSentenceTest, TrimmedRangeDropsTrailingBlanks)
{
    EXPECT_EQ(MQSentence(MQString("Hello  \r"), 100).GetTrimmedRange(), (MQRange{100, 105}));
    EXPECT_EQ(MQSentence(MQString("Hello  \r"), 100).GetRange(), (MQRange{100, 108}));
    EXPECT_EQ(MQSentence().GetTrimmedRange(), (MQRange{0, 0}));
    // With nothing but blanks, trimming stops at the sentence's start and leaves an empty range
    // there.
    EXPECT_EQ(MQSentence(MQString(" \r "), 7).GetTrimmedRange(), (MQRange{7, 7}));
}

TEST_F(MQTextWalksTest, ResolvedRangeKnowsItsSurroundings)
{
    Fill("One\rTwo\rThree");
    text->SetSelection(MQRangeSpec(4, 8), 0);
    // Given no range, it takes the text's selection, so that has to be set first.
    const MQResolvedRange selection(text.get());
    EXPECT_EQ(selection.GetRange(), (MQRange{4, 8}));
    EXPECT_EQ(selection.GetLength(), 4);
    EXPECT_TRUE(selection.EndsWithReturn());
    EXPECT_FALSE(selection.StartsWithReturn());
    EXPECT_FALSE(selection.IsAtTextStart());
    EXPECT_FALSE(selection.IsAtTextEnd());
    EXPECT_EQ(selection.GetStartParagraph(), (MQRange{4, 8}));
    // The end offset 8 already belongs to "Three", though the last selected character is the
    // return after "Two"; hence the selection counts as in the last paragraph.
    EXPECT_EQ(selection.GetEndParagraph(), (MQRange{8, 13}));
    EXPECT_TRUE(selection.IsInLastParagraph());

    const MQResolvedRange caret(text.get(), MQRangeSpec(4));
    EXPECT_FALSE(caret.EndsWithReturn()) << "a return before an empty range does not count";
    const MQResolvedRange first(text.get(), MQRangeSpec(3, 5));
    EXPECT_TRUE(first.StartsWithReturn());
    EXPECT_FALSE(first.IsInLastParagraph());
    EXPECT_TRUE(MQResolvedRange(text.get(), MQRangeSpec(0, 13)).IsAtTextEnd());
}

} // namespace
