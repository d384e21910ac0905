// A board surface of a script (the story map, the beat board): which list
// items it shows and in what stacking order, which are selected and which
// has the focus, the running lasso, the display area, scrolling and zoom,
// and the views it tells of every change through their delegates. The
// board owns no list items or display items: it keeps uuids and looks them
// up through its script.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class MQDisplayBoardDelegate;
class MQCommandUIObject;
class MQGraphics;
class MQItem;
class MQKey;
class MQListItems;
class MQMouseEvent;
class MQScript;

using MQSubscriberId = MQUUID;

// A new random (version 4) id.
MQSubscriberId NewSubscriberId();

// Orders z-order keys by the rank of their type on the board. A type the
// board does not list ranks after every listed one, so the order stays a
// strict weak one; the first such comparison is logged.
class MQZOrderLess {
public:
    MQZOrderLess() = default;
    explicit MQZOrderLess(std::map<MQListItemType, int> ranks) : mRanks(std::move(ranks)) {}
    bool operator()(MQListItemType a, MQListItemType b) const { return Rank(a) < Rank(b); }

private:
    int Rank(MQListItemType type) const;
    std::map<MQListItemType, int> mRanks;
};

// One place in a board's stacking order: the uuid, and links to its list
// item and its display item there that the board makes on first use, so
// that walking the order (a click's hit test) looks nothing up and touches
// little memory. Reads as the uuid.
struct MQZOrderEntry {
    MQZOrderEntry(const MQUUID& uuid) : id(uuid) {}
    operator const MQUUID&() const { return id; }
    friend bool operator==(const MQZOrderEntry& entry, const MQUUID& uuid) { return entry.id == uuid; }

    MQUUID id;
    mutable std::weak_ptr<MQListItem> item;
    mutable std::weak_ptr<MQItem> display;
    // Valid while display lives.
    mutable MQItem* shown = nullptr;
};

// What a move of the selection records in its undo group.
struct MQBoardMovedItems {
    std::vector<std::shared_ptr<MQListItem>> items;
    MQSubscriberId subscriber;
    // The press of the mouse that drags them; 0 for a move of no drag.
    std::uint64_t press = 0;
};

class MQDisplayBoard : public MQObserver, public MQSubject, public std::enable_shared_from_this<MQDisplayBoard> {
public:
    static constexpr std::int32_t kStoryMap = 0;
    static constexpr std::int32_t kBeatBoard = 1;

    // Mouse modes.
    static constexpr std::int32_t kMouseIdle = 0;
    static constexpr std::int32_t kMouseLasso = 1;
    static constexpr std::int32_t kMouseMove = 2;
    static constexpr std::int32_t kMouseResize = 3;

    // Hit zones of an item box.
    static constexpr std::int32_t kZoneBody = 1;
    static constexpr std::int32_t kZoneLeft = 2;
    static constexpr std::int32_t kZoneTop = 4;
    static constexpr std::int32_t kZoneRight = 8;
    static constexpr std::int32_t kZoneBottom = 16;

    using ZOrder = std::multimap<MQListItemType, MQZOrderEntry, MQZOrderLess>;
    using UndoPreparer = std::function<void(class MQUndoObject&, class MQUndoObject&)>;

    // The types are ranked by their 1-based position (a repeated type takes
    // its later one); the plain list is {-1}, every item alike.
    explicit MQDisplayBoard(std::int32_t kind, const std::vector<MQListItemType>& types = {-1});
    MQDisplayBoard(const MQDisplayBoard&) = delete;
    MQDisplayBoard& operator=(const MQDisplayBoard&) = delete;
    ~MQDisplayBoard() override;

    std::int32_t GetKind() const { return mKind; }
    // The subscriber type of the board's kind: 0 beat board, 2 story map;
    // -1 once its script is gone.
    std::int32_t GetSubscriberType() const;

