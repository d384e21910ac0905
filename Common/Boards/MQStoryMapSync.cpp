// How the story map follows its script: one scene item per scene (and one
// for text before the first heading), matched by order; the beats and
// structure points that have a page goal; the board messages that tell
// the views what changed.
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <algorithm>
#include <functional>
#include <future>
#include <iostream>
#include <cstring>
#include <set>
#include <unordered_set>

namespace {

constexpr const char* kBufferedScriptChanged = "Buffered Script Changed Message";
constexpr const char* kBufferedPaginated = "Buffered Document was Paginated";
constexpr MQSubscriberType kStoryMapSubscriber = 2;

using Ids = std::list<MQUUID>;

// Uuids are random: their first eight bytes spread well.
struct UUIDHash {
    std::size_t operator()(const MQUUID& id) const
    {
        // Copying the bytes instead of casting the pointer avoids any alignment demand on the
        // uuid. The id must hold at least eight bytes. Ids that share those eight bytes only
        // collide; the set still tells them apart by full comparison.
        std::uint64_t value = 0;
        std::memcpy(&value, id.data(), sizeof value);
        return static_cast<std::size_t>(value);
    }
};
using IdSet = std::unordered_set<MQUUID, UUIDHash>;

// The uuids of one list that are (or are not) in the other, in its order.
Ids Select(const Ids& from, const IdSet& other, bool inOther)
{
    // One pass with a hash lookup per id, so the cost grows with the length of the list and not
    // with the product of both. An id that occurs twice in the list comes out twice.
    Ids result;
    for (const MQUUID& id : from)
        if ((other.count(id) != 0) == inOther)
            result.push_back(id);
    return result;
}

} // namespace

// Splits two snapshots of segment ids into added, removed and kept. With before = A, B, C and
// after = B, C, D, added is D, removed is A, and kept is B, C. Added and kept follow the order of
// the later list, removed that of the earlier one. The threaded and the plain path give the same
// lists.
MQStoryMapDisplayBoard::SceneComparison MQStoryMapDisplayBoard::CompareSceneItems(const Ids& before,
                                                                                  const Ids& after) const
{
    const bool threaded = mThreaded;
    const IdSet was(before.begin(), before.end());
    const IdSet is(after.begin(), after.end());
    SceneComparison result;
    if (!threaded) {
        result.added = Select(after, was, false);
        result.removed = Select(before, is, false);
        result.kept = Select(after, was, true);
        return result;
    }
    // Each task reads the two sets, which nothing changes until all three
    // are joined, and fills only its own list.
    auto added = std::async(std::launch::async, [&] { return Select(after, was, false); });
    auto removed = std::async(std::launch::async, [&] { return Select(before, is, false); });
    auto kept = std::async(std::launch::async, [&] { return Select(after, was, true); });
    // get() waits for its task and rethrows what the task threw. Starting a task can throw too. In
    // both cases the destructors of the remaining futures wait for their tasks, so none outlives
    // the sets it reads by reference. OnBufferedScriptChange catches the exception.
    result.added = added.get();
    result.removed = removed.get();
    result.kept = kept.get();
    return result;
}

void MQStoryMapDisplayBoard::PostMessage(const MQUpdateBoardMessage& message)
{
    // The notification carries the address of the message, and callers here pass temporaries. The
    // address is therefore good only until this call returns, and a receiver that needs the ids
    // later has to copy them.
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, this));
}

// Binds the board to a script and fills it. A null script is ignored and leaves the current
// binding as it is. The subscriber has to exist before InitFromScript runs, since every item
// created there is filed under its id.
void MQStoryMapDisplayBoard::SetScript(MQScript* script)
{
    if (!script)
        return;
    MQDisplayBoard::SetScript(script);
    SetSubscriberId(script->GetListMgr().CreateSubscriber(kStoryMapSubscriber));
    SetSubscriberList(script->GetListMgr().GetSubscriberList(GetSubscriberId()));
    // A plain pointer into the subscriber list, used by GetListItem for its lookups. It has to be
    // set again whenever the subscriber list is replaced, as InitFromScript does too.
    mKeptList = GetSubscriberList().get();
    InitFromScript();
}

