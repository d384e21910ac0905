/*
 * Records what board edits are about to change and puts it back on undo. Each Undo first builds a
 * record of the same type, lets it take the present state, and then applies its own saved state,
 * so the returned inverse serves as the redo. Records reach boards by subscriber id through the
 * script at the time of use, so a board that has gone since is either skipped or, for typing,
 * raises. The factory at the end picks the record class for an undo type.
 */
#include "Common/Boards/MQBoardUndo.h"

#include "Common/Boards/MQItem.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <algorithm>
#include <list>
#include <stdexcept>

MQAddRemoveBeatUndoObject::MQAddRemoveBeatUndoObject(std::int32_t type, MQScript* script, bool added)
    : MQBeatUndoObject(type, script), mAdded(added)
{
}

MQAddRemoveBeatUndoObject::~MQAddRemoveBeatUndoObject() = default;

void MQAddRemoveBeatUndoObject::RecordChange(std::int32_t changeType, const void* data)
{
    // The test relies on 1039, 1040 and 1041 being consecutive. Any of the three is taken whatever
    // mType is.
    if (changeType < kMQUndoAddBoardItems || changeType > kMQUndoCutBoardItems || data == nullptr ||
        mScript == nullptr)
        return;
    for (const std::shared_ptr<MQListItem>& item : *static_cast<const MQBoardListItems*>(data)) {
        // An item already held keeps its first entry, so recording it again cannot overwrite the
        // earlier placements.
        if (!item || std::any_of(mEntries.begin(), mEntries.end(),
                                 [&](const Entry& e) { return e.item->GetUUID() == item->GetUUID(); }))
            continue;
        Entry entry{item, {}};
        for (const MQUUID& subscriber : item->GetSubscriberIds()) {
            const std::shared_ptr<MQDisplayBoard> board = mScript->GetBoardBySubscriberId(subscriber);
            // The stacking order is saved once for each board, at the first item met there; later
            // items of the same board leave it alone.
            if (board && !mZOrders.contains(subscriber))
                mZOrders.emplace(subscriber, board->GetZOrder());
            if (const std::shared_ptr<MQItem> display = item->GetItemForSubscriber(subscriber))
                entry.placements.push_back({subscriber, display->GetRegistryIndex(), display->GetRect(),
                                            display->IsHidden(), display->GetIndex()});
        }
        mEntries.push_back(std::move(entry));
    }
}

MQString MQAddRemoveBeatUndoObject::GetTitle() const
{
    // The title follows the type and not mAdded, so an undo and its redo show the same words.
    switch (mType) {
    case kMQUndoAddBoardItems:
        return MQString("New Beat");
    case kMQUndoDeleteBoardItems:
        return MQString("Delete Beat");
    case kMQUndoCutBoardItems:
        return MQString("Cut Beat");
    default:
        return MQString();
    }
}

MQBoardListItems MQAddRemoveBeatUndoObject::Items() const
{
    MQBoardListItems items;
    for (const Entry& entry : mEntries)
        items.push_back(entry.item);
    return items;
}

std::unique_ptr<MQUndoObject> MQAddRemoveBeatUndoObject::Undo()
{
    // Type stays and direction flips: undoing an addition (1039, true) returns (1039, false),
    // whose own Undo restores the items.
    auto inverse = std::make_unique<MQAddRemoveBeatUndoObject>(mType, mScript, !mAdded);
    // The board's preparer makes its panel active first, then applies.
    if (!MQUndoObject::IsEmpty())
        CallAction(*inverse);
    else
        ApplyUndo(*inverse);
    return inverse;
}

void MQAddRemoveBeatUndoObject::ApplyUndo(MQUndoObject& inverse)
{
    // The inverse has to record before Remove or Restore runs, since Remove takes away the display
    // items from which it reads rectangles, hidden flags and stacking order.
    const MQBoardListItems items = Items();
    inverse.RecordChange(mType, &items);
    if (mScript == nullptr)
        return;
    if (mAdded)
        Remove();
    else
        Restore();
}