    // ---- Script.
    // Null until the board is attached to a script and after the script is
    // destroyed.
    MQScript* GetScript() const { return mScript; }
    virtual void SetScript(MQScript* script);
    void Notify(const MQNotification& notification) override;
    const MQSubscriberId& GetSubscriberId() const { return mSubscriberId; }
    void SetSubscriberId(const MQSubscriberId& subscriber) { mSubscriberId = subscriber; }
    std::shared_ptr<MQSubscriberList> GetSubscriberList() const { return mSubscriberList; }
    void SetSubscriberList(std::shared_ptr<MQSubscriberList> list) { mSubscriberList = std::move(list); }
    bool IsInitialized() const { return mInitialized; }
    void SetInitialized() { mInitialized = true; }
    // Empty without a script, for an unknown uuid or an item not on this
    // board.
    virtual std::shared_ptr<MQListItem> GetListItem(const MQUUID& id) const;
    virtual std::shared_ptr<MQItem> GetItem(const MQUUID& id) const;
    virtual std::shared_ptr<MQItem> GetItemForEdit(const MQUUID& id) const { return GetItem(id); }

    // ---- Delegates: called in the order added; one whose owner let it go
    // is dropped at the next broadcast.
    void AddDelegate(const std::shared_ptr<MQDisplayBoardDelegate>& delegate);
    void ForEachDelegate(const std::function<void(MQDisplayBoardDelegate&)>& call);
    std::size_t GetDelegateCount() const { return mDelegates.size(); }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    UndoPreparer PrepareUndo();
    void WillUndoItemAttribute(const MQUUID& item, const std::string& key);
    void DidUndoItemAttribute(const MQUUID& item, const std::string& key);

    // ---- Board messages, dispatched at once with the board as subject
    // (built with the board messages, Common/Boards).
    void PostItemsAdded(const std::list<MQUUID>& items);
    void PostItemsRemoved(const std::list<MQUUID>& items);
    void PostItemsDisplayChanged(const std::list<MQUUID>& items);
    // About the script, or about nothing without one.
    void PostSubordinateChanged(const std::list<MQUUID>& items);
    void PostSelectionChanged();

    // ---- Selection and focus; the most recent selection first.
    virtual void SelectItem(const std::shared_ptr<MQListItem>& item);
    virtual void SelectItemById(const MQUUID& id);
    virtual void SelectItemText();
    virtual void UnSelectItem(const MQUUID& id, bool removeFromList);
    virtual void UnSelectListItem(const std::shared_ptr<MQListItem>& item, bool removeFromList);
    virtual void ToggleItemSelection(const std::shared_ptr<MQListItem>& item);
    virtual void UnSelectAll();
    // False, changing nothing, when the item is already the only selection.
    virtual bool SelectOnly(const std::shared_ptr<MQListItem>& item);
    virtual void SelectItemForEditing(const std::shared_ptr<MQListItem>& item);
    virtual bool IsEditingSelectedItem() const;
    std::size_t GetSelectedCount() const { return mSelection.size(); }
    const std::deque<MQUUID>& GetSelection() const { return mSelection; }
    virtual void RemoveSelectedFromBoard();
    void SetCurrentFocusedItem(const MQUUID& id);
    const MQUUID& GetCurrentFocusedItem() const { return mFocused; }

    // ---- Lasso.
    void StartLasso(const MQPoint& point);
    void EndLasso() { mLassoActive = false; }
    void AddToLasso(const MQUUID& id);
    void RemoveFromLasso(const MQUUID& id);
    bool IsInLasso(const MQUUID& id) const { return mLasso.count(id) != 0; }
    virtual void LassoTo(const MQPoint& point);
    MQRect GetLassoRect() const { return mLassoRect; }
    bool GetLassoState() const { return mLassoActive; }

