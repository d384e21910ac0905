// Mouse tracking: clicks, drags and releases by characters and words,
// extension, clicks outside the text, auto-scroll pacing and link clicks.
#include "TeViewFixture.h"

#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeHookSet.h"
#include "TelaText/Engine/TeLinkRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeSelectList.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeTrack.h"

#include <utility>
#include <vector>

namespace {

using Range = std::pair<std::int32_t, std::int32_t>;

class TeTracking : public TeViewFixture {
protected:
    void SetUp() override
    {
        TeViewFixture::SetUp();
        TeResetAutoScroll();
        Make("aaaa bbbb cccc dddd\reeee", TeRect{0, 0, 400, 60}, TeRect{0, 0, 400, 60});
    }

    std::int32_t Track(std::int32_t offset, std::int16_t verb, std::int16_t modifiers = 0)
    {
        return TeTrackClick(mRecord, PointAt(offset), verb, modifiers, nullptr, false);
    }
};

TEST_F(TeTracking, TheDefaultHookFindsTheNearestBoundary)
{
    const std::vector<TeRect> lines = Lines();
    struct Case {
        const char* name;
        TePoint point;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"left half of a character", {lines[0].top + 2, 13}, 2},
        {"right half of a character", {lines[0].top + 2, 17}, 3},
        {"second line", {lines[1].top + 2, 6}, 11},
        {"below the text: its end", {lines[2].bottom + 200, 3}, 24},
        {"above the text: its start", {-30, 200}, 0},
        {"right of a paragraph's last character: before the break", {lines[1].top + 2, 300}, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSelectPoint point{};
        TeDefaultPointToOffset(mRecord, &c.point, 0, &point);
        EXPECT_EQ(point.offset, c.offset);
    }
}

TEST_F(TeTracking, AClickPlacesTheCaretAndAReleaseOnTheAnchorLeavesIt)
{
    EXPECT_EQ(Track(6, kTeTrackClick), 0);
    EXPECT_EQ(Selection(), (Range{6, 6}));
    Track(9, kTeTrackDrag, kTeModFromAnchor);
    EXPECT_EQ(Selection(), (Range{6, 9}));
    EXPECT_EQ(TeGetSelectionCount(mRecord), 1);
    Track(6, kTeTrackDrag, kTeModFromAnchor);
    Track(6, kTeTrackRelease, kTeModFromAnchor);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    EXPECT_EQ(Selection(), (Range{6, 6}));
    EXPECT_EQ(TeRecordOf(mRecord).scroll_flags & 0x40000u, 0u);
}

TEST_F(TeTracking, ADoubleClickSelectsAWordAndDragsByWholeWords)
{
    Track(6, kTeTrackClick, kTeModWord);
    EXPECT_EQ(Selection(), (Range{5, 10}));
    // Forward into the next line: whole words, the first kept.
    Track(16, kTeTrackDrag, kTeModWord | kTeModFromAnchor);
    EXPECT_EQ(Selection().first, 5);
    EXPECT_GE(Selection().second, 19);
    // Back before the first word: the first word stays selected.
    Track(1, kTeTrackDrag, kTeModWord | kTeModFromAnchor);
    EXPECT_EQ(Selection(), (Range{0, 10}));
    Track(1, kTeTrackRelease, kTeModWord | kTeModFromAnchor);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 1);
}

TEST_F(TeTracking, AShiftClickMovesTheNearerEnd)
{
    TeSetSelectRange(mRecord, 5, 15, 0, false);
    Track(17, kTeTrackClick, kTeModExtend);
    Track(17, kTeTrackRelease, kTeModExtend);
    EXPECT_EQ(Selection(), (Range{5, 17}));
    Track(6, kTeTrackClick, kTeModExtend);
    Track(6, kTeTrackRelease, kTeModExtend);
    EXPECT_EQ(Selection(), (Range{6, 17}));
}

TEST_F(TeTracking, ADragShowsOnlyWhatChanged)
{
    static std::vector<std::vector<TeRect>>* sDrawn = nullptr;
    std::vector<std::vector<TeRect>> drawn;
    sDrawn = &drawn;
    TeHookSet hooks;
    TeGetHooks(mRecord, hooks);
    hooks.procs[kTeHookHighlightDraw] = TeProcTable::Register<TeHighlightDrawHook>(
        +[](TeMemRef, TeMemRef shape) { sDrawn->push_back(ShapeRects(shape)); });
    TeSetHooks(mRecord, hooks, false);
    Track(2, kTeTrackClick);
    Track(4, kTeTrackDrag, kTeModFromAnchor);
    Track(6, kTeTrackDrag, kTeModFromAnchor);
    const std::vector<TeRect> lines = Lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::vector<TeRect>{{lines[0].top, 12, lines[0].bottom, 24}}));
    EXPECT_EQ(drawn[1], (std::vector<TeRect>{{lines[0].top, 24, lines[0].bottom, 36}}));
}

