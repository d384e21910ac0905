// The story map's geometry: pages to board pixels, the page table, the
// scene segments and markers, the display area and the drawing of the strip.
#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Boards/MQ_StoryMapSceneItem.h"
#include "Common/Foundation/MQTextHelpers.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

const MQColor kBackground(59367, 59624, 60394);
const MQColor kBetweenScenes(28107, 28107, 28107);
const MQColor kUnlockedMark(59881, 44204, 21074);
const MQColor kPastTarget(60909, 7967, 9252);

// Rectangles that only touch do not overlap: one spanning x 0 to 10 and one starting at 10 give
// false.
bool Overlap(const MQRect& a, const MQRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

} // namespace

// Stops at the first scene entry, so it relies on the order keeping all markers ahead of the
// scenes; a marker behind a scene would not be visited. The cast is there because GetZOrderEntries
// is not const.
template <class Visit>
void MQStoryMapDisplayBoard::ForEachMarker(Visit visit) const
{
    for (const auto& [layer, id] : const_cast<MQStoryMapDisplayBoard*>(this)->GetZOrderEntries()) {
        if (layer == MQListItem::kScene)
            break;
        visit(id);
    }
}

int MQStoryMapDisplayBoard::Scaled(int value) { return static_cast<int>(ScalePercentOver125(value)); }

// Members are initialised in the order the class declares them, and mRulerTop reads mSceneBarTop
// while mBeatTop reads mRulerTop and mRulerHeight, so those declarations must keep their order.
// Where Scaled changes nothing, the scene bar starts at 10 + 5 = 15, the ruler at 15 + 8 = 23 and
// the beats at 23 + 16 - 4 = 35, overlapping the ruler's last 4 pixels.
MQStoryMapDisplayBoard::MQStoryMapDisplayBoard()
    : MQDisplayBoard(kStoryMap, {MQListItem::kBeat, MQListItem::kStructurePoint, MQListItem::kScene}),
      mLeftMargin(Scaled(16)), mMinLeftMargin(Scaled(16)), mTopGap(Scaled(5)), mSceneBarTop(Scaled(10) + Scaled(5)),
      mSceneBarHeight(Scaled(8)), mRulerTop(mSceneBarTop + Scaled(8)), mRulerHeight(Scaled(16)),
      mNominalLength(Scaled(2000)), mStructurePointWidth(Scaled(16)),
      mStructurePointHeight(Scaled(21) + Scaled(10) + Scaled(8) + Scaled(16)), mBeatSize(Scaled(21)),
      mBeatTop(mRulerTop + mRulerHeight - Scaled(4)), mContentHeight(Scaled(46)), mMapWidth(Scaled(2000))
{
}

MQStoryMapDisplayBoard::~MQStoryMapDisplayBoard() = default;

// A script of 90 pages with a target of 120 gives 120. The result can be 0, so callers test it
// before dividing by it.
std::int32_t MQStoryMapDisplayBoard::GetMapPageCount() const
{
    const MQScript* script = GetScript();
    if (!script)
        return 0;
    return std::max(script->GetText().CountPages(true), script->GetTargetScriptLength());
}

MQRect MQStoryMapDisplayBoard::GetRulerRect() const { return MQRect(mLeftMargin, mRulerTop, mMapWidth, mRulerHeight); }

