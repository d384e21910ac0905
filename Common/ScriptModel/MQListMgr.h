// The items that a script's display boards show (beats, scenes, structure
// points), each with its typed, observable attributes and one display item
// per board, kept by item type and by the boards that subscribe to them:
// each subscriber has a uuid, a board kind and the list of the items it
// shows. The boards themselves, their drawing and editing are the boards' own.
#pragma once

#include "Common/Boards/MQAttributeValue.h"
#include "Common/ScriptModel/MQUUID.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class MQDisplayBoard;
class MQItem;
class MQSubject;

// Posted with the script as subject and the item's uuid text as parameter.
inline constexpr const char* kMQBeatRemovedMessage = "Beat Status Changed: Removed";
inline constexpr const char* kMQBeatSubToMessage = "Beat Status Changed: SubTo changed";

// 0 beat, 1 scene, 2 structure point.
using MQListItemType = std::int32_t;
// The kind of board a subscriber is: 0 beat board, 1 navigator, 2 story map.
using MQSubscriberType = std::int32_t;

// What the list operations answer beside their result.
enum MQListStatus : std::int32_t {
    kMQListAlreadyPresent = 1,
    kMQListNotFound = 2,
    kMQListNotCreated = 3,
    kMQListNotFoundInManager = 4,
    kMQListEmptyPointer = 5,
    kMQListNotFoundOnRemoval = 7,
    kMQListCreated = 8,
    kMQListFound = 9,
    kMQListAdded = 10,
    kMQListRemoved = 12,
};

// What an item is subordinate to: type -1 nothing, 0 the navigator, 1 a
// page goal, 2 a beat, 3 a scene, 4 a structure point; the number is its
// position there (for a page goal the page, in eighths), the order its
// place among the items at the same position.
class MQ_SubordinateTo {
public:
    MQ_SubordinateTo() = default;
    MQ_SubordinateTo(std::int32_t type, double number, std::int32_t order)
        : mType(type), mNumber(number), mOrder(order) {}
    virtual ~MQ_SubordinateTo() = default;
    MQ_SubordinateTo(const MQ_SubordinateTo&) = default;
    MQ_SubordinateTo& operator=(const MQ_SubordinateTo&) = default;

    std::int32_t GetType() const { return mType; }
    void SetType(std::int32_t type) { mType = type; }
    double GetNumber() const { return mNumber; }
    void SetNumber(double number) { mNumber = number; }
    std::int32_t GetOrder() const { return mOrder; }
    void SetOrder(std::int32_t order) { mOrder = order; }
    friend bool operator==(const MQ_SubordinateTo& a, const MQ_SubordinateTo& b)
    {
        return a.mType == b.mType && a.mNumber == b.mNumber && a.mOrder == b.mOrder;
    }

private:
    std::int32_t mType = -1;
    double mNumber = -1.0;
    std::int32_t mOrder = 0;
};

class MQListItem {
public:
    static constexpr MQListItemType kBeat = 0;
    static constexpr MQListItemType kScene = 1;
    static constexpr MQListItemType kStructurePoint = 2;
    // The page goal's subordinate-to type.
    static constexpr std::int32_t kPageGoal = 1;

    // No type, no attributes, a new uuid.
    MQListItem();
    // A new uuid.
    explicit MQListItem(MQListItemType type);
    // Beats and structure points get "Title", "Content", "PageGoal",
    // "Color" and "PageGoalLabel", scenes "Color" alone, other types
    // nothing; the colour starts white, told to nobody.
    MQListItem(MQListItemType type, const MQUUID& uuid);
    MQListItem(const MQListItem&) = delete;
    MQListItem& operator=(const MQListItem&) = delete;
    virtual ~MQListItem();

    const MQUUID& GetUUID() const { return mUUID; }
    MQListItemType GetItemType() const { return mType; }
    // When the item was made.
    std::chrono::system_clock::time_point GetCreationTime() const { return mCreated; }

    MQ_SubordinateTo& GetSubordinateTo() { return mSubordinateTo; }
    const MQ_SubordinateTo& GetSubordinateTo() const { return mSubordinateTo; }
    double GetSubordinatePosition() const { return mSubordinateTo.GetNumber(); }
    // Rounded to the nearest eighth of a page, halves upwards; a negative
    // page (or no number) clears the goal and answers -1.
    double SetPageGoal(double pages);
    void ClearPageGoal();

    // The value under the key; empty when the item's type has none (a
    // scene's title), which callers skip.
    template <typename T>
    std::shared_ptr<MQAttributeValue<T>> GetAttribute(const MQAttributeKey<T>& key) const
    {
        const auto found = mAttributes.find(&key);
        return found == mAttributes.end() ? nullptr : std::static_pointer_cast<MQAttributeValue<T>>(found->second);
    }
    // The first attribute whose key has the name; empty for none.
    std::weak_ptr<MQValueBase> FindAttributeByName(std::string_view name) const;
    // Every (key, value), in no particular order; an empty function raises
    // std::bad_function_call.
    void ForEachAttribute(const std::function<void(const MQKeyBase&, MQValueBase&)>& function) const;
    std::size_t GetAttributeCount() const { return mAttributes.size(); }