void MQAddRemoveBeatUndoObject::Remove() const
{
    for (const Entry& entry : mEntries) {
        const MQUUID id = entry.item->GetUUID();
        // Goes by the item's present subscribers, not the recorded placements, so the item also
        // leaves boards it joined after recording. The boards let go of it before the script drops
        // it from its list.
        for (const MQUUID& subscriber : entry.item->GetSubscriberIds())
            if (const std::shared_ptr<MQDisplayBoard> board = mScript->GetBoardBySubscriberId(subscriber)) {
                board->UnSelectItem(id, true);
                board->RemoveItemById(id);
            }
        mScript->RemoveListItem(id);
    }
}

// Works in two passes: first all items are put back on their boards, then selection and stacking
// order are set, which need the items to be present.
void MQAddRemoveBeatUndoObject::Restore() const
{
    for (const Entry& entry : mEntries) {
        for (const Placement& placement : entry.placements) {
            const std::shared_ptr<MQDisplayBoard> board = mScript->GetBoardBySubscriberId(placement.board);
            if (!board)
                continue;
            // The saved registry index tells which kind of display item to make if the item has
            // none for this board; the saved rectangle, hidden flag and index are then written
            // onto it.
            const std::shared_ptr<MQItem> item =
                entry.item->GetOrAddItemForSubscriber(placement.board, placement.registryIndex, board.get());
            mScript->AddListItem(placement.board, entry.item);
            item->AssignRect(placement.rect);
            item->SetHidden(placement.hidden);
            item->SetIndex(placement.index);
            item->ClearEditControlId();
            board->GetDisplayItem(*entry.item);
        }
    }
    for (const auto& [subscriber, order] : mZOrders) {
        const std::shared_ptr<MQDisplayBoard> board = mScript->GetBoardBySubscriberId(subscriber);
        if (!board)
            continue;
        // A single item replaces the board's selection, while several are added to whatever is
        // selected already.
        if (mEntries.size() == 1) {
            if (const std::shared_ptr<MQItem> item = board->GetItem(mEntries.front().item->GetUUID())) {
                item->ClearEditControlId();
                item->SetPressed(false);
                board->SelectOnly(mEntries.front().item);
            }
        } else {
            for (const Entry& entry : mEntries)
                if (board->GetItem(entry.item->GetUUID()))
                    board->SelectItem(entry.item);
        }
        // After the selection, which raises a lone item: raised from the
        // bottom up, the saved order is the board's again.
        for (auto id = order.rbegin(); id != order.rend(); ++id)
            if (board->HasItem(*id))
                board->PushListItemToFront(*id);
        // The saved order runs from front to back. For A, B, C the loop above raises C, then B,
        // then A, leaving A in front; the full list is then handed to the board as well.
        board->SetZOrder(std::list<MQUUID>(order.begin(), order.end()));
    }
}

// ---- Page goals.

void MQBeatPageGoalUndo::RecordChange(std::int32_t changeType, const void* data)
{
    if (changeType != mType || data == nullptr)
        return;
    for (const std::shared_ptr<MQListItem>& item : *static_cast<const MQBoardListItems*>(data))
        if (item) {
            // An item without a goal attribute is recorded with -1.
            const auto goal = item->GetAttribute(PageGoalKey());
            mEntries.push_back({item, item->GetSubordinateTo(), goal ? goal->GetValue() : -1.0});
        }
}

std::unique_ptr<MQUndoObject> MQBeatPageGoalUndo::Undo()
{
    auto inverse = std::make_unique<MQBeatPageGoalUndo>(mType, mScript);
    MQBoardListItems items;
    for (const Entry& entry : mEntries)
        items.push_back(entry.item);
    // Taken before the loop below writes. If a goal went from 10 to 25, this record holds 10 and
    // the inverse gets 25.
    inverse->RecordChange(mType, &items);
    if (mScript)
        for (const Entry& entry : mEntries) {
            // An equal value is not written again, and an item without the attribute gets none
            // here.
            if (const auto goal = entry.item->GetAttribute(PageGoalKey()); goal && goal->GetValue() != entry.pageGoal)
                goal->SetDouble(entry.pageGoal);
            // The subordinate-to value goes back through the script even when the goal attribute
            // was missing or already equal.
            mScript->SubordinateItem(entry.item->GetUUID(), entry.value);
        }
    return inverse;
}

