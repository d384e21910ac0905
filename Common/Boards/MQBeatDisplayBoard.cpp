/*
 * Shows a script's beats and structure points on a canvas and turns mouse, key and menu input into
 * changes of the script's lists. SetScript comes first: it obtains the subscriber id under which
 * each list item keeps its box for this board, and most methods return early without a script. A
 * new item goes to the list manager and is announced by a status message; Notify receives such
 * messages and updates z-order, selection, placement and delegates. Actions that alter items
 * record in an undo group before they make the change.
 */
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQBeatDisplayBoard.h"

#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQContextMenu.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// MQDisplayBoard::PasteListItems recognises this board by comparing a placement's boardKind with a
// literal 0, so the two numbers have to change together.
constexpr MQSubscriberType kBeatBoardSubscriber = 0;
// Display kinds on this board.
constexpr std::int32_t kBeatBox = 0;
constexpr std::int32_t kStructurePointBox = 2;
// Size of an item made at a point; pasted items bring their own size.
constexpr int kItemWidth = 240;
constexpr int kItemHeight = 100;
// How far an item that arrives on another one's corner moves, per step.
constexpr int kStagger = 32;

struct ColorEntry {
    const char* title;
    MQColor color;
};

// "None" and the seven colours of the item menu, in command order.
const std::array<ColorEntry, 8>& ColorEntries()
{
    // The position in the table is the command number less kFirstColor, so a new colour also needs
    // a new kLastColor. Entry 0 has to stay "None", because ShowItemMenu leaves it out when it
    // looks for a match.
    static const std::array<ColorEntry, 8> kEntries{{
        {"None", MQColor::kWhite},
        {" Red", MQColor::kLightenRed},
        {" Orange", MQColor::kLightenOrange},
        {" Yellow", MQColor::kLightenYellow},
        {" Green", MQColor::kLightenGreen},
        {" Blue", MQColor::kLightenBlue},
        {" Purple", MQColor::kLightenPurple},
        {" Grey", MQColor::kLightenGray},
    }};
    return kEntries;
}

// Every type but a beat gets the structure point box, so callers must have ruled out other types.
// ActionAddBeats, which takes ids of any type, makes its own choice for that reason.
std::int32_t BoxKindFor(MQListItemType type) { return type == MQListItem::kBeat ? kBeatBox : kStructurePointBox; }

std::shared_ptr<MQContextMenuItem> MenuItem(const std::string& title, int command, bool enabled, bool checked,
                                            const char* kind)
{
    return std::make_shared<MQContextMenuItem>(title, command, enabled, checked, kind);
}

} // namespace

MQBeatDisplayBoard::MQBeatDisplayBoard() : MQDisplayBoard(kBeatBoard)
{
    // The qualified call sets the area outright. The override of this class would instead form the
    // union with the area the base constructor left.
    MQDisplayBoard::SetDisplayArea(MQRect(0, 0, 24000, 10000));
}

MQBeatDisplayBoard::~MQBeatDisplayBoard() = default;

MQColor MQBeatDisplayBoard::ColorForCommand(int command)
{
    // The check keeps the table index in range. For example, 1427 - 1424 = 3 gives yellow, while
    // 1424 gives entry 0, the white of "None".
    if (command < kFirstColor || command > kLastColor)
        return MQColor::kWhite;
    return ColorEntries()[static_cast<std::size_t>(command - kFirstColor)].color;
}

// ---- Script.

void MQBeatDisplayBoard::SetScript(MQScript* script)
{
    // A null script is ignored, so the board keeps the one it has.
    if (!script)
        return;
    // InitFromScript takes the script from GetScript, so the base has to receive it before the
    // fill below.
    MQDisplayBoard::SetScript(script);
    SetSubscriberId(script->GetListMgr().CreateSubscriber(kBeatBoardSubscriber));
    SetSubscriberList(script->GetListMgr().GetSubscriberList(GetSubscriberId()));
    // A script is whole once it exists: its reader attaches the stored
    // items afterwards, in their order.
    InitFromScript();
}

