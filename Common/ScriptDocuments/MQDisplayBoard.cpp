// Display boards: the state every board kind shares, and the broadcast to
// their views.
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace {

// Not owned: nothing here deletes it, so an installed factory must outlive its use. Null selects
// the plain factory in GetInstance.
MQDisplayBoardFactory* gBoardFactory = nullptr;

constexpr const char* kSelectionChanged = "Board Item Selection Changed";

// The comparisons are strict, so rectangles that merely share an edge do not touch: one from 0 to
// 10 and one starting at 10 give false. The edges are summed in 64 bits because origin plus size
// can pass the int range.
bool RectsTouch(const MQRect& a, const MQRect& b)
{
    const std::int64_t ax2 = std::int64_t{a.origin.x} + a.size.width;
    const std::int64_t ay2 = std::int64_t{a.origin.y} + a.size.height;
    const std::int64_t bx2 = std::int64_t{b.origin.x} + b.size.width;
    const std::int64_t by2 = std::int64_t{b.origin.y} + b.size.height;
    return a.origin.x < bx2 && b.origin.x < ax2 && a.origin.y < by2 && b.origin.y < ay2;
}

// Turns an overshoot into a growth amount: 0 when the edge is not passed, and at most INT32_MAX.
int Positive(std::int64_t value)
{
    return value > 0 ? static_cast<int>(std::min<std::int64_t>(value, INT32_MAX)) : 0;
}

std::int64_t Right(const MQRect& r) { return std::int64_t{r.origin.x} + r.size.width; }
std::int64_t Bottom(const MQRect& r) { return std::int64_t{r.origin.y} + r.size.height; }

int Grown(int size, int by)
{
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{size} + by, INT32_MAX));
}

} // namespace

MQSubscriberId NewSubscriberId() { return NewUUID(); }

// A type without a rank sorts behind the ranked ones. The atomic flag limits the message to one
// per process, even when several threads compare.
int MQZOrderLess::Rank(MQListItemType type) const
{
    if (const auto found = mRanks.find(type); found != mRanks.end())
        return found->second;
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
        std::cerr << "Comparing unknown list item type: " << type << "\n";
    return INT32_MAX;
}

MQDisplayBoard::MQDisplayBoard(std::int32_t kind, const std::vector<MQListItemType>& types)
    : mKind(kind), mZOrder(MQZOrderLess())
{
    int position = 0;
    // Ranks start at 1 in the order given, and a type listed twice keeps its later rank.
    for (const MQListItemType type : types)
        mTypeOrder[type] = ++position;
    // The container carries its own copy of the comparator, so the empty one made in the
    // initializer list is replaced now that the ranks are known.
    mZOrder = ZOrder(MQZOrderLess(mTypeOrder));
    MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQScriptDestroyedNotification), nullptr);
}

MQDisplayBoard::~MQDisplayBoard() = default;

std::int32_t MQDisplayBoard::GetSubscriberType() const
{
    if (mDetached)
        return -1;
    return mKind == kBeatBoard ? 0 : 2;
}

// ---- Script.

void MQDisplayBoard::SetScript(MQScript* script)
{
    // Attaching a script also ends the detached state, so GetSubscriberType goes by the board kind
    // again instead of answering -1.
    mScript = script;
    mDetached = false;
    SetInitialized();
}

void MQDisplayBoard::Notify(const MQNotification& notification)
{
    // The board has to filter by subject itself, or the end of some other script would detach it.
    if (!mScript || notification.GetSubject() != static_cast<MQSubject*>(mScript))
        return;
    if (notification.GetName() == kMQScriptDestroyedNotification) {
        // From here on GetListItem answers null, and so do the lookups built on it, instead of
        // reaching into a destroyed script.
        mScript = nullptr;
        mDetached = true;
    }
}

