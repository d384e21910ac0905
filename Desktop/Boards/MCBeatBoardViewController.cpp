/*
 * Puts the beat board view in a scroll view and turns window commands into calls on the board.
 * PerformAction swallows the silenced commands, sends the board's own to the matching method and
 * returns false for the rest; UpdateCommand uses the same silenced test for the enabled state, so
 * menus and actions agree. The board is held weakly, so a command first takes it through lockBoard
 * and does nothing when it is gone. Commands that change the items then run a full syncData, which
 * brings the boxes in line with the board.
 */
#include "Desktop/Boards/MCBeatBoardViewController.h"

#include "Common/Boards/MQInsertBoardItemCommands.h"
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Reports/MQReports.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"
#include "Desktop/Boards/MCBeatBoardView.h"
#include "Desktop/Framework/MCCocoaCommand.h"
#include "Desktop/ScenePanes/MCSceneSummaryEditView.h"

#include <QVBoxLayout>
#include <QtGlobal>

#include <algorithm>

namespace {

// The text commands, reports, printing and dialogs of the script: with the
// board in front they stop at its controller.
bool IsBeatBoardSilencedCommand(MQCommandID tag)
{
    using namespace MQCommandIDs;
    // Matched one by one; the ranges below include both their ends.
    static constexpr MQCommandID kSingle[] = {
        kPrint, kHeaderAndFooter, kWatermark, kRevisions, MQCommandIDs::kAlignLeft, MQCommandIDs::kAlignCenter,
        MQCommandIDs::kAlignRight, kAlignFull, kFontByName, kFontSizeByText, kSpaceBeforeLines, kPlainStyle, kBold, kItalic, kUnderline,
        kFontSizeItem, kOtherFontSize, kSingleSpace, kDoubleSpace, kOneAndHalfSpace, kOtherSpaceBefore,
        kFontMenu, kSizeMenu, kStyleMenu, kSpacingMenu, kSpaceBeforeMenu, kTextColorMenu, kFontDialog,
        kHighlightMenu, kLeadingMenu, kTextColorByName, kOtherTextColor, kHighlightByName, kOtherHighlight,
        kDefaultHighlight, kNoHighlight, kBrightYellowHighlight, kCustomHighlight, kPageBreak, kToggleCase,
        MQSPCommandIDs::kMarkRevised, MQSPCommandIDs::kClearRevision, MQSPCommandIDs::kRevisionMode};
    if (std::find(std::begin(kSingle), std::end(kSingle), tag) != std::end(kSingle))
        return true;
    const auto within = [tag](MQCommandID first, MQCommandID last) { return tag >= first && tag <= last; };
    return within(kFirstFurtherStyle, kLastFurtherStyle) || within(kLeadingVeryTight, kLeadingLoose) ||
           within(kFirstHighlightColor, kLastHighlightColor) ||
           within(MQReportCommands::kSceneReport, MQReportCommands::kStatisticsReport) ||
           within(MQSPCommandIDs::kLockPages, MQSPCommandIDs::kUnlockPage) ||
           MQScriptDialogCommands::IsScriptDialogCommand(tag) || MQWritingToolsCommands::IsWritingToolsCommand(tag);
}

// The actions the window's File menu sends by name.
bool IsBeatBoardSilencedAction(const std::string& action)
{
    // These are known by name alone: PerformAction tests them before it looks at the tag.
    return action == "saveAsPDF:" || action == "printDocument:" || action == "printPreviewDialogue:";
}

} // namespace

MCBeatBoardViewController::MCBeatBoardViewController(MQScript* script, std::vector<MQCommandID> moreSilenced,
                                                     QWidget* parent)
    : QWidget(parent), mScript(script), mBeatBoardView(new MCBeatBoardView), mMoreSilenced(std::move(moreSilenced))
{
    // The board view was made without a parent; the scroll view takes ownership of it through
    // setWidget, so nothing here deletes it.
    mDocView = new MCBoardScrollView(mBeatBoardView, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mDocView);
    // Focus given to the controller lands on the board view, whose handlers take the keys.
    setFocusProxy(mBeatBoardView);
    if (mScript != nullptr) {
        // The pointer kept is weak, so the controller does not keep the board alive. Without a
        // script it stays empty and the commands do nothing.
        mBoard = mScript->GetBoard(MQDisplayBoard::kBeatBoard, 0);
        mBeatBoardView->initWithBoard(mBoard);
    }
}

MCBeatBoardViewController::~MCBeatBoardViewController() = default;

std::shared_ptr<MQDisplayBoard> MCBeatBoardViewController::lockBoard() const
{
    // The caller holds the returned pointer for the length of its command, so the board cannot go
    // away halfway through.
    std::shared_ptr<MQDisplayBoard> bound = mBoard.lock();
    if (!bound && !mWarned) {
        mWarned = true;
        qWarning("The beat board's commands do nothing: the board does not exist.");
    }
    return bound;
}

