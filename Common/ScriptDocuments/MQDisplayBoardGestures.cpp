// What a board does with the mouse: clicks select, a drag from empty space
// lassos, a drag from an item moves or resizes the selection, and the
// edges of the visible area scroll while the button is down.
#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <algorithm>

namespace {

constexpr std::int32_t kMoveGroup = 1043;

// The origin stands for "no point": MouseUp and RightMouseUp reset the press point to (0, 0), and
// the drag methods read that as no button down.
bool IsZero(const MQPoint& p) { return p.x == 0 && p.y == 0; }

// The near edges belong to the rectangle and the far ones do not: with x 0 and width 100, 99 is
// inside and 100 is outside.
bool Inside(const MQRect& r, const MQPoint& p)
{
    return r.origin.x <= p.x && p.x < r.origin.x + r.size.width && r.origin.y <= p.y &&
           p.y < r.origin.y + r.size.height;
}

} // namespace

void MQDisplayBoard::MouseDown(const MQMouseEvent& event)
{
    mMouseDown = true;
    // DragSelected puts this count in its undo record, so the steps of one drag carry the same
    // number and the next press a new one.
    ++mPressCount;
    mMouseDownPoint = event.GetPoint();
    // Must come before HandleClick, which ignores the event in any mode but idle.
    SetMouseMode(kMouseIdle);
    HandleClick(event, false);
    // Runs after the click has settled the selection, and over a copy, so a change to the
    // selection inside the loop cannot invalidate the iteration.
    for (const MQUUID& id : std::deque<MQUUID>(mSelection))
        if (const std::shared_ptr<MQItem> item = GetItem(id))
            item->SetPressed(true);
}

void MQDisplayBoard::MouseUp(const MQMouseEvent& event)
{
    mMouseDown = false;
    mMouseDownPoint = MQPoint(0, 0);
    if (mMouseMode == kMouseLasso)
        EndLasso();
    else
        HandleClick(event, true);
    // Reset only now: HandleClick above has to see a move or resize still in progress and return.
    // With the mode already idle, the end of a drag would count as a click and narrow the
    // selection to one item.
    SetMouseMode(kMouseIdle);
    for (const MQUUID& id : std::deque<MQUUID>(mSelection))
        if (const std::shared_ptr<MQItem> item = GetItem(id))
            item->SetPressed(false);
}

// Runs once for the press and once for the release of a click. The press selects, so that a drag
// can start at once; choices that would spoil a drag of several items wait for the release.
void MQDisplayBoard::HandleClick(const MQMouseEvent& event, bool isUp)
{
    if (mMouseMode != kMouseIdle)
        return;
    SetLastMousePoint(event.GetPoint());
    const bool command = event.IsCommandDown();
    bool found = false;
    const std::shared_ptr<MQListItem> listItem = FindItemAtPoint(event.GetPoint(), &found);
    const std::shared_ptr<MQItem> item = found ? listItem->GetItemForSubscriber(mSubscriberId) : nullptr;
    // The press of a double click does nothing. The release calls MouseDoubleClick whether or not
    // an item was found, and the selection message is not posted.
    if (event.GetClickCount() == 2) {
        if (isUp)
            MouseDoubleClick(event, listItem);
        return;
    }
    if (!found) {
        UnSelectAll();
    } else if (command) {
        // Toggling waits for the release, so a press that turns into a drag toggles nothing.
        if (isUp)
            ToggleItemSelection(listItem);
    } else if (!isUp) {
        // A press on a selected item keeps the others selected, so the whole group can be dragged.
        // With three selected, the press leaves three; a release without a drag then leaves only
        // the clicked one.
        if (item && item->IsSelected())
            SelectItem(listItem);
        else
            SelectOnly(listItem);
    } else if (item && item->WasSelected() && item->AcceptsClick() && mSelection.size() == 1) {
        SelectOnly(listItem);
        // The item gets the click in its own coordinates, through a copy of the event: for an item
        // at (100, 50), a click at (130, 60) arrives as (30, 10).
        MQMouseEvent local(event);
        const MQRect rect = item->GetRect();
        local.SetPoint(MQPoint(event.GetPoint().x - rect.origin.x, event.GetPoint().y - rect.origin.y));
        item->MouseDown(local);
        item->MouseUp(local);
    } else {
        SelectOnly(listItem);
    }
    PostSelectionChanged();
}

void MQDisplayBoard::MouseDragged(const MQMouseEvent& event, const MQRect& visible)
{
    MouseDraggedTo(event.GetPoint(), visible);
}