std::shared_ptr<MQListItem> MQDisplayBoard::GetListItem(const MQUUID& id) const
{
    if (!mScript)
        return nullptr;
    std::int32_t status = 0;
    return mScript->GetListMgr().GetSubscriberListItem(mSubscriberId, id, status);
}

std::shared_ptr<MQItem> MQDisplayBoard::GetItem(const MQUUID& id) const
{
    // The list item is shared through the script's list manager; the display item is the one it
    // holds for this board's subscriber id. Null when either is absent.
    const std::shared_ptr<MQListItem> item = GetListItem(id);
    return item ? item->GetItemForSubscriber(mSubscriberId) : nullptr;
}

// ---- Delegates.

void MQDisplayBoard::AddDelegate(const std::shared_ptr<MQDisplayBoardDelegate>& delegate)
{
    if (delegate)
        mDelegates.push_back(delegate);
}

// Delegates are held weakly. Locking keeps a delegate alive for the length of its call, and
// entries whose delegate is gone are dropped during the same walk.
void MQDisplayBoard::ForEachDelegate(const std::function<void(MQDisplayBoardDelegate&)>& call)
{
    for (auto it = mDelegates.begin(); it != mDelegates.end();) {
        if (const std::shared_ptr<MQDisplayBoardDelegate> delegate = it->lock()) {
            call(*delegate);
            ++it;
        } else {
            it = mDelegates.erase(it);
        }
    }
}

void MQDisplayBoard::SetEnabled(bool enabled)
{
    // Stored before the broadcast, so a delegate that asks the board sees the new state.
    mEnabled = enabled;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SetEnabled(*this, enabled); });
}

MQDisplayBoard::UndoPreparer MQDisplayBoard::PrepareUndo()
{
    // With several delegates the last one that offers a preparer wins; the result is empty when
    // none does.
    UndoPreparer result;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        if (UndoPreparer preparer = d.PrepareUndo(*this))
            result = std::move(preparer);
    });
    return result;
}

void MQDisplayBoard::WillUndoItemAttribute(const MQUUID& item, const std::string& key)
{
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.WillUndoItemAttribute(*this, item, key); });
}

void MQDisplayBoard::DidUndoItemAttribute(const MQUUID& item, const std::string& key)
{
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.DidUndoItemAttribute(*this, item, key); });
}

void MQDisplayBoard::PostSelectionChanged()
{
    MQNotificationCenter::GetInstance().PostNotification(MQString(kSelectionChanged), this);
}

// ---- Selection and focus.

void MQDisplayBoard::SelectItem(const std::shared_ptr<MQListItem>& listItem)
{
    if (!listItem)
        return;
    const MQUUID id = listItem->GetUUID();
    // An id already selected is taken out first, so that it moves to the front instead of
    // appearing twice.
    if (const auto found = std::find(mSelection.begin(), mSelection.end(), id); found != mSelection.end())
        mSelection.erase(found);
    mSelection.push_front(id);
    const std::shared_ptr<MQItem> item = listItem->GetItemForSubscriber(mSubscriberId);
    if (!item)
        return;
    // Focus goes to a lone selection. As soon as a second item joins, the empty id is passed and
    // the focus is cleared.
    SetCurrentFocusedItem(mSelection.size() == 1 ? id : MQUUID{});
    item->SetSelected(true);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SelectItem(*this, id); });
}

void MQDisplayBoard::SelectItemById(const MQUUID& id)
{
    if (const std::shared_ptr<MQListItem> item = GetListItem(id))
        SelectItem(item);
}

void MQDisplayBoard::SelectItemText()
{
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SelectItemText(*this); });
}

void MQDisplayBoard::UnSelectItem(const MQUUID& id, bool removeFromList)
{
    // The reference may point into mSelection or at mFocused, both of which can change below, so
    // the id is copied first.
    const MQUUID copy = id;
    if (const std::shared_ptr<MQItem> item = GetItem(copy)) {
        item->SetSelected(false);
        item->SetPressed(false);
        ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.UnSelectItem(*this, copy); });
    }
    if (mFocused == copy)
        SetCurrentFocusedItem(MQUUID{});
    // UnSelectAll and SelectOnly pass false because they walk a copy of the selection and clear
    // the deque themselves afterwards.
    if (removeFromList)
        if (const auto found = std::find(mSelection.begin(), mSelection.end(), copy); found != mSelection.end())
            mSelection.erase(found);
}

