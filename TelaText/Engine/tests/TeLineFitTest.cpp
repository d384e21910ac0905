// The default line builder and line fitting, and mixed-direction lines:
// width and page fits, the page-break offset, lines that never wrap, the
// ordering and mirroring of right-to-left pieces.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeLineFit.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Layout/TePositions.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kAdvance = 6;
constexpr std::int32_t kLineHeight = 12;

// Counts the builder calls, so a test can tell a line that was built again from one that was only
// moved or accepted as it was.
int gBuilds = 0;
// Units the next built line is made wider by; -1 widens every line.
std::int32_t gWiden = 0;
// While false, the widening is used up by the first line it touches, so a second build of that
// line comes out at its normal width. While true, each build is widened.
bool gWidenAlways = false;

// Stands in for the default builder through the record's line builder hook. It lets the default
// builder do the whole line, then moves the right edge of the last segment. The builder leaves
// `state->record` one past the segment it wrote last, hence the `- 1`. With `gWiden` at 0 it is a
// plain call counter.
void WideningBuilder(TeMemRef record, TeLineState* state)
{
    ++gBuilds;
    TeDefaultLineBuild(record, state);
    // Without a segment, `state->record - 1` would not belong to this line, so nothing is widened
    // then.
    if (gWiden != 0 && state->segments > 0) {
        (state->record - 1)->bounds.right += gWiden;
        if (!gWidenAlways)
            gWiden = 0;
    }
}

// Makes a line record for the ordering and mirroring tests, where only the flags and the
// horizontal edges matter. Offsets stay 0 and the height is fixed at 12.
TeLineRecord Piece(std::int32_t left, std::int32_t right, std::uint16_t flags)
{
    // TeRect is written top, left, bottom, right, which is why `left` and `right` stand second and
    // fourth. The same order holds for the rectangles in the tests below.
    return TeLineRecord{0, 0, 0, static_cast<std::uint16_t>(kTeLineValid | flags), 0, TeRect{0, left, 12, right}};
}

class TeFit : public TeEngineFixture {
protected:
    // The counters are globals and outlive a test, so they are reset here. A widening left over
    // from one test would otherwise change the first line of the next.
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        gBuilds = 0;
        gWiden = 0;
        gWidenAlways = false;
    }

    // Makes the page area repeat downwards: an area 100 high goes on at 100 with area index 1. The
    // info is read first and written back whole, so that only this one flag changes.
    static void Paginate(TeMemRef record)
    {
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags |= kTeInfoRepeatVertical;
        TeSetDocInfo(record, info, true, 0);
    }

    // Gives all paragraphs the same space before. In the mask, -1 sets all bits of `space_before`,
    // which marks that field as the one to take from `p`.
    static void SpaceBefore(TeMemRef record, std::int32_t amount)
    {
        const TeSelectPair all{0, TeGetTextSize(record)};
        Paragraphs(record, &all, [&](TeParInfo& p, TeParInfo& m) {
            p.space_before = amount;
            m.space_before = -1;
        });
    }

    // "abcdef" on one line of three pieces: "ab" left to right, "cd" right
    // to left, "ef" left to right.
    TeMemRef MixedLine()
    {
        const TeMemRef record = Record("abcdef");
        TeTextBlock& block = Block(record);
        // The middle piece is 24 wide, twice the 12 of its neighbours, so that its edges at 12 and
        // 36 can't be mistaken for positions counted in characters. The terminator carries the
        // offset after the last character and an empty rectangle at the line's lower right end.
        const TeLineRecord pieces[] = {
            TeLineRecord{0, 0, 0, 0x0C00, 0, TeRect{0, 0, 12, 12}},
            TeLineRecord{2, 0, 0, 0x0800 | kTeLineRightToLeft, 0, TeRect{0, 12, 12, 36}},
            TeLineRecord{4, 0, 0, 0x8800, 0, TeRect{0, 36, 12, 48}},
            TeLineRecord{6, 0, 0, kTeLineTerminator, 0, TeRect{12, 48, 12, 48}},
        };
        // The block has to hold four records, three pieces and the terminator, before they are
        // copied into it.
        TeSetBlockCount(block.lines, 4);
        std::copy(std::begin(pieces), std::end(pieces), TeBlockPtr<TeLineRecord>(block.lines));
        // Assigned rather than or-ed, so no text-changed mark is left beside it and the
        // handwritten records stand as the block's current lines. Tests that use this record must
        // not call Relayout, which would replace them.
        block.flags = kTeBlockLinesValid;
        return record;
    }

    // The range in a style of its own (the attribute makes one), laid out
    // right to left.
    static void RightToLeft(TeMemRef record, std::int32_t start, std::int32_t end, int attribute)
    {
        // This comes first because it splits the range off into a run with its own style. Without
        // it, the style found below could be the one the neighbouring text uses too.
        SetAttribute(record, start, end, attribute, 1);
        const TeDocRecord& r = TeRecordOf(record);
        const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, start))->index;
        // The bit is set in the style record itself, not in the run, so any other run with the
        // same index gets it as well. Nothing is laid out here; callers follow with Relayout.
        TeBlockPtr<TeStyleRecord>(r.style_records, index)->class_bits |= kTeClassRightToLeft;
    }

    // Every paragraph's direction: 1 left to right, -1 right to left.
    static void Direction(TeMemRef record, std::int16_t direction)
    {
        // Both structures are cleared, then only `direction` is filled in, with all its bits set
        // in the mask. The other paragraph settings are therefore not selected for change.
        TeParInfo par;
        TeParInfo parMask;
        TeClearParInfo(par, 0);
        TeClearParInfo(parMask, 0);
        par.direction = direction;
        parMask.direction = -1;
        const TeSelectPair all{0, TeGetTextSize(record)};
        TeSetParInfo(record, &all, par, parMask, 0);
    }

    // Lays the text out from scratch. The assignment drops the lines-valid flag along with the
    // others, so changes written straight into the record, such as hooks, class bits or the page
    // break offset, take effect.
    static void Relayout(TeMemRef record)
    {
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildAllLines(record);
    }
};