void MQBeatDisplayBoard::ObserveScript()
{
    // The script is passed as the subject, which ties each registration to this board's own
    // script.
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQBeatStatusChangedMessage::kName, MQBeatRemovedMessage::kStatusName,
                             MQBeatSubToMessage::kStatusName, kMQScriptLoadedNotification})
        center.AddObserver(this, MQString(name), GetScript());
}

void MQBeatDisplayBoard::InitFromScript()
{
    MQScript* script = GetScript();
    if (!script)
        return;
    // The early return lies before this call, so delegates that are told of a beginning are also
    // told of the end below.
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.BeginRebuild(*this); });
    MQListMgr& manager = script->GetListMgr();
    // Fetched here as well as in SetScript, because Notify runs this method directly once the
    // script reports that it has loaded.
    SetSubscriberId(manager.CreateSubscriber(kBeatBoardSubscriber));
    SetSubscriberList(manager.GetSubscriberList(GetSubscriberId()));
    // A board restored from a document keeps what it held.
    if (GetItemCount() == 0) {
        // Beats go first and each item is pushed to the back, so beats lie in front of structure
        // points and the first item of a list lies in front of the later ones.
        for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kStructurePoint}) {
            const std::shared_ptr<MQItemList> list = manager.GetItemList(type);
            if (!list)
                continue;
            for (const auto& [id, item] : MQList::Items(list->GetItems())) {
                item->GetOrAddItemForSubscriber(GetSubscriberId(), BoxKindFor(type), this);
                // An item that is already on the subscriber's list still needs its z-order entry,
                // so both answers count as success.
                const std::int32_t status = manager.AddListItem(GetSubscriberId(), item);
                if (status == kMQListAlreadyPresent || status == kMQListAdded)
                    PushListItemToBack(id);
            }
        }
    }
    SetInitialized();
    ObserveScript();
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.EndRebuild(*this); });
}

void MQBeatDisplayBoard::Notify(const MQNotification& notification)
{
    if (!GetScript())
        return;
    const std::string name = notification.GetName().str();
    // The cast brings the script pointer to the type of the subject, so that both sides are
    // compared as the same base object.
    if (name == kMQScriptLoadedNotification && notification.GetSubject() == static_cast<MQSubject*>(GetScript())) {
        InitFromScript();
        PostItemsAdded(GetZOrderList());
        // InitFromScript has just registered for this notification again through ObserveScript, so
        // the removal has to follow it. In the other order the registration would come back and a
        // later notice would run the fill once more.
        MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(kMQScriptLoadedNotification), GetScript());
        return;
    }
    // Beat status messages end in this branch, even when they change nothing; other names go on to
    // the base class. Listeners hear only of ids that really joined or left, so a message about
    // items already shown posts nothing.
    if (IsBeatStatusName(name)) {
        if (notification.GetSubject() != static_cast<MQSubject*>(GetScript()))
            return;
        const MQBeatStatus status = ReadBeatStatus(notification);
        if (status.status == MQBeatAddedMessage::kStatusName) {
            if (const std::list<MQUUID> added = ActionAddBeats(status.items); !added.empty())
                PostItemsAdded(added);
        } else if (status.status == MQBeatRemovedMessage::kStatusName) {
            if (const std::list<MQUUID> removed = ActionRemoveBeats(status.items); !removed.empty())
                PostItemsRemoved(removed);
        }
        return;
    }
    MQDisplayBoard::Notify(notification);
}