void MQDisplayBoard::UnSelectListItem(const std::shared_ptr<MQListItem>& item, bool removeFromList)
{
    if (item)
        UnSelectItem(item->GetUUID(), removeFromList);
}

void MQDisplayBoard::ToggleItemSelection(const std::shared_ptr<MQListItem>& listItem)
{
    const std::shared_ptr<MQItem> item = listItem ? listItem->GetItemForSubscriber(mSubscriberId) : nullptr;
    if (!item)
        return;
    // Decided by the display item's own flag, not by looking the id up in mSelection.
    if (item->IsSelected())
        UnSelectListItem(listItem, true);
    else
        SelectItem(listItem);
}

void MQDisplayBoard::UnSelectAll()
{
    // A copy is walked because the delegates called from UnSelectItem could change mSelection
    // during the loop.
    const std::deque<MQUUID> selection = mSelection;
    for (const MQUUID& id : selection)
        UnSelectItem(id, false);
    mSelection.clear();
}

// Answers false when nothing had to change, which includes the item already being the sole
// selection; it is then not raised either. Otherwise the other items are deselected, and this one
// is brought to the front and selected.
bool MQDisplayBoard::SelectOnly(const std::shared_ptr<MQListItem>& listItem)
{
    if (!listItem)
        return false;
    const MQUUID id = listItem->GetUUID();
    if (mSelection.size() == 1 && mSelection.front() == id)
        return false;
    const std::deque<MQUUID> selection = mSelection;
    for (const MQUUID& other : selection)
        if (!(other == id))
            UnSelectItem(other, false);
    // Must be empty before SelectItem runs: the id then becomes the single entry, which is what
    // gives it the focus.
    mSelection.clear();
    PushListItemToFront(id);
    SelectItem(listItem);
    return true;
}

void MQDisplayBoard::SelectItemForEditing(const std::shared_ptr<MQListItem>& listItem)
{
    const std::shared_ptr<MQItem> item = listItem ? listItem->GetItemForSubscriber(mSubscriberId) : nullptr;
    if (!item)
        return;
    // Done even if the item is already the sole selection, where SelectOnly returns without doing
    // anything.
    item->ResetEditControl();
    SelectOnly(listItem);
}

bool MQDisplayBoard::IsEditingSelectedItem() const
{
    if (mSelection.size() != 1)
        return false;
    const std::shared_ptr<MQItem> item = GetItem(mSelection.front());
    return item && item->IsEditing();
}

void MQDisplayBoard::RemoveSelectedFromBoard()
{
    // Focus is cleared while the items are still on the board, because SetCurrentFocusedItem has
    // to find the old one to reset its flag.
    SetCurrentFocusedItem(MQUUID{});
    for (const MQUUID& id : std::deque<MQUUID>(mSelection)) {
        const std::shared_ptr<MQItem> item = GetItem(id);
        if (!item)
            continue;
        item->SetSelected(false);
        item->SetPressed(false);
        if (mScript)
            mScript->GetListMgr().RemoveListItemFromSubscriber(mSubscriberId, id);
    }
    mSelection.clear();
}

// Delegates hear of the change twice: FocusWillChange while mFocused still holds the old id, and
// FocusDidChange after the items and mFocused have switched. The two calls take the ids in
// opposite order. The empty id means no focus, and passing the current id again still runs the
// full sequence.
void MQDisplayBoard::SetCurrentFocusedItem(const MQUUID& newId)
{
    const MQUUID previous = mFocused;
    const MQUUID next = newId;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.FocusWillChange(*this, previous, next); });
    if (!(previous == MQUUID{}))
        if (const std::shared_ptr<MQItem> item = GetItem(previous))
            item->SetFocus(false);
    if (!(next == MQUUID{}))
        if (const std::shared_ptr<MQItem> item = GetItem(next))
            item->SetFocus(true);
    mFocused = next;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.FocusDidChange(*this, next, previous); });
}