void MQStoryMapDisplayBoard::ObserveScript()
{
    MQScript* script = GetScript();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    // Text changes are observed on the script's text object, the messages below on the script
    // itself. The two buffered messages are registered with a null subject, so Notify compares
    // their subject before it acts on them.
    center.AddObserver(this, MQString(MQNotificationNames::kTextChanged), &script->GetText());
    for (const char* name : {MQBeatStatusChangedMessage::kName, MQBeatRemovedMessage::kStatusName,
                             MQBeatSubToMessage::kStatusName, kMQTargetScriptLengthChangedNotification, kMQScriptLoadedNotification})
        center.AddObserver(this, MQString(name), script);
    center.AddObserver(this, MQString(kBufferedScriptChanged), nullptr);
    center.AddObserver(this, MQString(kBufferedPaginated), nullptr);
}

// Fills the board: scene segments first, then the markers with a page goal, and the observers
// last. The only early return comes before BeginRebuild, so delegates that were told of a rebuild
// are also told of its end.
void MQStoryMapDisplayBoard::InitFromScript()
{
    MQScript* script = GetScript();
    if (!script)
        return;
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.BeginRebuild(*this); });
    // The layout asks the board to be ready.
    SetInitialized();
    SyncSceneItems();
    ViewResized(-1);
    MQListMgr& manager = script->GetListMgr();
    for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kStructurePoint}) {
        const std::shared_ptr<MQItemList> list = manager.GetItemList(type);
        if (!list)
            continue;
        for (const auto& [id, item] : MQList::Items(list->GetItems())) {
            if (!IsShownOnMap(item.get()))
                continue;
            const std::int32_t kind = type == MQListItem::kBeat ? kBeatMarker : kStructurePointMarker;
            const std::shared_ptr<MQItem> shown = item->GetOrAddItemForSubscriber(GetSubscriberId(), kind, this);
            shown->SetRect(GetItemRectForPage(kind, item->GetSubordinatePosition()));
            // The item must be in the subscriber list before it is pushed, because PushToLayer
            // looks it up there and returns silently if it finds nothing. An item that was already
            // listed is pushed as well. PushToLayer first drops an old entry, so filling the board
            // again does not list a marker twice.
            const std::int32_t status = manager.AddListItem(GetSubscriberId(), item);
            if (status == kMQListAlreadyPresent || status == kMQListAdded)
                PushListItemToBack(id);
        }
    }
    SetSubscriberId(manager.CreateSubscriber(kStoryMapSubscriber));
    SetSubscriberList(manager.GetSubscriberList(GetSubscriberId()));
    mKeptList = GetSubscriberList().get();
    ObserveScript();
    ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.EndRebuild(*this); });
}

// Takes the segment ids before and after the refresh and posts the difference. The first sync
// already creates segments for new scenes at the end but leaves them out of its result, so they
// count as added. With three segments, no leading one and five scenes, before holds three ids,
// after holds five, and two are posted as added.
void MQStoryMapDisplayBoard::OnBufferedScriptChange()
{
    const Ids before = SyncSceneItems();
    RefreshFromScript();
    const Ids after = SyncSceneItems();
    SceneComparison result;
    try {
        result = CompareSceneItems(before, after);
    } catch (const std::exception& error) {
        // A comparison that could not run posts nothing; the next change
        // compares again.
        std::cerr << "Story map comparison failed: " << error.what() << "\n";
        // The board itself is already up to date here; only the messages, the layout and the new
        // counts are skipped. mStats keeps the numbers of the last comparison that worked.
        return;
    }
    mStats.added = result.added.size();
    mStats.removed = result.removed.size();
    mStats.kept = result.kept.size();
    // These three messages go out even when their lists are empty. The invalidate message at the
    // end, with no ids, is posted only when no segment was removed.
    PostMessage(MQUpdateBoardAddItemMessage(result.added, this));
    PostMessage(MQUpdateBoardRemoveItemMessage(result.removed, this));
    PostMessage(MQUpdateBoardDisplayChangeItemMessage(result.kept, this));
    ViewResized(-1);
    if (result.removed.empty())
        PostMessage(MQUpdateBoardInvalidateDisplayMessage(Ids(), this));
}

