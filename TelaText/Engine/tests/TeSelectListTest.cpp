// The selection core: setting and adding ranges, listing them as sorted
// disjoint pairs with trimming and widening, locating points on their
// lines, moving by characters and keeping off hidden text.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tests share a text of 28 characters with paragraphs at 0..15, 15..25 and 25..28, each return
// counting to its own paragraph. The word "two" is 4..7 and its two blanks reach to 9. The
// expected pairs are offsets into this text.
class TeSelection : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        mRecord = NewTextRecord("one two  three\rfour five\rsix");
    }
    void TearDown() override
    {
        TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    // Fetched again at each use, so no pointer into the list is held across a call that may change
    // it. A range takes two points, its ends in the order given.
    TeSelectPoint* Points() { return TeBlockPtr<TeSelectPoint>(TeRecordOf(mRecord).selection_list); }

    // Turns the listed ranges into plain pairs that the test macros can compare. A null pair lists
    // the record's own selection; otherwise the given pair is listed.
    std::vector<std::pair<std::int32_t, std::int32_t>> List(const TeSelectPair* pair, bool expand, bool trim)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const TeSelectPair& p : TeListRanges(mRecord, pair, expand, trim))
            out.emplace_back(p.start, p.end);
        return out;
    }

    TeMemRef mRecord = kTeNoBlock;
};

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(TeSelection, EqualOffsetsMakeACaretWithItsAnchor)
{
    TeSetSelectRange(mRecord, 6, 6, 0, false);
    // A caret counts as no range, although its point is still in the list and keeps its offset.
    EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    EXPECT_EQ(TeRecordOf(mRecord).extension_anchor, 6);
    EXPECT_EQ(TeCaretOffset(mRecord), 6);
    EXPECT_EQ(Points()[1].offset, 6);
    // A caret lists nothing as it stands; widened, it becomes its whole paragraph, 0..15.
    EXPECT_EQ(TeMakeSelectList(mRecord, nullptr, false, false), kTeNoBlock);
    EXPECT_EQ(List(nullptr, true, false), (Pairs{{0, 15}}));
}

TEST_F(TeSelection, AnAddedRangeGrowsTheCount)
{
    // Given backwards and set before the lower range, so the listing has to turn the ends as well
    // as sort the ranges.
    TeSetSelectRange(mRecord, 20, 16, 0, false);
    TeSetSelectRange(mRecord, 2, 6, kTeModAddRange, false);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 2);
    std::int32_t start = 0;
    std::int32_t end = 0;
    // With several ranges the answer spans them all, from the lowest start to the highest end,
    // including the unselected 6..16 between them.
    TeGetSelection(mRecord, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 20);
    EXPECT_EQ(List(nullptr, false, false), (Pairs{{2, 6}, {16, 20}}));
    // Without the modifier the list is cut back to one range.
    TeSetSelectRange(mRecord, 1, 3, 0, false);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 1);
    EXPECT_EQ(List(nullptr, false, false), (Pairs{{1, 3}}));
}

// A range set from code extends at its end, the first offset given being
// its anchor, whichever way the range runs; the anchor an extension with
// Shift had left stayed, and the next extension moved the other end.
TEST_F(TeSelection, ARangeSetFromCodeExtendsAtTheEndGivenLast)
{
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t end;
    };
    const Case cases[] = {
        {"forwards, to the old anchor", 2, 6},
        {"backwards, from the old start", 3, 1},
        {"forwards, elsewhere", 16, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3..6 made backwards from a caret at 6: the anchor is 6.
        TeSetSelectRange(mRecord, 6, 6, 0, false);
        // Moving by -3 from the caret leaves 3..6 with its anchor at the high end, which gives the
        // next range an old anchor to replace.
        TeMoveSelection(mRecord, -3, kTeModExtend | kTeModFromAnchor, false);
        ASSERT_EQ(TeRecordOf(mRecord).extension_anchor, 6);
        TeSetSelectRange(mRecord, c.start, c.end, 0, false);
        EXPECT_EQ(TeRecordOf(mRecord).extension_anchor, c.start);
        // One step on from the end given last: 2, 6 becomes 2..7, while 3, 1 moves its end from 1
        // to 2 and lists as 2..3. The expectation sorts the ends because the listing does.
        TeMoveSelection(mRecord, 1, kTeModExtend | kTeModFromAnchor, false);
        EXPECT_EQ(List(nullptr, false, false),
                  (Pairs{{std::min(c.start, c.end + 1), std::max(c.start, c.end + 1)}}));
    }
}