// ---- Lasso.

void MQDisplayBoard::StartLasso(const MQPoint& point)
{
    // The lasso set starts empty but the selection stays, since the lasso toggles items on top of
    // what is already selected.
    mLasso.clear();
    mLassoRect = MQRect(point.x, point.y, 0, 0);
    mLassoAnchor = point;
    mLassoActive = true;
}

// Entering the lasso inverts an item's selection, and RemoveFromLasso inverts it again. A selected
// item is thus deselected while the lasso covers it and selected once more when the lasso draws
// back.
void MQDisplayBoard::AddToLasso(const MQUUID& id)
{
    const std::shared_ptr<MQItem> item = GetItem(id);
    if (!item)
        return;
    mLasso.insert(id);
    if (item->IsSelected())
        UnSelectItem(id, true);
    else
        SelectItemById(id);
}

void MQDisplayBoard::RemoveFromLasso(const MQUUID& id)
{
    // Erased before the lookup, so an id whose item has left the board still leaves the set.
    mLasso.erase(id);
    const std::shared_ptr<MQItem> item = GetItem(id);
    if (!item)
        return;
    if (item->IsSelected())
        UnSelectItem(id, true);
    else
        SelectItemById(id);
}

void MQDisplayBoard::LassoTo(const MQPoint& point)
{
    // The rectangle is normalized, so dragging works in any direction: from anchor (100, 50) to
    // (40, 50) gives x 40 and width 60, and the height of 0 is raised to 2. Differences are taken
    // in 64 bits and capped.
    const int x = std::min(mLassoAnchor.x, point.x);
    const int y = std::min(mLassoAnchor.y, point.y);
    int width = static_cast<int>(std::min<std::int64_t>(
        std::abs(std::int64_t{point.x} - mLassoAnchor.x), INT32_MAX));
    int height = static_cast<int>(std::min<std::int64_t>(
        std::abs(std::int64_t{point.y} - mLassoAnchor.y), INT32_MAX));
    if (width <= 1)
        width = 2;
    if (height <= 1)
        height = 2;
    mLassoRect = MQRect(x, y, width, height);
    // GetZOrder returns a copy, which keeps the loop valid if selecting an item changes the order.
    for (const MQUUID& id : GetZOrder()) {
        const std::shared_ptr<MQItem> item = GetItem(id);
        if (!item)
            continue;
        const bool inside = IsInLasso(id);
        const bool touches = RectsTouch(mLassoRect, item->GetRect());
        // Selectability is asked on entry; an item already inside leaves without that test.
        // Comparing with the set means an item toggles once per crossing, not on every mouse move.
        if (!inside && touches && item->IsLassoSelectable())
            AddToLasso(id);
        else if (inside && !touches)
            RemoveFromLasso(id);
    }
    // Posted once per call after the toggling, whether or not an item changed.
    PostSelectionChanged();
}

// ---- Z-order.

void MQDisplayBoard::PushListItemToFront(const MQUUID& id)
{
    if (id == MQUUID{})
        return;
    // Copied because the reference may belong to the entry that is erased below.
    const MQUUID copy = id;
    for (auto it = mZOrder.begin(); it != mZOrder.end(); ++it)
        if (it->second == copy) {
            mZOrder.erase(it);
            mOrderWalkValid = false;
            break;
        }
    // The new entry carries -1 in place of the type it was added with. The hint asks for the place
    // before the first entry; an ordered container follows it as far as its comparator permits.
    mZOrder.emplace_hint(mZOrder.begin(), -1, copy);
    // OrderWalk caches pointers into mZOrder, so inserting or erasing an entry must clear this
    // flag.
    mOrderWalkValid = false;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        d.ShowItem(*this, copy);
        d.PushListItemToFront(*this, copy);
    });
}

