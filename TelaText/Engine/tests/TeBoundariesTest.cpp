// Word, control-span, line and paragraph boundaries and the numbering of
// lines and paragraphs over hand-laid line records.
#include "TeHandLines.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Found by argument lookup from the assertions.
static bool operator==(const TeSelectPair& a, const TeSelectPair& b)
{
    return a.start == b.start && a.end == b.end;
}

// GoogleTest calls this when an assertion fails, so a mismatch shows as two offsets and not as raw
// bytes. It sits beside operator== outside the unnamed namespace, where argument lookup finds it.
static void PrintTo(const TeSelectPair& p, std::ostream* out)
{
    *out << "(" << p.start << ", " << p.end << ")";
}

namespace {

// Turns the functions that answer through two pointers into ones that return a pair, so a test can
// compare both ends in one assertion. ScannedParagraph is the slow reference that the
// block-spanning tests measure against.
class TeBoundariesTest : public TeHandLinesFixture {
protected:

    static TeSelectPair Paragraph(TeMemRef record, std::int32_t offset)
    {
        // No expected pair holds -5, so an end that the call leaves unwritten fails the
        // comparison.
        TeSelectPair p{-5, -5};
        TeGetBoundary(record, offset, &p.start, &p.end);
        return p;
    }

    static TeSelectPair Word(TeMemRef record, std::int32_t offset, bool back, bool blanks)
    {
        TeSelectPair p{-5, -5};
        TeFindWord(record, offset, &p.start, &p.end, back, blanks);
        return p;
    }

