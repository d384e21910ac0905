/*
 * Keeps the items of a script's boards in two indexes that share the same item pointers: one list
 * per item type and one per subscriber. An item builds its attributes from its type when
 * constructed and holds its display items by subscriber uuid. A newly created item is in no list;
 * AddListItem enters it in both indexes, AddToItemList in the type list alone. Removal walks the
 * subscribers first, to learn the item's type and drop its display items, and then clears the type
 * list.
 */
#include "Common/ScriptModel/MQListMgr.h"

#include "Common/Boards/MQItemRegistry.h"
#include "Common/Foundation/MQNotificationCenter.h"


namespace {

constexpr const char* kPageGoalLabel = "Page Goal:";

// The story map's first kind in the item registry.
constexpr std::int32_t kStoryMapBeatItem = 3;
// Must stay equal to the story map's value of MQSubscriberType, since RegistryIndexFor compares
// against it.
constexpr MQSubscriberType kStoryMapSubscriber = 2;

} // namespace

MQListItem::MQListItem() : MQListItem(-1, NewUUID()) {}

MQListItem::MQListItem(MQListItemType type) : MQListItem(type, NewUUID()) {}

MQListItem::MQListItem(MQListItemType type, const MQUUID& uuid) : mType(type), mUUID(uuid)
{
    mAttributes.max_load_factor(1.0f);
    std::shared_ptr<MQAttributeValue<MQColor>> color;
    if (type == kBeat || type == kStructurePoint) {
        AddAttribute(TitleKey());
        AddAttribute(ContentKey());
        AddAttribute(PageGoalKey());
        color = AddAttribute(ColorKey());
        AddAttribute(PageGoalLabelKey());
    } else if (type == kScene) {
        color = AddAttribute(ColorKey());
    }
    if (color)
        color->Assign(MQColor(65535, 65535, 65535));
}

MQListItem::~MQListItem() = default;

// The map holds the key's address, so the key must outlive the item. Lookup compares addresses
// too: another key object of the same name is not found by GetAttribute. Each key is added once
// per item, because a second emplace would keep the old value and return one the map does not
// hold.
template <typename T>
std::shared_ptr<MQAttributeValue<T>> MQListItem::AddAttribute(const MQAttributeKey<T>& key)
{
    auto value = std::make_shared<MQAttributeValue<T>>();
    mAttributes.emplace(&key, value);
    return value;
}

double MQListItem::SetPageGoal(double pages)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also clears the
    // goal.
    if (!(pages >= 0)) {
        ClearPageGoal();
        return -1.0;
    }
    // Adding half an eighth before truncating rounds to the nearest eighth: 2.3 becomes 18.9, so
    // 18 eighths, stored as 2.25; 2.0625 becomes 17 eighths, stored as 2.125.
    const auto eighths = static_cast<long long>((pages + 0.0625) * 8);
    const double rounded = double(eighths % 8) * 0.125 + double(eighths / 8);
    mSubordinateTo = MQ_SubordinateTo(kPageGoal, rounded, 0);
    // A scene has no goal attributes, so both lookups give null and only its subordination
    // changes.
    if (const auto goal = GetAttribute(PageGoalKey()))
        goal->SetDouble(rounded);
    if (const auto label = GetAttribute(PageGoalLabelKey()))
        label->FromString(MQString(kPageGoalLabel));
    return rounded;
}

void MQListItem::ClearPageGoal()
{
    // An item placed under something else, such as a beat, keeps that place; the goal attributes
    // are reset in either case.
    if (mSubordinateTo.GetType() == kPageGoal)
        mSubordinateTo = MQ_SubordinateTo(-1, -1.0, 0);
    if (const auto goal = GetAttribute(PageGoalKey()))
        goal->SetDouble(-1.0);
    if (const auto label = GetAttribute(PageGoalLabelKey()))
        label->FromString(MQString());
}