void MCBeatBoardViewController::insertNewBeat()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard()) {
        // Focus moves to the board view before the command runs, as in the structure point and
        // select all commands.
        mBeatBoardView->makeSelfFirstResponder();
        MQCommand(new MQInsertBeatCommand(bound.get())).Execute();
        // The full sync makes the new beat's box: restackBoxes adds one for an id in the z-order
        // that has none.
        mBeatBoardView->syncData(true);
    }
}

void MCBeatBoardViewController::insertNewStructurePoint()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard()) {
        mBeatBoardView->makeSelfFirstResponder();
        MQCommand(new MQInsertStructurePointCommand(bound.get())).Execute();
        mBeatBoardView->syncData(true);
    }
}

void MCBeatBoardViewController::cut()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard()) {
        bound->DoCommand(MQCommandIDs::kCut);
        // Boxes whose items left the z-order are hidden by this full sync.
        mBeatBoardView->syncData(true);
    }
}

void MCBeatBoardViewController::copy()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard())
        bound->DoCommand(MQCommandIDs::kCopy);
}

void MCBeatBoardViewController::paste()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard()) {
        bound->DoCommand(MQCommandIDs::kPaste);
        mBeatBoardView->syncData(true);
        // The pasted boxes are selected: the keys go to the board, not to
        // a field the paste happened to leave focused.
        mBeatBoardView->makeSelfFirstResponder();
    }
}

void MCBeatBoardViewController::deleteSelection()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard()) {
        // Delete travels as kClear, the tag that PerformAction maps to this method.
        bound->DoCommand(MQCommandIDs::kClear);
        mBeatBoardView->syncData(true);
    }
}

void MCBeatBoardViewController::selectAll()
{
    if (const std::shared_ptr<MQDisplayBoard> bound = lockBoard()) {
        mBeatBoardView->makeSelfFirstResponder();
        bound->DoCommand(MQCommandIDs::kSelectAll);
        // Passing false refreshes the lasso and repaints, but neither makes nor restacks boxes.
        mBeatBoardView->syncData(false);
    }
}

bool MCBeatBoardViewController::isBoardCommand(MQCommandID tag)
{
    return tag == kNewBeatCommand || tag == kNewStructurePointCommand || MCCocoaCommand::IsEditCommand(tag);
}

// The numbers passed to the constructor count exactly like the fixed ones.
bool MCBeatBoardViewController::isSilenced(MQCommandID tag) const
{
    return IsBeatBoardSilencedCommand(tag) ||
           std::find(mMoreSilenced.begin(), mMoreSilenced.end(), tag) != mMoreSilenced.end();
}

// True means the tag was decided here, even if the item ends up disabled; false leaves the item to
// others. The silenced test comes first, so a board command that is also listed as silenced is
// disabled.
bool MCBeatBoardViewController::UpdateCommand(const MQCommandUIObject& ui)
{
    const MQCommandID tag = ui.GetTag();
    if (isSilenced(tag)) {
        ui.SetEnabled(false);
        return true;
    }
    if (!isBoardCommand(tag))
        return false;
    const std::shared_ptr<MQDisplayBoard> bound = lockBoard();
    // Decided here either way: no other pane's Cut may stand in for the
    // board's.
    if (!bound || !bound->UpdateCommand(ui))
        ui.SetEnabled(false);
    return true;
}

// Runs UpdateCommand on a temporary item that reports into the local flag. A tag that
// UpdateCommand does not decide gives false, whatever the flag holds.
bool MCBeatBoardViewController::validateUserInterfaceItem(MQCommandID tag)
{
    bool enabled = false;
    const MQCommandUIObject item(new MCCommandBOOLImp(&enabled, tag));
    return UpdateCommand(item) && enabled;
}

// Answers by name only. performCommand: is accepted whatever its tag, so PerformAction may still
// return false for it.
bool MCBeatBoardViewController::RespondsToAction(const std::string& action) const
{
    return MCCocoaCommand::IsEditAction(action) || IsBeatBoardSilencedAction(action) || action == "performCommand:";
}

// True means the action goes no further, also when nothing was done for it.
bool MCBeatBoardViewController::PerformAction(const std::string& action, MQCommandID tag)
{
    if (IsBeatBoardSilencedAction(action))
        return true;
    if (action == "performCommand:" && isSilenced(tag))
        return true;
    if (action != "performCommand:" && !MCCocoaCommand::IsEditAction(action))
        return false;
    // From here on only the tag counts: an edit action sent with a tag that is not in the switch
    // returns false.
    switch (tag) {
    case kNewBeatCommand:
        insertNewBeat();
        return true;
    case kNewStructurePointCommand:
        insertNewStructurePoint();
        return true;
    case MQCommandIDs::kCut:
        cut();
        return true;
    case MQCommandIDs::kCopy:
        copy();
        return true;
    case MQCommandIDs::kPaste:
        paste();
        return true;
    case MQCommandIDs::kClear:
        deleteSelection();
        return true;
    case MQCommandIDs::kSelectAll:
        selectAll();
        return true;
    default:
        // Undo, saving, the split view's commands: the window's.
        return false;
    }
}