// Routes each notification by name, then checks that it comes from this board's own script, since
// other scripts can send the same names. Names that no branch takes go to the base class.
void MQStoryMapDisplayBoard::Notify(const MQNotification& notification)
{
    MQScript* script = GetScript();
    if (!script)
        return;
    const std::string name = notification.GetName().str();
    MQSubject* subject = notification.GetSubject();
    MQSubject* scriptSubject = script;
    if (name == kMQScriptLoadedNotification && subject == scriptSubject) {
        InitFromScript();
        PostItemsAdded(GetZOrderList());
        // This has to follow InitFromScript, which registers the same observer again through
        // ObserveScript. Removed any earlier, it would be back at once, and another load message
        // would fill the board a second time.
        MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(kMQScriptLoadedNotification), script);
    } else if (name == kBufferedScriptChanged) {
        if (subject == scriptSubject)
            OnBufferedScriptChange();
    } else if (name == kBufferedPaginated) {
        // Pagination is accepted from the script or from its text object, as either may be the
        // subject.
        if (subject == scriptSubject || subject == static_cast<MQSubject*>(&script->GetText())) {
            ViewResized(-1);
            SetDisplayArea(GetDisplayArea());
        }
    } else if (name == kMQTargetScriptLengthChangedNotification) {
        if (subject == scriptSubject) {
            ViewResized(-1);
            PostMessage(MQUpdateBoardInvalidateDisplayMessage(Ids(), this));
        }
    } else if (IsBeatStatusName(name)) {
        if (subject != scriptSubject)
            return;
        const MQBeatStatus status = ReadBeatStatus(notification);
        if (status.status == MQBeatAddedMessage::kStatusName) {
            if (const Ids added = ActionAddBeats(status.items); !added.empty())
                PostItemsAdded(added);
            PostSelectionChanged();
        } else if (status.status == MQBeatRemovedMessage::kStatusName) {
            ActionRemoveBeats(status.items);
        } else if (status.status == MQBeatSubToMessage::kStatusName) {
            // The board is already changed when this returns; the posts below only report it. A
            // marker appears in just one of the three lists.
            const SubToChange change = ActionSubToChanged();
            if (change.changed) {
                if (!change.added.empty())
                    PostItemsAdded(change.added);
                if (!change.removed.empty())
                    PostItemsRemoved(change.removed);
                if (!change.moved.empty())
                    PostItemsDisplayChanged(change.moved);
            }
        }
    } else if (name == MQNotificationNames::kTextChanged) {
        ForEachDelegate([&](MQDisplayBoardDelegate& d) { d.ClosePopover(*this); });
    } else {
        MQDisplayBoard::Notify(notification);
    }
}

bool MQStoryMapDisplayBoard::IsShownOnMap(const MQListItem* item) const
{
    if (!item)
        return false;
    if (item->GetItemType() == MQListItem::kScene)
        return true;
    // Zero is a valid page position, and a negative one means that the beat or structure point has
    // no page goal. Scenes are shown whatever their position.
    return item->GetSubordinatePosition() >= 0;
}

// Once the script and mKeptList are set, the search covers only this board's subscriber list, not
// all items of the script. So an item has to be added to that list before it can be found here,
// and cannot be found after its removal.
std::shared_ptr<MQListItem> MQStoryMapDisplayBoard::GetListItem(const MQUUID& id) const
{
    if (!GetScript() || !mKeptList)
        return MQDisplayBoard::GetListItem(id);
    std::int32_t status = 0;
    return mKeptList->FindItem(id, status);
}

bool MQStoryMapDisplayBoard::HasDisplayItem(const MQUUID& id) const { return IsShownOnMap(GetListItem(id).get()); }

// Creates a list item with its board item and files it under this subscriber, but does not put it
// in the z-order; callers push it themselves. A type of -1 counts as a scene. The index is used
// for scenes only, where -1 marks the text before the first heading.
std::shared_ptr<MQListItem> MQStoryMapDisplayBoard::CreateListItem(int type, int index)
{
    MQScript* script = GetScript();
    if (!script)
        return nullptr;
    std::int32_t kind = -1;
    MQListItemType itemType = type;
    if (type == MQListItem::kBeat) {
        kind = kBeatMarker;
    } else if (type == MQListItem::kStructurePoint) {
        kind = kStructurePointMarker;
    } else if (type == MQListItem::kScene || type == -1) {
        kind = kSceneBar;
        itemType = MQListItem::kScene;
    } else {
        return nullptr;
    }
    MQListMgr& manager = script->GetListMgr();
    std::int32_t status = 0;
    std::shared_ptr<MQListItem> item = manager.CreateListItem(itemType, status);
    if (!item || status != kMQListCreated)
        return item;
    const std::shared_ptr<MQItem> shown = item->GetOrAddItemForSubscriber(GetSubscriberId(), kind, this);
    if (kind == kSceneBar)
        shown->SetIndex(index);
    manager.AddListItem(GetSubscriberId(), item);
    return item;
}

