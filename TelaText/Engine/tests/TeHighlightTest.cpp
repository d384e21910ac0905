// What the selection shows: the caret and its rectangle, the highlight shape
// of ranges and its removal, blinking and activation.
#include "TeViewFixture.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Edit/TeTrack.h"

#include <string>
#include <vector>

namespace {

class TeHighlight : public TeViewFixture {
protected:
    void SetUp() override
    {
        TeViewFixture::SetUp();
        // The fill is the process's, set at engine start-up: set it here so
        // that the case does not lean on one run before it.
        TeMacSetHighlightFill(TeCanvasColor{0.5f, 0.5f, 1.0f, 1.0f});
        Make("aaaa bbbb cccc dddd\reeee", TeRect{0, 0, 400, 60}, TeRect{0, 0, 400, 60});
    }
};

TEST_F(TeHighlight, ANewRecordIsActiveAndShowsItsCaret)
{
    std::int16_t first = 0;
    std::int16_t second = 0;
    TeGetActivation(mRecord, &first, &second);
    EXPECT_EQ(first, kTeActive);
    EXPECT_EQ(second, kTeActive);
    TeSetSelectRange(mRecord, 2, 2, 0, true);
    EXPECT_TRUE(TeIsCaretShown(mRecord));
    EXPECT_TRUE(TeIsSelectionShown(mRecord));
    // Whatever the hiding drew, the last stroke is the caret at offset 2.
    const std::vector<Op> lines = mCanvas.OpsOf(Op::kLine);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().from.x, 12.0f);
}

TEST_F(TeHighlight, TheCaretRectangleIsOneUnitWideAndAsTallAsItsLine)
{
    const std::vector<TeRect> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    struct Case {
        const char* name;
        std::int32_t offset;
        bool side;
        std::size_t line;
        std::int32_t left;
    };
    const Case cases[] = {
        {"inside the first line", 2, false, 0, 12},
        {"at a soft line start", 10, false, 1, 0},
        {"at a soft line start on the end side", 10, true, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetSelectRange(mRecord, c.offset, c.offset, 0, false);
        if (c.side)
            Points()[0].flags |= kTeSelectLineEndSide | kTeSelectLocate;
        TeRect rect{};
        EXPECT_TRUE(TeGetCaretRect(mRecord, kTeSelectionStart, rect));
        EXPECT_EQ(rect.right - rect.left, 1);
        EXPECT_EQ(rect.top, lines[c.line].top);
        EXPECT_EQ(rect.bottom, lines[c.line].bottom);
        EXPECT_EQ(rect.left, lines[c.line].left + c.left);
    }
    TeSetSelectRange(mRecord, 2, 6, 0, false);
    TeRect rect{};
    EXPECT_FALSE(TeGetCaretRect(mRecord, 4, rect));
    EXPECT_EQ(rect.left, 24);
}

// The caret rectangle of an offset that the caret stands on, still to be
// located, locates the caret itself, as a new point there would land; a
// caret on the end side of a line lands elsewhere and is left alone.
TEST_F(TeHighlight, TheCaretRectangleOfTheCaretsOffsetLocatesTheCaretAsANewPointWould)
{
    const std::vector<TeRect> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    struct Case {
        const char* name;
        std::int32_t offset;
        bool side;
        bool located;
        std::size_t line;
        std::int32_t left;
    };
    const Case cases[] = {
        {"inside the first line", 2, false, true, 0, 12},
        {"at a soft line start", 10, false, true, 1, 0},
        {"at a soft line start on the end side", 10, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetSelectRange(mRecord, c.offset, c.offset, 0, false);
        if (c.side)
            Points()[0].flags |= kTeSelectLineEndSide;
        ASSERT_NE(Points()[0].flags & kTeSelectLocate, 0);
        TeSelectPoint fresh = TeNewSelectPoint(c.offset);
        TeLocateSelectPoint(mRecord, fresh);
        TeRect rect{};
        EXPECT_TRUE(TeGetCaretRect(mRecord, c.offset, rect));
        EXPECT_EQ(rect.top, lines[c.line].top);
        EXPECT_EQ(rect.bottom, lines[c.line].bottom);
        EXPECT_EQ(rect.left, lines[c.line].left + c.left);
        const TeSelectPoint& caret = Points()[0];
        EXPECT_EQ((caret.flags & kTeSelectLocate) == 0, c.located);
        if (c.located) {
            EXPECT_EQ(caret.line_index, fresh.line_index);
            EXPECT_EQ(caret.line_start, fresh.line_start);
            EXPECT_EQ(caret.horizontal, fresh.horizontal);
            EXPECT_EQ(caret.remembered_horizontal, fresh.remembered_horizontal);
        }
        // The caret's own rectangle is the same after.
        TeRect own{};
        EXPECT_TRUE(TeGetCaretRect(mRecord, kTeSelectionStart, own));
        EXPECT_EQ(own.top, lines[c.side ? 0 : c.line].top);
    }
}

TEST_F(TeHighlight, TheShapeCoversEachLineOfARange)
{
    const std::vector<TeRect> lines = Lines();
    const TeMemRef shape = TeRecordOf(mRecord).highlight_shape;
    TeSetSelectRange(mRecord, 1, 3, 0, false);
    TeRefreshHighlightShape(mRecord);
    EXPECT_EQ(ShapeRects(shape), (std::vector<TeRect>{{lines[0].top, 6, lines[0].bottom, 18}}));

    // From inside the first line into the second: the rest of the first
    // line to the page edge, the start of the second.
    TeSetSelectRange(mRecord, 7, 12, 0, false);
    TeRefreshHighlightShape(mRecord);
    const std::vector<TeRect> rects = ShapeRects(shape);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (TeRect{lines[0].top, 42, lines[0].bottom, 60}));
    EXPECT_EQ(rects[1], (TeRect{lines[1].top, 0, lines[1].bottom, 12}));

    // Over three lines the middle one is covered whole.
    TeSetSelectRange(mRecord, 2, 22, 0, false);
    TeRefreshHighlightShape(mRecord);
    const TeRect bounds = TeGetShapeBounds(shape);
    EXPECT_EQ(bounds.top, lines[0].top);
    EXPECT_EQ(bounds.bottom, lines[2].bottom);
    EXPECT_EQ(TeShapeRectCount(shape), 3);

    // A caret has no shape.
    TeSetSelectRange(mRecord, 4, 4, 0, false);
    TeRefreshHighlightShape(mRecord);
    EXPECT_TRUE(TeIsEmptyShape(shape));
}

TEST_F(TeHighlight, RangeBoundsRunFromTheStartToTheEndPosition)
{
    const std::vector<TeRect> lines = Lines();
    TeRect rect{};
    TeGetRangeBounds(mRecord, TeSelectPair{1, 3}, false, false, rect);
    EXPECT_EQ(rect, (TeRect{lines[0].top, 6, lines[0].bottom, 18}));
    TeGetRangeBounds(mRecord, TeSelectPair{2, 12}, false, false, rect);
    EXPECT_EQ(rect.top, lines[0].top);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, lines[1].bottom);
    // An end at a line's end stays on that line.
    TeGetRangeBounds(mRecord, TeSelectPair{2, 10}, false, false, rect);
    EXPECT_EQ(rect.bottom, lines[0].bottom);
    EXPECT_EQ(TeGetRangeBounds(mRecord, TeSelectPair{5, 5}, false, false, rect), 0);
    EXPECT_EQ(rect, TeRect{});
}