// The area is 60 wide and ten characters take exactly 60. At 60 the line is kept after one build.
// At 61 it is built a second time: a single widening is used up by then and gives 60, while a
// constant one gives 61 again, which is accepted.
TEST_F(TeFit, ALineAsWideAsItsAreaStaysAndOneUnitWiderIsBuiltAgain)
{
    struct Case {
        const char* name;
        std::int32_t widen;
        bool always;
        int builds;
    };
    const Case cases[] = {
        {"exact", 0, false, 1},
        {"oneWider", 1, false, 2},
        // Still too wide when built again: taken, so that building ends.
        {"alwaysWider", 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(std::string(10, 'a'), TeRect{0, 0, 1000, 10 * kAdvance});
        // The hook belongs to this record, so it is installed anew for each case and has to be in
        // place before Relayout.
        TeRecordOf(record).hooks.procs[kTeHookLineBuilder] =
            TeProcTable::Register<TeLineBuildHook>(WideningBuilder);
        // Reset only after the record is made and hooked, so that the count covers the builds of
        // the Relayout below and nothing earlier.
        gBuilds = 0;
        gWiden = c.widen;
        gWidenAlways = c.always;
        Relayout(record);
        EXPECT_EQ(gBuilds, c.builds);
        const std::vector<TeLineRecord> starts = LineStarts(record);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].bounds.right, 10 * kAdvance + (c.always ? 1 : 0));
    }
    // Through the default builder: ten characters fit, eleven do not.
    const TeMemRef eleven = Record(std::string(11, 'a'), TeRect{0, 0, 1000, 10 * kAdvance});
    // This record has no widening hook. Eleven characters take 66 in an area of 60, so one of them
    // goes to a second line.
    TeRebuildAllLines(eleven);
    EXPECT_EQ(LineStarts(eleven).size(), 2u);
}

// The area takes ten characters, yet the 24 characters and the return before "ffff" stay on one
// line. The return is the only break, so the second line starts at offset 25.
TEST_F(TeFit, WithoutWrappingALineNeverBreaksForWidth)
{
    const TeMemRef record = Record("aaaa bbbb cccc dddd eeee\rffff", TeRect{0, 0, 1000, 10 * kAdvance});
    // The flag is added to the attributes already set, and Relayout must follow for the lines to
    // show it.
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrNoWrap);
    Relayout(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].offset, 25);
    // Despite its name, this is the first record of the block. Its right edge is 25 * 6 = 150, far
    // past the area's 60, and includes the advance of the return.
    const TeLineRecord& last = *TeBlockPtr<TeLineRecord>(Block(record).lines, 0);
    EXPECT_EQ(last.bounds.right, 25 * kAdvance);
}