void MQDisplayBoard::MouseDraggedTo(const MQPoint& point, const MQRect& visible)
{
    if (IsZero(mMouseDownPoint))
        return;
    // The first step of a drag picks the mode, from where the button went down and not from where
    // the pointer is now; later steps keep it.
    if (mMouseMode == kMouseIdle) {
        if (!FindItemAtPoint(mMouseDownPoint, nullptr)) {
            SetMouseMode(kMouseLasso);
            StartLasso(mMouseDownPoint);
        } else if (!mSelection.empty()) {
            // Zones below kZoneLeft (none, or the body) move; edge bits resize, and a corner
            // combines two, such as left and top = 6. The zone is copied because SetHitZone can
            // change it during the drag.
            if (mHitZone < kZoneLeft) {
                SetMouseMode(kMouseMove);
            } else {
                SetMouseMode(kMouseResize);
                mResizeEdges = mHitZone;
            }
            BringSelectionToFront();
        } else {
            // An item was pressed but nothing is selected, as after a command press. The mode
            // stays idle and the next step chooses again.
            return;
        }
    }
    switch (mMouseMode) {
    case kMouseResize:
        SetResizeLimit(visible);
        ResizeSelected(point);
        break;
    case kMouseMove:
        if (!IsZero(mLastPoint))
            DragSelected(mLastPoint, point);
        // The last point advances even when DragSelected refused the step, so a refused distance
        // is not made up later.
        mPreviousPoint = mLastPoint;
        mLastPoint = point;
        return;
    case kMouseLasso: LassoTo(point); break;
    default: return;
    }
    SetLastMousePoint(point);
}

// Unlike MouseDraggedTo, this skips the hit test and goes from idle straight to resizing by the
// current hit zone. In other modes it only records the point.
void MQDisplayBoard::MouseDragInBox(const MQMouseEvent& event, const MQRect& visible)
{
    if (IsZero(mMouseDownPoint))
        return;
    if (mMouseMode == kMouseIdle) {
        SetMouseMode(kMouseResize);
        mResizeEdges = mHitZone;
    }
    if (mMouseMode == kMouseResize) {
        SetResizeLimit(visible);
        ResizeSelected(event.GetPoint());
    }
    SetLastMousePoint(event.GetPoint());
}

void MQDisplayBoard::RightMouseDown(const MQMouseEvent& event, const MQPoint&)
{
    SetLastMousePoint(event.GetPoint());
    bool found = false;
    const std::shared_ptr<MQListItem> listItem = FindItemAtPoint(event.GetPoint(), &found);
    mMouseDown = true;
    ++mPressCount;
    mMouseDownPoint = event.GetPoint();
    SetMouseMode(kMouseIdle);
    if (found)
        if (const std::shared_ptr<MQItem> item = listItem->GetItemForSubscriber(mSubscriberId))
            item->SetFlag(true);
    SelectForContextMenu(event);
}

// No click is handled here, so the selection made for the context menu survives the release.
void MQDisplayBoard::RightMouseUp(const MQMouseEvent&, const MQPoint&)
{
    mMouseDown = false;
    mMouseDownPoint = MQPoint(0, 0);
    SetMouseMode(kMouseIdle);
}

void MQDisplayBoard::SelectForContextMenu(const MQMouseEvent& event)
{
    if (mMouseMode != kMouseIdle)
        return;
    SetLastMousePoint(event.GetPoint());
    bool found = false;
    const std::shared_ptr<MQListItem> listItem = FindItemAtPoint(event.GetPoint(), &found);
    // Empty space leaves the selection alone, whereas HandleClick would clear it.
    if (!found)
        return;
    // A selected item keeps the whole selection for the menu.
    if (const std::shared_ptr<MQItem> item = listItem->GetItemForSubscriber(mSubscriberId); item && !item->IsSelected())
        SelectOnly(listItem);
}

void MQDisplayBoard::DragSelected(const MQPoint& from, const MQPoint& to)
{
    bool allowed = true;
    // Once one delegate refuses, the remaining ones are not asked.
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        if (allowed)
            allowed = d.DragSelected(*this, from, to);
    });
    if (!allowed || mSelection.empty() || from == to || !GetItem(mSelection.front()))
        return;
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    {
        // The group lives until the block ends, so the record and the moves after it fall within
        // its lifetime. Without a script the items still move, but nothing is recorded.
        std::unique_ptr<MQUndoGroup> group;
        if (mScript) {
            group = std::make_unique<MQUndoGroup>(mScript, kMoveGroup, false);
            // The steps of one drag are one step to undo.
            MQBoardMovedItems record{{}, mSubscriberId, mMouseDown ? mPressCount : 0};
            for (const MQUUID& id : mSelection)
                record.items.push_back(GetListItem(id));
            mScript->RecordInUndoGroup(kMoveGroup, &record);
        }
        for (const MQUUID& id : std::deque<MQUUID>(mSelection))
            if (const std::shared_ptr<MQItem> item = GetItem(id))
                MoveItemRect(*item, dx, dy, GetMoveReference());
    }
    SetLastMousePoint(to);
}