TEST_F(TeTracking, MovingByALineGoesThroughTracking)
{
    TeSetSelectRange(mRecord, 2, 2, 0, false);
    TeMoveSelection(mRecord, 10, kTeModExtend, true);
    EXPECT_EQ(Selection(), (Range{2, 12}));
    TeSetSelectRange(mRecord, 2, 2, 0, false);
    TeMoveSelection(mRecord, 10, 0, true);
    EXPECT_EQ(Selection(), (Range{12, 12}));
}

std::vector<TePoint> gScrolls;
void CountScroll(TeMemRef, std::int16_t h, std::int16_t v, TePoint*, std::int16_t)
{
    gScrolls.push_back(TePoint{v, h});
}

TEST_F(TeTracking, AutoScrollIsPacedByTheClock)
{
    TeManualClock clock;
    gScrolls.clear();
    TeHookSet hooks;
    TeGetHooks(mRecord, hooks);
    hooks.procs[kTeHookAutoScroll] = TeProcTable::Register<TeAutoScrollHook>(CountScroll);
    TeSetHooks(mRecord, hooks, false);
    const TePoint below{500, 10};
    Track(2, kTeTrackClick);
    auto drag = [&](std::int64_t ms, const TePoint& at = TePoint{500, 10}) {
        clock.now += ms;
        TeTrackClick(mRecord, at, kTeTrackDrag, kTeModFromAnchor, nullptr, true);
    };
    drag(1000);
    ASSERT_EQ(gScrolls.size(), 1u);
    EXPECT_EQ(gScrolls[0], (TePoint{-1, 0}));
    // Steps 2 to 8 wait more than 50 ms each.
    drag(50);
    EXPECT_EQ(gScrolls.size(), 1u);
    for (int i = 0; i < 7; ++i)
        drag(51);
    EXPECT_EQ(gScrolls.size(), 8u);
    // Then more than 16.666 ms up to step 24.
    drag(16);
    EXPECT_EQ(gScrolls.size(), 8u);
    for (int i = 0; i < 16; ++i)
        drag(17);
    EXPECT_EQ(gScrolls.size(), 24u);
    // Then every step that time moves at all.
    drag(1);
    drag(1);
    EXPECT_EQ(gScrolls.size(), 26u);
    // Back inside the view the pace starts again.
    drag(1, PointAt(3));
    drag(1, below);
    drag(1, below);
    EXPECT_EQ(gScrolls.size(), 26u);
    // Ignoring vertical motion, a drag below the view does not scroll.
    TeRecordOf(mRecord).scroll_flags |= kTeScrollVerticalOff;
    drag(1000, below);
    EXPECT_EQ(gScrolls.size(), 26u);
}

std::vector<std::int32_t> gLinkCalls;
std::int32_t LinkProc(TeMemRef, void*, std::int16_t verb, std::int32_t start, void*)
{
    gLinkCalls.push_back(verb * 1000 + start);
    return 7;
}

TEST_F(TeTracking, AClickOnALinkCallsItsProcedure)
{
    gLinkCalls.clear();
    const TeMemRef list = TeRecordOf(mRecord).link_list_a;
    const std::int32_t n = TeBlockCount(list);
    TeSetBlockCount(list, n + 1);
    auto* links = TeBlockPtr<TeLinkRecord>(list);
    std::copy_backward(links, links + n, links + n + 1);
    links[0] = TeLinkRecord{};
    links[0].start = 5;
    links[0].end = 9;
    links[0].procedure = TeProcTable::Register<TeLinkProc>(LinkProc);
    EXPECT_EQ(Track(6, kTeTrackClick), ~5);
    EXPECT_EQ(Track(6, kTeTrackRelease), ~5);
    EXPECT_EQ(gLinkCalls, (std::vector<std::int32_t>{5, 2005}));
    EXPECT_EQ(Track(2, kTeTrackClick), 0);
    EXPECT_EQ(TePointInfo(mRecord, PointAt(6), nullptr) & kTePointOnLink, kTePointOnLink);
    EXPECT_EQ(TePointInfo(mRecord, PointAt(2), nullptr) & kTePointOnLink, 0);
}

} // namespace