TEST_F(TeSelection, ListingGivesSortedDisjointPairs)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
        Pairs expected;
    };
    // A range starts no earlier than the end of the one before it: 8..12 after 2..10 is cut to
    // 10..12. One wholly inside another shrinks to an empty pair at its own end, so 4..6 stays in
    // the list as 6..6, and code that walks the list has to cope with empty pairs.
    const std::vector<Case> cases = {
        {"overlapping", {{8, 12}, {2, 10}}, {{2, 10}, {10, 12}}},
        {"inside another", {{2, 12}, {4, 6}}, {{2, 12}, {6, 6}}},
        {"reversed ends", {{9, 3}}, {{3, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool first = true;
        for (const auto& [a, b] : c.ranges) {
            // The first range goes in without the modifier, which clears what the previous case
            // left behind.
            TeSetSelectRange(mRecord, a, b, first ? 0 : kTeModAddRange, false);
            first = false;
        }
        EXPECT_EQ(List(nullptr, false, false), c.expected);
    }
}

TEST_F(TeSelection, AGivenPairIsPinnedAndSorted)
{
    // Each end is pinned to the text, 900 to 28 and -4 to 0, and then the two are put in order.
    const TeSelectPair pair{900, -4};
    EXPECT_EQ(List(&pair, false, false), (Pairs{{0, 28}}));
    const TeSelectPair empty{5, 5};
    EXPECT_TRUE(List(&empty, false, false).empty());
    EXPECT_EQ(List(&empty, true, false), (Pairs{{0, 15}}));
}

TEST_F(TeSelection, TrimmingDropsTheBlanksOfAGranularRange)
{
    TeSetSelectRange(mRecord, 4, 9, 0, false);
    EXPECT_EQ(List(nullptr, false, true), (Pairs{{4, 9}}));
    // Trimming needs the granular flag as well as the request: without it 4..9 keeps its blanks,
    // with it the range ends at 7, after "two".
    Points()[1].flags |= kTeSelectGranular;
    EXPECT_EQ(List(nullptr, false, true), (Pairs{{4, 7}}));
    EXPECT_EQ(List(nullptr, false, false), (Pairs{{4, 9}}));
    TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrNoSmartSelection);
    // Set again after the attributes changed, so that the blanks can be kept only because of the
    // attribute and not for want of the flag.
    Points()[1].flags |= kTeSelectGranular;
    EXPECT_EQ(List(nullptr, false, true), (Pairs{{4, 9}}));
}

TEST_F(TeSelection, ExpandingWidensToParagraphs)
{
    // The range touches the first two paragraphs, so its start goes back to 0 and its end on to
    // 25.
    TeSetSelectRange(mRecord, 5, 17, 0, false);
    EXPECT_EQ(List(nullptr, true, false), (Pairs{{0, 25}}));
    // A range ending at a paragraph start keeps out the next paragraph.
    TeSetSelectRange(mRecord, 16, 25, 0, false);
    EXPECT_EQ(List(nullptr, true, false), (Pairs{{15, 25}}));
}

TEST_F(TeSelection, GranularitiesWidenTheEnds)
{
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t end;
        std::int16_t modifiers;
        std::int32_t expectedStart;
        std::int32_t expectedEnd;
    };
    // Widening keeps the direction: 17, 5 by paragraphs gives 25, 0 and not 0, 25. The word case
    // takes the blanks after "two" along, and the line case comes out the same as the paragraph
    // case.
    const Case cases[] = {
        {"paragraphs", 5, 17, kTeModParagraph, 0, 25},
        {"paragraphs given backwards", 17, 5, kTeModParagraph, 25, 0},
        {"style runs", 17, 19, kTeModStyleRun, 15, 20},
        {"words with their blanks", 5, 6, kTeModWord, 4, 9},
        {"lines", 5, 17, kTeModLine, 0, 25},
        {"none", 17, 19, 0, 17, 19},
    };
    // Makes the style run 15..20 that the style case widens 17..19 to.
    SetAttribute(mRecord, 15, 20, kTeAttrBold, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetSelectRange(mRecord, c.start, c.end, c.modifiers, false);
        EXPECT_EQ(Points()[0].offset, c.expectedStart);
        EXPECT_EQ(Points()[1].offset, c.expectedEnd);
    }
}