// Creates, keeps or removes the segment for the text before the first heading. Returns 1 if it was
// created, 2 if it was there and stays, 0 if there is none, and -1 if it was removed. Callers
// start numbering at -1 when the result is positive, otherwise at 0.
int MQStoryMapDisplayBoard::SyncLeadingSceneItem()
{
    MQScript* script = GetScript();
    if (!script)
        return 0;
    MQUUID lead{};
    bool hasLead = false;
    // Only the first segment can stand for the text before the first
    // scene: the others are numbered from their place.
    for (const auto& [type, id] : GetZOrderEntries()) {
        if (type != MQListItem::kScene)
            continue;
        if (const std::shared_ptr<MQItem> item = GetItem(id); item && item->GetIndex() == -1) {
            lead = id;
            hasLead = true;
        }
        break;
    }
    // The length of the text before the first scene. A first heading at offset 120 gives 120, so a
    // leading segment is needed; a heading at offset 0 gives 0, so none is. Without any scene the
    // whole text counts, and an empty script gets no segment.
    const std::int32_t c = script->GetSceneCount() > 0 ? script->GetSceneHeading(0).GetOffset()
                                                       : script->GetText().GetTextLength();
    if (!hasLead && c > 0) {
        const std::shared_ptr<MQListItem> item = CreateListItem(MQListItem::kScene, -1);
        if (!item)
            return 0;
        PushListItemToFront(item->GetUUID());
        return 1;
    }
    if (hasLead && c > 0)
        return 2;
    if (!hasLead)
        return 0;
    UnSelectItem(lead, true);
    for (auto it = GetZOrderEntries().begin(); it != GetZOrderEntries().end(); ++it)
        if (it->second == lead) {
            // Erasing invalidates the iterator, so the loop has to stop here. An id has one entry
            // at most, so nothing is left to find.
            GetZOrderEntries().erase(it);
            break;
        }
    // Out of the script's lists too, so that removed segments do not pile up.
    script->GetListMgr().RemoveListItemFromSubscriber(GetSubscriberId(), lead);
    if (const std::shared_ptr<MQItemList> scenes = script->GetListMgr().GetItemList(MQListItem::kScene))
        scenes->RemoveItem(lead);
    return -1;
}

std::list<MQUUID> MQStoryMapDisplayBoard::SyncSceneItems() { return SyncSceneItems(nullptr); }

// Numbers the segments by their order in the z-order and creates those still needed at the end.
// With a leading segment and three scenes the indexes are -1, 0, 1, 2. The result holds the ids
// found before the last loop creates more, and OnBufferedScriptChange relies on this. If given,
// shown receives the same ids with their board items, which may be null.
std::list<MQUUID> MQStoryMapDisplayBoard::SyncSceneItems(SceneItems* shown)
{
    Ids result;
    MQScript* script = GetScript();
    if (!script)
        return result;
    const int lead = SyncLeadingSceneItem();
    const std::int32_t n = script->GetSceneCount();
    std::int32_t k = lead >= 1 ? -1 : 0;
    for (const auto& [type, id] : GetZOrderEntries()) {
        if (type != MQListItem::kScene)
            continue;
        std::shared_ptr<MQItem> item = GetItem(id);
        if (item)
            item->SetIndex(k);
        if (shown)
            shown->emplace_back(id, std::move(item));
        result.push_back(id);
        ++k;
    }
    for (; k < n; ++k)
        if (const std::shared_ptr<MQListItem> item = CreateListItem(MQListItem::kScene, k))
            PushListItemToBack(item->GetUUID());
    return result;
}

