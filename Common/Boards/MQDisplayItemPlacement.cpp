// The parts of the list items and the boards that make and place display
// items: they call into the display items, so they are built with them.
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQItemRegistry.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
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
    if (std::find(mZOrder.begin(), mZOrder.end(), item.GetUUID()) == mZOrder.end())
        mZOrder.push_back(item.GetUUID());
    return item.GetOrAddItemForSubscriber(
        mSubscriberId, MQListMgr::RegistryIndexFor(GetSubscriberType(), item.GetItemType()), this);
}

void MQDisplayBoard::SetItemRect(MQListItem& item, const MQRect& rect)
{
    if (const std::shared_ptr<MQItem> data = GetDisplayItem(item))
        data->SetRect(rect);
}