void MQDisplayBoard::PushListItemToBack(const MQUUID& id)
{
    if (id == MQUUID{})
        return;
    const MQUUID copy = id;
    for (auto it = mZOrder.begin(); it != mZOrder.end(); ++it)
        if (it->second == copy) {
            mZOrder.erase(it);
            mOrderWalkValid = false;
            break;
        }
    mZOrder.emplace_hint(mZOrder.end(), -1, copy);
    mOrderWalkValid = false;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        d.ShowItem(*this, copy);
        d.PushListItemToBack(*this, copy);
    });
}

void MQDisplayBoard::AddToZOrder(MQListItemType type, const MQUUID& id)
{
    // Placed by the rank of its type. No check is made for an id already present, so callers must
    // avoid adding one twice.
    mZOrder.emplace(type, id);
    mOrderWalkValid = false;
}

void MQDisplayBoard::BringToFront(const MQUUID& id)
{
    PushListItemToFront(id);
}

void MQDisplayBoard::BringSelectionToFront()
{
    if (mSelection.empty())
        return;
    if (mSelection.size() == 1) {
        BringToFront(mSelection.front());
        return;
    }
    // Selected entries are taken out in front-to-back order and put back starting with the
    // rearmost, which keeps their relative order. With A B C D and B and D selected, D is raised
    // first and then B, giving B D A C.
    std::vector<MQUUID> raised;
    for (auto it = mZOrder.begin(); it != mZOrder.end();) {
        const std::shared_ptr<MQItem> item = GetItem(it->second);
        if (item && item->IsSelected()) {
            raised.push_back(it->second);
            it = mZOrder.erase(it);
            mOrderWalkValid = false;
        } else {
            ++it;
        }
    }
    for (auto it = raised.rbegin(); it != raised.rend(); ++it)
        BringToFront(*it);
}

void MQDisplayBoard::MoveListItemToIndex(int, const MQUUID&)
{
    throw std::runtime_error("Needs implementation");
}

void MQDisplayBoard::RemoveItemById(const MQUUID& id)
{
    for (auto it = mZOrder.begin(); it != mZOrder.end(); ++it)
        if (it->second == id) {
            RemoveItem(it);
            // The iterator is spent once the entry is removed, so the walk has to end here.
            return;
        }
}

MQDisplayBoard::ZOrder::iterator MQDisplayBoard::RemoveItem(ZOrder::iterator entry)
{
    // The id is copied before the erase destroys the entry, since the delegates are told
    // afterwards. The returned iterator lets a caller go on walking.
    const MQUUID id = entry->second;
    auto next = mZOrder.erase(entry);
    mOrderWalkValid = false;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.RemoveItem(*this, id); });
    return next;
}

bool MQDisplayBoard::HasItem(const MQUUID& id) const
{
    // The container is ordered by type, so finding an id takes a linear search.
    return std::any_of(mZOrder.begin(), mZOrder.end(), [&](const auto& entry) { return entry.second == id; });
}

std::vector<MQUUID> MQDisplayBoard::GetZOrder() const
{
    std::vector<MQUUID> order;
    order.reserve(mZOrder.size());
    for (const auto& entry : mZOrder)
        order.push_back(entry.second);
    return order;
}

std::list<MQUUID> MQDisplayBoard::GetZOrderList() const
{
    std::list<MQUUID> order;
    for (const auto& entry : mZOrder)
        order.push_back(entry.second);
    return order;
}

const std::vector<const MQZOrderEntry*>& MQDisplayBoard::OrderWalk() const
{
    // Rebuilt on demand. The cached pointers refer to the entries themselves and hold until an
    // entry is erased, which is why the changes to mZOrder reset the flag.
    if (!mOrderWalkValid) {
        mOrderWalk.clear();
        mOrderWalk.reserve(mZOrder.size());
        for (const auto& node : mZOrder)
            mOrderWalk.push_back(&node.second);
        mOrderWalkValid = true;
    }
    return mOrderWalk;
}