// Compares names rather than key addresses, so it scans the whole map. The weak pointer does not
// keep the value alive after the item is gone.
std::weak_ptr<MQValueBase> MQListItem::FindAttributeByName(std::string_view name) const
{
    for (const auto& [key, value] : mAttributes)
        if (key->GetName() == name)
            return value;
    return {};
}

void MQListItem::ForEachAttribute(const std::function<void(const MQKeyBase&, MQValueBase&)>& function) const
{
    // Tested before the loop, so that an item without attributes raises the error as well.
    if (!function)
        throw std::bad_function_call();
    for (const auto& [key, value] : mAttributes)
        function(*key, *value);
}

std::shared_ptr<MQItem> MQListItem::GetItemForSubscriber(const MQUUID& subscriber) const
{
    const auto found = mItems.find(subscriber);
    return found == mItems.end() ? nullptr : found->second;
}

std::list<MQUUID> MQListItem::GetSubscriberIds() const
{
    std::list<MQUUID> ids;
    for (const auto& entry : mItems)
        ids.push_back(entry.first);
    return ids;
}

MQList::~MQList() = default;

std::int32_t MQList::AddItem(const std::shared_ptr<MQListItem>& item)
{
    // An entry already stored under the uuid is kept, even when the new pointer is a different
    // object. The item is dereferenced here; the derived lists turn null away first.
    return mItems.emplace(item->GetUUID(), item).second ? kMQListAdded : kMQListAlreadyPresent;
}

std::shared_ptr<MQListItem> MQList::FindItem(const MQUUID& uuid, std::int32_t& status) const
{
    const auto found = mItems.find(uuid);
    // An entry holding a null pointer counts as not found.
    if (found == mItems.end() || !found->second) {
        status = kMQListNotFound;
        return nullptr;
    }
    status = kMQListFound;
    return found->second;
}

std::int32_t MQList::RemoveItem(const MQUUID& uuid)
{
    return mItems.erase(uuid) ? kMQListRemoved : kMQListNotFoundOnRemoval;
}

std::int32_t MQSubscriberList::AddItem(const std::shared_ptr<MQListItem>& item)
{
    return item ? MQList::AddItem(item) : kMQListEmptyPointer;
}

std::int32_t MQItemList::AddItem(const std::shared_ptr<MQListItem>& item)
{
    return item ? MQList::AddItem(item) : kMQListEmptyPointer;
}

MQListMgr::MQListMgr(MQSubject* subject) : mSubject(subject)
{
    // SubordinateItem uses the beat and structure point lists without a null test, so they must
    // exist from construction on.
    for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kScene, MQListItem::kStructurePoint})
        mItemLists.emplace(type, std::make_shared<MQItemList>(type));
    MQItemRegistry::GetInstance().Fill();
}

std::shared_ptr<MQListItem> MQListMgr::CreateListItem(MQListItemType type, std::int32_t& status)
{
    auto item = std::make_shared<MQListItem>(type);
    status = item ? kMQListCreated : kMQListNotCreated;
    return item;
}

std::shared_ptr<MQListItem> MQListMgr::CreateListItemWithId(MQListItemType type, const MQUUID& uuid,
                                                            std::int32_t& status)
{
    auto item = std::make_shared<MQListItem>(type, uuid);
    status = item ? kMQListCreated : kMQListNotCreated;
    return item;
}

std::int32_t MQListMgr::AddToItemList(const std::shared_ptr<MQListItem>& item)
{
    if (!item)
        return kMQListEmptyPointer;
    const std::shared_ptr<MQItemList> list = GetItemList(item->GetItemType());
    return list ? list->AddItem(item) : kMQListNotFound;
}

std::int32_t MQListMgr::AddListItem(const MQUUID& subscriber, const std::shared_ptr<MQListItem>& item)
{
    if (!item)
        return kMQListEmptyPointer;
    const std::shared_ptr<MQItemList> list = GetItemList(item->GetItemType());
    const std::shared_ptr<MQSubscriberList> shown = GetSubscriberList(subscriber);
    // Both lists are looked up before anything is added, so an unknown subscriber or type leaves
    // neither index changed.
    if (!list || !shown)
        return kMQListNotFound;
    std::int32_t status = 0;
    list->FindItem(item->GetUUID(), status);
    // An item already shown on another board is in its type list by now; it then only has to join
    // this subscriber's list.
    if (status == kMQListNotFound) {
        const std::int32_t added = list->AddItem(item);
        if (added != kMQListAdded)
            return added;
    }
    return shown->AddItem(item);
}