// Returns the ids that joined the board now. Ids that are already shown, unknown to the script or
// of a type this board does not show are skipped without stopping the rest.
std::list<MQUUID> MQBeatDisplayBoard::ActionAddBeats(const std::list<MQUUID>& items)
{
    std::list<MQUUID> added;
    MQScript* script = GetScript();
    if (!script)
        return added;
    MQListMgr& manager = script->GetListMgr();
    for (const MQUUID& id : items) {
        if (HasItem(id))
            continue;
        // Starts at a value that matches neither type, so an item whose type is not filled in is
        // skipped below.
        MQListItemType type = -1;
        const std::shared_ptr<MQListItem> item = manager.FindListItem(id, &type);
        if (!item)
            continue;
        const std::int32_t kind = type == MQListItem::kBeat ? kBeatBox : type == MQListItem::kStructurePoint
                                                                             ? kStructurePointBox
                                                                             : -1;
        if (kind < 0)
            continue;
        const std::shared_ptr<MQItem> shown = item->GetOrAddItemForSubscriber(GetSubscriberId(), kind, this);
        const std::int32_t status = manager.AddListItem(GetSubscriberId(), item);
        // CreateListItemAt puts its item on the subscriber's list before it posts the message, so
        // "already present" is an expected answer here and not a failure.
        if (status != kMQListAlreadyPresent && status != kMQListAdded)
            continue;
        shown->SetEditControlId(0);
        PushListItemToFront(id);
        // Runs for each item, so after a message with A, B and C only C is selected, and it is
        // also the frontmost.
        SelectOnly(item);
        // Placement needs the box made above and comes before the delegates are told, so that they
        // find the item at its final corner.
        PlaceItem(item);
        ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ItemChanged(*this, id); });
        added.push_back(id);
    }
    return added;
}

MQUUID MQBeatDisplayBoard::AddListItemToBoard(const std::shared_ptr<MQListItem>& item)
{
    MQScript* script = GetScript();
    if (!script || !item)
        return MQUUID{};
    // Stricter than ActionAddBeats: an item already present yields nil, and so is neither moved
    // nor sent to the back by a second call.
    if (script->GetListMgr().AddListItem(GetSubscriberId(), item) != kMQListAdded)
        return MQUUID{};
    PlaceItem(item);
    PushListItemToBack(item->GetUUID());
    return item->GetUUID();
}

std::shared_ptr<MQItem> MQBeatDisplayBoard::CreateItemForListItem(std::shared_ptr<MQListItem> item)
{
    if (!item || !GetScript())
        return nullptr;
    // The box has to exist before AddListItemToBoard, since PlaceItem does nothing for an item
    // without one.
    std::shared_ptr<MQItem> shown =
        item->GetOrAddItemForSubscriber(GetSubscriberId(), BoxKindFor(item->GetItemType()), this);
    // The returned id is ignored on purpose of the result below: an item that was already on the
    // board still hands back its box, which the paste then positions.
    AddListItemToBoard(item);
    return shown;
}

// ---- Items.

MQUUID MQBeatDisplayBoard::CreateListItemAt(const MQPoint& point, int type)
{
    MQScript* script = GetScript();
    if (!script)
        return MQUUID{};
    MQListMgr& manager = script->GetListMgr();
    const MQListItemType itemType = type == MQListItem::kStructurePoint ? MQListItem::kStructurePoint : MQListItem::kBeat;
    std::int32_t status = 0;
    const std::shared_ptr<MQListItem> item = manager.CreateListItem(itemType, status);
    if (!item || status != kMQListCreated)
        return MQUUID{};
    const std::shared_ptr<MQItem> shown = item->GetOrAddItemForSubscriber(GetSubscriberId(), BoxKindFor(itemType), this);
    // The point becomes the top-left corner: (100, 50) gives a box from there to (340, 150). It is
    // set before the message goes out, because PlaceItem compares corners when the item is added
    // to the z-order.
    shown->SetRect(MQRect(point.x, point.y, kItemWidth, kItemHeight));
    const MQUUID id = item->GetUUID();
    {
        // The inner block bounds the group's lifetime: recording, joining the list and posting the
        // message all happen while it is open, and it is closed before the id is returned.
        const MQUndoGroup group(script, kMQUndoAddBoardItems, false);
        const MQBoardListItems record{item};
        script->RecordInUndoGroup(kMQUndoAddBoardItems, &record);
        status = manager.AddListItem(GetSubscriberId(), item);
        if (status == kMQListAlreadyPresent || status == kMQListAdded) {
            shown->SetEditControlId(0);
            PostBeatStatus(script, MQBeatAddedMessage(id));
        }
    }
    return id;
}

