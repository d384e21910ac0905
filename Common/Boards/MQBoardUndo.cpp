#include "Common/Boards/MQBoardUndo.h"

#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQItem.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <algorithm>

MQBoardItemsUndoObject::MQBoardItemsUndoObject(std::int32_t type, MQScript* script) : mType(type), mScript(script) {}

MQBoardItemsUndoObject::~MQBoardItemsUndoObject() = default;

MQString MQBoardItemsUndoObject::GetTitle() const
{
    switch (mType) {
    case kMQUndoNewBeat: return MQString("New Beat");
    case kMQUndoDeleteBeat: return MQString("Delete Beat");
    case kMQUndoCutBeat: return MQString("Cut Beat");
    case kMQUndoSetPageGoal: return MQString("Set Page Goal");
    case kMQUndoBeatColor: return MQString("Color Change");
    default: return MQString();
    }
}

void MQBoardItemsUndoObject::Keep(const std::shared_ptr<MQListItem>& item)
{
    if (!item || !mScript)
        return;
    const MQUUID id = item->GetUUID();
    if (std::any_of(mItems.begin(), mItems.end(), [&](const Kept& k) { return k.item->GetUUID() == id; }))
        return;
    Kept kept;
    kept.item = item;
    MQListMgr& manager = mScript->GetListMgr();
    kept.held = manager.FindListItem(id) != nullptr;
    kept.subordinateTo = item->GetSubordinateTo();
    if (const auto color = item->GetAttribute(ColorKey()))
        kept.color = color->GetValue();
    if (const auto goal = item->GetAttribute(PageGoalKey()))
        kept.pageGoal = goal->GetValue();
    for (const auto& [subscriber, list] : manager.GetSubscriberLists()) {
        std::int32_t status = 0;
        if (list->FindItem(id, status)) {
            const std::shared_ptr<MQItem> shown = item->GetItemForSubscriber(subscriber);
            kept.boards.emplace_back(subscriber, shown ? shown->GetRect() : MQRect(0, 0, 240, 100));
        }
    }
    mItems.push_back(std::move(kept));
}

void MQBoardItemsUndoObject::RecordChange(std::int32_t changeType, const void* data)
{
    if (!data || !mScript)
        return;
    if (changeType == kMQUndoColorSubscriber) {
        mSubscriber = *static_cast<const MQUUID*>(data);
    } else if (changeType == kMQUndoColorSelection) {
        const MQListMgr& manager = mScript->GetListMgr();
        for (const MQUUID& id : *static_cast<const std::deque<MQUUID>*>(data)) {
            std::int32_t status = 0;
            if (std::shared_ptr<MQListItem> item = manager.GetSubscriberListItem(mSubscriber, id, status))
                Keep(item);
        }
    } else if (changeType == mType || changeType == kMQUndoSetPageGoal) {
        for (const std::shared_ptr<MQListItem>& item : *static_cast<const MQBoardUndoItems*>(data))
            Keep(item);
    }
}

void MQBoardItemsUndoObject::Restore(const Kept& kept) const
{
    MQListMgr& manager = mScript->GetListMgr();
    const std::shared_ptr<MQListItem>& item = kept.item;
    const MQUUID id = item->GetUUID();
    if (!kept.held) {
        if (manager.FindListItem(id))
            manager.RemoveListItem(id);
        return;
    }
    if (!manager.FindListItem(id))
        manager.AddToItemList(item);
    const auto keptOn = [&](const MQUUID& subscriber) {
        return std::any_of(kept.boards.begin(), kept.boards.end(),
                           [&](const auto& board) { return board.first == subscriber; });
    };
    bool removed = false;
    for (const auto& [subscriber, list] : std::map(manager.GetSubscriberLists())) {
        std::int32_t status = 0;
        if (list->FindItem(id, status) && !keptOn(subscriber)) {
            manager.RemoveListItemFromSubscriber(subscriber, id);
            item->RemoveItemForSubscriber(subscriber);
            removed = true;
        }
    }
    bool added = false;
    for (const auto& [subscriber, rect] : kept.boards) {
        std::int32_t status = 0;
        if (manager.GetSubscriberListItem(subscriber, id, status))
            continue;
        const std::shared_ptr<MQDisplayBoard> board = mScript->GetBoardBySubscriberId(subscriber);
        const std::int32_t index = MQListMgr::RegistryIndexFor(manager.GetSubscriberType(subscriber), item->GetItemType());
        if (index >= 0)
            item->GetOrAddItemForSubscriber(subscriber, index, board.get())->AssignRect(rect);
        manager.AddListItem(subscriber, item);
        added = true;
    }
    const bool moved = !(item->GetSubordinateTo() == kept.subordinateTo);
    item->GetSubordinateTo() = kept.subordinateTo;
    if (const auto goal = item->GetAttribute(PageGoalKey()); goal && goal->GetValue() != kept.pageGoal)
        goal->SetDouble(kept.pageGoal);
    if (const auto color = item->GetAttribute(ColorKey()); color && !(color->GetValue() == kept.color))
        color->SetColor(kept.color);
    if (removed)
        PostBeatStatus(mScript, MQBeatRemovedMessage(id));
    if (added)
        PostBeatStatus(mScript, MQBeatAddedMessage(id));
    if (moved)
        PostBeatStatus(mScript, MQBeatSubToMessage(id));
}

std::unique_ptr<MQUndoObject> MQBoardItemsUndoObject::Undo()
{
    auto inverse = std::make_unique<MQBoardItemsUndoObject>(mType, mScript);
    if (!mScript)
        return inverse;
    inverse->mSubscriber = mSubscriber;
    for (const Kept& kept : mItems)
        inverse->Keep(kept.item);
    for (const Kept& kept : mItems)
        Restore(kept);
    return inverse;
}

std::unique_ptr<MQUndoObject> MQMakeBoardUndoObject(std::int32_t type, MQScript* script)
{
    switch (type) {
    case kMQUndoNewBeat:
    case kMQUndoDeleteBeat:
    case kMQUndoCutBeat:
    case kMQUndoSetPageGoal:
    case kMQUndoBeatColor:
        return std::make_unique<MQBoardItemsUndoObject>(type, script);
    default:
        return nullptr;
    }
}
