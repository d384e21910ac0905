// The text searcher over a real text: forward with its skip table,
// backward, case folding and the typographic quotes of Mac Roman text.
#include "TelaText/Common/MQTelaSearcher.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

namespace {

// Fills a text, starts a searcher at an offset and compares what Find returns, -1 meaning no
// match. Direction 0 looks forward for a match that begins at or after the start, direction 1
// backward for one that ends at or before it. One test builds and reads the skip table directly,
// and another changes the text between making the searcher and searching.
class MQTelaSearcherTest : public MQTelaTextFixture {};

TEST_F(MQTelaSearcherTest, FindsForwardAndBackward)
{
    struct Case {
        const char* name;
        const char* text;
        std::int32_t start;
        const char* pattern;
        bool matchCase;
        int direction;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"empty pattern matches at the start", "abcdef", 3, "", true, 0, 3},
        {"forward from the start", "xx abc abc", 0, "abc", true, 0, 3},
        {"forward from inside the first", "xx abc abc", 4, "abc", true, 0, 7},
        {"ending beyond the text is not found", "xx ab", 0, "abc", true, 0, -1},
        {"case ignored finds upper case", "xx ABC", 0, "abc", false, 0, 3},
        {"case ignored finds mixed case", "xx aBc", 0, "abc", false, 0, 3},
        {"case kept misses other cases", "xx aBc ABC", 0, "ABC", true, 0, 7},
        {"apostrophe finds the curly one", "it is don\xD5t", 0, "don't", true, 0, 6},
        {"curly apostrophe in the pattern finds the straight one", "don't", 0, "don\xD5t", false, 0, 0},
        {"curly double quotes are straight ones", "say \xD2hi\xD3", 0, "\"hi\"", true, 0, 4},
        {"curly before the last pattern character is not jumped over", "x\xD5s", 0, "'s", true, 0, 1},
        {"byte 146 is a letter, not a quote", "don\x92t", 0, "don't", false, 0, -1},
        {"byte 146 keeps its case pair", "DON\xEAT", 0, "don\x92t", false, 0, 0},
        {"skip past repeated prefixes", "aaaaab", 0, "aab", true, 0, 3},
        {"backward finds the nearest before the start", "abc abc abc", 9, "abc", true, 1, 4},
        {"backward match may end at the start", "abc abc", 7, "abc", true, 1, 4},
        {"backward from 3 with three characters only at 0", "abcabc", 3, "abc", true, 1, 0},
        {"backward from 2 with three characters finds nothing", "abcabc", 2, "abc", true, 1, -1},
        {"backward ignoring case", "ABC abc", 3, "abc", false, 1, 0},
        {"backward folds the curly apostrophe", "don\xD5t", 5, "don't", true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.text);
        MQTelaSearcher searcher(text.get(), c.start);
        // Backward from 9 in "abc abc abc", the match at 8 would end at 11, past the start, so the
        // answer is 4, whose match ends at 7.
        EXPECT_EQ(searcher.Find(MQString(c.pattern), c.matchCase, c.direction), c.expected);
    }
}

TEST_F(MQTelaSearcherTest, SkipTableGivesLaterCharactersTheSmallerShift)
{
    Fill("text");
    MQTelaSearcher searcher(text.get(), 0);
    // A shift is the distance from a character's last place to the pattern's end: b at index 1 of
    // four gives 4 - 1 - 1 = 2, and the a at index 3 wins over the one at 0 and gives 0. A
    // character the pattern lacks shifts by its length, 4.
    searcher.BuildSkipTable(MQString("abca"));
    EXPECT_EQ(searcher.GetSkip('a'), 0);
    EXPECT_EQ(searcher.GetSkip('b'), 2);
    EXPECT_EQ(searcher.GetSkip('c'), 1);
    EXPECT_EQ(searcher.GetSkip('z'), 4);
}

TEST_F(MQTelaSearcherTest, ForwardSearchSeesTheTextAsItIsWhenSearching)
{
    Fill("abc");
    MQTelaSearcher searcher(text.get(), 0);
    text->InsertText(MQString(" abc"), MQRangeSpec(3));
    // The match at 0 now lies before the start; the next, at 4, lies beyond the length of 3 the
    // text had when the searcher was made.
    searcher.SetStart(1);
    EXPECT_EQ(searcher.Find(MQString("abc"), true, 0), 4);
}

} // namespace
