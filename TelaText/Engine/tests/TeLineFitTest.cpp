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

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kAdvance = 6;
constexpr std::int32_t kLineHeight = 12;

int gBuilds = 0;
// Units the next built line is made wider by; -1 widens every line.
std::int32_t gWiden = 0;
bool gWidenAlways = false;

void WideningBuilder(TeMemRef record, TeLineState* state)
{
    ++gBuilds;
    TeDefaultLineBuild(record, state);
    if (gWiden != 0 && state->segments > 0) {
        (state->record - 1)->bounds.right += gWiden;
        if (!gWidenAlways)
            gWiden = 0;
    }
}

TeLineRecord Piece(std::int32_t left, std::int32_t right, std::uint16_t flags)
{
    return TeLineRecord{0, 0, 0, static_cast<std::uint16_t>(kTeLineValid | flags), 0, TeRect{0, left, 12, right}};
}

class TeFit : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        gBuilds = 0;
        gWiden = 0;
        gWidenAlways = false;
    }

    static void Paginate(TeMemRef record)
    {
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags |= kTeInfoRepeatVertical;
        TeSetDocInfo(record, info, true, 0);
    }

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
        const TeLineRecord pieces[] = {
            TeLineRecord{0, 0, 0, 0x0C00, 0, TeRect{0, 0, 12, 12}},
            TeLineRecord{2, 0, 0, 0x0800 | kTeLineRightToLeft, 0, TeRect{0, 12, 12, 36}},
            TeLineRecord{4, 0, 0, 0x8800, 0, TeRect{0, 36, 12, 48}},
            TeLineRecord{6, 0, 0, kTeLineTerminator, 0, TeRect{12, 48, 12, 48}},
        };
        TeSetBlockCount(block.lines, 4);
        std::copy(std::begin(pieces), std::end(pieces), TeBlockPtr<TeLineRecord>(block.lines));
        block.flags = kTeBlockLinesValid;
        return record;
    }

    // The range in a style of its own (the attribute makes one), laid out
    // right to left.
    static void RightToLeft(TeMemRef record, std::int32_t start, std::int32_t end, int attribute)
    {
        SetAttribute(record, start, end, attribute, 1);
        const TeDocRecord& r = TeRecordOf(record);
        const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, start))->index;
        TeBlockPtr<TeStyleRecord>(r.style_records, index)->class_bits |= kTeClassRightToLeft;
    }

    // Every paragraph's direction: 1 left to right, -1 right to left.
    static void Direction(TeMemRef record, std::int16_t direction)
    {
        TeParInfo par;
        TeParInfo parMask;
        TeClearParInfo(par, 0);
        TeClearParInfo(parMask, 0);
        par.direction = direction;
        parMask.direction = -1;
        const TeSelectPair all{0, TeGetTextSize(record)};
        TeSetParInfo(record, &all, par, parMask, 0);
    }

    static void Relayout(TeMemRef record)
    {
        Block(record).flags = kTeBlockTextChanged;
        TeRebuildAllLines(record);
    }
};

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
        TeRecordOf(record).hooks.procs[kTeHookLineBuilder] =
            TeProcTable::Register<TeLineBuildHook>(WideningBuilder);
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
    TeRebuildAllLines(eleven);
    EXPECT_EQ(LineStarts(eleven).size(), 2u);
}

TEST_F(TeFit, WithoutWrappingALineNeverBreaksForWidth)
{
    const TeMemRef record = Record("aaaa bbbb cccc dddd eeee\rffff", TeRect{0, 0, 1000, 10 * kAdvance});
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrNoWrap);
    Relayout(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].offset, 25);
    const TeLineRecord& last = *TeBlockPtr<TeLineRecord>(Block(record).lines, 0);
    EXPECT_EQ(last.bounds.right, 25 * kAdvance);
}

TEST_F(TeFit, APageBreakOffsetSendsTheLineOnWithoutItsSpaceBefore)
{
    // Pages of 100, paragraphs 5 apart.
    const TeMemRef record = Record("p1\rp2\rp3", TeRect{0, 0, 100, 300});
    Paginate(record);
    SpaceBefore(record, 5);
    Relayout(record);
    std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].bounds, (TeRect{12, 0, 12 + 5 + kLineHeight, 3 * kAdvance}));
    TeRecordOf(record).page_break_offset = 3;
    Relayout(record);
    TeRecordOf(record).page_break_offset = 0;
    starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].bounds, (TeRect{100, 0, 100 + kLineHeight, 3 * kAdvance}));
    EXPECT_EQ(starts[1].area_index, 1u);
    // The paragraph after it keeps its space.
    EXPECT_EQ(starts[2].bounds.top, 100 + kLineHeight);
    EXPECT_EQ(starts[2].bounds.bottom, 100 + 2 * kLineHeight + 5);
}

