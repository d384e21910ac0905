// The insert commands and the board's command numbers.
#include "Common/Boards/MQInsertBoardItemCommands.h"

#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQSelectAllBeatsCommand.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <memory>

namespace {

constexpr int kNewBeatCommand = 2800;
constexpr int kNewStructurePointCommand = 2801;
constexpr int kSelectAllCommand = 16;

// Null means the number is none of these commands; UpdateCommand and DoCommand both rely on that
// to answer false.
std::unique_ptr<MQCommandImp> InsertCommandFor(MQDisplayBoard* board, int number)
{
    if (number == kNewBeatCommand)
        return std::make_unique<MQInsertBeatCommand>(board);
    if (number == kNewStructurePointCommand)
        return std::make_unique<MQInsertStructurePointCommand>(board);
    if (number == kSelectAllCommand)
        return std::make_unique<MQSelectAllBeatsCommand>(board);
    return nullptr;
}

} // namespace

MQInsertBoardItemCommand::~MQInsertBoardItemCommand() = default;
MQInsertBeatCommand::~MQInsertBeatCommand() = default;
MQInsertStructurePointCommand::~MQInsertStructurePointCommand() = default;

// An item at (40, 60) that is 100 high gives (40, 165). The fixed corner serves both an empty
// selection and a selected id for which the board has no display item.
MQPoint MQInsertBoardItemCommand::GetInsertPoint() const
{
    const std::deque<MQUUID> selection = mBoard->GetSelection();
    if (!selection.empty())
        if (const std::shared_ptr<MQItem> item = mBoard->GetItem(selection.front())) {
            const MQRect r = item->GetRect();
            return MQPoint(r.origin.x, r.origin.y + r.size.height + 5);
        }
    return MQPoint(5, 5);
}

bool MQInsertBoardItemCommand::Execute()
{
    // Only the beat board adds items this way.
    if (!mBoard || mBoard->GetKind() != MQDisplayBoard::kBeatBoard)
        return false;
    // The insert point is worked out from the selection as it stands before the new item is added.
    mBoard->AddItemAt(GetInsertPoint(), mType);
    // Reached only after the item was added, so a refused command reports no usage event.
    Inserted();
    return true;
}

bool MQInsertBoardItemCommand::Update(const MQCommandUIObject& ui)
{
    // The same condition that Execute checks; keep the two alike, or an enabled menu entry would
    // do nothing.
    const bool enabled = mBoard && mBoard->GetKind() == MQDisplayBoard::kBeatBoard;
    ui.SetEnabled(enabled);
    return enabled;
}

void MQInsertBeatCommand::Inserted() { SendUsageEvent(MQString("InsertBeat")); }

namespace {

// The edit menu's commands on a board.
constexpr int kCutCommand = 12;
constexpr int kCopyCommand = 13;
constexpr int kPasteCommand = 14;
constexpr int kClearCommand = 15;

} // namespace

// The answer tells whether the number belongs to the board, not whether the command is enabled:
// Cut with an empty selection is disabled and still answers true.
bool MQDisplayBoard::UpdateCommand(const MQCommandUIObject& ui)
{
    const int number = static_cast<int>(ui.GetTag());
    switch (number) {
    case kCutCommand:
    case kCopyCommand:
    case kClearCommand:
        ui.SetEnabled(!mSelection.empty());
        return true;
    case kPasteCommand:
        // Paste depends on list items being on the general pasteboard, not on the selection.
        ui.SetEnabled(MQClipboard::HasData(MQClipboard::ListItemsDataType(), MQClipboardImp::kGeneralPasteboard));
        return true;
    default:
        break;
    }
    // The result of Update is dropped on purpose: a disabled insert command is still one the board
    // handles.
    if (const std::unique_ptr<MQCommandImp> command = InsertCommandFor(this, number)) {
        command->Update(ui);
        return true;
    }
    return false;
}

// Takes the same numbers as UpdateCommand, so a command added to one switch belongs in the other
// too.
bool MQDisplayBoard::DoCommand(int number)
{
    switch (number) {
    case kCutCommand:
        Cut();
        return true;
    case kCopyCommand:
        Copy();
        return true;
    case kPasteCommand:
        Paste();
        return true;
    case kClearCommand:
        // The kinds delete their selection on the delete key.
        KeyDown(MQKey(MQKey::kDelete));
        return true;
    default:
        break;
    }
    if (const std::unique_ptr<MQCommandImp> command = InsertCommandFor(this, number)) {
        // True is answered even when Execute refuses, for instance New Beat on a story map.
        command->Execute();
        return true;
    }
    return false;
}