bool MQDisplayBoard::Relink(const MQZOrderEntry& entry) const
{
    // A list item holds its display items alone: one that left the board,
    // or whose list item went, is gone.
    const std::shared_ptr<MQListItem> listItem = GetListItem(entry.id);
    const std::shared_ptr<MQItem> item = listItem ? listItem->GetItemForSubscriber(mSubscriberId) : nullptr;
    // The links are refreshed even when the lookup fails, so a stale item is replaced by null.
    // False tells the caller that the entry has nothing to show on this board.
    entry.item = listItem;
    entry.display = item;
    entry.shown = item.get();
    return item != nullptr;
}

void MQDisplayBoard::SetZOrder(const std::list<MQUUID>&)
{
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SetZOrder(*this); });
}

std::shared_ptr<MQListItem> MQDisplayBoard::FindItemAtPoint(const MQPoint& point, bool* found)
{
    std::shared_ptr<MQListItem> result;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        // The first delegate that finds an item decides; the later ones are not asked.
        if (!result)
            result = d.FindItemAtPoint(*this, point);
    });
    if (found)
        *found = result != nullptr;
    return result;
}

// ---- Display area, geometry, scrolling and zoom.

MQRect MQDisplayBoard::SetDisplayArea(const MQRect& area)
{
    mDisplayArea = area;
    // Delegates get a copy, so one that sets the area again during the broadcast does not alter
    // what the others receive. The return value is the area as it stands afterwards.
    const MQRect copy = mDisplayArea;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SetDisplayArea(*this, copy); });
    return mDisplayArea;
}

// Positive amounts add room at the right or bottom. Negative ones enlarge the area by the same
// amount but also move the items and scroll, so the room appears at the left or top: dx -50 on
// width 800 gives width 850, items moved by 50 and a scroll of 50.
void MQDisplayBoard::ExtendDisplayArea(int dx, int dy)
{
    // Taken once before anything moves, so both axes use the same reference.
    const MQPoint reference = GetMoveReference();
    int shiftX = 0;
    int shiftY = 0;
    if (dx < 0) {
        // INT32_MIN has no positive counterpart in int, so it is capped instead of negated.
        shiftX = dx == INT32_MIN ? INT32_MAX : -dx;
        MQRect area = mDisplayArea;
        area.size.width = Grown(area.size.width, shiftX);
        SetDisplayArea(area);
        MoveAllItems(shiftX, 0, reference);
    } else if (dx > 0) {
        MQRect area = mDisplayArea;
        area.size.width = Grown(area.size.width, dx);
        SetDisplayArea(area);
    }
    if (dy < 0) {
        shiftY = dy == INT32_MIN ? INT32_MAX : -dy;
        MQRect area = mDisplayArea;
        area.size.height = Grown(area.size.height, shiftY);
        SetDisplayArea(area);
        MoveAllItems(0, shiftY, reference);
    } else if (dy > 0) {
        MQRect area = mDisplayArea;
        area.size.height = Grown(area.size.height, dy);
        SetDisplayArea(area);
    }
    if (shiftX != 0 || shiftY != 0)
        ScrollWindow(shiftX, shiftY, nullptr);
}

MQPoint MQDisplayBoard::EnsureRectInDisplayArea(const MQRect& rect)
{
    // Looks at the right and bottom edges alone. A rectangle ending at 830 in an area ending at
    // 800 gives 30, and one that fits gives 0 and no broadcast.
    const int gx = Positive(Right(rect) - Right(mDisplayArea));
    const int gy = Positive(Bottom(rect) - Bottom(mDisplayArea));
    if (gx != 0 || gy != 0)
        ExtendDisplayArea(gx, gy);
    return MQPoint(gx, gy);
}