    // The paragraph around an offset found one character at a time.
    static TeSelectPair ScannedParagraph(TeMemRef record, std::int32_t offset, std::int32_t size)
    {
        // Offsets outside the text count as its nearest end, as the tests that ask for -1 and size
        // + 1 expect.
        const std::int32_t o = std::clamp(offset, 0, size);
        TeSelectPair expected{o, o};
        // Looks at the character before start, so the walk stops just after a real break. In
        // "ab\rcd\r" offset 4 goes back to 3, because the break is at 2.
        while (expected.start > 0 && !TeIsRealBreak(record, expected.start - 1))
            --expected.start;
        while (expected.end < size && !TeIsRealBreak(record, expected.end))
            ++expected.end;
        // A paragraph includes the character that ends it, and only the last one can lack it. In
        // "ab\rcd\r" offset 4 stops at the break at 5 and ends at 6, while offset 6 stays {6, 6}.
        if (expected.end < size)
            ++expected.end;
        return expected;
    }
};

TEST_F(TeBoundariesTest, OnlyARealParagraphCharacterEndsAParagraph)
{
    // Three CRs: an ordinary one, one whose style takes it as text (class
    // 0x100) and one that is hidden (attribute 10).
    const TeMemRef record = Record("one\rtwo\rthree\rfour\rfive");
    // The range is half open, so this touches the CR at 7 alone; the hidden one is at 13. The
    // ordinary CRs are at 3 and 18, and only these two may split the text.
    Style(record, 7, 8, [](TeStyleRecord& s, TeStyleRecord& m) {
        s.class_bits = kTeClassParagraph;
        m.class_bits = kTeClassParagraph;
    });
    Hide(record, 13, 14);
    struct Case {
        const char* name;
        std::int32_t offset;
        TeSelectPair paragraph;
    };
    // The CR at 3 belongs to the first paragraph, so offset 4 already opens the next. That one
    // runs over the CRs at 7 and 13 and ends after the one at 18, which gives {4, 19}.
    const Case cases[] = {
        {"first paragraph", 1, {0, 4}},
        {"at a paragraph's first character", 4, {4, 19}},
        {"over the CR taken as text", 8, {4, 19}},
        {"over the hidden CR", 15, {4, 19}},
        {"last paragraph without a CR", 21, {19, 23}},
        {"at the end of the text", 23, {19, 23}},
        {"before the text", -3, {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Paragraph(record, c.offset), c.paragraph);
        // TeGetParagraphStart has to agree with the start of the full answer for the same offset,
        // also before the text and at its end.
        EXPECT_EQ(TeGetParagraphStart(record, c.offset), c.paragraph.start);
    }
    EXPECT_FALSE(TeIsRealBreak(record, 7));
    EXPECT_FALSE(TeIsRealBreak(record, 13));
    EXPECT_TRUE(TeIsRealBreak(record, 18));
    // Offset 23 is the text length, so there is no character to be a break.
    EXPECT_FALSE(TeIsRealBreak(record, 23));
}

TEST_F(TeBoundariesTest, AFinalParagraphCharacterLeavesAnEmptyParagraphAtTheEnd)
{
    const TeMemRef record = Record("ab\rcd\r");
    // The text has 6 bytes and the last is a CR. Offset 6 lies after that break and gets an empty
    // paragraph, while offset 5 is the CR itself and still belongs to {3, 6}.
    EXPECT_EQ(Paragraph(record, 6), (TeSelectPair{6, 6}));
    EXPECT_EQ(Paragraph(record, 5), (TeSelectPair{3, 6}));
    EXPECT_EQ(TeGetParagraphStart(record, 6), 6);
    // An offset past the end is taken as the end, so 9 answers like 6.
    EXPECT_EQ(TeGetParagraphStart(record, 9), 6);
    EXPECT_EQ(TeGetParagraphStart(Record(""), 0), 0);
    // Asked without a pair: is the caret at a paragraph start?
    const TeProcId hook = TeRecordOf(record).hooks.procs[kTeHookBoundary];
    struct Case {
        std::int32_t caret;
        std::int32_t atStart;
    };
    // Carets 0, 3 and 6 stand at the text start or just after a CR and answer 1; carets 1 and 4
    // are inside a paragraph and answer 0.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{3, 1}, Case{4, 0}, Case{6, 1}}) {
        SCOPED_TRACE(c.caret);
        SetCaret(record, c.caret);
        EXPECT_EQ(TeCallProc<TeBoundaryHook>(hook, record, static_cast<TeSelectPair*>(nullptr)), c.atStart);
    }
}

TEST_F(TeBoundariesTest, WordsAndTheirTrailingBlanks)
{
    //                          0123456789012345678901
    const TeMemRef record = Record("say  hello, caf\x8E oui\t!");
    struct Case {
        const char* name;
        std::int32_t offset;
        bool back;
        bool blanks;
        TeSelectPair word;
    };
    // The flags change the answer only in places. Blanks adds the two spaces after "say", {0, 3}
    // becoming {0, 5}, but stops before the tab at 20. Back takes the character before the offset:
    // at 11 that is the comma, {10, 11}. Without back, offset 10 still answers "hello", though the
    // comma stands there.
    const Case cases[] = {
        {"word start, no blanks", 0, false, false, {0, 3}},
        {"word start, both trailing blanks", 0, false, true, {0, 5}},
        {"inside a word", 7, false, false, {5, 10}},
        {"punctuation ends a word", 9, false, true, {5, 10}},
        {"a word end belongs to the word", 10, false, true, {5, 10}},
        {"a lone blank", 11, false, true, {11, 12}},
        {"after a word end, back: the character before", 11, true, false, {10, 11}},
        {"between two blanks: the blank after", 4, false, false, {4, 5}},
        {"between two blanks, back: the blank before", 4, true, false, {3, 4}},
        {"a Mac Roman letter is part of the word", 13, false, false, {12, 16}},
        {"a tab stays out of the trailing blanks", 17, false, true, {17, 20}},
        {"at the end of the text: nothing", 22, false, false, {22, 22}},
        {"at the end of the text, back: the last character", 22, true, false, {21, 22}},
        {"the insertion point", -1, false, false, {5, 10}},
    };
    // Serves the case with offset -1, which asks for the word at the caret: 6 is inside "hello",
    // so the answer is {5, 10}.
    SetCaret(record, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Word(record, c.offset, c.back, c.blanks), c.word);
    }
    const TeMemRef empty = Record("");
    EXPECT_EQ(Word(empty, 0, false, true), (TeSelectPair{0, 0}));
}

