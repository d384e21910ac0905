// The parts of the list items and the boards that make and place display
// items: they call into the display items, so they are built with them.
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQItemRegistry.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <algorithm>

namespace {

// Registry indexes of the story map's markers, which start small.
constexpr std::int32_t kStoryMapBeatItem = 3;
constexpr std::int32_t kStoryMapStructurePointItem = 5;

} // namespace

std::shared_ptr<MQItem> MQListItem::GetOrAddItemForSubscriber(const MQUUID& subscriber, std::int32_t registryIndex,
                                                              MQDisplayBoard* board)
{
    if (const auto found = mItems.find(subscriber); found != mItems.end()) {
        if (board)
            found->second->SetSubscriber(subscriber, board);
        return found->second;
    }
    MQEnsureBoardItemKinds();
    const MQItemRegistry& registry = MQItemRegistry::GetInstance();
    std::shared_ptr<MQItem> item = registry.create(registry.GetName(registryIndex));
    mItems.emplace(subscriber, item);
    item->SetListItem(this);
    item->SetSubscriber(subscriber, board);
    const bool marker = registryIndex >= kStoryMapBeatItem && registryIndex <= kStoryMapStructurePointItem;
    item->SetRect(marker ? MQRect(0, 0, 12, 12) : MQRect(0, 0, 240, 100));
    return item;
}

std::shared_ptr<MQItem> MQDisplayBoard::GetDisplayItem(MQListItem& item)
{
    // Placed after every item already there, so a board read from a
    // document keeps its stored order.
    if (!HasItem(item.GetUUID()))
        AddToZOrder(LayerOf(item.GetItemType()), item.GetUUID());
    return item.GetOrAddItemForSubscriber(
        mSubscriberId, MQListMgr::RegistryIndexFor(GetSubscriberType(), item.GetItemType()), this);
}

void MQDisplayBoard::SetItemRect(MQListItem& item, const MQRect& rect)
{
    // A stored rectangle is taken as it was saved: the kind's size rules
    // apply to edits, not to reading.
    if (const std::shared_ptr<MQItem> data = GetDisplayItem(item))
        data->AssignRect(rect);
}

void MQDisplayBoard::PostItemsAdded(const std::list<MQUUID>& items)
{
    const MQUpdateBoardAddItemMessage message(items, this);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, this));
}

void MQDisplayBoard::PostItemsRemoved(const std::list<MQUUID>& items)
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    const MQUpdateBoardRemoveItemMessage message(items, this);
    center.Dispatch(MQNotification(&message, this));
    if (GetItemCount() == 0) {
        const MQUpdateBoardInvalidateDisplayMessage invalidate(items, this);
        center.Dispatch(MQNotification(&invalidate, this));
    }
}

void MQDisplayBoard::PostItemsDisplayChanged(const std::list<MQUUID>& items)
{
    const MQUpdateBoardDisplayChangeItemMessage message(items, this);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, this));
}

void MQDisplayBoard::PostSubordinateChanged(const std::list<MQUUID>& items)
{
    const MQBeatSubToMessage message(items);
    MQNotificationCenter::GetInstance().Dispatch(
        MQNotification(&message, GetScript() ? static_cast<MQSubject*>(GetScript()) : nullptr));
}