    // ---- Z-order; the first entry is the topmost item.
    virtual void PushListItemToBack(const MQUUID& id);
    virtual void PushListItemToFront(const MQUUID& id);
    // Places an item of a type by its rank, after the others of its rank.
    void AddToZOrder(MQListItemType type, const MQUUID& id);
    // The item type itself on a board that ranks it, else -1.
    MQListItemType LayerOf(MQListItemType type) const { return mTypeOrder.count(type) ? type : -1; }
    virtual void BringToFront(const MQUUID& id);
    virtual void BringSelectionToFront();
    // Throws std::runtime_error: no caller moves an item to an index.
    virtual void MoveListItemToIndex(int index, const MQUUID& id);
    virtual void RemoveItemById(const MQUUID& id);
    // The board's part of a removal the script reported: each item it holds
    // without a display item leaves the selection and the board; then the
    // selection is emptied and the area kept. Answers the items taken off.
    std::list<MQUUID> ActionRemoveBeats(const std::list<MQUUID>& items);
    virtual ZOrder::iterator RemoveItem(ZOrder::iterator entry);
    virtual bool HasItem(const MQUUID& id) const;
    virtual int GetItemCount() const { return static_cast<int>(mZOrder.size()); }
    // The uuids from first (topmost) to last.
    std::vector<MQUUID> GetZOrder() const;
    std::list<MQUUID> GetZOrderList() const;
    // The base only tells the views.
    virtual void SetZOrder(const std::list<MQUUID>& order);
    virtual std::shared_ptr<MQListItem> FindItemAtPoint(const MQPoint& point, bool* found);
    // From the top down, each list item on this board with its display item
    // here, until the visitor answers false.
    template <class Visit>
    void VisitZOrder(Visit&& visit) const
    {
        for (const MQZOrderEntry* entry : OrderWalk())
            if ((entry->shown && !entry->display.expired()) || Relink(*entry))
                if (!visit(*entry, *entry->shown))
                    return;
    }

    // ---- The board's display item of a list item, the item placed on the
    // board first when it is not there yet, and a rectangle read from a
    // document, taken as stored. Built with the display items.
    std::shared_ptr<MQItem> GetDisplayItem(MQListItem& item);
    void SetItemRect(MQListItem& item, const MQRect& rect);

    // ---- Display area, geometry, scrolling and zoom.
    MQRect GetDisplayArea() const { return mDisplayArea; }
    virtual MQRect SetDisplayArea(const MQRect& area);
    virtual void RefreshDisplayArea() { SetDisplayArea(GetDisplayArea()); }
    virtual void ExtendDisplayArea(int dx, int dy);
    virtual MQPoint EnsureRectInDisplayArea(const MQRect& rect);
    virtual MQPoint ExtendDisplayAreaForMove(int dx, int dy, const MQRect& rect);
    virtual MQPoint ExtendDisplayAreaAroundRect(const MQRect& rect);
    virtual void MoveAllItems(int dx, int dy, MQPoint reference);
    virtual void SetItemRect(MQItem& item, const MQRect& rect);
    virtual void MoveItemRect(MQItem& item, int dx, int dy, MQPoint reference);
    virtual MQPoint GetMoveReference() const { return MQPoint(0, 0); }
    virtual void ScrollWindow(int dx, int dy, void* context);
    virtual void HandleScrolling(const MQPoint& offset, void* context);
    // The last delegate that answers wins; without one, the position last
    // set, as a board without a view keeps it.
    MQPoint GetActiveScrollPosition();
    virtual void SetActiveScrollPosition(const MQPoint& position);
    MQPoint GetScrollOrigin() const { return mScrollOrigin; }
    void SetScrollOrigin(const MQPoint& origin) { mScrollOrigin = origin; }
    MQPoint SaveScrollOrigin();
    MQRect GetActiveVisibleArea();
    // In percent.
    double GetZoomLevel() const { return mZoomLevel; }
    virtual void SetZoomLevel(double zoom);
    void SetZoomLevelQuietly(double zoom) { mZoomLevel = zoom; }
    double GetZoomFactor() const { return GetZoomLevel() / 100.0; }