// Rebuilds the page table and the two lists drawn from it, then lays out the scenes and markers. A
// width of -1 keeps the current margin.
void MQStoryMapDisplayBoard::ViewResized(int width)
{
    const int strip = static_cast<int>(mNominalLength * GetZoomFactor());
    // Centres the strip: 2000 pixels in a view of 2400 leave a margin of 200. In a view of 1800
    // the half difference is -100 and the minimum margin applies.
    if (width != -1)
        mLeftMargin = std::max(mMinLeftMargin, (width - strip) / 2);
    const std::int32_t pages = GetMapPageCount();
    mPixelsPerPage = pages > 0 ? static_cast<double>(strip) / pages : 0.0;
    mPageTable.clear();
    mLookup.clear();
    double x = mLeftMargin;
    // The locked pages of level 0 by where they start: a page that starts
    // no locked page is new since the lock, and a locked page whose text
    // went keeps a mark of its own.
    std::map<std::int32_t, std::int32_t> locked;
    MQSPText* text = GetScript() ? &GetScript()->GetText() : nullptr;
    if (text)
        for (const MQPageRun& run : text->GetLockedPageMgr().GetPageRuns())
            if (run.LockLevel == 0)
                locked.emplace(run.Position, run.Deleted);
    const std::int32_t runs = static_cast<std::int32_t>(locked.size());
    // Runs above 0 imply a text, because the map is filled only from one; that is why the pointer
    // is not tested here.
    const std::int32_t laidOut = runs > 0 ? text->CountPages(true) : 0;
    for (std::int32_t j = 0; j < pages; ++j) {
        mPageTable.push_back(PageMark{j, x, false, false});
        x += mPixelsPerPage;
        // Pages that exist only because of the target length have no text range to ask for, so
        // they keep their plain mark.
        if (runs == 0 || j > runs || j >= laidOut)
            continue;
        const auto run = locked.find(text->PageRange(j).start);
        if (run == locked.end()) {
            mPageTable.back().unlocked = true;
            continue;
        }
        // Each deleted page takes a full page width and repeats the number of the page before it.
        // With 2 deleted pages after page 4 the table holds three marks for 4, and page 5 moves
        // two widths to the right.
        for (std::int32_t d = 0; d < run->second; ++d) {
            mPageTable.push_back(PageMark{j, x, false, true});
            x += mPixelsPerPage;
        }
    }
    mDeletedMarks.clear();
    // Unlocked pages are left out of the lookup, so points over them count towards the page
    // before. x only grows along the table, so mDeletedMarks comes out sorted, as the binary
    // search in UpdateSceneLocations requires.
    for (const PageMark& mark : mPageTable) {
        if (!mark.unlocked)
            mLookup.push_back(mark);
        if (mark.deleted)
            mDeletedMarks.push_back(mark.x);
    }
    // Must come last: it reads mDeletedMarks for the scene bars and mLookup for the markers.
    UpdateSceneLocations();
}

// The page of the last undeleted mark at or left of x. With marks at 16, 36 and 56, x = 40 gives
// page 1. Left of the first mark, or with no marks, the result is 0.
double MQStoryMapDisplayBoard::PageIndexAt(int x) const
{
    double result = 0;
    for (const PageMark& mark : mLookup) {
        if (!(x >= mark.x))
            break;
        if (!mark.deleted)
            result = mark.page;
    }
    return result;
}

int MQStoryMapDisplayBoard::ClampedPageIndexAt(int x) const
{
    // The upper limit is the page at the strip's right end, which matters when marks run on past
    // it. The limit is kept at 0 or more, because std::clamp needs its bounds in order.
    const double last = PageIndexAt(mLeftMargin + mMapWidth);
    return static_cast<int>(std::clamp(PageIndexAt(x), 0.0, std::max(last, 0.0)));
}

MQRect MQStoryMapDisplayBoard::GetItemRectForPage(std::int32_t kind, double page) const
{
    const double whole = std::floor(page);
    // Used when the page has no mark: a negative page, such as PlaceItem's -1 for no goal, or one
    // past the table.
    int cx = 2 * mMapWidth;
    if (page >= 0 && whole < static_cast<double>(mLookup.size()))
        cx = static_cast<int>(mLookup[static_cast<std::size_t>(whole)].x);
    // The marker is centred on the mark: at cx = 76 a beat 21 pixels wide starts at 76 - 10 = 66.
    if (kind == kBeatMarker)
        return MQRect(cx - mBeatSize / 2, mBeatTop, mBeatSize, mBeatSize);
    if (kind == kStructurePointMarker)
        return MQRect(cx - mStructurePointWidth / 2, 0, mStructurePointWidth, mStructurePointHeight);
    return MQRect(0, 0, 0, 0);
}

MQPoint MQStoryMapDisplayBoard::SnapDragPoint(const MQPoint& point)
{
    const double page = PageIndexAt(point.x);
    // Deleted marks are passed over because they repeat the number of the page before them. Only x
    // snaps; y is kept, and without a matching mark the point comes back unchanged.
    for (const PageMark& mark : mLookup)
        if (mark.page == page && !mark.deleted)
            return MQPoint(static_cast<int>(mark.x), point.y);
    return point;
}