TEST_F(TeHighlight, AWordRangeListsWithoutItsTrailingBlank)
{
    TeSetSelectRange(mRecord, 6, 8, kTeModWord, false);
    EXPECT_EQ(Points()[1].flags, kTeSelectLocate | kTeSelectGranular);
    const std::vector<TeSelectPair> listed = TeListRanges(mRecord, nullptr, false, true);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].start, 5);
    EXPECT_EQ(listed[0].end, 9);
}

TEST_F(TeHighlight, TheHighlightComesOffOnceUntilItIsDrawnAgain)
{
    TeSetSelectRange(mRecord, 2, 12, 0, true);
    EXPECT_EQ(TeRecordOf(mRecord).highlight_state & kTeHighlightOff, 0);
    EXPECT_FALSE(mCanvas.OpsOf(Op::kFill).empty());
    Clear();
    TeHideHighlight(mRecord, true);
    EXPECT_NE(TeRecordOf(mRecord).highlight_state & kTeHighlightOff, 0);
    EXPECT_FALSE(mCanvas.ops.empty());
    Clear();
    TeHideHighlight(mRecord, true);
    EXPECT_TRUE(mCanvas.ops.empty());
    TeShowSelection(mRecord, kTeCaretShowAfterChange);
    EXPECT_EQ(TeRecordOf(mRecord).highlight_state & kTeHighlightOff, 0);
}