// ---- Moves.

void MQBeatRectangleUndo::RecordChange(std::int32_t changeType, const void* data)
{
    if (changeType != mType || data == nullptr)
        return;
    const auto& moved = *static_cast<const MQBoardMovedItems*>(data);
    // Board and press are taken from every call, also when all its items are held already.
    mBoard = moved.subscriber;
    mPress = moved.press;
    for (const std::shared_ptr<MQListItem>& item : moved.items) {
        // A step of a drag records the same items again: the first
        // rectangle is the one to go back to.
        if (!item || std::any_of(mEntries.begin(), mEntries.end(),
                                 [&](const Entry& e) { return e.item->GetUUID() == item->GetUUID(); }))
            continue;
        // Items not shown on this board have no rectangle to keep and are left out. In a drag from
        // x 10 over 20 to 30, only the 10 is kept.
        if (const std::shared_ptr<MQItem> display = item->GetItemForSubscriber(mBoard))
            mEntries.push_back({item, display->GetRect()});
    }
}

// A move joins this record only while the mouse is still down in the press that was recorded. A
// press of 0 never merges, so such a move stays an undo step of its own.
bool MQBeatRectangleUndo::CanMerge(std::int32_t changeType, MQUndoable* undoable)
{
    if (changeType != mType || mPress == 0 || mScript == nullptr || undoable != mScript)
        return false;
    const std::shared_ptr<MQDisplayBoard> board = mScript->GetBoardBySubscriberId(mBoard);
    return board && board->IsMouseDown() && board->GetPressCount() == mPress;
}

std::unique_ptr<MQUndoObject> MQBeatRectangleUndo::Undo()
{
    auto inverse = std::make_unique<MQBeatRectangleUndo>(mType, mScript);
    MQBoardMovedItems moved{{}, mBoard};
    for (const Entry& entry : mEntries)
        moved.items.push_back(entry.item);
    inverse->RecordChange(mType, &moved);
    if (mScript)
        for (const Entry& entry : mEntries)
            mScript->SetItemPosition(entry.item->GetUUID(), mBoard, entry.rect);
    return inverse;
}

// Expects two calls in order: the board's subscriber first, then the selection, whose ids are
// looked up on that board.
void MQBeatColorUndo::RecordChange(std::int32_t changeType, const void* data)
{
    MQScript* script = GetScript();
    if (data == nullptr || script == nullptr)
        return;
    if (changeType == kMQUndoColorBoard) {
        mBoard = *static_cast<const MQSubscriberId*>(data);
        return;
    }
    if (changeType != kMQUndoColorSelection)
        return;
    const MQListMgr& manager = script->GetListMgr();
    for (const MQUUID& id : *static_cast<const std::deque<MQUUID>*>(data)) {
        std::int32_t status = 0;
        const std::shared_ptr<MQListItem> item = manager.GetSubscriberListItem(mBoard, id, status);
        if (!item)
            continue;
        const auto color = item->GetAttribute(ColorKey());
        // emplace keeps the first colour recorded for an id. An item without a colour attribute is
        // stored with a default MQColor.
        mColors.emplace(id, color ? color->GetValue() : MQColor());
    }
}