// Resizes only the most recently selected item. The horizontal and vertical edges are handled
// separately, so a corner changes both.
void MQDisplayBoard::ResizeSelected(const MQPoint& point)
{
    if (mSelection.empty())
        return;
    const std::shared_ptr<MQItem> item = GetItem(mSelection.front());
    if (!item)
        return;
    MQRect r = item->GetRect();
    const MQRect& limit = mResizeLimit;
    if (mResizeEdges & kZoneLeft) {
        // The far edge stays put: with x 100, width 50 and the pointer at 80, x becomes 80 and
        // width 70, still ending at 150. The limit stops x from going below its near side.
        const int x = std::max(point.x, limit.origin.x);
        r.size.width += r.origin.x - x;
        r.origin.x = x;
    } else if (mResizeEdges & kZoneRight) {
        r.size.width = std::min(point.x, limit.origin.x + limit.size.width) - r.origin.x;
    }
    if (mResizeEdges & kZoneTop) {
        const int y = std::max(point.y, limit.origin.y);
        r.size.height += r.origin.y - y;
        r.origin.y = y;
    } else if (mResizeEdges & kZoneBottom) {
        r.size.height = std::min(point.y, limit.origin.y + limit.size.height) - r.origin.y;
    }
    SetItemRect(*item, r);
    SetLastMousePoint(point);
}

// A point outside the visible area scrolls nothing, but the answer still depends only on the
// button, so the view's timer keeps running.
bool MQDisplayBoard::AutoScroll(const MQPoint& point, const MQRect& visible, void* context)
{
    if (Inside(visible, point)) {
        if (mMouseMode == kMouseMove && !IsZero(mLastPoint)) {
            AutoScrollMove(point, visible, context);
            // Returns before the last point is set below. AutoScrollMove may have stored a point
            // shifted by the scroll, and overwriting it would make the next drag step add that
            // distance again.
            return mMouseDown;
        }
        if (mMouseMode == kMouseLasso)
            AutoScrollLasso(point, visible, context);
        SetLastMousePoint(point);
    }
    return mMouseDown;
}

void MQDisplayBoard::AutoScrollMove(const MQPoint& point, const MQRect& v, void* context)
{
    int dx = 0;
    int dy = 0;
    // The near margin is 75 and the far one 25. For a visible x range of 0 to 800, a point at 60
    // gives -30 and one at 780 gives 30, before the hooks adjust the step; a fraction is cut
    // towards zero.
    if (point.x < v.origin.x + 75)
        dx = static_cast<int>(AdjustScrollLeft(v, -30.0));
    else if (point.x > v.origin.x + v.size.width - 25)
        dx = static_cast<int>(AdjustScrollRight(v, 30.0));
    if (point.y < v.origin.y + 75)
        dy = static_cast<int>(AdjustScrollUp(v, -30.0));
    else if (point.y > v.origin.y + v.size.height - 25)
        dy = static_cast<int>(AdjustScrollDown(v, 30.0));
    if (dx == 0 && dy == 0)
        return;
    const MQPoint moved(point.x + dx, point.y + dy);
    // The items move by the same distance as the view scrolls, which keeps them under the pointer.
    DragSelected(point, moved);
    ScrollWindow(dx, dy, context);
    SetLastMousePoint(moved);
}

namespace {

// One axis of the lasso's scrolling: towards the near side while the area
// reaches past it, towards the far side likewise, at most 12 a tick.
int LassoStep(int p, int vStart, int vSize, int aStart, int aSize, int lStart)
{
    // Sums are done in 64 bits so that large coordinates cannot overflow. With the view starting
    // at 40 and the area at 35, room is 5 and the step is -5 instead of -12.
    const std::int64_t room = std::int64_t{vStart} - aStart;
    if (p < vStart + 25 && aStart <= vStart && room != 0) {
        if (p <= lStart || lStart < vStart)
            return -static_cast<int>(std::min<std::int64_t>(room, 12));
        return 0;
    }
    const std::int64_t vEnd = std::int64_t{vStart} + vSize;
    const std::int64_t aEnd = std::int64_t{aStart} + aSize;
    // Scrolls only while the area reaches past the view: with the view ending at 140 and the area
    // at 145, a point at 120 gives 5.
    if (p > vEnd - 25 && vEnd < aEnd && (lStart <= p || lStart > vEnd))
        return static_cast<int>(std::min<std::int64_t>(aEnd - vEnd, 12));
    return 0;
}

} // namespace

void MQDisplayBoard::AutoScrollLasso(const MQPoint& point, const MQRect& v, void* context)
{
    const MQRect& a = mDisplayArea;
    // The lasso's origin as the previous step left it; LassoTo updates the rectangle only after
    // the scroll.
    const MQPoint l = mLassoRect.origin;
    const int dx = LassoStep(point.x, v.origin.x, v.size.width, a.origin.x, a.size.width, l.x);
    const int dy = LassoStep(point.y, v.origin.y, v.size.height, a.origin.y, a.size.height, l.y);
    if (dx != 0 || dy != 0)
        ScrollWindow(dx, dy, context);
    LassoTo(point);
}

void MQDisplayBoard::AutoScrollResize(const MQPoint& point, const MQRect& v, void* context)
{
    const auto step = [](int p, int start, int size) {
        return p < start + 25 ? -20 : p > start + size - 25 ? 20 : 0;
    };
    const int dx = step(point.x, v.origin.x, v.size.width);
    const int dy = step(point.y, v.origin.y, v.size.height);
    if (dx != 0 || dy != 0) {
        ResizeSelected(MQPoint(point.x + dx, point.y + dy));
        ScrollWindow(dx, dy, context);
    }
    // Puts back the real pointer position, since ResizeSelected may have recorded the shifted one.
    SetLastMousePoint(point);
}
