// The script's registry of the display boards that show it.
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include <iterator>
#include <stdexcept>
#include <utility>

void MQScript::RegisterBoard(std::int32_t kind, const MQSubscriberId& subscriber,
                             std::shared_ptr<MQDisplayBoard> board)
{
    // A board registered twice under one kind stays one entry.
    const auto [first, last] = mBoards.equal_range(kind);
    for (auto it = first; it != last; ++it)
        if (board && it->second.board == board)
            return;
    if (board) {
        board->SetSubscriberId(subscriber);
        board->SetSubscriberList(mListMgr.GetSubscriberList(subscriber));
        board->SetScript(this);
    }
    mBoards.emplace(kind, BoardEntry{subscriber, std::move(board)});
}

std::int32_t MQScript::GetBoardCount(std::int32_t kind) const
{
    return static_cast<std::int32_t>(mBoards.count(kind));
}

std::shared_ptr<MQDisplayBoard>& MQScript::GetBoard(std::int32_t kind, std::int32_t index)
{
    const auto [first, last] = mBoards.equal_range(kind);
    if (index < 0 || index >= std::distance(first, last))
        throw std::runtime_error("Board for specified index does not exist!");
    return std::next(first, index)->second.board;
}

std::shared_ptr<MQDisplayBoard>& MQScript::GetBoard(std::int32_t kind, const MQSubscriberId& subscriber)
{
    const auto [first, last] = mBoards.equal_range(kind);
    for (auto it = first; it != last; ++it) {
        if (it->second.subscriber == subscriber)
            return it->second.board;
    }
    throw std::runtime_error("Board with specified Subscriber ID does not exist!");
}

std::shared_ptr<MQDisplayBoard> MQScript::GetBoardBySubscriberId(const MQSubscriberId& subscriber) const
{
    for (const auto& [kind, entry] : mBoards) {
        if (entry.subscriber == subscriber)
            return entry.board;
    }
    return nullptr;
}

std::int32_t MQScript::RemoveBoard(std::int32_t kind, const MQSubscriberId& subscriber)
{
    const auto [first, last] = mBoards.equal_range(kind);
    for (auto it = first; it != last; ++it) {
        if (it->second.subscriber == subscriber) {
            mBoards.erase(it);
            return 1;
        }
    }
    return 0;
}

MQPoint MQScript::GetBoardScrollOrigin(const MQSubscriberId& subscriber) const
{
    const std::shared_ptr<MQDisplayBoard> board = GetBoardBySubscriberId(subscriber);
    return board ? board->GetScrollOrigin() : MQPoint();
}

void MQScript::SetBoardScrollOrigin(const MQSubscriberId& subscriber, const MQPoint& origin)
{
    if (const std::shared_ptr<MQDisplayBoard> board = GetBoardBySubscriberId(subscriber))
        board->SetScrollOrigin(origin);
}

// ---- The undoable board edits.

namespace {

constexpr std::int32_t kAddedItems = 1039;
constexpr std::int32_t kRemovedItems = 1040;
constexpr std::int32_t kSubordinatedItems = 1042;

} // namespace

std::shared_ptr<MQListItem> MQScript::CreateListItem(MQListItemType type, std::int32_t& status)
{
    return mListMgr.CreateListItem(type, status);
}

std::int32_t MQScript::AddListItem(const MQSubscriberId& subscriber, const std::shared_ptr<MQListItem>& item)
{
    const std::vector<std::shared_ptr<MQListItem>> added{item};
    RecordInUndoGroup(kAddedItems, &added);
    // Only a record that reverses by itself may run through the board's
    // preparer: a plain one would call the preparer back.
    if (MQUndoMgr* manager = GetUndoMgr();
        manager && manager->HasOpenGroup() && dynamic_cast<MQScriptUndo*>(manager->GetOpenGroup()))
        if (const std::shared_ptr<MQDisplayBoard> board = GetBoardBySubscriberId(subscriber))
            if (MQDisplayBoard::UndoPreparer preparer = board->PrepareUndo())
                SetUndoGroupAction(preparer);
    return mListMgr.AddListItem(subscriber, item);
}

std::int32_t MQScript::RemoveListItem(const MQUUID& item)
{
    std::vector<std::shared_ptr<MQListItem>> removed;
    for (const auto& [kind, entry] : mBoards) {
        std::int32_t status = 0;
        if (std::shared_ptr<MQListItem> found = mListMgr.GetSubscriberListItem(entry.subscriber, item, status)) {
            removed.push_back(std::move(found));
            break;
        }
    }
    RecordInUndoGroup(kRemovedItems, &removed);
    return mListMgr.RemoveListItem(item);
}

std::int32_t MQScript::RemoveListItemFromBoard(const MQSubscriberId& subscriber, const MQUUID& item)
{
    std::vector<std::shared_ptr<MQListItem>> removed;
    std::int32_t status = 0;
    if (std::shared_ptr<MQListItem> found = mListMgr.GetSubscriberListItem(subscriber, item, status))
        removed.push_back(std::move(found));
    RecordInUndoGroup(kRemovedItems, &removed);
    const std::int32_t result = mListMgr.RemoveListItemFromSubscriber(subscriber, item);
    for (const auto& [kind, entry] : mBoards)
        if (entry.board && entry.subscriber == subscriber)
            entry.board->RemoveItemById(item);
    return result;
}

double MQScript::SubordinateItem(const MQUUID& item, const MQ_SubordinateTo& value)
{
    for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kStructurePoint}) {
        std::int32_t status = 0;
        if (std::shared_ptr<MQListItem> found = mListMgr.GetListItem(type, item, status)) {
            const std::vector<std::shared_ptr<MQListItem>> changed{std::move(found)};
            RecordInUndoGroup(kSubordinatedItems, &changed);
            return mListMgr.SubordinateItem(item, value, false);
        }
    }
    return 0;
}

MQRect MQScript::SetItemPosition(const MQUUID& item, const MQSubscriberId& subscriber, const MQRect& rect)
{
    std::shared_ptr<MQListItem> found;
    for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kStructurePoint}) {
        std::int32_t status = 0;
        if ((found = mListMgr.GetListItem(type, item, status)))
            break;
    }
    const std::shared_ptr<MQItem> display = found ? found->GetItemForSubscriber(subscriber) : nullptr;
    if (!display)
        return rect;
    display->AssignRect(rect);
    // Only the board that shows this display item has views to tell.
    for (const auto& held : mBoards) {
        const auto& entry = held.second;
        if (entry.board && entry.subscriber == subscriber)
            entry.board->ForEachDelegate(
                [&](MQDisplayBoardDelegate& delegate) { delegate.ItemRectChanged(*entry.board, item); });
    }
    return rect;
}
