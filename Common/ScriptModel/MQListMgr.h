// The items that a script's display boards show (beats, scenes, structure
// points), kept by item type, and the boards that subscribe to them: each
// subscriber has a uuid, a board kind and the list of the items it shows.
// The boards themselves, their drawing and editing are the boards' own.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MQSubject;
class MQTelaText;

using MQUUID = std::array<std::uint8_t, 16>;

// A new random (version 4) uuid.
MQUUID NewUUID();
// 32 lower-case hexadecimal digits in byte order, hyphens after the 4th,
// 6th, 8th and 10th byte.
std::string UUIDToString(const MQUUID& uuid);
// That form, digits of either case; false for anything else.
bool UUIDFromString(std::string_view text, MQUUID& uuid);

// Posted with the script as subject and the item's uuid text as parameter.
inline constexpr const char* kMQBeatRemovedMessage = "Beat Status Changed: Removed";
inline constexpr const char* kMQBeatSubToMessage = "Beat Status Changed: SubTo changed";

// What an item is subordinate to: kind -1 nothing, 0 the navigator, 1 a
// page goal, 2 a beat, 3 a scene, 4 a structure point.
struct MQSubordinateTo {
    std::int32_t kind = -1;
    double position = 0;
    std::int32_t order = 0;
    friend bool operator==(const MQSubordinateTo&, const MQSubordinateTo&) = default;
};

// An item's place on one board.
struct MQDisplayData {
    MQRect rect;
};

class MQListItem {
public:
    static constexpr std::int32_t kBeat = 0;
    static constexpr std::int32_t kScene = 1;
    static constexpr std::int32_t kStructurePoint = 2;

    MQListItem(const MQUUID& uuid, std::int32_t type) : mUUID(uuid), mType(type) {}

    const MQUUID& GetUUID() const { return mUUID; }
    std::int32_t GetItemType() const { return mType; }
    const MQString& GetTitle() const { return mTitle; }
    void SetTitle(const MQString& title) { mTitle = title; }
    // (-1, -1, -1): none.
    MQColor GetColor() const { return mColor; }
    void SetColor(const MQColor& color) { mColor = color; }
    const MQSubordinateTo& GetSubordinateTo() const { return mSubordinateTo; }
    void SetSubordinateTo(const MQSubordinateTo& value) { mSubordinateTo = value; }
    // The item's text; may be null.
    const std::shared_ptr<MQTelaText>& GetContent() const { return mContent; }
    void SetContent(std::shared_ptr<MQTelaText> content) { mContent = std::move(content); }

    // Null when the subscriber shows no display item of it.
    MQDisplayData* GetItemForSubscriber(const MQUUID& subscriber);
    MQDisplayData& MakeItemForSubscriber(const MQUUID& subscriber) { return mDisplayItems[subscriber]; }
    void RemoveItemForSubscriber(const MQUUID& subscriber) { mDisplayItems.erase(subscriber); }

private:
    MQUUID mUUID;
    std::int32_t mType;
    MQString mTitle;
    MQColor mColor{-1, -1, -1};
    MQSubordinateTo mSubordinateTo;
    std::shared_ptr<MQTelaText> mContent;
    std::map<MQUUID, MQDisplayData> mDisplayItems;
};

using MQItemList = std::vector<std::shared_ptr<MQListItem>>;

// The items one board shows, in the order it was given them.
class MQSubscriberList {
public:
    const MQItemList& GetItems() const { return mItems; }
    std::shared_ptr<MQListItem> Find(const MQUUID& item) const;
    void Add(const std::shared_ptr<MQListItem>& item);
    bool Remove(const MQUUID& item);

private:
    MQItemList mItems;
};

class MQListMgr {
public:
    struct Subscriber {
        std::int32_t kind = -1;
        std::shared_ptr<MQSubscriberList> list;
    };
    // Status codes of AddListItem.
    static constexpr std::int32_t kAdded = 0;
    static constexpr std::int32_t kNoSubscriber = -1;
    static constexpr std::int32_t kAlreadyListed = -2;

    // Messages are posted with the subject (the script), which outlives the manager.
    explicit MQListMgr(MQSubject* subject = nullptr) : mSubject(subject) {}
    MQListMgr(const MQListMgr&) = delete;
    MQListMgr& operator=(const MQListMgr&) = delete;

    // The subscriber of the kind: the existing one, else a new uuid with an
    // empty list.
    MQUUID CreateSubscriber(std::int32_t kind);
    // -1 for an unknown uuid; the nil uuid for a kind without a subscriber.
    std::int32_t GetSubscriberType(const MQUUID& subscriber) const;
    MQUUID GetSubscriberIdOfType(std::int32_t kind) const;
    void RemoveSubscriber(const MQUUID& subscriber);
    // Null for an unknown uuid.
    std::shared_ptr<MQSubscriberList> GetSubscriberList(const MQUUID& subscriber) const;
    // In ascending byte order of the uuids.
    const std::map<MQUUID, Subscriber>& GetSubscribers() const { return mSubscribers; }

    // Null when no item of the type was ever added.
    std::shared_ptr<MQItemList> GetItemList(std::int32_t type) const;
    std::vector<std::int32_t> GetItemTypes() const;
    // Every item list in type order; the type is -1 when not found.
    std::shared_ptr<MQListItem> FindListItem(const MQUUID& item, std::int32_t* type = nullptr) const;

    // Into the item list of its type and the subscriber's list, with a
    // display item for the subscriber.
    std::int32_t AddListItem(const MQUUID& subscriber, const std::shared_ptr<MQListItem>& item);
    // An item of a type only, without a subscriber (read from a file).
    void AddToItemList(const std::shared_ptr<MQListItem>& item);
    // Out of every list; "Beat Status Changed: Removed" is posted also for
    // an item no list held.
    void RemoveListItem(const MQUUID& item);
    void RemoveListItemFromSubscriber(const MQUUID& subscriber, const MQUUID& item);
    // Among the beats, then the structure points; 0 and nothing posted when
    // neither holds it, else its new position. Posts "SubTo changed" unless
    // a document is being opened.
    double SubordinateItem(const MQUUID& item, const MQSubordinateTo& value, bool opening);
    // The subordinate position of a beat, 0 without one.
    double GetItemSubordinatePosition(const MQUUID& item) const;

private:
    void Post(const char* name, const MQUUID& item) const;

    MQSubject* mSubject;
    std::map<MQUUID, Subscriber> mSubscribers;
    std::map<std::int32_t, std::shared_ptr<MQItemList>> mItemLists;
};