    // ---- Mouse state.
    std::int32_t GetMouseMode() const { return mMouseMode; }
    virtual void SetMouseMode(std::int32_t mode) { mMouseMode = mode; }
    std::int32_t GetHitZone() const { return mHitZone; }
    void SetHitZone(std::int32_t zone) { mHitZone = zone; }
    // The landed names of the hit zone.
    std::int32_t GetMouseBoundary() const { return mHitZone; }
    void SetMouseBoundary(std::int32_t boundary) { mHitZone = boundary; }
    MQRect GetResizeLimit() const { return mResizeLimit; }
    MQRect SetResizeLimit(const MQRect& limit) { return mResizeLimit = limit; }
    bool IsMouseDown() const { return mMouseDown; }
    // Counts the presses of the button: which drag a move step belongs to.
    std::uint64_t GetPressCount() const { return mPressCount; }
    // Where the mouse last went down on the board; (0, 0) when no button is.
    MQPoint GetMouseDownPoint() const { return mMouseDownPoint; }
    void SetMouseDownPoint(const MQPoint& point) { mMouseDownPoint = point; }
    MQPoint GetLastMousePoint() const { return mLastPoint; }
    void SetLastMousePoint(const MQPoint& point)
    {
        mPreviousPoint = mLastPoint;
        mLastPoint = point;
    }

    // ---- Mouse gestures (board coordinates) and auto-scroll.
    virtual void MouseDown(const MQMouseEvent& event);
    virtual void MouseUp(const MQMouseEvent& event);
    virtual void HandleClick(const MQMouseEvent& event, bool isUp);
    virtual void MouseDoubleClick(const MQMouseEvent&, const std::shared_ptr<MQListItem>&) {}
    virtual void MouseDragged(const MQMouseEvent& event, const MQRect& visible);
    virtual void MouseDraggedTo(const MQPoint& point, const MQRect& visible);
    virtual void MouseDragInBox(const MQMouseEvent& event, const MQRect& visible);
    virtual void RightMouseDown(const MQMouseEvent& event, const MQPoint& point);
    virtual void RightMouseUp(const MQMouseEvent& event, const MQPoint& point);
    virtual void SelectForContextMenu(const MQMouseEvent& event);
    virtual void DragSelected(const MQPoint& from, const MQPoint& to);
    virtual void ResizeSelected(const MQPoint& point);
    // False once the button is up: the view stops its timer.
    virtual bool AutoScroll(const MQPoint& point, const MQRect& visible, void* context);
    virtual void AutoScrollLasso(const MQPoint& point, const MQRect& visible, void* context);
    virtual void AutoScrollMove(const MQPoint& point, const MQRect& visible, void* context);
    virtual void AutoScrollResize(const MQPoint& point, const MQRect& visible, void* context);
    virtual double AdjustScrollLeft(const MQRect&, double step) { return step; }
    virtual double AdjustScrollRight(const MQRect&, double step) { return step; }
    virtual double AdjustScrollUp(const MQRect&, double step) { return step; }
    virtual double AdjustScrollDown(const MQRect&, double step) { return step; }

    // ---- Flags addressed by a selector: 1 the first, 0 the second, 3 both.
    bool SetFlagBySelector(int selector, bool value);
    bool GetFlagBySelector(int selector) const;

    // ---- Hooks the board kinds fill.
    virtual bool HasDisplayItem(const MQUUID& id) const { return GetItem(id) != nullptr; }
    virtual bool IsOpaque() const { return false; }
    virtual bool CanDragItemsOut() const { return true; }
    virtual bool AcceptsViewFrame() const { return true; }
    virtual MQUUID CreateListItemAt(const MQPoint& position, int type);
    // The view draws the board, then what lies over it.
    virtual void DrawBoard(MQGraphics&, const MQRect&) {}
    virtual void DrawOverlay(MQGraphics&) {}
    // Gives the list item's display item its place on the board.
    virtual void PlaceItem(const std::shared_ptr<MQListItem>&) {}
    // Where a drag image inside the board is centred for the pointer.
    virtual MQPoint SnapDragPoint(const MQPoint& point) { return point; }
    // The kinds delete their selection on the delete keys.
    virtual void KeyDown(const MQKey&) {}
    virtual void KeyUp(const MQKey&) {}
    // The display item of a list item that joins the board (a pasted one
    // too); none in the base, whose paste then places nothing.
    virtual std::shared_ptr<MQItem> CreateItemForListItem(std::shared_ptr<MQListItem>) { return nullptr; }
    // Items dropped from another board or document; 0 when none was taken.
    virtual int DropItemsAt(const MQPoint&, const std::list<MQUUID>&) { return 0; }
    virtual void ShowBoardContextMenu(const MQPoint&) {}
    virtual void RefreshFromScript() {}
    // The view's width changed (-1: only the content).
    virtual void ViewResized(int) {}
    // Select All: handled is false when the board leaves the command to a
    // text being edited, or does nothing with it.
    virtual void SelectAllItems(bool& handled) { handled = false; }