void MQStoryMapDisplayBoard::SetZoomLevel(double zoom)
{
    // The new factor reaches the geometry through ViewResized and UpdateSceneLocations, which read
    // GetZoomFactor.
    SetZoomLevelQuietly(zoom);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SetZoomLevel(*this); });
}

void MQStoryMapDisplayBoard::PlaceItem(const std::shared_ptr<MQListItem>& item)
{
    if (!item || (item->GetItemType() != MQListItem::kBeat && item->GetItemType() != MQListItem::kStructurePoint))
        return;
    const std::shared_ptr<MQItem> shown = item->GetItemForSubscriber(GetSubscriberId());
    if (!shown)
        return;
    // Stays -1 when the item has no page goal, which GetItemRectForPage answers with its position
    // for pages without a mark.
    double page = -1;
    if (const auto goal = item->GetAttribute(PageGoalKey()))
        page = goal->GetValue();
    const std::int32_t kind = item->GetItemType() == MQListItem::kBeat ? kBeatMarker : kStructurePointMarker;
    MQDisplayBoard::SetItemRect(*shown, GetItemRectForPage(kind, page));
}

// Counts the items of the same type at the same subordinate position. With firstOnly the first of
// them in the z-order reports the whole count and the others 0: three stacked beats give 3, 0, 0
// instead of 3, 3, 3.
int MQStoryMapDisplayBoard::GetStackCount(const MQListItem& item, bool firstOnly) const
{
    if (GetItemCount() == 0)
        return 0;
    const double position = item.GetSubordinatePosition();
    int count = 0;
    for (const MQUUID& id : GetZOrder()) {
        const std::shared_ptr<MQListItem> other = GetListItem(id);
        if (!other || other->GetItemType() != item.GetItemType() || other->GetSubordinatePosition() != position)
            continue;
        if (firstOnly && count == 0 && other.get() != &item)
            return 0;
        ++count;
    }
    return count;
}

// Only the origin of the given area counts, and it can only move left or up, to take in the scene
// bars and markers. The size comes from the map's own metrics: with a margin of 16 and a width of
// 2000 it is 2032 wide. Passing GetDisplayArea() back in therefore refreshes the area.
MQRect MQStoryMapDisplayBoard::SetDisplayArea(const MQRect& area)
{
    if (!GetScript())
        return MQRect(0, 0, 0, 0);
    int left = area.origin.x;
    int top = area.origin.y;
    // INT32_MAX in both coordinates means that the last layout met no scene bar.
    if (mSceneCorner != MQPoint(INT32_MAX, INT32_MAX)) {
        left = std::min(left, mSceneCorner.x);
        top = std::min(top, mSceneCorner.y);
    }
    ForEachMarker([&](const MQUUID& id) {
        if (const std::shared_ptr<MQItem> item = GetItem(id)) {
            const MQRect r = item->GetRect();
            left = std::min(left, r.origin.x);
            top = std::min(top, r.origin.y);
        }
    });
    return MQDisplayBoard::SetDisplayArea(
        MQRect(left, top, 2 * mLeftMargin + mMapWidth, 2 * mTopGap + mContentHeight));
}