void MQBeatDisplayBoard::PlaceItem(const std::shared_ptr<MQListItem>& item)
{
    MQScript* script = GetScript();
    // A negative subordinate position leaves the item where it is, even on top of another one.
    if (!script || !item || item->GetSubordinatePosition() < 0)
        return;
    const std::shared_ptr<MQItem> shown = item->GetItemForSubscriber(GetSubscriberId());
    if (!shown)
        return;
    const MQListMgr& manager = script->GetListMgr();
    MQRect rect = shown->GetRect();
    // Captures the rectangle by reference, so each call tests the corner as last moved. Only an
    // identical corner counts; boxes may overlap otherwise. The item itself is skipped, as it
    // would match its own corner and the loop below would not end.
    const auto occupied = [&](MQListItemType type) {
        const std::shared_ptr<MQItemList> list = manager.GetItemList(type);
        if (!list)
            return false;
        for (const auto& [id, other] : list->GetItems()) {
            if (other == item)
                continue;
            const std::shared_ptr<MQItem> box = other->GetItemForSubscriber(GetSubscriberId());
            if (box && box->GetRect().origin == rect.origin)
                return true;
        }
        return false;
    };
    // Each move starts the scan again from the first beat.
    while (occupied(MQListItem::kBeat) || occupied(MQListItem::kStructurePoint)) {
        // With other items at (100, 100) and (132, 132), an item dropped at (100, 100) moves twice
        // and rests at (164, 164). Every move leads further right and down past a finite number of
        // boxes, so a free corner is reached.
        rect.origin.x += kStagger;
        rect.origin.y += kStagger;
        shown->AssignRect(rect);
    }
}

MQDisplayBoard::ZOrder::iterator MQBeatDisplayBoard::RemoveItem(ZOrder::iterator entry)
{
    ZOrder& entries = GetZOrderEntries();
    if (entry == entries.end())
        return entry;
    const std::shared_ptr<MQListItem> item = GetListItem(entry->second);
    if (!item || (item->GetItemType() != MQListItem::kBeat && item->GetItemType() != MQListItem::kStructurePoint))
        return MQDisplayBoard::RemoveItem(entry);
    // The removal notice takes the entry off this board as off the others.
    GetScript()->GetListMgr().RemoveListItem(item->GetUUID());
    // The removal can erase the entry while it runs, so the iterator passed in must not be used or
    // advanced afterwards. A caller that walks the z-order gets the end and has to start afresh to
    // go on.
    return entries.end();
}

void MQBeatDisplayBoard::SetZOrder(const std::list<MQUUID>& order)
{
    // An empty order changes nothing; it does not clear the board's entries.
    if (order.empty())
        return;
    GetZOrderEntries().clear();
    for (const MQUUID& id : order)
        if (!(id == MQUUID{}))
            AddToZOrder(-1, id);
    MQDisplayBoard::SetZOrder(order);
}

// ---- Selection and keys.

void MQBeatDisplayBoard::SelectAllItems(bool& handled)
{
    // While the focused item is being edited, the command selects its text and reports false.
    // Otherwise it selects the board's items and reports true, also on an empty board.
    if (const std::shared_ptr<MQItem> focused = GetItem(GetCurrentFocusedItem()); focused && focused->IsEditing()) {
        SelectItemText();
        handled = false;
        return;
    }
    for (const MQUUID& id : GetZOrder())
        SelectItemById(id);
    handled = true;
}

void MQBeatDisplayBoard::KeyDown(const MQKey& key)
{
    // Stored before the test for the delete keys, so GetCurrentKey reports any key held until
    // KeyUp resets it.
    mCurrentKey = key;
    MQScript* script = GetScript();
    if ((key.GetCode() != MQKey::kDelete && key.GetCode() != MQKey::kFwdDelete) || GetSelection().empty() || !script)
        return;
    // Recording happens here and not in DeleteSelected, because Cut calls DeleteSelected too after
    // making a record of its own. The items are collected first, while their ids can still be
    // looked up.
    const MQUndoGroup group(script, kMQUndoDeleteBoardItems, false);
    MQBoardListItems record;
    for (const MQUUID& id : GetSelection())
        if (std::shared_ptr<MQListItem> item = GetListItem(id))
            record.push_back(std::move(item));
    script->RecordInUndoGroup(kMQUndoDeleteBoardItems, &record);
    SendUsageEvent(MQString("DeleteBeat"));
    DeleteSelected();
}