std::int32_t MQListMgr::RemoveListItemFromSubscriber(const MQUUID& subscriber, const MQUUID& item)
{
    std::int32_t status = kMQListNotFoundOnRemoval;
    MQListItemType type = -1;
    bool alone = true;
    // Every subscriber is visited, not just the wanted one, because the walk also finds out
    // whether another board exists. Only the inner list is erased from, so the iteration stays
    // valid.
    for (const auto& [uuid, list] : mSubscriberLists) {
        if (uuid != subscriber) {
            alone = false;
            continue;
        }
        if (const std::shared_ptr<MQListItem> found = list->FindItem(item, status)) {
            type = found->GetItemType();
            found->RemoveItemForSubscriber(subscriber);
            status = list->RemoveItem(item);
        }
    }
    // Any other subscriber keeps the item in its type list, whether or not that board shows the
    // item.
    if (!alone)
        return status;
    // If the item was not on the board, type is still -1, no list matches and the status from the
    // walk stands.
    if (const std::shared_ptr<MQItemList> list = GetItemList(type))
        status = list->RemoveItem(item);
    return status;
}

std::int32_t MQListMgr::RemoveListItem(const MQUUID& item)
{
    std::int32_t status = kMQListNotFoundOnRemoval;
    MQListItemType type = -1;
    for (const auto& [uuid, list] : mSubscriberLists) {
        // Each board overwrites status, so a later board without the item turns 12 back into 2;
        // the type list's answer below replaces it when the type is known.
        if (const std::shared_ptr<MQListItem> found = list->FindItem(item, status)) {
            type = found->GetItemType();
            found->RemoveItemForSubscriber(uuid);
            status = list->RemoveItem(item);
        }
    }
    // An item read from a file may be in its item list without a board.
    if (type == -1)
        FindListItem(item, &type);
    if (const std::shared_ptr<MQItemList> list = GetItemList(type))
        status = list->RemoveItem(item);
    // Posted after the lists are cleared, so observers that look the item up no longer find it
    // there.
    Post(kMQBeatRemovedMessage, item);
    return status;
}

double MQListMgr::SubordinateItem(const MQUUID& item, const MQ_SubordinateTo& value, bool opening)
{
    std::shared_ptr<MQListItem> found;
    for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kStructurePoint}) {
        std::int32_t status = 0;
        found = GetItemList(type)->FindItem(item, status);
        if (found)
            break;
    }
    if (!found)
        return 0;
    found->GetSubordinateTo() = value;
    if (!opening)
        Post(kMQBeatSubToMessage, item);
    // A returned 0 can also be a real position, so it does not prove that the item is missing.
    return found->GetSubordinatePosition();
}

double MQListMgr::GetItemSubordinatePosition(const MQUUID& item) const
{
    MQListItemType type = -1;
    const std::shared_ptr<MQListItem> found = FindListItem(item, &type);
    return found && type == MQListItem::kBeat ? found->GetSubordinatePosition() : 0;
}

std::int32_t MQListMgr::RegistryIndexFor(MQSubscriberType subscriber, MQListItemType type)
{
    // Types outside 0 to 2 are refused first, as the sum would otherwise reach another kind's
    // entry. A structure point gives 5 on the story map and 2 on other boards.
    if (type < MQListItem::kBeat || type > MQListItem::kStructurePoint)
        return -1;
    return subscriber == kStoryMapSubscriber ? kStoryMapBeatItem + type : type;
}

void MQListMgr::Post(const char* name, const MQUUID& item) const
{
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(name), MQString(UUIDToString(item)),
                                                                      mSubject);
}