// Brings the board in line with the script by count: surplus segments are dropped from the end and
// new ones appended. Ids to drop are collected first, because erasing during the walk would
// invalidate its iterator. Does nothing until the board is initialized.
void MQStoryMapDisplayBoard::RefreshFromScript()
{
    MQScript* script = GetScript();
    if (!script || !IsInitialized())
        return;
    const int lead = SyncLeadingSceneItem();
    const std::int32_t n = script->GetSceneCount();
    std::int32_t k = lead > 0 ? -1 : 0;
    Ids gone;
    for (const auto& [layer, id] : GetZOrderEntries()) {
        // The layer tells a segment without looking the item up.
        if (layer == MQListItem::kScene) {
            // k counts the segments that still have a scene. With a leading segment, two scenes
            // and four segments it runs from -1 to 2 over the first three, and the fourth is
            // dropped.
            if (k < n)
                ++k;
            else
                gone.push_back(id);
        } else if (GetListItem(id) && !HasDisplayItem(id)) {
            // A marker goes when its item is still known but has lost its page goal.
            gone.push_back(id);
        }
    }
    MQListMgr& manager = script->GetListMgr();
    for (const MQUUID& id : gone) {
        UnSelectItem(id, true);
        // Fetched before the removal below: GetListItem searches the subscriber list, so
        // afterwards the type of the item could no longer be read.
        const std::shared_ptr<MQListItem> item = GetListItem(id);
        for (auto it = GetZOrderEntries().begin(); it != GetZOrderEntries().end(); ++it)
            if (it->second == id) {
                GetZOrderEntries().erase(it);
                break;
            }
        // A scene segment leaves the script's lists with the board; a
        // marker leaves only this board.
        manager.RemoveListItemFromSubscriber(GetSubscriberId(), id);
        if (item && item->GetItemType() == MQListItem::kScene)
            if (const std::shared_ptr<MQItemList> scenes = manager.GetItemList(MQListItem::kScene))
                scenes->RemoveItem(id);
    }
    for (; k < n; ++k)
        if (const std::shared_ptr<MQListItem> item = CreateListItem(MQListItem::kScene, k))
            PushListItemToBack(item->GetUUID());
}

// Puts the given beats and structure points on the board and returns the ids actually pushed,
// which Notify then posts. Unknown ids, items without a page goal, items already on the board and
// other types are skipped.
std::list<MQUUID> MQStoryMapDisplayBoard::ActionAddBeats(const std::list<MQUUID>& items)
{
    Ids added;
    MQScript* script = GetScript();
    if (!script)
        return added;
    MQListMgr& manager = script->GetListMgr();
    for (const MQUUID& id : items) {
        MQListItemType type = -1;
        const std::shared_ptr<MQListItem> item = manager.FindListItem(id, &type);
        if (!item || item->GetSubordinatePosition() < 0 || HasItem(id))
            continue;
        if (type != MQListItem::kBeat && type != MQListItem::kStructurePoint)
            continue;
        const std::int32_t kind = type == MQListItem::kBeat ? kBeatMarker : kStructurePointMarker;
        const std::shared_ptr<MQItem> shown = item->GetOrAddItemForSubscriber(GetSubscriberId(), kind, this);
        if (!shown)
            continue;
        shown->SetRect(GetItemRectForPage(kind, item->GetSubordinatePosition()));
        const std::int32_t status = manager.AddListItem(GetSubscriberId(), item);
        if (status == kMQListAlreadyPresent || status == kMQListAdded) {
            PushListItemToFront(id);
            added.push_back(id);
        }
    }
    if (!added.empty())
        SetDisplayArea(GetDisplayArea());
    return added;
}

// Compares each beat and structure point of the script with the board. On the board and with a
// page goal, it is placed again and reported as moved, even if its page is the same. On the board
// without a goal, it is removed; with a goal but not on the board, it is added.
MQStoryMapDisplayBoard::SubToChange MQStoryMapDisplayBoard::ActionSubToChanged()
{
    SubToChange change;
    MQScript* script = GetScript();
    if (!script)
        return change;
    MQListMgr& manager = script->GetListMgr();
    // The ids are copied out first, so the loop below does not walk the script's own lists while
    // it changes the board.
    std::set<MQUUID, MQUUIDLess> ids;
    for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kStructurePoint})
        if (const std::shared_ptr<MQItemList> list = manager.GetItemList(type))
            for (const auto& entry : list->GetItems())
                ids.insert(entry.first);
    for (const MQUUID& id : ids) {
        const std::shared_ptr<MQListItem> item = manager.FindListItem(id);
        const bool shown = IsShownOnMap(item.get());
        const bool onBoard = HasItem(id);
        if (onBoard && shown) {
            change.moved.push_back(id);
            PlaceItem(item);
        } else if (onBoard) {
            UnSelectItem(id, true);
            for (auto it = GetZOrderEntries().begin(); it != GetZOrderEntries().end(); ++it)
                if (it->second == id) {
                    GetZOrderEntries().erase(it);
                    break;
                }
            manager.RemoveListItemFromSubscriber(GetSubscriberId(), id);
            change.removed.push_back(id);
        } else if (shown) {
            AddListItemToBoard(item);
            change.added.push_back(id);
        }
    }
    change.changed = !change.added.empty() || !change.removed.empty() || !change.moved.empty();
    return change;
}