    // The display item for the board, made from the registry entry at the
    // index when there is none; a null board keeps the board it has. Built
    // with the display items (Common/Boards), whose code it calls.
    std::shared_ptr<MQItem> GetOrAddItemForSubscriber(const MQUUID& subscriber, std::int32_t registryIndex,
                                                      MQDisplayBoard* board);
    // Never makes one.
    std::shared_ptr<MQItem> GetItemForSubscriber(const MQUUID& subscriber) const;
    void RemoveItemForSubscriber(const MQUUID& subscriber) { mItems.erase(subscriber); }
    // In ascending uuid order.
    std::list<MQUUID> GetSubscriberIds() const;

private:
    struct KeyHash {
        std::size_t operator()(const MQKeyBase* key) const { return std::hash<std::string>()(key->GetName()); }
    };
    template <typename T>
    std::shared_ptr<MQAttributeValue<T>> AddAttribute(const MQAttributeKey<T>& key);

    std::unordered_map<const MQKeyBase*, std::shared_ptr<MQValueBase>, KeyHash> mAttributes;
    MQListItemType mType;
    MQUUIDTools mUUIDTools;
    MQUUID mUUID;
    std::chrono::system_clock::time_point mCreated = std::chrono::system_clock::now();
    MQ_SubordinateTo mSubordinateTo;
    std::map<MQUUID, std::shared_ptr<MQItem>, MQUUIDLess> mItems;
};

// Items by uuid, in byte order of the uuids.
class MQList {
public:
    using Items = std::map<MQUUID, std::shared_ptr<MQListItem>, MQUUIDLess>;

    MQList() = default;
    MQList(const MQList&) = delete;
    MQList& operator=(const MQList&) = delete;
    virtual ~MQList();

    // 10 added, 1 already there.
    virtual std::int32_t AddItem(const std::shared_ptr<MQListItem>& item);
    // 9 found; an empty pointer and 2 for none.
    virtual std::shared_ptr<MQListItem> FindItem(const MQUUID& uuid, std::int32_t& status) const;
    virtual const Items& GetItems() const { return mItems; }
    // 12 removed, 7 not there.
    virtual std::int32_t RemoveItem(const MQUUID& uuid);

    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }

private:
    Items mItems;
};

// The items one board shows.
class MQSubscriberList : public MQList {
public:
    // 5 for an empty pointer.
    std::int32_t AddItem(const std::shared_ptr<MQListItem>& item) override;
};

// The items of one type.
class MQItemList : public MQList {
public:
    explicit MQItemList(MQListItemType type) : mType(type) {}
    // 5 for an empty pointer.
    std::int32_t AddItem(const std::shared_ptr<MQListItem>& item) override;
    MQListItemType GetType() const { return mType; }

private:
    MQListItemType mType;
};

// The manager's data and the operations that do not change an item's
// place; the manager adds creating, adding and removing.
template <class SubscriberList, class ItemList, class ItemType, class ItemPtr, class SubscriberType>
class ListMgr {
public:
    ListMgr() = default;
    ListMgr(const ListMgr&) = delete;
    ListMgr& operator=(const ListMgr&) = delete;
    virtual ~ListMgr() = default;

    virtual ItemPtr CreateListItem(ItemType type, std::int32_t& status) = 0;
    virtual std::int32_t AddListItem(const MQUUID& subscriber, const ItemPtr& item) = 0;
    virtual std::int32_t RemoveListItemFromSubscriber(const MQUUID&, const MQUUID&) { return kMQListRemoved; }