TEST_F(TeSelection, CollapsingPinsAndMovingExtendsFromTheAnchor)
{
    // An offset past the text is pinned to its end, 28.
    TeCollapseSelection(mRecord, 500);
    EXPECT_EQ(TeCaretOffset(mRecord), 28);
    TeCollapseSelection(mRecord, 4);
    // The anchor stays at 4 while the other end moves: 4 to 6 to 7, then back past the anchor to
    // 2, and at last to 0, where the move of -100 is stopped.
    TeMoveSelection(mRecord, 2, kTeModFromAnchor, false);
    TeMoveSelection(mRecord, 1, kTeModFromAnchor, false);
    EXPECT_EQ(List(nullptr, false, false), (Pairs{{4, 7}}));
    TeMoveSelection(mRecord, -5, kTeModFromAnchor, false);
    EXPECT_EQ(List(nullptr, false, false), (Pairs{{2, 4}}));
    TeMoveSelection(mRecord, -100, kTeModFromAnchor, false);
    EXPECT_EQ(List(nullptr, false, false), (Pairs{{0, 4}}));
}

TEST_F(TeSelection, ThePointAtALineStartWithTheSideFlagStaysOnTheLineAbove)
{
    TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(mRecord).text_blocks);
    // The line records are written by hand, so the break at 8 does not depend on a page width or
    // on font measures. Two lines need three records, the last one being the terminator at the
    // text's end, 28. The pointer to them is taken after the count is set, since growing a block
    // can move it.
    TeSetBlockCount(block.lines, 3);
    auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    lines[0] = TeLineRecord{};
    lines[0].flags = kTeLineEnd | kTeLineFirst | kTeLineValid;
    lines[1] = TeLineRecord{};
    lines[1].offset = 8;
    lines[1].flags = kTeLineEnd | kTeLineFirst | kTeLineValid;
    lines[2] = TeLineRecord{};
    lines[2].offset = 28;
    lines[2].flags = kTeLineTerminator;
    // Marks the handmade lines as valid, so that they are taken as the block's layout.
    block.flags = kTeBlockLinesValid;
    TeMemRef positions = kTeNoBlock;
    const std::int32_t* pos = TeGetBlockPositions(mRecord, block, positions, nullptr);
    // The widths are worked out before the positions are released, as pos must not be read after
    // that. They cover the first line, 0..8, and the first three characters of the second, 8..11.
    const std::int32_t width = pos[8] - pos[0];
    const std::int32_t three = pos[11] - pos[8];
    TeReleasePositions(mRecord, positions);
    ASSERT_GT(width, 0);

    struct Case {
        const char* name;
        std::int32_t offset;
        std::uint16_t flags;
        std::uint16_t line;
        std::int32_t horizontal;
        bool side;
    };
    // Offset 8 is both the end of the first line and the start of the second, and the side flag
    // decides between them. At 11 there is no such choice, so the flag is cleared; that point is
    // located even without the locate flag.
    const Case cases[] = {
        {"at the line start", 8, kTeSelectLocate, 1, 0, false},
        {"with the side flag", 8, kTeSelectLocate | kTeSelectLineEndSide, 0, width, true},
        {"inside a line, the side flag goes", 11, kTeSelectLineEndSide, 1, three, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSelectPoint point{};
        point.offset = c.offset;
        point.flags = c.flags;
        TeLocateSelectPoint(mRecord, point);
        EXPECT_EQ(point.line_index, c.line);
        EXPECT_EQ(point.horizontal, c.horizontal);
        EXPECT_EQ(point.line_start, c.line == 0 ? 0 : 8);
        EXPECT_EQ((point.flags & kTeSelectLineEndSide) != 0, c.side);
        // Locating uses up the request, so the flag is gone whether or not it was set.
        EXPECT_EQ(point.flags & kTeSelectLocate, 0);
    }
}

TEST_F(TeSelection, HiddenTextPushesTheCaretPastIt)
{
    Hide(mRecord, 4, 8);
    struct Case {
        const char* name;
        std::int32_t caret;
        std::int32_t expected;
    };
    // Of the hidden range 4..8 only the inside pushes: 6 goes to 8, while a caret at either edge
    // stays where it is.
    const Case cases[] = {{"inside", 6, 8}, {"before", 4, 4}, {"after", 8, 8}, {"elsewhere", 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the attribute on. It is cleared so that the caret is put down
        // without it, and the offset is read once it is on again.
        TeSetAttributes(mRecord, TeGetAttributes(mRecord) & ~kTeAttrHiddenText);
        TeCollapseSelection(mRecord, c.caret);
        TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrHiddenText);
        EXPECT_EQ(TeCaretOffset(mRecord), c.expected);
    }
}

} // namespace
