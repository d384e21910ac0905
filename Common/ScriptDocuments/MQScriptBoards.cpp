// The script's registry of the display boards that show it.
#include "Common/ScriptDocuments/MQScript.h"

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
