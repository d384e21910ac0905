// The plain board delegate's behaviour.
#include "Common/Boards/MQDisplayBoardDelegate.h"

#include "Common/Boards/MQItem.h"
#include "Common/Framework/MQUndoObject.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <algorithm>

namespace {

// The box is half-open: an origin of 10 with a width of 5 holds 10 to 14, so two boxes that touch
// never both claim the shared edge. The far edge is summed in 64 bits because origin plus size can
// pass the int range.
bool Contains(const MQRect& r, const MQPoint& p)
{
    return r.origin.x <= p.x && p.x < std::int64_t{r.origin.x} + r.size.width && r.origin.y <= p.y &&
           p.y < std::int64_t{r.origin.y} + r.size.height;
}

// The step reverses itself; its inverse goes the same way, so a redo does.
void RunAndPassOn(MQUndoObject& undone, MQUndoObject& inverse)
{
    undone.ApplyUndo(inverse);
    inverse.SetAction(RunAndPassOn);
}

} // namespace

MQDisplayBoardDelegate::~MQDisplayBoardDelegate() = default;

std::shared_ptr<MQListItem> MQDisplayBoardDelegate::FindItemAtPoint(MQDisplayBoard& board, const MQPoint& point)
{
    std::shared_ptr<MQListItem> found;
    board.VisitZOrder([&](const MQZOrderEntry& entry, MQItem& item) {
        if (!item.IsVisible())
            return true;
        MQRect hit = item.GetRect();
        const MQRect bounds = item.GetBoardBounds();
        // Bounds under 1 by 1 count as no region, and the item's plain rectangle stays the hit
        // area.
        if (bounds.size.width >= 1 && bounds.size.height >= 1)
            hit = bounds;
        if (!Contains(hit, point))
            return true;
        // The entry's link to its list item can have expired; found then stays null and the
        // callback answers true, so the visit goes on to the next entry.
        found = entry.item.lock();
        return !found;
    });
    return found;
}

void MQDisplayBoardDelegate::ItemRectChanged(MQDisplayBoard& board, const MQUUID& id)
{
    const std::shared_ptr<MQItem> item = board.GetItem(id);
    if (!item)
        return;
    // The new area is the smallest rectangle around the old area and the item. An area of (0, 0,
    // 100, 100) and an item at (90, 50, 240, 100) give (0, 0, 330, 150).
    const MQRect a = board.GetDisplayArea();
    const MQRect r = item->GetRect();
    const std::int64_t left = std::min(a.origin.x, r.origin.x);
    const std::int64_t top = std::min(a.origin.y, r.origin.y);
    const std::int64_t right = std::max<std::int64_t>(std::int64_t{a.origin.x} + a.size.width,
                                                      std::int64_t{r.origin.x} + r.size.width);
    const std::int64_t bottom = std::max<std::int64_t>(std::int64_t{a.origin.y} + a.size.height,
                                                       std::int64_t{r.origin.y} + r.size.height);
    const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    const MQRect u(clamp(left), clamp(top), clamp(right - left), clamp(bottom - top));
    // An item already inside leaves the union equal to the area, and the board is not called.
    if (!(u == a))
        board.EnsureRectInDisplayArea(u);
}

MQDisplayBoardDelegate::UndoPreparer MQDisplayBoardDelegate::PrepareUndo(MQDisplayBoard&)
{
    return RunAndPassOn;
}