    // Null for a type without a list.
    std::shared_ptr<ItemList> GetItemList(ItemType type) const
    {
        const auto found = mItemLists.find(type);
        return found == mItemLists.end() ? nullptr : found->second;
    }
    std::vector<ItemType> GetItemTypes() const
    {
        std::vector<ItemType> types;
        for (const auto& entry : mItemLists)
            types.push_back(entry.first);
        return types;
    }
    // Null for an unknown uuid.
    std::shared_ptr<SubscriberList> GetSubscriberList(const MQUUID& subscriber) const
    {
        const auto found = mSubscriberLists.find(subscriber);
        return found == mSubscriberLists.end() ? nullptr : found->second;
    }
    const std::map<MQUUID, std::shared_ptr<SubscriberList>, MQUUIDLess>& GetSubscriberLists() const
    {
        return mSubscriberLists;
    }
    // -1 for an unknown uuid.
    SubscriberType GetSubscriberType(const MQUUID& subscriber) const
    {
        const auto found = mSubscriberTypes.find(subscriber);
        return found == mSubscriberTypes.end() ? SubscriberType(-1) : found->second;
    }
    // The first in uuid order; the nil uuid for none.
    MQUUID GetSubscriberIdOfType(SubscriberType type) const
    {
        for (const auto& [uuid, kind] : mSubscriberTypes)
            if (kind == type)
                return uuid;
        return MQUUID{};
    }
    // The subscriber of the owner and kind, made on first request.
    MQUUID CreateSubscriber(const void* owner, SubscriberType type)
    {
        const auto [first, last] = mOwners.equal_range(owner);
        for (auto it = first; it != last; ++it)
            if (it->second.first == type)
                return it->second.second;
        MQUUID uuid = mUUIDTools.New();
        while (mSubscriberTypes.contains(uuid))
            uuid = mUUIDTools.New();
        mSubscriberLists.emplace(uuid, std::make_shared<SubscriberList>());
        mSubscriberTypes.emplace(uuid, type);
        mOwners.emplace(owner, std::make_pair(type, uuid));
        return uuid;
    }
    // Among the types in ascending order; an empty pointer and type -1 for none.
    ItemPtr FindListItem(const MQUUID& item, ItemType* type = nullptr) const
    {
        for (const auto& [listType, list] : mItemLists) {
            std::int32_t status = 0;
            if (ItemPtr found = list->FindItem(item, status)) {
                if (type)
                    *type = listType;
                return found;
            }
        }
        if (type)
            *type = ItemType(-1);
        return nullptr;
    }
    // 9 found, 4 not.
    ItemPtr GetListItem(ItemType type, const MQUUID& item, std::int32_t& status) const
    {
        return Lookup(GetItemList(type), item, status);
    }
    ItemPtr GetSubscriberListItem(const MQUUID& subscriber, const MQUUID& item, std::int32_t& status) const
    {
        return Lookup(GetSubscriberList(subscriber), item, status);
    }

protected:
    template <class List>
    static ItemPtr Lookup(const std::shared_ptr<List>& list, const MQUUID& item, std::int32_t& status)
    {
        status = kMQListNotFoundInManager;
        if (!list)
            return nullptr;
        std::int32_t found = 0;
        ItemPtr result = list->FindItem(item, found);
        if (result)
            status = kMQListFound;
        return result;
    }

    std::map<ItemType, std::shared_ptr<ItemList>> mItemLists;
    std::map<MQUUID, std::shared_ptr<SubscriberList>, MQUUIDLess> mSubscriberLists;
    std::map<MQUUID, SubscriberType, MQUUIDLess> mSubscriberTypes;
    std::multimap<const void*, std::pair<SubscriberType, MQUUID>> mOwners;
    MQUUIDTools mUUIDTools;
};

class MQListMgr
    : public ListMgr<MQSubscriberList, MQItemList, MQListItemType, std::shared_ptr<MQListItem>, MQSubscriberType> {
public:
    // Messages are posted with the subject (the script), which outlives the
    // manager and owns its subscribers. Makes the item lists of the three
    // types and fills the item registry once.
    explicit MQListMgr(MQSubject* subject = nullptr);

    // The subscriber of the script and kind, made on first request.
    MQUUID CreateSubscriber(MQSubscriberType type) { return ListMgr::CreateSubscriber(mSubject, type); }

    // 8 created (in no list yet), 3 not.
    std::shared_ptr<MQListItem> CreateListItem(MQListItemType type, std::int32_t& status) override;
    std::shared_ptr<MQListItem> CreateListItemWithId(MQListItemType type, const MQUUID& uuid, std::int32_t& status);
    // Into the item list of its type (once) and the subscriber's list: 10
    // added, 1 already on the board, 5 without an item, 2 without such a
    // subscriber or item list. The board makes the display item.
    std::int32_t AddListItem(const MQUUID& subscriber, const std::shared_ptr<MQListItem>& item) override;
    // Off the board, and out of its item list when the script has no other
    // board: 12 removed, 2 not on the board, 7 without such a subscriber.
    std::int32_t RemoveListItemFromSubscriber(const MQUUID& subscriber, const MQUUID& item) override;
    // Off every board and out of its item list: 12, or 2 when some board
    // but no list held it, 7 when there is no board. "Beat Status Changed:
    // Removed" is posted also for an item no list held.
    std::int32_t RemoveListItem(const MQUUID& item);
    // An item of a type only, without a subscriber (read from a file).
    std::int32_t AddToItemList(const std::shared_ptr<MQListItem>& item);
    // Among the beats, then the structure points; 0 and nothing posted when
    // neither holds it, else its new position. Posts "SubTo changed" unless
    // a document is being opened.
    double SubordinateItem(const MQUUID& item, const MQ_SubordinateTo& value, bool opening);
    // The subordinate position of a beat, 0 without one.
    double GetItemSubordinatePosition(const MQUUID& item) const;

    // The registry index of an item type's display item on a board of the
    // subscriber type: the story map's kinds for the story map, the beat
    // board's for any other.
    static std::int32_t RegistryIndexFor(MQSubscriberType subscriber, MQListItemType type);

private:
    void Post(const char* name, const MQUUID& item) const;

    MQSubject* mSubject;
};