// Adds one marker, pushes it to the front and announces it. Any type other than a structure point
// gets a beat marker, so scenes do not belong here. Returns an empty uuid if nothing was added.
MQUUID MQStoryMapDisplayBoard::AddListItemToBoard(const std::shared_ptr<MQListItem>& item)
{
    MQScript* script = GetScript();
    if (!script || !item)
        return MQUUID{};
    const std::int32_t kind = item->GetItemType() == MQListItem::kStructurePoint ? kStructurePointMarker : kBeatMarker;
    item->GetOrAddItemForSubscriber(GetSubscriberId(), kind, this);
    // Stricter than ActionAddBeats: an item that is already listed is neither pushed again nor
    // announced again.
    if (script->GetListMgr().AddListItem(GetSubscriberId(), item) != kMQListAdded)
        return MQUUID{};
    PushListItemToFront(item->GetUUID());
    // Posted after the push, so that if the message comes back through Notify, the HasItem check
    // in ActionAddBeats skips the marker.
    PostBeatStatus(script, MQBeatAddedMessage(item->GetUUID()));
    return item->GetUUID();
}

std::shared_ptr<MQItem> MQStoryMapDisplayBoard::CreateItemForListItem(std::shared_ptr<MQListItem> item)
{
    if (!item)
        return nullptr;
    // The returned id is not needed: if the item was on the board before, the lookup below returns
    // its existing board item.
    AddListItemToBoard(item);
    return item->GetItemForSubscriber(GetSubscriberId());
}

// ---- Z-order: beats before structure points before scenes.

void MQStoryMapDisplayBoard::PushToLayer(const MQUUID& id, bool front)
{
    if (id == MQUUID{})
        return;
    const std::shared_ptr<MQListItem> item = GetListItem(id);
    if (!item)
        return;
    // The item is placed before the delegates are asked to show it. Its old entry is then erased,
    // so an id stays in the z-order once however often it is pushed.
    PlaceItem(item);
    ZOrder& entries = GetZOrderEntries();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->second == id) {
            entries.erase(it);
            break;
        }
    const MQListItemType layer = LayerOf(item->GetItemType());
    // Entries with the same layer keep their insertion order, and the hint decides the end. The
    // lower bound puts the id before all others of its layer, the upper bound after them. Pushing
    // C to the front of A, B gives C, A, B; to the back, A, B, C.
    if (front)
        entries.emplace_hint(entries.lower_bound(layer), layer, id);
    else
        entries.emplace_hint(entries.upper_bound(layer), layer, id);
    ForEachDelegate([&](MQDisplayBoardDelegate& d) {
        d.ShowItem(*this, id);
        if (front)
            d.PushListItemToFront(*this, id);
        else
            d.PushListItemToBack(*this, id);
    });
}

void MQStoryMapDisplayBoard::PushListItemToBack(const MQUUID& id) { PushToLayer(id, false); }

void MQStoryMapDisplayBoard::PushListItemToFront(const MQUUID& id) { PushToLayer(id, true); }

// Rebuilds the entries from the given order, leaving out empty ids and ids without a list item.
// The order holds only within a layer: scene S, beat B, scene T becomes B, S, T. The base class
// still receives the order as given.
void MQStoryMapDisplayBoard::SetZOrder(const std::list<MQUUID>& order)
{
    ZOrder& entries = GetZOrderEntries();
    entries.clear();
    for (const MQUUID& id : order)
        if (!(id == MQUUID{}))
            if (const std::shared_ptr<MQListItem> item = GetListItem(id))
                entries.emplace(LayerOf(item->GetItemType()), id);
    MQDisplayBoard::SetZOrder(order);
}