MQPoint MQDisplayBoard::ExtendDisplayAreaForMove(int dx, int dy, const MQRect& rect)
{
    int gx = 0;
    int gy = 0;
    // Keeps 10 units free beyond the moved rectangle: a right edge of 790 moved by 20 in an area
    // ending at 800 grows it by 20. The vertical distance counts when dx is below 1.
    if (dx >= 1)
        gx = Positive(Right(rect) + dx + 10 - Right(mDisplayArea));
    else if (dy >= 1)
        gy = Positive(Bottom(rect) + dy + 10 - Bottom(mDisplayArea));
    if (gx != 0 || gy != 0)
        ExtendDisplayArea(gx, gy);
    return MQPoint(gx, gy);
}

MQPoint MQDisplayBoard::ExtendDisplayAreaAroundRect(const MQRect& rect)
{
    std::int64_t gx = 0;
    std::int64_t gy = 0;
    if (Right(rect) > Right(mDisplayArea))
        gx += Right(rect) + 10 - Right(mDisplayArea);
    if (rect.origin.x < mDisplayArea.origin.x)
        gx += std::int64_t{mDisplayArea.origin.x} - rect.origin.x - 10;
    if (Bottom(rect) > Bottom(mDisplayArea))
        gy += Bottom(rect) + 10 - Bottom(mDisplayArea);
    if (rect.origin.y < mDisplayArea.origin.y)
        gy += std::int64_t{mDisplayArea.origin.y} - rect.origin.y - 10;
    const int x = static_cast<int>(std::clamp<std::int64_t>(gx, INT32_MIN + 1, INT32_MAX));
    const int y = static_cast<int>(std::clamp<std::int64_t>(gy, INT32_MIN + 1, INT32_MAX));
    ExtendDisplayArea(x, y);
    return MQPoint(x, y);
}

void MQDisplayBoard::MoveAllItems(int dx, int dy, MQPoint reference)
{
    for (const MQUUID& id : GetZOrder())
        if (const std::shared_ptr<MQItem> item = GetItem(id))
            MoveItemRect(*item, dx, dy, reference);
}

void MQDisplayBoard::SetItemRect(MQItem& item, const MQRect& rect)
{
    // An item without a list item is reported to the delegates under the empty id.
    const MQUUID id = item.GetListItem() ? item.GetListItem()->GetUUID() : MQUUID{};
    item.SetRect(rect);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ItemRectChanged(*this, id); });
}

// The reference point is not used here; the item is simply offset and the delegates are told
// afterwards.
void MQDisplayBoard::MoveItemRect(MQItem& item, int dx, int dy, MQPoint)
{
    const MQUUID id = item.GetListItem() ? item.GetListItem()->GetUUID() : MQUUID{};
    item.OffsetRect(dx, dy, 0, 0);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ItemRectChanged(*this, id); });
}

void MQDisplayBoard::ScrollWindow(int dx, int dy, void* context)
{
    const MQPoint offset(dx, dy);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ScrollBy(*this, offset, context); });
}

void MQDisplayBoard::HandleScrolling(const MQPoint& offset, void* context)
{
    const MQPoint copy = offset;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ScrollBy(*this, copy, context); });
}

MQPoint MQDisplayBoard::GetActiveScrollPosition()
{
    // The stored position is the fallback. If several delegates report one, the last counts.
    MQPoint result = mActiveScrollPosition;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        if (const std::optional<MQPoint> position = d.GetActiveScrollPosition(*this))
            result = *position;
    });
    return result;
}

void MQDisplayBoard::SetActiveScrollPosition(const MQPoint& position)
{
    mActiveScrollPosition = position;
    mScrollOrigin = position;
    const MQPoint copy = position;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SetActiveScrollPosition(*this, copy); });
}