TEST_F(TeHighlight, BackspaceOverARangeTakesTheHighlightOffOnce)
{
    TeSetSelectRange(mRecord, 2, 12, 0, true);
    // Segments drawn while the text is still whole belong to taking the
    // highlight off: once, over the lines it covers and the one its grown
    // edge touches.
    static std::int32_t sWholeSize = 0;
    static std::vector<std::int32_t>* sDrawnWhole = nullptr;
    std::vector<std::int32_t> drawnWhole;
    sWholeSize = TeGetTextSize(mRecord);
    sDrawnWhole = &drawnWhole;
    TeBlockPtr<TeStyleRecord>(TeRecordOf(mRecord).style_records)->Proc(kTeStyleDraw) =
        TeProcTable::Register<TeStyleDrawProc>(+[](TeMemRef record, TeWalker*, const std::uint8_t*,
                                                   std::int32_t offset, std::int32_t, const TeDrawPosition*,
                                                   std::int32_t, std::int16_t) {
            if (TeGetTextSize(record) == sWholeSize)
                sDrawnWhole->push_back(offset);
        });
    const std::uint8_t backspace = 0x08;
    TeInsertText(mRecord, &backspace, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawEraseLines);
    EXPECT_EQ(drawnWhole, (std::vector<std::int32_t>{0, 10, 20}));
    EXPECT_EQ(TextOf(mRecord), "aacc dddd\reeee");
    EXPECT_NE(TeRecordOf(mRecord).highlight_state & kTeHighlightOff, 0);
}

TEST_F(TeHighlight, TwoBlinksWithinTheIntervalToggleOnce)
{
    TeManualClock clock;
    TeSetSelectRange(mRecord, 2, 2, 0, true);
    ASSERT_TRUE(TeIsCaretShown(mRecord));
    Clear();
    clock.now += 600;
    TeBlinkCaret(mRecord);
    EXPECT_FALSE(TeIsCaretShown(mRecord));
    clock.now += 300; // 18 ticks: not due
    TeBlinkCaret(mRecord);
    EXPECT_FALSE(TeIsCaretShown(mRecord));
    EXPECT_EQ(mCanvas.OpsOf(Op::kLine).size(), 1u);
    clock.now += 300;
    TeBlinkCaret(mRecord);
    EXPECT_TRUE(TeIsCaretShown(mRecord));
}

TEST_F(TeHighlight, DeactivatingHidesTheCaretAndDrawingItIsIgnored)
{
    TeSetSelectRange(mRecord, 2, 2, 0, true);
    ASSERT_TRUE(TeIsCaretShown(mRecord));
    TeSetActivation(mRecord, kTeInactive, 0, true);
    EXPECT_FALSE(TeIsCaretShown(mRecord));
    EXPECT_FALSE(TeIsActive(mRecord));
    std::int16_t first = 0;
    std::int16_t second = 0;
    TeGetActivation(mRecord, &first, &second);
    EXPECT_EQ(first, kTeInactive);
    EXPECT_EQ(second, kTeActive);
    Clear();
    TeDrawCursor(mRecord, kTeCaretShow);
    EXPECT_TRUE(mCanvas.ops.empty());
    EXPECT_FALSE(TeIsCaretShown(mRecord));
    TeSetActivation(mRecord, kTeActive, 0, true);
    EXPECT_TRUE(TeIsActive(mRecord));
    EXPECT_FALSE(mCanvas.OpsOf(Op::kLine).empty());
}

TEST_F(TeHighlight, ModeBitsSetHideAndClearShowTheSelection)
{
    TeSetSelectRange(mRecord, 2, 2, 0, true);
    struct Step {
        const char* name;
        std::int16_t first;
        std::int16_t second;
        bool active;
        std::int16_t firstState;
        std::int16_t secondState;
    };
    const Step steps[] = {
        {"setFirst", kTeModeBitSet, 0, false, kTeInactive, kTeActive},
        {"setSecondToo", 0, kTeModeBitSet, false, kTeInactive, kTeInactive},
        {"clearFirstOnly", kTeModeBitClear, 0, false, kTeActive, kTeInactive},
        {"unknownLeavesBoth", 7, -1, false, kTeActive, kTeInactive},
        {"clearBoth", kTeModeBitClear, kTeModeBitClear, true, kTeActive, kTeActive},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Clear();
        TeSetModeBits(mRecord, s.first, s.second, true);
        EXPECT_EQ(TeIsActive(mRecord), s.active);
        if (s.active) {
            EXPECT_FALSE(mCanvas.OpsOf(Op::kLine).empty()) << "the caret is drawn again";
        } else {
            EXPECT_FALSE(TeIsCaretShown(mRecord));
        }
        std::int16_t first = 0;
        std::int16_t second = 0;
        TeGetActivation(mRecord, &first, &second);
        EXPECT_EQ(first, s.firstState);
        EXPECT_EQ(second, s.secondState);
    }
}

} // namespace