// Measures each scene in pages, turns the lengths into bars, and then places what depends on the
// resulting map width. The order matters: scene items are synchronised before they are measured,
// and markers are placed once the width is final.
void MQStoryMapDisplayBoard::UpdateSceneLocations()
{
    mRightExtent = 0;
    MQScript* script = GetScript();
    if (!script || !IsInitialized()) {
        SetDisplayArea(GetDisplayArea());
        return;
    }
    const int strip = static_cast<int>(mNominalLength * GetZoomFactor());
    const std::int32_t pages = GetMapPageCount();
    mPixelsPerPage = pages > 0 ? static_cast<double>(strip) / pages : 0.0;
    MQSPText& text = script->GetText();
    // The measure of the empty range at the start: the segments start at
    // the margin.
    const double start = GetRangePageLength(MQRange(0, 0), text);
    ++mStats.rangeLengths;
    const int origin = mLeftMargin - static_cast<int>(std::lround(start * mPixelsPerPage));
    const bool pageView = text.IsPageView();
    const MQLockedPageMgr& locks = text.GetLockedPageMgr();
    SceneItems bars;
    SyncSceneItems(&bars);
    std::vector<std::shared_ptr<MQItem>> positioned;
    const std::int32_t scenes = script->GetSceneCount();
    MQPoint corner(INT32_MAX, INT32_MAX);
    const auto keep = [&](const MQRect& r) {
        corner.x = std::min(corner.x, r.origin.x);
        corner.y = std::min(corner.y, r.origin.y);
    };
    // No offset is -1, so the first bar always measures its own start.
    std::int32_t measuredEnd = -1;
    double measuredLength = 0;
    for (const auto& [id, item] : bars) {
        if (!item)
            continue;
        item->SetVisible(pageView);
        // Outside page view nothing is measured: the hidden bars keep their rectangles, which
        // still count towards the corner.
        if (!pageView) {
            MQDisplayBoard::SetItemRect(*item, item->GetRect());
            keep(item->GetRect());
            continue;
        }
        const std::int32_t k = item->GetIndex();
        std::int32_t from = 0;
        std::int32_t to = 0;
        // The segment before the first scene runs to the first heading, or over the whole text
        // when there are no scenes. An index that fits neither branch keeps 0 to 0 and gives a bar
        // of no width.
        if (k == -1) {
            to = scenes > 0 ? script->GetSceneHeading(0).GetOffset() : text.GetTextLength();
        } else if (k >= 0 && k < scenes) {
            const MQRange range = script->GetSceneHeading(k).GetRange();
            from = range.start;
            to = range.end;
        }
        // A scene starts where the one before it ends: its start is
        // measured already.
        const auto measure = [&](std::int32_t end) {
            ++mStats.rangeLengths;
            double length = GetRangePageLength(MQRange(0, end), text);
            // ViewResized gives every deleted page a width of its own, so the deleted pages up to
            // this point are added to keep the bars in line with the page marks.
            if (locks.HasLockedPages())
                length += locks.CountDeletedPagesInRange(MQRange(0, end));
            return length;
        };
        // For scenes that follow one another without gaps, ten bars take 11 measurements instead
        // of 20.
        const double a = from == measuredEnd ? measuredLength : measure(from);
        const double b = measure(to);
        measuredEnd = to;
        measuredLength = b;
        // The two ends are rounded, not the width, so neighbouring bars meet without gaps or
        // drift. At 20 pixels per page, 1.52 to 2.04 pages becomes 30 to 41, and the next bar
        // starts at 41.
        const long left = std::lround(a * mPixelsPerPage);
        const long width = std::lround(b * mPixelsPerPage) - left;
        const MQRect bar(static_cast<int>(left + origin), mSceneBarTop, static_cast<int>(width), mSceneBarHeight);
        item->SetRect(bar);
        keep(bar);
        positioned.push_back(item);
        mRightExtent = bar.origin.x + bar.size.width - mLeftMargin;
        mMapWidth = std::max(mRightExtent, strip);
        if (auto* sceneItem = dynamic_cast<MQ_StoryMapSceneItem*>(item.get())) {
            // Takes the marks from the bar's left edge up to, but not including, its right edge,
            // so a mark exactly on a shared edge goes to the later bar only.
            const auto first = std::lower_bound(mDeletedMarks.begin(), mDeletedMarks.end(), double(bar.origin.x));
            const auto last = std::lower_bound(first, mDeletedMarks.end(), double(bar.origin.x + bar.size.width));
            std::vector<double> marks(first, last);
            sceneItem->SetMarkPositions(std::move(marks));
            sceneItem->SetMarkWidth(mPixelsPerPage);
        }
    }
    // Repeated after the loop for the case that no bar was positioned. The map is never narrower
    // than the strip, and wider when the last bar ends beyond it.
    mMapWidth = std::max(mRightExtent, strip);
    // Stored before SetDisplayArea below reads it; without any bars it keeps the INT32_MAX value
    // tested there.
    mSceneCorner = corner;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ItemRectsChanged(*this, positioned); });
    // Has to follow the final mMapWidth, because markers without a page mark are placed at twice
    // that width.
    ForEachMarker([&](const MQUUID& id) { PlaceItem(GetListItem(id)); });
    SetDisplayArea(GetDisplayArea());
}