// ---- Geometry and scrolling.

MQRect MQBeatDisplayBoard::SetDisplayArea(const MQRect& area)
{
    // The corners are the outermost of both rectangles. From (0, 0, 24000, 10000) and (-500, 200,
    // 1000, 12000) come left -500, top 0, right 24000 and bottom 12200, so the new area is (-500,
    // 0, 24500, 12200).
    const MQRect a = GetDisplayArea();
    const std::int64_t left = std::min(a.origin.x, area.origin.x);
    const std::int64_t top = std::min(a.origin.y, area.origin.y);
    const std::int64_t right = std::max(std::int64_t{a.origin.x} + a.size.width, std::int64_t{area.origin.x} + area.size.width);
    const std::int64_t bottom =
        std::max(std::int64_t{a.origin.y} + a.size.height, std::int64_t{area.origin.y} + area.size.height);
    // The union can be wider than an int holds, for example from -2,000,000,000 to 2,000,000,000.
    // The edges are therefore computed in 64 bits and the size is cut to INT32_MAX.
    const auto clamp = [](std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, INT32_MAX)); };
    return MQDisplayBoard::SetDisplayArea(MQRect(static_cast<int>(left), static_cast<int>(top), clamp(right - left),
                                                 clamp(bottom - top)));
}

double MQBeatDisplayBoard::AdjustScrollLeft(const MQRect& visible, double step)
{
    // A step longer than the distance to coordinate 0 is shortened to that distance: at x = 20 a
    // step of -50 becomes -20, while -10 passes unchanged.
    return std::fabs(step) > visible.origin.x ? -visible.origin.x : step;
}

double MQBeatDisplayBoard::AdjustScrollRight(const MQRect& visible, double step)
{
    const MQRect a = GetDisplayArea();
    // What is left between the view's right edge and the board's, in 64 bits so that the sum
    // cannot overflow. A longer step is dropped, not shortened: a view 1000 wide at x = 22970 on a
    // board 24000 wide has 30 left, so a step of 30 passes and one of 50 gives 0.
    const std::int64_t room =
        std::int64_t{a.origin.x} + a.size.width - visible.size.width - visible.origin.x;
    return static_cast<double>(room) < std::fabs(step) ? 0.0 : step;
}

double MQBeatDisplayBoard::AdjustScrollUp(const MQRect& visible, double step)
{
    // The same rule as for scrolling left, applied to y.
    return std::fabs(step) > visible.origin.y ? -visible.origin.y : step;
}

double MQBeatDisplayBoard::AdjustScrollDown(const MQRect& visible, double step)
{
    const MQRect a = GetDisplayArea();
    // The same rule as for scrolling right, applied to the bottom edge.
    const std::int64_t room =
        std::int64_t{a.origin.y} + a.size.height - visible.size.height - visible.origin.y;
    return static_cast<double>(room) < std::fabs(step) ? 0.0 : step;
}

void MQBeatDisplayBoard::MouseDraggedTo(const MQPoint& point, const MQRect& visible)
{
    // The mode is read before the base class handles the drag, which may start a move or a resize.
    // Only the step that leaves the idle mode sends an event, so one drag is counted once, however
    // many mouse moves it has.
    const std::int32_t before = GetMouseMode();
    MQDisplayBoard::MouseDraggedTo(point, visible);
    if (before != kMouseIdle)
        return;
    if (GetMouseMode() == kMouseMove)
        SendUsageEvent(MQString("MoveBeat"));
    else if (GetMouseMode() == kMouseResize)
        SendUsageEvent(MQString("ResizeBeat"));
}

// ---- Mouse and menus.

void MQBeatDisplayBoard::MouseDoubleClick(const MQMouseEvent& event, const std::shared_ptr<MQListItem>& item)
{
    if (!item) {
        SendUsageEvent(MQString("DblClkAddBeat"));
        AddItemAt(event.GetPoint(), MQListItem::kBeat);
        return;
    }
    const MQUUID id = item->GetUUID();
    const MQPoint point = event.GetPoint();
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.EditItemTextAtPoint(*this, point, id); });
}