TEST_F(TeFit, ALineOverThePageBottomMovesToTheNextPageWithoutItsSpaceBefore)
{
    const TeMemRef record = Record("a\rb\rc", TeRect{0, 0, 30, 300});
    Paginate(record);
    SpaceBefore(record, 5);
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

TEST_F(TeFit, RightToLeftPiecesAreReversedWithinTheirGroup)
{
    std::vector<TeLineRecord> line{Piece(100, 110, kTeLineFirst | kTeLineRightToLeft),
                                   Piece(110, 130, kTeLineRightToLeft), Piece(130, 160, kTeLineRightToLeft | kTeLineEnd),
                                   TeLineRecord{0, 0, 0, kTeLineTerminator, 0, {}}};
    TeReverseRightToLeft(line.data(), 3);
    EXPECT_EQ(line[2].bounds.left, 100);
    EXPECT_EQ(line[2].bounds.right, 130);
    EXPECT_EQ(line[1].bounds.left, 130);
    EXPECT_EQ(line[1].bounds.right, 150);
    EXPECT_EQ(line[0].bounds.left, 150);
    EXPECT_EQ(line[0].bounds.right, 160);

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
    TeMirrorLines(within, one.data(), 1);
    EXPECT_EQ(one[0].bounds.left, 60);
    EXPECT_EQ(one[0].bounds.right, 90);
    // A left-to-right group, then a right-to-left one of two pieces.
    std::vector<TeLineRecord> mixed{Piece(0, 20, kTeLineFirst), Piece(20, 30, kTeLineRightToLeft),
                                    Piece(30, 50, kTeLineRightToLeft | kTeLineEnd),
                                    TeLineRecord{0, 0, 0, kTeLineTerminator, 0, {}}};
    EXPECT_EQ(TeDirectionGroupLength(&mixed[0], 0, false), 1);
    EXPECT_EQ(TeDirectionGroupLength(&mixed[1], 0, false), 2);
    EXPECT_EQ(TeDirectionGroupLength(&mixed[2], 0, true), 2);
    EXPECT_TRUE(TeHasRightToLeft(&mixed[0], 0));
    EXPECT_FALSE(TeHasRightToLeft(&mixed[0], 1));
    TeMirrorLines(within, mixed.data(), 3);
    EXPECT_EQ(mixed[0].bounds.left, 80);
    EXPECT_EQ(mixed[0].bounds.right, 100);
    EXPECT_EQ(mixed[1].bounds.left, 50);
    EXPECT_EQ(mixed[2].bounds.left, 60);
    EXPECT_EQ(mixed[2].bounds.right, 80);
    TeRect rect{0, 10, 5, 40};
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
        ASSERT_EQ(TeBlockCount(block.lines), 4);
        for (std::int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TeLineRecord& segment = *TeBlockPtr<TeLineRecord>(block.lines, i);
            EXPECT_EQ(segment.offset, 2 * i);
            EXPECT_EQ(segment.bounds.left, c.lefts[static_cast<std::size_t>(i)]);
            EXPECT_EQ(segment.bounds.right - segment.bounds.left, 2 * kAdvance);
            EXPECT_EQ((segment.flags & kTeLineRightToLeft) != 0, i > 0);
        }
    }
}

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
        point.horizontal = c.offset == 2 && c.piece == 0 ? 12 : c.offset == 1 ? 6 : 0;
        TeCorrectDirectionSide(record, block, point);
        EXPECT_EQ(point.horizontal, c.horizontal);
        EXPECT_EQ(point.remembered_horizontal, c.remembered);
    }
}

TEST_F(TeFit, HighlightingOneLineCoversTheRangeGroupByGroup)
{
    const TeMemRef record = MixedLine();
    TeTextBlock& block = Block(record);
    const TeRect page{0, 0, 1000, 300};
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
        TeHighlightLinePart(record, block, shape, c.start ? &c.from : nullptr, c.end ? &c.to : nullptr, 0, page, 6);
        EXPECT_EQ(TeIsEmptyShape(shape), c.rects == 0);
        EXPECT_LE(TeShapeRectCount(shape), std::max(c.rects, 1));
        if (c.rects > 0) {
            EXPECT_EQ(TeGetShapeBounds(shape), c.bounds);
        }
        TeDisposeShape(shape);
    }
}

} // namespace

namespace {

TEST_F(TeFit, AnExclusionAnchoredToALinesFirstCharacterMovesWithTheLine)
{
    const TeMemRef record = Record("first\rsecond\rthird", TeRect{0, 0, 1000, 600});
    TeDocRecord& r = TeRecordOf(record);
    TeAddRectToShape(r.exclusion_area, TeRect{400, 900, 430, 960});
    *static_cast<TeAnchorEntry*>(TeAppendKeepingLocks(r.anchor_list, 1, true)) = TeAnchorEntry{6, 1};
    r.device.change_flags = 0;
    Relayout(record);
    const std::vector<TeLineRecord> starts = LineStarts(record);
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_EQ(starts[1].offset, 6);
    const TeRect moved = TeBlockPtr<TeRect>(r.exclusion_area)[1];
    EXPECT_EQ(moved, (TeRect{starts[1].bounds.top, 900, starts[1].bounds.top + 30, 960}));
    EXPECT_EQ(TeGetShapeBounds(r.exclusion_area), moved);
    EXPECT_NE(r.device.change_flags & kTeDeviceChangedExclusion, 0);
}

} // namespace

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
        EXPECT_EQ((block.flags & kTeBlockMixedLines) != 0, !c.rightToLeft.empty());
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        std::int32_t term = 0;
        std::int32_t lineCount = 0;
        for (; lines[term].flags != kTeLineTerminator; ++term)
            lineCount += (lines[term].flags & kTeLineFirst) != 0 ? 1 : 0;
        ASSERT_GT(lineCount, 2);
        ASSERT_GT(term, lineCount);
        for (std::int32_t offset = 0; offset <= block.end - block.start + 1; ++offset) {
            SCOPED_TRACE(offset);
            std::int32_t segment = 0;
            std::int32_t line = -1;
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
    EXPECT_EQ(TeLineRecordOf(Block(empty), 1, false), -1);
    EXPECT_EQ(TeLineRecordOf(Block(empty), 1, true), -1);
}