namespace {

int gPageCalls = 0;

std::int32_t CountingPageHook(TeMemRef, std::int32_t, TeRect*, const void*, const void*, std::int16_t, std::int32_t*)
{
    ++gPageCalls;
    return 0;
}

// A paged text with one page in view: setting, narrowing and collapsing a
// selection of the whole text draws what the view shows, the same for a
// short text as for a long one (pages announced, rectangles filled).
class TeHighlightPages : public TeViewFixture {
protected:
    struct Drawn {
        int pageCalls;
        std::size_t fills;
        std::size_t ops;
    };

    void SetUp() override
    {
        TeViewFixture::SetUp();
        TeMacSetHighlightFill(TeCanvasColor{0.5f, 0.5f, 1.0f, 1.0f});
    }

    // Pages of ten lines of one word each, apart by a gap; the view shows
    // the second page.
    void MakePages(int pages)
    {
        std::string text;
        for (int i = 0; i < pages * 10; ++i)
            text += "line" + std::to_string(i) + "\r";
        const TeRect area{0, 0, 10 * 12, 200};
        Make(text, area, area);
        TeDocInfo info;
        TeGetDocInfo(mRecord, info);
        info.flags |= kTeInfoRepeatVertical;
        info.page_gap_v = 24;
        TeSetDocInfo(mRecord, info, true, kTeDrawNone);
        TeGetTextHeight(mRecord, true);
        TeRecordOf(mRecord).scroll_position.v = 10 * 12 + 24;
        TeRecordOf(mRecord).hooks.procs[kTeHookPage] = TeProcTable::Register<TePageHook>(CountingPageHook);
        Clear();
    }

    Drawn Select(std::int32_t start, std::int32_t end)
    {
        Clear();
        gPageCalls = 0;
        TeSetSelectRange(mRecord, start, end, 0, true);
        return Drawn{gPageCalls, mCanvas.OpsOf(Op::kFill).size(), mCanvas.ops.size()};
    }

    // A shift-click on the page in view, at the offset.
    Drawn ShiftClick(std::int32_t offset)
    {
        const TePoint point = PointAt(offset);
        Clear();
        gPageCalls = 0;
        TeTrackClick(mRecord, point, kTeTrackClick, kTeModExtend, nullptr, false);
        TeTrackClick(mRecord, point, kTeTrackRelease, kTeModExtend, nullptr, false);
        return Drawn{gPageCalls, mCanvas.OpsOf(Op::kFill).size(), mCanvas.ops.size()};
    }
};

TEST_F(TeHighlightPages, ASelectionOfTheWholeTextDrawsOnlyWhatIsInView)
{
    struct Step {
        const char* name;
        std::int32_t start;
        std::int32_t fromEnd; // the end, back from the text's end
    };
    const Step steps[] = {
        {"selecting all from a caret", 0, 0},
        {"narrowing it by one character", 0, 1},
        {"collapsing it to a caret", 3, -1},
        // A shift-click on the page in view moves the start of a
        // selection of the whole text there.
        {"a shift-click after selecting all", 0, -2},
    };
    std::vector<std::vector<Drawn>> drawn;
    for (const int pages : {4, 60}) {
        MakePages(pages);
        TeSetSelectRange(mRecord, 3, 3, 0, false);
        std::vector<Drawn> run;
        for (const Step& s : steps) {
            const std::int32_t size = TeGetTextSize(mRecord);
            if (s.fromEnd == -2) {
                TeSetSelectRange(mRecord, 0, size, 0, false);
                const auto inView = static_cast<std::int32_t>(TextOf(mRecord).find("line15")) + 2;
                run.push_back(ShiftClick(inView));
                // The nearer end moves.
                EXPECT_EQ(Selection(), (std::pair<std::int32_t, std::int32_t>{inView, size}));
                continue;
            }
            run.push_back(Select(s.start, s.fromEnd < 0 ? s.start : size - s.fromEnd));
        }
        drawn.push_back(run);
    }
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].name);
        EXPECT_EQ(drawn[1][i].pageCalls, drawn[0][i].pageCalls);
        EXPECT_EQ(drawn[1][i].fills, drawn[0][i].fills);
        EXPECT_EQ(drawn[1][i].ops, drawn[0][i].ops);
    }
    // The whole text highlighted fills what is in view.
    EXPECT_GT(drawn[0][0].fills, 0u);
}

} // namespace