void MQBeatDisplayBoard::RightMouseUp(const MQMouseEvent& event, const MQPoint& point)
{
    MQDisplayBoard::RightMouseUp(event, point);
    // Has to be stored before a menu opens: ShowItemMenu pops up at this point, and the board menu
    // puts new items there.
    mContextPoint = event.GetPoint();
    bool found = false;
    const std::shared_ptr<MQListItem> item = FindItemAtPoint(mContextPoint, &found);
    if (found)
        ShowItemMenu(item);
    else
        ShowBoardContextMenu(mContextPoint);
    PostSelectionChanged();
}

void MQBeatDisplayBoard::ShowBoardContextMenu(const MQPoint& point)
{
    // Paste stays in the menu without list items on the clipboard, but is disabled.
    const bool canPaste = MQClipboard::HasData(MQClipboard::ListItemsDataType(), 0);
    const MQContextMenuItemList items{
        MenuItem("Paste", kPaste, canPaste, false, MQContextMenuItem::kCommandKind),
        MenuItem("-", 0, true, false, MQContextMenuItem::kSeparatorKind),
        MenuItem("New Beat", kNewBeat, true, false, MQContextMenuItem::kCommandKind),
        MenuItem("New Structure Point", kNewStructurePoint, true, false, MQContextMenuItem::kCommandKind),
    };
    // The parameter only positions the menu; the new items below go to mContextPoint, which
    // RightMouseUp sets to the same place. A result that matches none of the three commands does
    // nothing.
    const int chosen = MQContextMenu().PopUp(items, point, false).GetCommandID();
    if (chosen == kNewBeat) {
        SendUsageEvent(MQString("RtClickAddBeat"));
        AddItemAt(mContextPoint, MQListItem::kBeat);
    } else if (chosen == kNewStructurePoint) {
        SendUsageEvent(MQString("RtClickAddStructurePoint"));
        AddItemAt(mContextPoint, MQListItem::kStructurePoint);
    } else if (chosen == kPaste) {
        DoCommand(14);
    }
}