// Lays the same text out twice, first without and then with a forced page break at "p2", to show
// that the space before is dropped only for the line that the break moves to the top of a page.
TEST_F(TeFit, APageBreakOffsetSendsTheLineOnWithoutItsSpaceBefore)
{
    // Pages of 100, paragraphs 5 apart.
    const TeMemRef record = Record("p1\rp2\rp3", TeRect{0, 0, 100, 300});
    Paginate(record);
    SpaceBefore(record, 5);
    Relayout(record);
    std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    // The first line takes 0 to 12 without any space above it. The second starts at 12 and is 5 +
    // 12 high, so the space before is part of the line's bounds and not a gap between lines. "p2"
    // and its return make it 18 wide.
    EXPECT_EQ(starts[1].bounds, (TeRect{12, 0, 12 + 5 + kLineHeight, 3 * kAdvance}));
    // Offset 3 is the "p" of "p2": two characters and a return come before it.
    TeRecordOf(record).page_break_offset = 3;
    Relayout(record);
    // The offset is needed only while the lines are built. It is set back at once, and the lines
    // just made keep their places.
    TeRecordOf(record).page_break_offset = 0;
    starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].bounds, (TeRect{100, 0, 100 + kLineHeight, 3 * kAdvance}));
    EXPECT_EQ(starts[1].area_index, 1u);
    // The paragraph after it keeps its space.
    EXPECT_EQ(starts[2].bounds.top, 100 + kLineHeight);
    // From 112 to 129: the third paragraph follows a line on the same page, so its 5 units of
    // space count again.
    EXPECT_EQ(starts[2].bounds.bottom, 100 + 2 * kLineHeight + 5);
}

// The page is 30 high. The lines end at 12 and at 12 + 5 + 12 = 29, so the third would end at 46.
// It goes to the second page at 30 and is only 12 high there, its space before gone.
TEST_F(TeFit, ALineOverThePageBottomMovesToTheNextPageWithoutItsSpaceBefore)
{
    const TeMemRef record = Record("a\rb\rc", TeRect{0, 0, 30, 300});
    Paginate(record);
    SpaceBefore(record, 5);
    // `gWiden` is 0 here, so the builder only counts. It is hooked in after the setup calls, which
    // keeps the count to the three lines of the Relayout below.
    TeRecordOf(record).hooks.procs[kTeHookLineBuilder] = TeProcTable::Register<TeLineBuildHook>(WideningBuilder);
    Relayout(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].bounds.bottom, 29);
    EXPECT_EQ(starts[2].bounds, (TeRect{30, 0, 30 + kLineHeight, kAdvance}));
    EXPECT_EQ(starts[2].area_index, 1u);
    // Moved, not built again.
    EXPECT_EQ(gBuilds, 3);
}

// The records keep their order in the array and their widths; only the edges are dealt out anew
// from the group's left edge at 100. With widths 10, 20 and 30, the last piece takes 100 to 130,
// the middle one 130 to 150 and the first 150 to 160.
TEST_F(TeFit, RightToLeftPiecesAreReversedWithinTheirGroup)
{
    std::vector<TeLineRecord> line{Piece(100, 110, kTeLineFirst | kTeLineRightToLeft),
                                   Piece(110, 130, kTeLineRightToLeft), Piece(130, 160, kTeLineRightToLeft | kTeLineEnd),
                                   TeLineRecord{0, 0, 0, kTeLineTerminator, 0, {}}};
    // The count is that of the pieces alone, without the terminator that ends the array.
    TeReverseRightToLeft(line.data(), 3);
    EXPECT_EQ(line[2].bounds.left, 100);
    EXPECT_EQ(line[2].bounds.right, 130);
    EXPECT_EQ(line[1].bounds.left, 130);
    EXPECT_EQ(line[1].bounds.right, 150);
    EXPECT_EQ(line[0].bounds.left, 150);
    EXPECT_EQ(line[0].bounds.right, 160);

    // A line without right-to-left pieces must come back with its edges unchanged, so it is
    // compared with a copy taken before the call.
    std::vector<TeLineRecord> plain{Piece(0, 10, kTeLineFirst), Piece(10, 30, kTeLineEnd),
                                    TeLineRecord{0, 0, 0, kTeLineTerminator, 0, {}}};
    const std::vector<TeLineRecord> copy = plain;
    TeReverseRightToLeft(plain.data(), 2);
    EXPECT_EQ(plain[0].bounds, copy[0].bounds);
    EXPECT_EQ(plain[1].bounds, copy[1].bounds);
}