MQPoint MQDisplayBoard::SaveScrollOrigin()
{
    // Asks the delegates for the live position, which may differ from the one last set through
    // SetActiveScrollPosition.
    mScrollOrigin = GetActiveScrollPosition();
    return mScrollOrigin;
}

MQRect MQDisplayBoard::GetActiveVisibleArea()
{
    MQRect result(0, 0, 0, 0);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        if (const std::optional<MQRect> area = d.GetActiveVisibleArea(*this))
            result = *area;
    });
    return result;
}

void MQDisplayBoard::SetZoomLevel(double zoom)
{
    mZoomLevel = zoom;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.SetZoomLevel(*this); });
}

// ---- Flags.

bool MQDisplayBoard::SetFlagBySelector(int selector, bool value)
{
    // Selector 3 sets both flags. Any other unknown selector changes nothing, yet the value is
    // still returned.
    if (selector == 1 || selector == 3)
        mFirstFlag = value;
    if (selector == 0 || selector == 3)
        mSecondFlag = value;
    return value;
}

bool MQDisplayBoard::GetFlagBySelector(int selector) const
{
    switch (selector) {
    case 1: return mFirstFlag;
    case 0: return mSecondFlag;
    // Reading with 3 needs both flags, so after setting 1 alone it still answers false.
    case 3: return mFirstFlag && mSecondFlag;
    default: return false;
    }
}

MQUUID MQDisplayBoard::CreateListItemAt(const MQPoint&, int) { return MQUUID{}; }

MQUUID MQDisplayBoard::AddItemAt(const MQPoint& position, int type)
{
    // The selection is dropped before the item is created, so it is lost even if creation yields
    // nothing.
    UnSelectAll();
    const MQUUID id = CreateListItemAt(position, type);
    if (HasItem(id)) {
        const std::shared_ptr<MQListItem> listItem = GetListItem(id);
        const std::shared_ptr<MQItem> item = listItem ? listItem->GetItemForSubscriber(mSubscriberId) : nullptr;
        // An item that took the focus while being created is left as it is; selecting it here
        // would run the focus change again.
        if (item && !item->HasFocus())
            SelectOnly(listItem);
    }
    return id;
}

void MQDisplayBoard::DeleteSelected()
{
    // RemoveItemById takes the entry out of the z-order and tells the delegates. Unlike
    // RemoveSelectedFromBoard, this does not call the list manager.
    for (const MQUUID& id : std::deque<MQUUID>(mSelection))
        RemoveItemById(id);
    mSelection.clear();
}

// ---- Factory.

MQDisplayBoardFactory::~MQDisplayBoardFactory() = default;

// The script is not attached here, so the new board has to get it through SetScript.
std::shared_ptr<MQDisplayBoard> MQDisplayBoardFactory::CreateBoard(std::int32_t kind, MQScript&)
{
    return std::make_shared<MQDisplayBoard>(kind);
}

void MQDisplayBoardFactory::SetInstance(MQDisplayBoardFactory* factory)
{
    gBoardFactory = factory;
}

MQDisplayBoardFactory& MQDisplayBoardFactory::GetInstance()
{
    // Built on the first call and kept as the fallback for when no factory is installed.
    static MQDisplayBoardFactory plain;
    return gBoardFactory ? *gBoardFactory : plain;
}

std::list<MQUUID> MQDisplayBoard::ActionRemoveBeats(const std::list<MQUUID>& items)
{
    std::list<MQUUID> removed;
    for (const MQUUID& id : items) {
        // Skips ids absent from the z-order and those HasDisplayItem still answers for. The result
        // lists what was really removed, in the order of the input.
        if (!HasItem(id) || HasDisplayItem(id))
            continue;
        UnSelectItem(id, true);
        RemoveItemById(id);
        removed.push_back(id);
    }
    if (!removed.empty()) {
        UnSelectAll();
        // Sets the same area again, which repeats the broadcast to the delegates after the
        // removal.
        SetDisplayArea(GetDisplayArea());
    }
    return removed;
}