std::unique_ptr<MQUndoObject> MQBeatColorUndo::Undo()
{
    auto inverse = std::make_unique<MQBeatColorUndo>(GetType(), GetScript());
    // The board is copied directly, as only the selection is recorded on the inverse and that
    // lookup already needs it.
    inverse->mBoard = mBoard;
    std::deque<MQUUID> ids;
    for (const auto& [id, color] : mColors)
        ids.push_back(id);
    inverse->RecordChange(kMQUndoColorSelection, &ids);
    MQScript* script = GetScript();
    const std::shared_ptr<MQDisplayBoard> board = script ? script->GetBoardBySubscriberId(mBoard) : nullptr;
    if (!board)
        return inverse;
    // Clearing first leaves just the recorded items selected, as far as the board still has them.
    board->UnSelectAll();
    const MQListMgr& manager = script->GetListMgr();
    for (const auto& [id, color] : mColors) {
        std::int32_t status = 0;
        const std::shared_ptr<MQListItem> item = manager.GetSubscriberListItem(mBoard, id, status);
        if (!item)
            continue;
        board->SelectItem(item);
        if (const auto attribute = item->GetAttribute(ColorKey()))
            attribute->SetColor(color);
    }
    return inverse;
}

void MQBoardAttributeUndo::RecordChange(std::int32_t changeType, const void* data)
{
    // Only the first call with a live value counts, so further typing in the same group leaves the
    // text from before the first keystroke in place.
    if (changeType != kMQUndoBoardItemTyping || data == nullptr || !mValue.expired())
        return;
    mEdit = *static_cast<const MQBoardAttributeEdit*>(data);
    // The attribute is held weakly: the record does not keep it alive, and counts as empty once it
    // is gone.
    if (const std::shared_ptr<MQValueBase> value = mEdit.value.lock()) {
        mValue = value;
        mText = value->ToString();
    }
}

std::unique_ptr<MQUndoObject> MQBoardAttributeUndo::Undo()
{
    MQScript* script = GetScript();
    const std::shared_ptr<MQDisplayBoard> board = script ? script->GetBoardBySubscriberId(mEdit.board) : nullptr;
    if (!board)
        throw std::runtime_error("Attempting undo on a board that does not exist.");
    // The locked pointer keeps the attribute alive until the end of the undo, also across
    // bringBack and the board calls.
    const std::shared_ptr<MQValueBase> value = mValue.lock();
    if (!value || !board->GetItem(mEdit.item))
        throw std::runtime_error("Attempting undo on a item that does not exist.");
    auto inverse = std::make_unique<MQBoardAttributeUndo>(GetType(), script);
    // Reads the present text before FromString replaces it, and passes on the whole edit, so the
    // redo has bringBack too. With "Act" typed on to "Act One", the inverse holds "Act One" and
    // "Act" goes back.
    inverse->RecordChange(kMQUndoBoardItemTyping, &mEdit);
    if (mEdit.bringBack)
        mEdit.bringBack(*board);
    // The board is told before and after the text changes, so the two calls have to stay around
    // FromString.
    board->WillUndoItemAttribute(mEdit.item, mEdit.key);
    value->FromString(mText);
    board->DidUndoItemAttribute(mEdit.item, mEdit.key);
    return inverse;
}

// Delete and cut share a class and differ only in type and title. The colour steps 1046 and 1047
// get null here, as they are data for a 1045 record and not records themselves.
std::unique_ptr<MQUndoObject> MQCreateBoardUndoObject(std::int32_t type, MQScript* script)
{
    switch (type) {
    case kMQUndoAddBoardItems:
        return std::make_unique<MQAddRemoveBeatUndoObject>(type, script, true);
    case kMQUndoDeleteBoardItems:
    case kMQUndoCutBoardItems:
        return std::make_unique<MQAddRemoveBeatUndoObject>(type, script, false);
    case kMQUndoBoardPageGoals:
        return std::make_unique<MQBeatPageGoalUndo>(type, script);
    case kMQUndoMoveBoardItems:
        return std::make_unique<MQBeatRectangleUndo>(type, script);
    case kMQUndoBoardItemColors:
        return std::make_unique<MQBeatColorUndo>(type, script);
    case kMQUndoBoardItemTyping:
        return std::make_unique<MQBoardAttributeUndo>(type, script);
    default:
        return nullptr;
    }
}