    // ---- Adding, deleting and the board's commands.
    // Made by CreateListItemAt, then selected alone; nil when nothing was.
    virtual MQUUID AddItemAt(const MQPoint& position, int type);
    virtual void DeleteSelected();
    // For the board's command numbers (Cut, Copy, Paste, Clear, Select
    // All, New Beat, New Structure Point);
    // false for any other, so the caller tries elsewhere.
    // Built with the board commands (Common/Boards).
    bool UpdateCommand(const MQCommandUIObject& ui);
    bool DoCommand(int number);
    // The selected list items to and from the clipboard ('ListItems'); a
    // paste makes new list items, selected, one undo step. Bad data raises
    // "Corrupted file" before anything changes. Built with the board
    // clipboard (Common/Boards).
    void Copy();
    void Cut();
    void Paste();
    void PasteListItems(const MQListItems& items);
    std::int32_t GetSubclassValue() const { return mSubclassValue; }
    void SetSubclassValue(std::int32_t value) { mSubclassValue = value; }

private:
    std::int32_t mKind;
    std::map<MQListItemType, int> mTypeOrder;
    ZOrder mZOrder;
    std::deque<MQUUID> mSelection;
    MQUUID mFocused{};
    std::int32_t mMouseMode = kMouseIdle;
    std::int32_t mHitZone = 0;
    std::int32_t mResizeEdges = 0;
    MQRect mResizeLimit;
    MQSubscriberId mSubscriberId{};
    MQScript* mScript = nullptr;
    bool mMouseDown = false;
    std::uint64_t mPressCount = 0;
    MQPoint mMouseDownPoint;
    MQPoint mLastPoint;
    MQPoint mPreviousPoint;
    bool mLassoActive = false;
    MQRect mLassoRect;
    MQPoint mLassoAnchor;
    std::set<MQUUID, MQUUIDLess> mLasso;
    bool mInitialized = false;
    std::shared_ptr<MQSubscriberList> mSubscriberList;
    std::list<std::weak_ptr<MQDisplayBoardDelegate>> mDelegates;
    MQRect mDisplayArea;
    bool mEnabled = true;
    MQPoint mScrollOrigin;
    double mZoomLevel = 100.0;
    bool mFirstFlag = false;
    bool mSecondFlag = false;
    std::int32_t mSubclassValue = 0;
    MQPoint mActiveScrollPosition;
    bool mDetached = false;
    mutable std::vector<const MQZOrderEntry*> mOrderWalk;
    mutable bool mOrderWalkValid = false;
    // The order as a flat list: a walk then loads its entries' items side
    // by side instead of one tree node after another.
    const std::vector<const MQZOrderEntry*>& OrderWalk() const;
    // Links the entry to its list item and display item; false when the
    // item is not on this board.
    bool Relink(const MQZOrderEntry& entry) const;

protected:
    ZOrder& GetZOrderEntries()
    {
        mOrderWalkValid = false;
        return mZOrder;
    }
    std::int32_t GetResizeEdges() const { return mResizeEdges; }
    void SetResizeEdges(std::int32_t edges) { mResizeEdges = edges; }
    void SetMouseDown(bool down) { mMouseDown = down; }
};

// Makes the boards a new script registers; the boards' own subsystem
// installs the real ones, tests their own.
class MQDisplayBoardFactory {
public:
    virtual ~MQDisplayBoardFactory();
    virtual std::shared_ptr<MQDisplayBoard> CreateBoard(std::int32_t kind, MQScript& script);

    // Null puts the plain boards back. The factory stays the caller's.
    static void SetInstance(MQDisplayBoardFactory* factory);
    static MQDisplayBoardFactory& GetInstance();
};