void MQBeatDisplayBoard::ShowItemMenu(const std::shared_ptr<MQListItem>& item)
{
    const std::shared_ptr<MQItem> shown = item ? item->GetItemForSubscriber(GetSubscriberId()) : nullptr;
    if (!shown || !shown->IsSelected())
        return;
    // One selected item with a page goal is enough to enable the command, as it works on the whole
    // selection. The check mark among the colours, in contrast, follows the clicked item alone.
    bool anyGoal = false;
    for (const MQUUID& id : GetSelection())
        if (const std::shared_ptr<MQListItem> selected = GetListItem(id))
            anyGoal = anyGoal || selected->GetSubordinateTo().GetType() == MQListItem::kPageGoal;
    // The list is static and keeps the entries of the previous menu, so without the clearing each
    // opening would add another set.
    static MQContextMenuItemList items;
    items.clear();
    items.push_back(MenuItem("Remove Page Goal", kRemovePageGoal, anyGoal, false, MQContextMenuItem::kCommandKind));
    items.push_back(MenuItem("-", 0, true, false, MQContextMenuItem::kSeparatorKind));
    MQColor color = MQColor::kWhite;
    if (const auto value = item->GetAttribute(ColorKey()))
        color = value->GetValue();
    const auto& entries = ColorEntries();
    // The search starts after "None". A colour that is none of the seven, such as the black a
    // colour attribute starts with, therefore puts the check mark on "None".
    const bool known = std::any_of(entries.begin() + 1, entries.end(), [&](const ColorEntry& e) { return e.color == color; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool checked = i == 0 ? !known : entries[i].color == color;
        items.push_back(MenuItem(entries[i].title, kFirstColor + static_cast<int>(i), true, checked,
                                 MQContextMenuItem::kPlainKind));
    }
    const int chosen = MQContextMenu().PopUp(items, GetContextClickPoint(), false).GetCommandID();
    RunItemCommand(chosen);
}

void MQBeatDisplayBoard::RunItemCommand(int command)
{
    MQScript* script = GetScript();
    if (!script)
        return;
    if (command == kRemovePageGoal) {
        // Collected before the undo group opens, so a selection without page goals leaves no group
        // behind.
        MQBoardListItems goals;
        for (const MQUUID& id : GetSelection())
            if (std::shared_ptr<MQListItem> item = GetListItem(id);
                item && item->GetSubordinateTo().GetType() == MQListItem::kPageGoal)
                goals.push_back(std::move(item));
        if (goals.empty())
            return;
        std::list<MQUUID> ids;
        {
            // The goals are recorded before ClearPageGoal takes them away. The block closes the
            // group before the change is posted, once for all the items.
            const MQUndoGroup group(script, kMQUndoBoardPageGoals, false);
            script->RecordInUndoGroup(kMQUndoBoardPageGoals, &goals);
            for (const std::shared_ptr<MQListItem>& item : goals) {
                item->ClearPageGoal();
                ids.push_back(item->GetUUID());
            }
        }
        PostSubordinateChanged(ids);
    } else if (command >= kFirstColor && command <= kLastColor) {
        SendUsageEvent(MQString("ChangeBeatColor"));
        // "None" is handled like the other colours: it stores white in the attribute.
        const MQColor color = ColorForCommand(command);
        const MQUndoGroup group(script, kMQUndoBoardItemColors, false);
        const MQUUID subscriber = GetSubscriberId();
        script->RecordInUndoGroup(kMQUndoColorBoard, &subscriber);
        // A copy, because SetColor notifies observers for each item; the loop keeps its own list
        // whatever they do to the selection.
        const std::deque<MQUUID> selection = GetSelection();
        script->RecordInUndoGroup(kMQUndoColorSelection, &selection);
        for (const MQUUID& id : selection)
            if (const std::shared_ptr<MQListItem> item = GetListItem(id))
                if (const auto value = item->GetAttribute(ColorKey()))
                    value->SetColor(color);
    }
}

// ---- Drawing.

void MQBeatDisplayBoard::DrawBoard(MQGraphics& graphics, const MQRect& rect)
{
    graphics.FillRect(graphics.GetClipRect(), MQColor(61937, 61937, 62194));
    DrawGrid(graphics, rect, 40);
    // The hint below is drawn on an empty board only.
    if (GetItemCount() > 0)
        return;
    const MQFontSpec font("Arial", 24, MQFontSpec::kBold, MQColor(35840, 35840, 35840), MQColor::kWhite, 0, 0);
    // The text band is 24 high and starts 14 above the middle: in a rectangle 600 high at y = 0 it
    // runs from 286 to 310.
    graphics.DrawTextInRect("Double click to create a beat",
                            MQRect(rect.origin.x, rect.origin.y + rect.size.height / 2 - 14, rect.size.width, 24),
                            kAlignCenter, font, false);
}

void MQBeatDisplayBoard::DrawGrid(MQGraphics& graphics, const MQRect& rect, int spacing)
{
    // With a spacing of 0 or less the loops below would never reach their end.
    if (spacing <= 0)
        return;
    const MQPen pen(1, 1, MQColor(56283, 56283, 56283), 0);
    // The edges and the loop counters have 64 bits, so stepping past an edge close to the largest
    // int does not overflow.
    const std::int64_t right = std::int64_t{rect.origin.x} + rect.size.width;
    const std::int64_t bottom = std::int64_t{rect.origin.y} + rect.size.height;
    // The lines start at the board's origin, not at the rectangle's corner.
    for (std::int64_t x = spacing / 2; x < right; x += spacing)
        graphics.DrawLine(MQPoint(static_cast<int>(x), 0), MQPoint(static_cast<int>(x), static_cast<int>(bottom)), pen);
    // Half a spacing comes before the first line: with 40 the lines lie at 20, 60, 100 and so on,
    // whatever part of the board is drawn.
    for (std::int64_t y = spacing / 2; y < bottom; y += spacing)
        graphics.DrawLine(MQPoint(0, static_cast<int>(y)), MQPoint(static_cast<int>(right), static_cast<int>(y)), pen);
}
