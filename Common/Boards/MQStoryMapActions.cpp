// What the writer does on the story map: new markers at a page, moving
// them to another page, removing their page goals, jumping to the item on
// the beat board or to the scene in the script, the target length from the
// ruler, and items dropped from another view.
#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQContextMenu.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"

#include <cmath>

namespace {

// Accepts null, so the result of a failed lookup can be passed straight in; scenes are not
// markers.
bool IsMarker(const MQListItem* item)
{
    return item && (item->GetItemType() == MQListItem::kBeat || item->GetItemType() == MQListItem::kStructurePoint);
}

std::shared_ptr<MQContextMenuItem> Command(const std::string& title, int command)
{
    return std::make_shared<MQContextMenuItem>(title, command, true, false, MQContextMenuItem::kCommandKind);
}

// One function shared by every story map. It stays empty until SetSceneNavigator runs, so
// MouseDoubleClick tests it before calling it.
MQStoryMapDisplayBoard::SceneNavigator& Navigator()
{
    static MQStoryMapDisplayBoard::SceneNavigator navigator;
    return navigator;
}

} // namespace

void MQStoryMapDisplayBoard::SetSceneNavigator(SceneNavigator navigator) { Navigator() = std::move(navigator); }

void MQStoryMapDisplayBoard::SelectItem(const std::shared_ptr<MQListItem>& item)
{
    // Cleared first, so that the new selection replaces the old one instead of adding to it.
    UnSelectAll();
    MQDisplayBoard::SelectItem(item);
}

double MQStoryMapDisplayBoard::AdjustScrollLeft(const MQRect& visible, double step)
{
    // The step is compared by its size and cut so that the view stops exactly at 0. With the
    // visible left edge at 30, a step of -50 becomes -30, while -20 passes unchanged.
    return std::fabs(step) > visible.origin.x ? -visible.origin.x : step;
}

double MQStoryMapDisplayBoard::AdjustScrollRight(const MQRect& visible, double step)
{
    const MQRect a = GetDisplayArea();
    // Both right edges are summed in 64 bits, as origin plus width could overflow an int.
    const double edge = static_cast<double>(std::int64_t{a.origin.x} + a.size.width);
    const double end = static_cast<double>(std::int64_t{visible.origin.x} + visible.size.width);
    // With the board ending at 1000 and the view at 980, a step of 50 is cut to 20.
    return end + step > edge ? edge - end : step;
}

void MQStoryMapDisplayBoard::RightMouseUp(const MQMouseEvent& event, const MQPoint& point)
{
    MQDisplayBoard::RightMouseUp(event, point);
    ShowBoardContextMenu(event.GetPoint());
}

void MQStoryMapDisplayBoard::ShowBoardContextMenu(const MQPoint& point)
{
    if (!GetScript())
        return;
    MQContextMenuItemList items{Command("New Beat", kNewBeat), Command("New Structure Point", kNewStructurePoint)};
    bool found = false;
    const std::shared_ptr<MQListItem> item = FindItemAtPoint(point, &found);
    if (found && IsMarker(item.get())) {
        items.push_back(std::make_shared<MQContextMenuItem>("-", 0, true, false, MQContextMenuItem::kSeparatorKind));
        items.push_back(Command("Show", kShow));
        items.push_back(Command("Remove", kRemove));
    }
    // The item under the pointer stays flagged exactly as long as the menu is up, so SetFlag(true)
    // and SetFlag(false) must stay on either side of PopUp. With found false the item is not
    // touched.
    const std::shared_ptr<MQItem> shown = found ? item->GetItemForSubscriber(GetSubscriberId()) : nullptr;
    if (shown)
        shown->SetFlag(true);
    const int chosen = MQContextMenu().PopUp(items, point, false).GetCommandID();
    if (shown)
        shown->SetFlag(false);
    // 0 is also the number given to the separator, so no real command may use it.
    if (chosen != 0)
        HandleMenuCommand(chosen, point);
}

