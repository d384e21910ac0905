#include "Common/ScriptModel/MQListMgr.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <random>

namespace {
constexpr std::array<std::size_t, 4> kHyphensAfter{4, 6, 8, 10};
constexpr const char* kHexDigits = "0123456789abcdef";
} // namespace

MQUUID NewUUID()
{
    static std::mt19937_64 generator{std::random_device{}()};
    MQUUID id{};
    for (std::size_t i = 0; i < id.size(); i += 8) {
        const std::uint64_t bits = generator();
        for (std::size_t k = 0; k < 8; ++k)
            id[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

std::string UUIDToString(const MQUUID& uuid)
{
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        if (std::find(kHyphensAfter.begin(), kHyphensAfter.end(), i) != kHyphensAfter.end())
            text.push_back('-');
        text.push_back(kHexDigits[uuid[i] >> 4]);
        text.push_back(kHexDigits[uuid[i] & 0x0F]);
    }
    return text;
}

bool UUIDFromString(std::string_view text, MQUUID& uuid)
{
    if (text.size() != 36)
        return false;
    MQUUID read{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (std::find(kHyphensAfter.begin(), kHyphensAfter.end(), i) != kHyphensAfter.end() && text[at++] != '-')
            return false;
        const int high = HexDigitValue(text[at++]);
        const int low = HexDigitValue(text[at++]);
        if (high < 0 || low < 0)
            return false;
        read[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    uuid = read;
    return true;
}

MQDisplayData* MQListItem::GetItemForSubscriber(const MQUUID& subscriber)
{
    const auto found = mDisplayItems.find(subscriber);
    return found == mDisplayItems.end() ? nullptr : &found->second;
}

std::shared_ptr<MQListItem> MQSubscriberList::Find(const MQUUID& item) const
{
    const auto found = std::find_if(mItems.begin(), mItems.end(), [&](const auto& i) { return i->GetUUID() == item; });
    return found == mItems.end() ? nullptr : *found;
}

void MQSubscriberList::Add(const std::shared_ptr<MQListItem>& item)
{
    if (item && !Find(item->GetUUID()))
        mItems.push_back(item);
}

bool MQSubscriberList::Remove(const MQUUID& item)
{
    const auto found = std::find_if(mItems.begin(), mItems.end(), [&](const auto& i) { return i->GetUUID() == item; });
    if (found == mItems.end())
        return false;
    mItems.erase(found);
    return true;
}

MQUUID MQListMgr::CreateSubscriber(std::int32_t kind)
{
    for (const auto& [uuid, subscriber] : mSubscribers)
        if (subscriber.kind == kind)
            return uuid;
    MQUUID uuid = NewUUID();
    while (mSubscribers.contains(uuid))
        uuid = NewUUID();
    mSubscribers.emplace(uuid, Subscriber{kind, std::make_shared<MQSubscriberList>()});
    return uuid;
}

std::int32_t MQListMgr::GetSubscriberType(const MQUUID& subscriber) const
{
    const auto found = mSubscribers.find(subscriber);
    return found == mSubscribers.end() ? -1 : found->second.kind;
}

MQUUID MQListMgr::GetSubscriberIdOfType(std::int32_t kind) const
{
    for (const auto& [uuid, subscriber] : mSubscribers)
        if (subscriber.kind == kind)
            return uuid;
    return MQUUID{};
}

void MQListMgr::RemoveSubscriber(const MQUUID& subscriber) { mSubscribers.erase(subscriber); }

std::shared_ptr<MQSubscriberList> MQListMgr::GetSubscriberList(const MQUUID& subscriber) const
{
    const auto found = mSubscribers.find(subscriber);
    return found == mSubscribers.end() ? nullptr : found->second.list;
}

std::shared_ptr<MQItemList> MQListMgr::GetItemList(std::int32_t type) const
{
    const auto found = mItemLists.find(type);
    return found == mItemLists.end() ? nullptr : found->second;
}

std::vector<std::int32_t> MQListMgr::GetItemTypes() const
{
    std::vector<std::int32_t> types;
    for (const auto& [type, list] : mItemLists)
        types.push_back(type);
    return types;
}

std::shared_ptr<MQListItem> MQListMgr::FindListItem(const MQUUID& item, std::int32_t* type) const
{
    for (const auto& [listType, list] : mItemLists) {
        for (const std::shared_ptr<MQListItem>& candidate : *list) {
            if (candidate->GetUUID() == item) {
                if (type)
                    *type = listType;
                return candidate;
            }
        }
    }
    if (type)
        *type = -1;
    return nullptr;
}

void MQListMgr::AddToItemList(const std::shared_ptr<MQListItem>& item)
{
    if (!item || FindListItem(item->GetUUID()))
        return;
    std::shared_ptr<MQItemList>& list = mItemLists[item->GetItemType()];
    if (!list)
        list = std::make_shared<MQItemList>();
    list->push_back(item);
}

std::int32_t MQListMgr::AddListItem(const MQUUID& subscriber, const std::shared_ptr<MQListItem>& item)
{
    const std::shared_ptr<MQSubscriberList> list = GetSubscriberList(subscriber);
    if (!list || !item)
        return kNoSubscriber;
    if (list->Find(item->GetUUID()))
        return kAlreadyListed;
    AddToItemList(item);
    list->Add(item);
    item->MakeItemForSubscriber(subscriber);
    return kAdded;
}

void MQListMgr::RemoveListItem(const MQUUID& item)
{
    for (auto& [type, list] : mItemLists)
        std::erase_if(*list, [&](const std::shared_ptr<MQListItem>& i) { return i->GetUUID() == item; });
    for (auto& [uuid, subscriber] : mSubscribers)
        subscriber.list->Remove(item);
    Post(kMQBeatRemovedMessage, item);
}

void MQListMgr::RemoveListItemFromSubscriber(const MQUUID& subscriber, const MQUUID& item)
{
    const std::shared_ptr<MQSubscriberList> list = GetSubscriberList(subscriber);
    if (!list)
        return;
    if (const std::shared_ptr<MQListItem> listed = list->Find(item))
        listed->RemoveItemForSubscriber(subscriber);
    list->Remove(item);
}

double MQListMgr::SubordinateItem(const MQUUID& item, const MQSubordinateTo& value, bool opening)
{
    std::shared_ptr<MQListItem> found;
    for (const std::int32_t type : {MQListItem::kBeat, MQListItem::kStructurePoint}) {
        if (const std::shared_ptr<MQItemList> list = GetItemList(type)) {
            for (const std::shared_ptr<MQListItem>& candidate : *list)
                if (candidate->GetUUID() == item)
                    found = candidate;
        }
        if (found)
            break;
    }
    if (!found)
        return 0;
    found->SetSubordinateTo(value);
    if (!opening)
        Post(kMQBeatSubToMessage, item);
    return found->GetSubordinateTo().position;
}

double MQListMgr::GetItemSubordinatePosition(const MQUUID& item) const
{
    std::int32_t type = -1;
    const std::shared_ptr<MQListItem> found = FindListItem(item, &type);
    return found && type == MQListItem::kBeat ? found->GetSubordinateTo().position : 0;
}

void MQListMgr::Post(const char* name, const MQUUID& item) const
{
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(name), MQString(UUIDToString(item)),
                                                                      mSubject);
}