TEST_F(TeFit, MirroringKeepsEachGroupsLayoutAndReversesTheirOrder)
{
    const TeRect within{0, 0, 12, 100};
    std::vector<TeLineRecord> one{Piece(10, 40, kTeLineFirst | kTeLineEnd),
                                  TeLineRecord{0, 0, 0, kTeLineTerminator, 0, {}}};
    // An edge at x goes to 0 + 100 - x. The piece from 10 to 40 thus lands on 60 to 90, its old
    // right edge giving the new left one.
    TeMirrorLines(within, one.data(), 1);
    EXPECT_EQ(one[0].bounds.left, 60);
    EXPECT_EQ(one[0].bounds.right, 90);
    // A left-to-right group, then a right-to-left one of two pieces.
    std::vector<TeLineRecord> mixed{Piece(0, 20, kTeLineFirst), Piece(20, 30, kTeLineRightToLeft),
                                    Piece(30, 50, kTeLineRightToLeft | kTeLineEnd),
                                    TeLineRecord{0, 0, 0, kTeLineTerminator, 0, {}}};
    EXPECT_EQ(TeDirectionGroupLength(&mixed[0], 0, false), 1);
    EXPECT_EQ(TeDirectionGroupLength(&mixed[1], 0, false), 2);
    // With `true` the group is counted backwards from the given piece. From the last piece, that
    // finds both right-to-left ones, the same length as counting forwards from the first of them.
    EXPECT_EQ(TeDirectionGroupLength(&mixed[2], 0, true), 2);
    EXPECT_TRUE(TeHasRightToLeft(&mixed[0], 0));
    EXPECT_FALSE(TeHasRightToLeft(&mixed[0], 1));
    // Groups are mirrored as wholes. The first group, 0 to 20, goes to 80 to 100, and the second,
    // 20 to 50, goes to 50 to 80. Inside the second its pieces keep their left-to-right order, 50
    // to 60 and then 60 to 80; mirroring each piece alone would have swapped them.
    TeMirrorLines(within, mixed.data(), 3);
    EXPECT_EQ(mixed[0].bounds.left, 80);
    EXPECT_EQ(mixed[0].bounds.right, 100);
    EXPECT_EQ(mixed[1].bounds.left, 50);
    EXPECT_EQ(mixed[2].bounds.left, 60);
    EXPECT_EQ(mixed[2].bounds.right, 80);
    TeRect rect{0, 10, 5, 40};
    // The edges must trade places so that left stays below right: 100 - 40 = 60 and 100 - 10 = 90.
    // Top and bottom are not touched.
    TeMirrorRect(within, rect);
    EXPECT_EQ(rect, (TeRect{0, 60, 5, 90}));
    EXPECT_EQ(TeMirrorX(within, 30), 70);
}