TEST_F(TeBoundariesTest, ATwoByteCharacterIsAWordOfItsOwn)
{
    //                          0123456789
    const TeMemRef record = Record("ab\x81\x40\x82\x41 cd");
    // Marks bytes 2 to 5 as two-byte text, two characters of two bytes each. The second bytes,
    // 0x40 and 0x41, would be "@" and "A" if read alone.
    Wide(record, 2, 6);
    struct Case {
        std::int32_t offset;
        TeSelectPair word;
    };
    // Offsets 3 and 5 point at second bytes and must still answer the whole character. Offset 1
    // shows that the word "ab" ends at 2, where the two-byte text begins, without a blank between
    // them.
    for (const Case c : {Case{2, {2, 4}}, Case{3, {2, 4}}, Case{5, {4, 6}}, Case{1, {0, 2}}, Case{8, {7, 9}}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(Word(record, c.offset, false, false), c.word);
    }
}

TEST_F(TeBoundariesTest, ControlSpansRunBetweenControlCharacters)
{
    //                          0 12 3 45 678
    const TeMemRef record = Record("ab\tcd e\rf");
    struct Case {
        std::int32_t offset;
        TeSelectPair span;
    };
    // A span includes the control character that closes it: the tab at 2 gives {0, 3} and the CR
    // at 7 gives {3, 8}. The blank at 5 is no control character and does not split the span.
    for (const Case c : {Case{1, {0, 3}}, Case{3, {3, 8}}, Case{5, {3, 8}}, Case{8, {8, 9}}}) {
        SCOPED_TRACE(c.offset);
        TeSelectPair span{-5, -5};
        TeFindControlSpan(record, c.offset, &span.start, &span.end, false);
        EXPECT_EQ(span, c.span);
    }
}

// "one two three\rfour five": a wrapped line, a line ended by the paragraph
// character and the last line.
class TeLineNumbersTest : public TeBoundariesTest {
protected:
    void SetUp() override
    {
        TeBoundariesTest::SetUp();
        mRecord = Record("one two three\rfour five");
        Lay(mRecord, {0, 8, 14});
        // Each entry is an offset and its flags in hex. The three lines all carry kTeLineEnd, and
        // the terminator stands at the text length, 23. The check is fatal, so no test body runs
        // over a layout its numbers were not written for.
        ASSERT_EQ(Dump(mRecord), "0:8f00 8:cc00 14:8e00 23:ffff");
    }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeLineNumbersTest, TheLineAroundAnOffset)
{
    struct Case {
        std::int32_t offset;
        TeSelectPair line;
        std::int32_t lineStart;
    };
    // A line's end is the next line's start, so offset 8 belongs to the second line and 7 to the
    // first. Offset 23 has no line after it and stays in the last.
    const Case cases[] = {{0, {0, 8}, 0},    {7, {0, 8}, 0},     {8, {8, 14}, 8},
                          {13, {8, 14}, 8},  {14, {14, 23}, 14}, {23, {14, 23}, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TeSelectPair line{-5, -5};
        TeFindLineBounds(mRecord, c.offset, &line.start, &line.end);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(TeLineStartAt(mRecord, c.offset), c.lineStart);
    }
    // Offset -1 again means the caret, here 10, which is in the line {8, 14}.
    SetCaret(mRecord, 10);
    TeSelectPair line{};
    TeFindLineBounds(mRecord, -1, &line.start, &line.end);
    EXPECT_EQ(line, (TeSelectPair{8, 14}));
}

TEST_F(TeLineNumbersTest, LineAndParagraphNumbers)
{
    struct Case {
        std::int32_t offset;
        std::int32_t line;
        std::int32_t lineAtEnd;
        std::int32_t paragraph;
    };
    const Case cases[] = {{0, 1, 1, 1},  {7, 1, 1, 1},  {8, 2, 1, 1},  {13, 2, 2, 1},
                          {14, 3, 2, 2}, {20, 3, 3, 2}, {23, 3, 3, 2}, {99, 3, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(TeLineNumberAt(mRecord, c.offset, false), c.line);
        EXPECT_EQ(TeLineNumberAt(mRecord, c.offset, true), c.lineAtEnd);
        EXPECT_EQ(TeParagraphNumberAt(mRecord, c.offset), c.paragraph);
    }
    EXPECT_EQ(TeCountLines(mRecord), 3);
    EXPECT_EQ(TeCountParagraphs(mRecord), 2);
}

TEST_F(TeLineNumbersTest, TheRangeOfANumberedLineOrParagraph)
{
    struct Case {
        const char* name;
        bool paragraph;
        std::int32_t number;
        TeSelectPair range;
    };
    const Case cases[] = {
        {"line 0 is empty at the start", false, 0, {0, 0}},
        {"a wrapped line without its last character", false, 1, {0, 7}},
        {"a line without its paragraph character", false, 2, {8, 13}},
        {"the last line to the end", false, 3, {14, 23}},
        {"past the last line", false, 7, {14, 23}},
        {"paragraph 0 is empty at the start", true, 0, {0, 0}},
        {"a paragraph over two lines", true, 1, {0, 13}},
        {"the last paragraph", true, 2, {14, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so an earlier answer cannot stand in for one that was not
        // written.
        TeSelectPair range{-5, -5};
        if (c.paragraph)
            TeParagraphRange(mRecord, c.number, &range.start, &range.end);
        else
            TeLineRange(mRecord, c.number, &range.start, &range.end);
        EXPECT_EQ(range, c.range);
    }
}

TEST_F(TeLineNumbersTest, NumberingNeedsLineCounting)
{
    // Cleared after the layout, so the line records are still there. The numbering functions must
    // then answer 0 and the range functions an empty range at the start, while TeLineStartAt still
    // finds 8 from the lines.
    TeRecordOf(mRecord).attributes &= ~kTeAttrCounting;
    EXPECT_EQ(TeCountLines(mRecord), 0);
    EXPECT_EQ(TeCountParagraphs(mRecord), 0);
    EXPECT_EQ(TeLineNumberAt(mRecord, 10, false), 0);
    EXPECT_EQ(TeParagraphNumberAt(mRecord, 10), 0);
    TeSelectPair range{-5, -5};
    TeLineRange(mRecord, 2, &range.start, &range.end);
    EXPECT_EQ(range, (TeSelectPair{0, 0}));
    // The range already holds {0, 0} from the line call; without this reset the paragraph check
    // would pass even if nothing were written.
    range = TeSelectPair{-5, -5};
    TeParagraphRange(mRecord, 2, &range.start, &range.end);
    EXPECT_EQ(range, (TeSelectPair{0, 0}));
    // Boundaries that do not count still answer.
    EXPECT_EQ(TeLineStartAt(mRecord, 10), 8);
}

TEST_F(TeBoundariesTest, AFinalParagraphCharacterEndsInAnEmptyLine)
{
    const TeMemRef record = Record("ab\rcd\r");
    Lay(record, {0, 3});
    // Two line starts are given, yet three lines appear: the final CR adds an empty line at 6, at
    // the same offset as the terminator.
    ASSERT_EQ(Dump(record), "0:ce00 3:ce00 6:8e00 6:ffff");
    EXPECT_EQ(TeLineNumberAt(record, 6, false), 3);
    EXPECT_EQ(TeLineNumberAt(record, 5, false), 2);
    TeSelectPair line{-5, -5};
    TeFindLineBounds(record, 6, &line.start, &line.end);
    EXPECT_EQ(line, (TeSelectPair{6, 6}));
    TeLineRange(record, 3, &line.start, &line.end);
    EXPECT_EQ(line, (TeSelectPair{6, 6}));
}

// A run of lines is Find's answer for each line in turn, from the one
// holding the offset until one ends at or past the limit or the block ends:
// the wrapped line, the paragraph's end, the empty line after a final
// paragraph character, and a block boundary.
TEST_F(TeBoundariesTest, ARunOfLinesIsFindsAnswerLineByLine)
{
    using Lines = std::vector<std::pair<std::int32_t, std::int32_t>>;
    const TeMemRef wrapped = Record("one two three\rfour five");
    Lay(wrapped, {0, 8, 14});
    const TeMemRef closed = Record("ab\rcd\r");
    Lay(closed, {0, 3});
    // The block lengths 11 and 12 cut the text inside "three", so a line has to start at 11 as
    // well.
    const TeMemRef blocks = Record("one two\rthree four\rfive", {11, 12});
    Lay(blocks, {0, 8, 11, 19});
    struct Case {
        const char* name;
        TeMemRef record;
        std::int32_t offset;
        std::int32_t to;
        Lines lines;
    };
    // The limit is compared with line ends. From 9 to 14 the first line already ends at 14 and the
    // run stops; from 3 to 9 the first ends at 8, so the line {8, 14} is added. The limit 100 lets
    // a run go to the end of its block, which from offset 2 is 11.
    const Case cases[] = {
        {"every line", wrapped, 0, 100, {{0, 8}, {8, 14}, {14, 23}}},
        {"from inside a line to its own end", wrapped, 9, 14, {{8, 14}}},
        {"up to the next line's end", wrapped, 3, 9, {{0, 8}, {8, 14}}},
        {"the empty last line", closed, 1, 100, {{0, 3}, {3, 6}, {6, 6}}},
        {"to the block's end", blocks, 2, 100, {{0, 8}, {8, 11}}},
        {"in the second block", blocks, 11, 100, {{11, 19}, {19, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TeLineBoundsFinder::Line> found;
        {
            // The inner scope ends the finder's life before TeFindLineBounds is called on the same
            // record below.
            const TeLineBoundsFinder finder(c.record);
            finder.FindRun(c.offset, c.to, found);
        }
        Lines lines;
        for (const TeLineBoundsFinder::Line& line : found) {
            lines.emplace_back(line.start, line.end);
            // Asks at the first and the last character of the line. For the empty line {6, 6}, end
            // - 1 would be 5, which lies in the line before, so max keeps it at 6.
            for (const std::int32_t at : {line.start, std::max(line.start, line.end - 1)}) {
                TeSelectPair alone{-5, -5};
                TeFindLineBounds(c.record, at, &alone.start, &alone.end);
                EXPECT_EQ(alone, (TeSelectPair{line.start, line.end})) << at;
            }
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TeBoundariesTest, ParagraphsGoOnAcrossTextBlocks)
{
    // The first block ends inside the second paragraph.
    const TeMemRef record = Record("one two\rthree four\rfive", {11, 12});
    Lay(record, {0, 8, 11, 19});
    // Offsets count from the start of each block: the lines at 11 and 19 of the text show as 0 and
    // 8 in the second block, and its terminator is at 12.
    ASSERT_EQ(Dump(record), "0:ce00 8:8e01 11:ffff | 0:cc00 8:8e00 12:ffff");
    struct Case {
        std::int32_t offset;
        std::int32_t paragraph;
    };
    // Offset 11 starts a block but not a paragraph, so it stays in paragraph 2; the number changes
    // only at 19, after the CR at 18.
    for (const Case c : {Case{2, 1}, Case{9, 2}, Case{11, 2}, Case{15, 2}, Case{19, 3}, Case{23, 3}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(TeParagraphNumberAt(record, c.offset), c.paragraph);
    }
    EXPECT_EQ(TeCountParagraphs(record), 3);
    TeSelectPair range{-5, -5};
    TeParagraphRange(record, 2, &range.start, &range.end);
    // TeParagraphRange leaves the closing CR at 18 out, while the boundary of the same paragraph
    // below includes it and ends at 19.
    EXPECT_EQ(range, (TeSelectPair{8, 18}));
    TeParagraphRange(record, 3, &range.start, &range.end);
    EXPECT_EQ(range, (TeSelectPair{19, 23}));
    EXPECT_EQ(Paragraph(record, 12), (TeSelectPair{8, 19}));
    EXPECT_EQ(TeLineStartAt(record, 22), 19);
}

TEST_F(TeBoundariesTest, ParagraphBoundsOverManyBlocksMatchACharacterByCharacterScan)
{
    // Blocks of 3, 5, 1, 6 and 9 bytes; CRs at block edges, one taken as
    // text and one hidden, and an empty paragraph.
    const std::string text = "ab\rcd\r\ref\rgh\rijk\rlm\rnop\r";
    const TeMemRef record = Record(text, {3, 5, 1, 6, 9});
    // Offset 9, the first byte of the fourth block, is the CR taken as text, and the one at 12 is
    // hidden. That joins "ef", "gh" and "ijk" into one paragraph, {7, 17}, which touches four
    // blocks.
    Style(record, 9, 10, [](TeStyleRecord& s, TeStyleRecord& m) {
        s.class_bits = kTeClassParagraph;
        m.class_bits = kTeClassParagraph;
    });
    Hide(record, 12, 13);
    const auto size = static_cast<std::int32_t>(text.size());
    // Goes one past each end, so offsets outside the text are compared with the clamped scan as
    // well.
    for (std::int32_t offset = -1; offset <= size + 1; ++offset) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(Paragraph(record, offset), ScannedParagraph(record, offset, size));
        EXPECT_EQ(TeGetParagraphStart(record, offset), ScannedParagraph(record, offset, size).start);
    }
    // The scan relies on TeIsRealBreak, so a wrong break could mislead both sides alike. These
    // written-out pairs do not depend on it: {6, 7} is the paragraph of a lone CR and {24, 24} the
    // empty one after the last.
    EXPECT_EQ(Paragraph(record, 4), (TeSelectPair{3, 6}));
    EXPECT_EQ(Paragraph(record, 6), (TeSelectPair{6, 7}));
    EXPECT_EQ(Paragraph(record, 7), (TeSelectPair{7, 17}));
    EXPECT_EQ(Paragraph(record, 24), (TeSelectPair{24, 24}));
}

TEST_F(TeBoundariesTest, ParagraphBoundsOfGeneratedTextsMatchACharacterByCharacterScan)
{
    // Texts made of paragraphs of 0 to 40 bytes with runs of CRs taken as
    // text or hidden, over blocks of 1 to 61 bytes; every offset is looked
    // up and checked against the definition.
    struct Case {
        const char* name;
        std::uint32_t seed;
        int paragraphs;
    };
    for (const Case c : {Case{"short paragraphs", 7, 30}, Case{"long paragraphs", 99, 12},
                         Case{"many blocks", 1234, 60}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own seed, so its text, blocks and styles are the same in every
        // run and do not depend on the other cases. Adding or moving a call of next changes
        // everything drawn after it.
        std::uint32_t state = c.seed;
        const auto next = [&state](std::uint32_t n) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on every
            // platform with a 32-bit unsigned int.
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % n;
        };
        std::string text;
        for (int p = 0; p < c.paragraphs; ++p) {
            // The first letter of the case name picks the length: "long paragraphs" draws 0 to 40
            // letters, the others 0 to 8. Renaming a case can therefore change its text.
            text.append(next(c.name[0] == 'l' ? 41 : 9), static_cast<char>('a' + next(26)));
            text += '\r';
        }
        // About half of the draws end the text without a CR, so both kinds of last paragraph can
        // occur.
        if (next(2) == 0)
            text += "tail";
        std::vector<std::int32_t> blocks;
        for (std::size_t used = 0; used < text.size();) {
            // The last length is cut to what is left, so the lengths add up to exactly the size of
            // the text.
            const auto length = static_cast<std::int32_t>(std::min<std::size_t>(1 + next(61), text.size() - used));
            blocks.push_back(length);
            used += static_cast<std::size_t>(length);
        }
        const TeMemRef record = Record(text, blocks);
        const auto size = static_cast<std::int32_t>(text.size());
        // About one CR in three is taken as text and one in six hidden,
        // often several in a row.
        for (std::int32_t at = 0; at < size; ++at) {
            if (text[static_cast<std::size_t>(at)] != '\r')
                continue;
            // Of the six values, 0 and 1 make the CR text, 2 hides it, and 3 to 5 leave it a real
            // break.
            const std::uint32_t kind = next(6);
            if (kind < 2) {
                Style(record, at, at + 1, [](TeStyleRecord& st, TeStyleRecord& m) {
                    st.class_bits = kTeClassParagraph;
                    m.class_bits = kTeClassParagraph;
                });
            } else if (kind == 2) {
                Hide(record, at, at + 1);
            }
        }
        for (std::int32_t offset = -1; offset <= size + 1; ++offset) {
            SCOPED_TRACE(offset);
            // Fatal, unlike the checks in the smaller tests: one wrong boundary would fail at many
            // offsets, and the first one, with the case name and offset traced, is enough to find
            // it.
            ASSERT_EQ(Paragraph(record, offset), ScannedParagraph(record, offset, size));
            ASSERT_EQ(TeGetParagraphStart(record, offset), ScannedParagraph(record, offset, size).start);
        }
    }
}

} // namespace