// The point means different things per command: its x gives the page for a new marker, Show and
// Remove look up the item under it, and the target length ignores it.
void MQStoryMapDisplayBoard::HandleMenuCommand(int command, const MQPoint& point)
{
    MQScript* script = GetScript();
    if (!script)
        return;
    MQListMgr& manager = script->GetListMgr();
    if (command == kNewBeat || command == kNewStructurePoint) {
        const bool beat = command == kNewBeat;
        // Lives to the end of this branch, so the item is created, given its page goal and
        // recorded while the group exists.
        const MQUndoGroup group(script, kMQUndoAddBoardItems, false);
        std::int32_t status = 0;
        const std::shared_ptr<MQListItem> item =
            manager.CreateListItem(beat ? MQListItem::kBeat : MQListItem::kStructurePoint, status);
        SendUsageEvent(MQString(beat ? "SMRtClickAddBeat" : "SMRtClickAddSP"));
        // Any status other than newly created ends here, before the item gets a display item or a
        // page goal. The usage event has gone out by then.
        if (!item || status != kMQListCreated)
            return;
        item->GetOrAddItemForSubscriber(GetSubscriberId(), beat ? kBeatMarker : kStructurePointMarker, this);
        item->SetPageGoal(ClampedPageIndexAt(point.x));
        // Recorded once the new item has its display item and page goal; removing, moving and
        // dropping record before they change an item.
        const MQBoardListItems record{item};
        script->RecordInUndoGroup(kMQUndoAddBoardItems, &record);
        CreateItemForListItem(item);
        return;
    }
    if (command == kTargetLength) {
        SendUsageEvent(MQString("DblClkTargetSL"));
        RunTargetScriptLengthCommand(*script);
        // A new target can change the page count and with it every marker's x. The whole order is
        // passed in, because PlaceItem skips null items and scenes by itself.
        for (const MQUUID& id : GetZOrder())
            PlaceItem(GetListItem(id));
        return;
    }
    if (command != kShow && command != kRemove)
        return;
    bool found = false;
    // The menu hands over only a number and a point, so the item is looked up again and its kind
    // checked again, which also covers calls that never went through the menu.
    const std::shared_ptr<MQListItem> item = FindItemAtPoint(point, &found);
    if (!found || !IsMarker(item.get()))
        return;
    const bool beat = item->GetItemType() == MQListItem::kBeat;
    const MQUUID id = item->GetUUID();
    if (command == kShow) {
        // The notification carries the address of this local message, which is valid only until
        // the return below.
        const MQUpdateBoardShowBoardItem message(MQUUIDList{id}, script);
        MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, script));
        SendUsageEvent(MQString(beat ? "SMBeatNavigate" : "SMSPNavigate"));
        return;
    }
    {
        const MQUndoGroup group(script, kMQUndoBoardPageGoals, false);
        const MQBoardListItems record{item};
        // Recorded while the item still has its page goal; after ClearPageGoal there would be no
        // old goal left to record.
        script->RecordInUndoGroup(kMQUndoBoardPageGoals, &record);
        item->ClearPageGoal();
        // Tells every board; this one takes the marker off.
        manager.SubordinateItem(id, item->GetSubordinateTo(), false);
    }
    PlaceItem(item);
    SendUsageEvent(MQString(beat ? "RemoveBeat" : "RemoveSP"));
}

void MQStoryMapDisplayBoard::MouseDoubleClick(const MQMouseEvent& event, const std::shared_ptr<MQListItem>& item)
{
    const MQPoint point = event.GetPoint();
    if (!item) {
        if (MQStoryMapHolds(GetRulerRect(), point))
            HandleMenuCommand(kTargetLength, MQPoint(0, 0));
        return;
    }
    // A scene without a display item on this board has no index to go to and falls through to the
    // marker test, which refuses it.
    const std::shared_ptr<MQItem> shown = item->GetItemForSubscriber(GetSubscriberId());
    if (item->GetItemType() == MQListItem::kScene && shown) {
        const std::int32_t scene = shown->GetIndex();
        SendUsageEvent(MQString("DblSceneNavig"));
        // -1 is a real destination, the text before the first scene; anything lower is refused.
        if (scene >= -1 && GetScript() && Navigator())
            Navigator()(*GetScript(), scene);
        return;
    }
    if (IsMarker(item.get()))
        HandleMenuCommand(kShow, point);
}

void MQStoryMapDisplayBoard::MouseDraggedTo(const MQPoint& point, const MQRect&)
{
    const MQPoint down = GetMouseDownPoint();
    // A mouse-down point of exactly (0, 0) counts as no press, so nothing is dragged from there.
    if (down.x == 0 && down.y == 0)
        return;
    if (!GetSelection().empty()) {
        const std::shared_ptr<MQListItem> item = FindItemAtPoint(down, nullptr);
        if (IsMarker(item.get())) {
            const std::shared_ptr<MQItem> shown = item->GetItemForSubscriber(GetSubscriberId());
            // The move starts only when the pointer leaves the bounds of the pressed marker, so a
            // small shake during a click does not change its page.
            if (!shown || MQStoryMapHolds(shown->GetBoardRegion().GetBounds(), point))
                SetMouseMode(kMouseMove);
        }
    }
    SetLastMousePoint(point);
}