int MQStoryMapDisplayBoard::GetLabelStep() const
{
    static constexpr std::array<int, 13> kSteps{1, 2, 5, 10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000};
    // Roughly how many pages fit into 72 pixels, scaled for the display; 0 while there is no page
    // width, which leads to step 1.
    const int m = mPixelsPerPage > 0 ? Scaled(static_cast<int>(72 / mPixelsPerPage)) : 0;
    int p = 1;
    // Each doubling of m moves one step on. At scale 1 and 20 pixels per page, m is 3 and the step
    // 2; at 5 pixels, m is 14 and the step 10. The bound of 13 keeps the index inside the table.
    while (p < 13 && (m >> p) != 0)
        ++p;
    return kSteps[static_cast<std::size_t>(p - 1)];
}

void MQStoryMapDisplayBoard::DrawBoard(MQGraphics& graphics, const MQRect& rect)
{
    const MQRect clip = graphics.GetClipRect();
    // The board reports itself opaque, so it has to paint every pixel of the clip itself.
    graphics.FillRect(clip, kBackground);
    const int strip = static_cast<int>(mNominalLength * GetZoomFactor());
    // Starts as the whole strip and loses each scene bar's rectangle, so only the parts without a
    // scene are filled. Outside page view nothing is subtracted.
    MQRegion between(MQRect(mLeftMargin, mSceneBarTop, strip, mSceneBarHeight));
    MQScript* script = GetScript();
    if (script && script->GetText().IsPageView())
        for (const MQUUID& id : GetZOrder())
            if (const std::shared_ptr<MQListItem> item = GetListItem(id); item && item->GetItemType() == MQListItem::kScene)
                if (const std::shared_ptr<MQItem> bar = item->GetItemForSubscriber(GetSubscriberId()))
                    between.SubtractRect(bar->GetRect());
    for (const MQFloatRect& r : between.GetRects())
        graphics.FillRect(MQRect(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                                 static_cast<int>(r.size.width), static_cast<int>(r.size.height)),
                          kBetweenScenes);
    graphics.FillRect(GetRulerRect(), kBackground);
    const int step = GetLabelStep();
    const int target = script ? script->GetTargetScriptLength() : 0;
    const int shift = IsScrollerShown(0) ? 0 : clip.origin.x;
    const int tickTop = mRulerTop + mRulerHeight / 2 - 2;
    const MQFontSpec font("Helvetica", mRulerHeight - 2, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    MQRect lastLabel(0, 0, 0, 0);
    // The printed page number. Unlocked pages do not advance it but deleted ones do: after page 2,
    // an unlocked page has no number and the next page is 3.
    int n = 0;
    for (const PageMark& mark : mPageTable) {
        if (!mark.unlocked)
            ++n;
        const MQColor color = mark.unlocked ? kUnlockedMark : n > target ? kPastTarget : MQColor::kBlack;
        const int x = static_cast<int>(mark.x) + shift;
        // The first page is labelled as well, except at step 2: step 5 gives 1, 5, 10, 15 and step
        // 2 gives 2, 4, 6.
        const bool labelled = !mark.unlocked && (n % step == 0 || (n == 1 && step != 2));
        if (labelled) {
            MQFontSpec colored = font;
            colored.SetTextColor(color);
            const std::string label = std::to_string(n);
            const MQDimension size = graphics.MeasureText(label, colored);
            const int y = mRulerTop + mRulerHeight / 2 - 2;
            // With the ruler at 23 and 16 high, y is 29, and 29 + (16 - 29) / 2 + 1 is 24, as the
            // division truncates to -6: one pixel below the ruler's top.
            const MQRect box(x - size.width / 2, y + (16 - y) / 2 + 1, size.width + 1, size.height);
            // Kept even when the label lies outside the clip, so the tick test below does not
            // depend on which part is being redrawn.
            lastLabel = box;
            if (Overlap(box, clip))
                graphics.DrawTextInRect(label, box, kAlignCenter, colored, false);
        } else {
            const bool underLabel = MQStoryMapHolds(lastLabel, MQPoint(x, tickTop));
            if (!underLabel)
                graphics.DrawLine(MQPoint(x, tickTop), MQPoint(x, tickTop + 3), MQPen(1, 1, color, 0));
        }
    }
    if (clip.origin.y != 0 && clip.origin.y != mBeatTop && clip.origin.y != mSceneBarTop)
        graphics.DrawLine(MQPoint(rect.origin.x, rect.origin.y + rect.size.height),
                          MQPoint(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height),
                          MQPen(1, 1, MQColor::kBlack, 0));
}