TEST_F(TeFit, RightToLeftRunsOfALineAreOrderedAndMirrored)
{
    struct Case {
        const char* name;
        std::int16_t direction;
        // Lefts of the segments "ab", "cd", "ef" (cd and ef right to left).
        std::vector<std::int32_t> lefts;
    };
    // In the left-to-right paragraph "ab" stays at 0, and "cd" and "ef" form one group that is
    // reversed, "ef" at 12 and "cd" at 24. In the right-to-left one, that line is then mirrored by
    // groups in the width of 300: "ab" goes to 288, and the group fills 264 to 288 with "ef" still
    // left of "cd".
    const Case cases[] = {
        {"leftToRightParagraph", 1, {0, 4 * kAdvance, 2 * kAdvance}},
        {"rightToLeftParagraph", -1, {300 - 2 * kAdvance, 300 - 4 * kAdvance, 300 - 6 * kAdvance}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("abcdef");
        // Three styles; the last two runs are right to left.
        RightToLeft(record, 2, 4, kTeAttrUnderline);
        RightToLeft(record, 4, 6, kTeAttrBold);
        Direction(record, c.direction);
        Relayout(record);
        const TeTextBlock& block = Block(record);
        // Three segments and the terminator. This is asserted because the loop below reads the
        // first three records.
        ASSERT_EQ(TeBlockCount(block.lines), 4);
        for (std::int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TeLineRecord& segment = *TeBlockPtr<TeLineRecord>(block.lines, i);
            // The records stay in text order whatever their place on the line; only the bounds
            // show the order on screen.
            EXPECT_EQ(segment.offset, 2 * i);
            EXPECT_EQ(segment.bounds.left, c.lefts[static_cast<std::size_t>(i)]);
            EXPECT_EQ(segment.bounds.right - segment.bounds.left, 2 * kAdvance);
            EXPECT_EQ((segment.flags & kTeLineRightToLeft) != 0, i > 0);
        }
    }
}

// Both horizontals are measured from the left edge of the point's own piece, so the remembered one
// can be negative. For offset 4 on "ef", the other group's left edge at 12 is seen from 36, which
// gives -24. For offset 2 at the end of "ab", the group's right edge at 36 is seen from 0.
TEST_F(TeFit, ACaretAtAChangeOfDirectionRemembersTheEdgeOfTheOtherGroup)
{
    const TeMemRef record = MixedLine();
    TeTextBlock& block = Block(record);
    struct Case {
        const char* name;
        std::int32_t offset;
        std::uint16_t piece;
        std::int32_t horizontal;
        std::int32_t remembered;
    };
    const Case cases[] = {
        // On "ef" after the right-to-left group: the position stays.
        {"startAfterGroup", 4, 2, 0, 12 - 36},
        // At the end of "ab" before the group: its right edge is remembered.
        {"endBeforeGroup", 2, 0, 12, 36 - 0},
        // On the right-to-left piece itself, at its start: its left edge.
        {"startOfGroup", 2, 1, 12 - 12, 12 - 12},
        {"insideAPiece", 1, 0, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSelectPoint point{};
        point.offset = c.offset;
        point.line_index = c.piece;
        // Gives each point the position its offset has within its piece: 12 at the end of "ab", 6
        // after its first character, 0 at the start of a piece. The call is expected to leave this
        // value alone in all four cases.
        point.horizontal = c.offset == 2 && c.piece == 0 ? 12 : c.offset == 1 ? 6 : 0;
        TeCorrectDirectionSide(record, block, point);
        // Away from a change of direction there is no other edge to remember, so both values are
        // the same, as in the case inside a piece.
        EXPECT_EQ(point.horizontal, c.horizontal);
        EXPECT_EQ(point.remembered_horizontal, c.remembered);
    }
}

TEST_F(TeFit, HighlightingOneLineCoversTheRangeGroupByGroup)
{
    const TeMemRef record = MixedLine();
    TeTextBlock& block = Block(record);
    const TeRect page{0, 0, 1000, 300};
    // `horizontal` counts from the piece's left edge, not the line's. Offset 5 in piece 2 is 6
    // from that piece's left edge at 36, so it stands at 42.
    auto point = [](std::int32_t offset, std::uint16_t piece, std::int32_t horizontal) {
        TeSelectPoint p{};
        p.offset = offset;
        p.line_index = piece;
        p.horizontal = horizontal;
        return p;
    };
    struct Case {
        const char* name;
        bool start;
        TeSelectPoint from;
        bool end;
        TeSelectPoint to;
        std::int32_t rects;
        TeRect bounds;
    };
    // Across the groups the range covers 6 to 12, 12 to 36 and 36 to 42, one rectangle for each
    // piece, with bounds from 6 to 42. A range that goes on past the line covers the rest of "ef",
    // 42 to 48, and then the space up to the page's right edge at 300.
    const Case cases[] = {
        {"withinAPiece", true, point(0, 0, 0), true, point(1, 0, 6), 1, {0, 0, 12, 6}},
        {"acrossTheGroups", true, point(1, 0, 6), true, point(5, 2, 6), 3, {0, 6, 12, 42}},
        {"onPastTheLine", true, point(5, 2, 6), false, {}, 2, {0, 42, 12, 300}},
        {"fromAnEarlierLine", false, {}, true, point(1, 0, 6), 1, {0, 0, 12, 6}},
        {"nothing", true, point(3, 1, 6), true, point(3, 1, 6), 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef shape = TeNewShape(mMemory, nullptr);
        // A null start means that the range comes from an earlier line and begins at this line's
        // left edge. A null end means that it goes on to a later line.
        TeHighlightLinePart(record, block, shape, c.start ? &c.from : nullptr, c.end ? &c.to : nullptr, 0, page, 6);
        EXPECT_EQ(TeIsEmptyShape(shape), c.rects == 0);
        // Only an upper limit, as rectangles that touch may be held as fewer. The `max` allows an
        // empty shape to count one rectangle.
        EXPECT_LE(TeShapeRectCount(shape), std::max(c.rects, 1));
        if (c.rects > 0) {
            EXPECT_EQ(TeGetShapeBounds(shape), c.bounds);
        }
        TeDisposeShape(shape);
    }
}

} // namespace

namespace {

// The anchor ties the exclusion rectangle to offset 6, the "s" of "second". Laying out the text
// puts the rectangle's top at the top of that line and keeps its height of 30 and its horizontal
// edges.
TEST_F(TeFit, AnExclusionAnchoredToALinesFirstCharacterMovesWithTheLine)
{
    const TeMemRef record = Record("first\rsecond\rthird", TeRect{0, 0, 1000, 600});
    TeDocRecord& r = TeRecordOf(record);
    // The rectangle lies at 900 to 960, right of the 600 wide text area, so it can move without
    // pushing any text aside. It is the shape's rectangle number 1, the index used in the anchor
    // entry and in the check below.
    TeAddRectToShape(r.exclusion_area, TeRect{400, 900, 430, 960});
    *static_cast<TeAnchorEntry*>(TeAppendKeepingLocks(r.anchor_list, 1, true)) = TeAnchorEntry{6, 1};
    // Cleared before the layout, so that the flag tested at the end can only come from the move
    // itself.
    r.device.change_flags = 0;
    Relayout(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    // The line has to start exactly at the anchored character, or the comparison with its top
    // below would prove nothing.
    ASSERT_EQ(starts[1].offset, 6);
    const TeRect moved = TeBlockPtr<TeRect>(r.exclusion_area)[1];
    EXPECT_EQ(moved, (TeRect{starts[1].bounds.top, 900, starts[1].bounds.top + 30, 960}));
    EXPECT_EQ(TeGetShapeBounds(r.exclusion_area), moved);
    EXPECT_NE(r.device.change_flags & kTeDeviceChangedExclusion, 0);
}

} // namespace

// Checks the search against a plain scan for each offset of texts with wrapped lines, several
// segments in a line and both directions, since the records are sorted by offset but not by their
// place on the line.
TEST_F(TeFit, ALineRecordFoundByHalvingIsTheOneALinearScanFinds)
{
    struct Case {
        const char* name;
        std::string text;
        // Ranges laid out right to left, each in a style of its own.
        std::vector<std::pair<std::int32_t, std::int32_t>> rightToLeft;
        std::int16_t direction;
    };
    std::string words;
    for (int i = 0; i < 12; ++i)
        words += "word" + std::to_string(i) + " and more ";
    const Case cases[] = {
        {"runs of both directions over wrapped lines", words, {{3, 9}, {20, 47}, {60, 61}, {75, 110}}, 1},
        {"a right-to-left paragraph", words, {{0, 30}, {50, 90}}, -1},
        {"tabs and paragraphs in one direction", "a\tb\tc\rdef\t\tg\r\r" + words, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.text);
        int attribute = 0;
        for (const auto& [start, end] : c.rightToLeft)
            RightToLeft(record, start, end, (attribute++ % 2) == 0 ? kTeAttrUnderline : kTeAttrBold);
        Direction(record, c.direction);
        Relayout(record);
        const TeTextBlock& block = Block(record);
        // The block is marked as mixed exactly when some range was laid out right to left. The
        // third case has none and must not carry the mark.
        EXPECT_EQ((block.flags & kTeBlockMixedLines) != 0, !c.rightToLeft.empty());
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        std::int32_t term = 0;
        std::int32_t lineCount = 0;
        for (; lines[term].flags != kTeLineTerminator; ++term)
            lineCount += (lines[term].flags & kTeLineFirst) != 0 ? 1 : 0;
        ASSERT_GT(lineCount, 2);
        // There must be more segments than lines, otherwise looking for a segment and looking for
        // a line would give the same answers and the last argument would go untested.
        ASSERT_GT(term, lineCount);
        // Runs one past the end of the text, so the last record must also be found for an offset
        // beyond all characters.
        for (std::int32_t offset = 0; offset <= block.end - block.start + 1; ++offset) {
            SCOPED_TRACE(offset);
            std::int32_t segment = 0;
            std::int32_t line = -1;
            // The later record wins when several start at or before the offset, as each match
            // overwrites the one before. For lines only records with the first-of-line flag count,
            // and `line < 0` makes the first line the answer if none starts early enough.
            for (std::int32_t i = 0; i < term; ++i) {
                if (lines[i].offset <= offset)
                    segment = i;
                if ((lines[i].flags & kTeLineFirst) != 0 && (line < 0 || lines[i].offset <= offset))
                    line = i;
            }
            EXPECT_EQ(TeLineRecordOf(block, offset, false), segment);
            EXPECT_EQ(TeLineRecordOf(block, offset, true), line);
        }
    }
    // A block without lines has no record to give.
    const TeMemRef empty = Record("abc");
    TeSetBlockCount(Block(empty).lines, 0);
    // -1 rather than 0, because index 0 would point at a record that isn't there.
    EXPECT_EQ(TeLineRecordOf(Block(empty), 1, false), -1);
    EXPECT_EQ(TeLineRecordOf(Block(empty), 1, true), -1);
}

namespace {

// Stacked area rectangles that touch: a line taller than the rectangle it
// starts in is fitted over the ones below it, narrowed to their common
// width, or goes on to the first rectangle that takes it.
TEST_F(TeFit, AJoinedAreaIsFoundWhereALineOfItsHeightFits)
{
    struct Case {
        const char* name;
        TeRect middle; // between {0,0,10,300} and {30,0,100,300}
        std::int32_t top;
        std::int32_t height;
        bool fresh;
        bool fits;
        std::int32_t areaIndex;
        std::int32_t areaNext;
    };
    const Case cases[] = {
        {"inside the first", {10, 20, 30, 280}, 0, 8, false, true, 0, 0},
        {"exactly the first", {10, 20, 30, 280}, 0, 10, false, true, 0, 0},
        {"over the first two", {10, 20, 30, 280}, 0, 15, false, true, 0, 1},
        {"over all three", {10, 20, 30, 280}, 5, 40, false, true, 0, 2},
        {"past one too narrow", {10, 100, 30, 110}, 0, 15, false, true, 2, 2},
        {"an empty line past one too narrow", {10, 100, 30, 110}, 0, 15, true, true, 2, 2},
        {"taller than what is left", {10, 20, 30, 280}, 0, 200, false, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("abc");
        TeDocRecord& r = TeRecordOf(record);
        // The record's own page area is given up before the handle is replaced, as nothing else
        // would dispose of it afterwards.
        TeDisposeShape(r.page_area);
        r.page_area = TeNewShape(mMemory, nullptr);
        for (const TeRect& rect : {TeRect{0, 0, 10, 300}, c.middle, TeRect{30, 0, 100, 300}})
            TeAddRectToShape(r.page_area, rect);
        ASSERT_EQ(TeShapeRectCount(r.page_area), 3);
        // The search is about rectangles that touch, so the shape has to be recognised as such
        // before the results mean anything.
        ASSERT_NE(TeShapeKind(r.page_area) & kTeShapeTouching, 0);
        TeLineState st{};
        st.lines_block = Block(record).lines;
        st.record = TeBlockPtr<TeLineRecord>(st.lines_block);
        // The area rectangles start one entry into the shape's block. Counted from there, the
        // three have the indices 0 to 2, which is why `last_area_index` is 2.
        st.areas = TeBlockPtr<TeRect>(r.page_area) + 1;
        st.last_area_index = 2;
        st.joined_areas = 1;
        // The order matters: the area is chosen first, the available room is then taken from it,
        // and only after that is its top moved down to where the case starts its line.
        TeSetAreaIndex(record, st, 0);
        TeSetAvailable(record, st, false);
        st.available.top = c.top;
        st.line = TeRect{c.top, 0, c.top + c.height, 300};
        EXPECT_EQ(TeFindJoinedArea(record, st, c.fresh), c.fits);
        EXPECT_EQ(st.area_index, c.areaIndex);
        EXPECT_EQ(st.area, st.areas + c.areaIndex);
        if (c.fits) {
            EXPECT_EQ(st.area_index_next, c.areaNext);
            EXPECT_EQ(st.area_next, st.areas + c.areaNext);
            // A line that stays in the first rectangle keeps its own top, such as 5 in the case
            // over all three. One that moves on starts at the top of the rectangle that takes it,
            // here 30.
            EXPECT_EQ(st.available.top, c.areaIndex == 0 ? c.top : st.areas[c.areaIndex].top);
        }
        // For a fresh line the call also moves the line itself: it keeps its height of 15, starts
        // at the new top, and the current record gets the same bounds.
        if (c.fresh) {
            EXPECT_EQ(st.line.top, st.available.top);
            EXPECT_EQ(st.line.bottom - st.line.top, c.height);
            EXPECT_EQ(st.record->bounds, st.line);
        }
    }
}

} // namespace

namespace {

// Text in a right-to-left script's font (script code -2) over part of a
// paragraph of either direction: every line, however long a word typed
// into the run, wraps inside the area, as the same text in a left-to-right
// font does, and every caret stands inside the area.
TEST_F(TeFit, LinesOfRightToLeftRunsWrapInsideTheArea)
{
    struct Case {
        const char* name;
        std::int16_t direction;
        std::int32_t word; // letters of the one long word
    };
    // At 6 a letter, the word of 100 is 600 wide, twice the area, so it has to be broken inside.
    // The word of 8 can wrap as a whole.
    const Case cases[] = {
        {"a long word in a left-to-right paragraph", 1, 100},
        {"a long word in a right-to-left paragraph", -1, 100},
        {"short words", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "Before the run. ";
        const auto runStart = static_cast<std::int32_t>(text.size());
        for (int i = 0; i < 6; ++i)
            text += "word" + std::to_string(i) + " ";
        text += std::string(static_cast<std::size_t>(c.word), 'w') + " and after.\r";
        // One less than the size, so the return that ends the paragraph stays outside the run.
        const auto runEnd = static_cast<std::int32_t>(text.size()) - 1;
        text += "Next paragraph.\r";
        std::vector<std::int32_t> rights;
        // The left-to-right font comes first, so `rights[0]` is the line count to compare with and
        // `rights[1]` that of the right-to-left font.
        for (const bool rightToLeft : {false, true}) {
            SCOPED_TRACE(rightToLeft);
            const TeMemRef record = Record(text);
            TeFontRecord font{};
            // The font name is stored with its length in front and no zero at the end: 4, then the
            // four letters.
            font.name[0] = 4;
            std::memcpy(font.name + 1, "Sans", 4);
            font.script_code = rightToLeft ? -2 : 0;
            TeFontRecord mask;
            // All bits of the mask are set, so the whole font record is applied, script code
            // included.
            TeFillFont(mask, 0xFF);
            const TeSelectPair run{runStart, runEnd};
            TeSetFontInfo(record, &run, font, mask, 0);
            Direction(record, c.direction);
            Relayout(record);
            std::int32_t lines = 0;
            for (const TeLineRecord& segment : LinesOf(record)) {
                if (segment.flags == kTeLineTerminator)
                    break;
                SCOPED_TRACE(segment.offset);
                EXPECT_GE(segment.bounds.left, 0);
                EXPECT_LE(segment.bounds.right, 300);
                lines += (segment.flags & kTeLineFirst) != 0 ? 1 : 0;
            }
            rights.push_back(lines);
            // Every caret stands on the text's lines inside the area.
            for (std::int32_t at = 0; at < TeGetTextSize(record); ++at) {
                SCOPED_TRACE(at);
                TeRect caret{};
                TeCharRect(record, at, false, false, caret);
                EXPECT_GE(caret.left, 0);
                EXPECT_LE(caret.left, 300);
            }
        }
        // The two vectors' entries are line counts. Apart from the script code the two records are
        // set up alike, so a different count would mean that the direction changed where lines
        // break.
        EXPECT_EQ(rights[1], rights[0]);
    }
}

} // namespace

namespace {

// A page area of three stacked rectangles that touch, the middle one
// narrower: a line taller than the rectangle it starts in stands over the
// ones below it, as narrow as the narrowest of them, instead of leaving
// the room above empty.
TEST_F(TeFit, LinesOverJoinedRectanglesTakeTheirCommonWidth)
{
    // 200 characters, 1200 wide at 6 each, which is enough to fill more than the four lines
    // checked below.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "word ";
    const TeMemRef record = Record(text);
    const TeRect rects[] = {{0, 0, 10, 300}, {10, 0, 30, 100}, {30, 0, 400, 300}};
    const TeMemRef page = TeNewShape(mMemory, nullptr);
    for (const TeRect& rect : rects)
        TeAddRectToShape(page, rect);
    ASSERT_NE(TeShapeKind(page) & kTeShapeTouching, 0);
    // The view is the last rectangle alone, while the lines are laid out in the page area made of
    // all three.
    const TeMemRef view = TeNewShape(mMemory, &rects[2]);
    TeSetAreas(record, view, page, kTeNoBlock);
    TeDisposeShape(view);
    TeDisposeShape(page);
    Relayout(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_GE(starts.size(), 4u);
    struct Expected {
        std::int32_t top;
        std::int32_t widest; // the common width of the rectangles the line meets
    };
    // Lines are 12 high. The first, 0 to 12, crosses the edge at 10 and is held to the narrow
    // one's 100. The second, 12 to 24, lies inside the narrow one. The third, 24 to 36, crosses
    // the edge at 30. The fourth, 36 to 48, has the full 300.
    const Expected expected[] = {
        {0, 100},               // over the first two
        {kLineHeight, 100},     // inside the narrow one
        {2 * kLineHeight, 100}, // over the narrow one and the last
        {3 * kLineHeight, 300}, // inside the last
    };
    const TeTextBlock& block = Block(record);
    const std::vector<TeLineRecord> all = LinesOf(record);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(starts[i].bounds.top, expected[i].top);
        // Every segment of the line lies within that width.
        const std::int32_t from = starts[i].offset;
        // A line's text ends where the next line starts; the last line has none after it and ends
        // with the block.
        const std::int32_t to = i + 1 < starts.size() ? starts[i + 1].offset : block.end - block.start;
        for (const TeLineRecord& segment : all) {
            // The start counts and the end does not, so a segment that begins the next line isn't
            // held to this line's width.
            if (segment.flags != kTeLineTerminator && segment.offset >= from && segment.offset < to) {
                EXPECT_LE(segment.bounds.right, expected[i].widest);
            }
        }
    }
}

} // namespace