void MQStoryMapDisplayBoard::MouseUp(const MQMouseEvent& event)
{
    if (MQStoryMapHolds(GetDisplayArea(), event.GetPoint()) && GetMouseMode() == kMouseMove) {
        // Must come before CommitMove, which takes the target page from the last mouse point. The
        // selection is likewise cleared only afterwards, because CommitMove reads it. A release
        // outside the display area commits nothing.
        SetLastMousePoint(event.GetPoint());
        CommitMove();
        UnSelectAll();
        PostItemsDisplayChanged({});
    }
    MQDisplayBoard::MouseUp(event);
}

void MQStoryMapDisplayBoard::CommitMove()
{
    MQScript* script = GetScript();
    if (!script)
        return;
    MQListMgr& manager = script->GetListMgr();
    // One page for the whole selection: markers selected on pages 3 and 7 both end on the page
    // under the pointer, and the distance between them is not kept.
    const int page = ClampedPageIndexAt(GetLastMousePoint().x);
    MQBoardListItems moved;
    for (const MQUUID& id : GetSelection())
        if (std::shared_ptr<MQListItem> item = GetListItem(id); IsMarker(item.get()))
            moved.push_back(std::move(item));
    {
        const MQUndoGroup group(script, kMQUndoBoardPageGoals, false);
        // Recorded before the loop sets the new goals, while the items still hold their old pages.
        script->RecordInUndoGroup(kMQUndoBoardPageGoals, &moved);
        for (const std::shared_ptr<MQListItem>& item : moved) {
            item->SetPageGoal(page);
            // The item's own parent is passed back, so its place under that parent is not altered
            // here.
            manager.SubordinateItem(item->GetUUID(), item->GetSubordinateTo(), false);
            PlaceItem(item);
        }
    }
    SetZOrder(GetZOrderList());
}

// Returns 1 when at least one item was new to the map, otherwise 0. Dropping one new beat and one
// already shown gives 1; dropping two already shown gives 0, although both get the new page goal.
int MQStoryMapDisplayBoard::DropItemsAt(const MQPoint& point, const std::list<MQUUID>& items)
{
    MQScript* script = GetScript();
    if (!script)
        return 0;
    MQListMgr& manager = script->GetListMgr();
    std::list<MQUUID> added;
    std::list<MQUUID> moved;
    for (const MQUUID& id : items) {
        std::int32_t status = 0;
        std::shared_ptr<MQListItem> item = manager.GetListItem(MQListItem::kBeat, id, status);
        std::int32_t kind = kBeatMarker;
        // An id is tried as a beat first and then as a structure point; one that is neither, such
        // as a scene's, is skipped without ending the drop.
        if (!item) {
            item = manager.GetListItem(MQListItem::kStructurePoint, id, status);
            kind = kStructurePointMarker;
        }
        if (!item)
            continue;
        SendUsageEvent(MQString(kind == kBeatMarker ? "DragBeattoSM" : "DragSPtoSM"));
        // Made inside the loop, so each dropped item has an undo group of its own: three items
        // make three groups.
        const MQUndoGroup group(script, kMQUndoBoardPageGoals, false);
        const MQBoardListItems record{item};
        script->RecordInUndoGroup(kMQUndoBoardPageGoals, &record);
        item->GetOrAddItemForSubscriber(GetSubscriberId(), kind, this);
        status = manager.AddListItem(GetSubscriberId(), item);
        item->SetPageGoal(ClampedPageIndexAt(point.x));
        // Every other status is treated as an item that was on the map before and has only moved.
        // Both cases bring the marker to the front.
        if (status == kMQListCreated || status == kMQListAdded) {
            PushListItemToFront(id);
            added.push_back(id);
            PostBeatStatus(script, MQBeatAddedMessage(id));
        } else {
            PushListItemToFront(id);
            moved.push_back(id);
            PostBeatStatus(script, MQBeatSubToMessage(id));
        }
    }
    SetDisplayArea(GetDisplayArea());
    // The lists go out once, after the loop, while the beat status messages went out item by item.
    if (!moved.empty())
        PostItemsDisplayChanged(moved);
    if (added.empty())
        return 0;
    PostItemsAdded(added);
    return 1;
}
