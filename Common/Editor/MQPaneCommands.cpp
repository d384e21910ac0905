/*
 * Carries out the pane commands, each with an Execute that acts and an Update that sets its menu
 * item. Text commands work on the text their display had when the command was made, and those that
 * edit open an undo group first. Display mode changes keep the caret at its height by measuring
 * before and after the switch. Pane type changes go into the front script's undo history as a
 * closure that restores the old pane and hands its own reverse to the inverse step. Split view
 * changes are announced through the notification center once they are made.
 */
#include "Common/Editor/MQPaneCommands.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/ScriptDocuments/MQListItems.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Editor/MQView.h"

#include "Common/Framework/MQCollabFactory.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScriptCmdHandler.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDeactivator.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <cmath>

namespace {

constexpr std::int32_t kGeneral = MQClipboardImp::kGeneralPasteboard;

MQNotificationCenter& Center()
{
    return MQNotificationCenter::GetInstance();
}

} // namespace

MQScript* MQGetFrontScript()
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    MQTextDisplay* display = displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
    // The cast also turns away a display whose text is not a script's, so the answer is null for
    // that as well as for a missing manager or display.
    auto* text = display != nullptr ? dynamic_cast<MQSPText*>(display->GetTelaText()) : nullptr;
    return text != nullptr ? text->GetScript() : nullptr;
}

// While the front document is shared in a running session its layout
// follows the session, not this window.
bool MQIsFrontDocumentShared()
{
    MQCollabFactory* collab = MQCollabFactory::GetInstance();
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return collab != nullptr && displays != nullptr && collab->IsSharedDocument(displays->GetFrontDocument());
}

namespace {

// A layout step undoes only while its script's window is in front: the
// split view it names is that window's. Otherwise the step is dropped.
class ChangeViewUndo : public MQUndoObject {
public:
    explicit ChangeViewUndo(MQScript* script) : MQUndoObject(MQString("Change View")), mScript(script) {}
    std::unique_ptr<MQUndoObject> Undo() override
    {
        if (MQGetFrontScript() != mScript)
            return nullptr;
        // The inverse starts without an action. The action called next receives it and fills in
        // the way back, so undo and redo can go on alternating.
        auto inverse = std::make_unique<ChangeViewUndo>(mScript);
        CallAction(*inverse);
        return inverse;
    }

private:
    MQScript* mScript;
};

// The steps of a split view's layout go into its script's undo history.
class ScriptUndoable : public MQUndoable {
public:
    explicit ScriptUndoable(MQScript* script) : mScript(script) {}
    // With no front script there is no undo manager to offer, which is why the script may be null
    // here.
    MQUndoMgr* GetUndoMgr() override { return mScript != nullptr ? mScript->GetText().GetUndoMgr() : nullptr; }
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t) override
    {
        return std::make_unique<ChangeViewUndo>(mScript);
    }

private:
    MQScript* mScript;
};

} // namespace

// ---- Text commands.

MQTextCommand::MQTextCommand(MQTextDisplay& display) : mDisplay(display), mText(display.GetTelaText()) {}

// False for a mere caret, where start equals end, and for no text at all. Cut and copy rely on the
// latter and use the text without testing it again.
bool MQTextCommand::HasRangeSelected() const
{
    if (mText == nullptr)
        return false;
    const MQRange selection = mText->SelectionRange();
    return selection.start < selection.end;
}

bool MQTextCommand::UpdateEnabled(const MQCommandUIObject& item, bool enabled) const
{
    // Returns before touching the item, so without a text its state stays as it was.
    if (mText == nullptr)
        return false;
    item.SetEnabled(enabled);
    return true;
}

bool MQCutCommand::Execute()
{
    // Tested before the group opens, so a cut with nothing selected opens no undo group.
    if (!HasRangeSelected())
        return true;
    MQUndoGroup group(mText, kMQUndoPaneCut, false);
    mText->CutSelectionToClipboard();
    return true;
}

bool MQCutCommand::Update(const MQCommandUIObject& item)
{
    return UpdateEnabled(item, HasRangeSelected());
}

bool MQCopyCommand::Execute()
{
    if (HasRangeSelected())
        mText->CopySelectionToClipboard();
    return true;
}

bool MQCopyCommand::Update(const MQCommandUIObject& item)
{
    return UpdateEnabled(item, HasRangeSelected());
}

bool MQPasteCommand::Execute()
{
    if (mText == nullptr)
        return true;
    MQUndoGroup group(mText, kMQUndoPanePaste, false);
    MQTelaText::RunGuarded([this] {
        // The order sets the preference when several types are present. Plain text counts only if
        // it has bytes, so an empty text entry falls through to the list items.
        if (MQClipboard::HasData(MQClipboard::EngineScrapDataType(), kGeneral)) {
            const std::unique_ptr<MQMemObject> data = MQClipboard::GetData(MQClipboard::EngineScrapDataType(), kGeneral);
            mText->ScrapMemoryPaste(*data, MQSelectionRangeSpec());
        } else if (const std::unique_ptr<MQMemObject> data = MQClipboard::GetData(MQClipboard::TextDataType(), kGeneral);
                   data && data->GetLength() > 0) {
            // Read even when nothing of it can be held: the writer is told.
            mText->ReplaceText(MQString(data->GetDataConst(), static_cast<std::size_t>(data->GetLength())),
                               MQSelectionRangeSpec());
        } else {
            MQListItems items;
            if (MQClipboard::GetObject(MQClipboard::ListItemsDataType(), items, kGeneral))
                mText->ReplaceText(MQString(items.GetPlainText()), MQSelectionRangeSpec());
        }
    });
    mDisplay.CheckSelection();
    return true;
}

// Falls back to the text paste when the text is no script's or the clipboard has no scenes. That
// paste opens its own undo group, so the test comes before any group is opened here.
bool MQScriptPasteCommand::Execute()
{
    auto* text = dynamic_cast<MQSPText*>(mText);
    if (text == nullptr || text->GetScript() == nullptr ||
        !MQClipboard::HasData(MQSceneCopyScrap::ClipboardType(), kGeneral))
        return MQPasteCommand::Execute();
    MQTelaText::RunGuarded([&] {
        // The whole scrap is read, and a damaged one refused, before the
        // undo step opens.
        const std::unique_ptr<MQSceneCopyScrap> scrap = MQSceneCopyScrap::ReadFromClipboard();
        // Leaves only the lambda: the selection check after it still runs.
        if (!scrap)
            return;
        MQScript& script = *text->GetScript();
        const MQUndoGroup group(text, kMQUndoScriptScenePaste, false);
        // Names the group that is open at this moment, so it must follow the group's construction.
        MQTitleOpenUndoGroup(*text, "Paste");
        // The scene count and index below are read from this list, so it is brought up to date
        // first.
        script.UpdateSceneList();
        // The paragraph's start stands for the selection, so a caret in the middle of a paragraph
        // looks up the scene at that paragraph's first character. A script with no scenes has
        // nothing to look up and takes index 0.
        const std::int32_t start = text->ParagraphRangeAt(text->SelectionRange().start).start;
        scrap->PasteInto(script, script.GetSceneCount() == 0 ? 0 : script.GetSceneIndexAt(start));
    });
    mDisplay.CheckSelection();
    return true;
}

bool MQPasteCommand::Update(const MQCommandUIObject& item)
{
    return UpdateEnabled(item, MQClipboard::HasData(MQClipboard::TextDataType(), kGeneral)
                                   || MQClipboard::HasData(MQClipboard::EngineScrapDataType(), kGeneral)
                                   || MQClipboard::HasData(MQClipboard::ListItemsDataType(), kGeneral));
}

bool MQClearCommand::Execute()
{
    if (mText == nullptr)
        return true;
    MQUndoGroup group(mText, kMQUndoPaneClear, false);
    mText->DeleteRange(MQSmartExtendRangeSpec(MQSelectionRangeSpec(), false));
    return true;
}

bool MQClearCommand::Update(const MQCommandUIObject& item)
{
    return UpdateEnabled(item, HasRangeSelected());
}

bool MQSelectAllCommand::Execute()
{
    if (mText != nullptr)
        mDisplay.SetSelection(MQDocumentRangeSpec(), true);
    return true;
}

bool MQSelectAllCommand::Update(const MQCommandUIObject& item)
{
    // An empty text has nothing to select, so the item is disabled but still counts as updated.
    return UpdateEnabled(item, mText != nullptr && mText->GetTextLength() > 0);
}

// ---- Display modes.

bool MQChangeDisplayModeCommand::Execute()
{
    static const char* const kEvents[] = {"Script Page View", "Script Speed View", "Script Normal View"};
    // Keeps the index inside the three names; any other mode goes on without an event.
    if (mMode >= 0 && mMode <= 2)
        SendUsageEvent(MQString(kEvents[mMode]));
    if (mMode == mPane.GetDisplayMode())
        return true;
    MQTelaText* text = mPane.GetTelaText();
    // Without a text there is no caret to hold in place, so the mode is simply set and no
    // notification is posted.
    if (text == nullptr) {
        mPane.SetDisplayMode(mMode);
        return true;
    }
    {
        // Both guards last until the inner block closes and end in reverse order, the update guard
        // first. The scroll report and redraw below run after both are gone.
        MQTelaDeactivator hidden(*text);
        MQTextUpdateGuard update(text, true);
        // Must be measured before the mode changes, as the new mode may place the caret elsewhere.
        const std::int32_t before = mPane.GetCaretOffsetFromTop();
        mPane.SetDisplayMode(mMode);
        Center().PostNotification(MQNotificationNames::kChangeDisplayMode, static_cast<MQDisplayPane*>(&mPane));
        if (MQScrollable* scrollable = mPane.GetScrollable()) {
            // Brings the selection into view first; the second measurement then shows how far the
            // caret still is from its old height.
            scrollable->ScrollToRange(0, MQSelectionRangeSpec());
            const std::int32_t after = mPane.GetCaretOffsetFromTop();
            // The scale is in thousandths. With the caret at 100 before and 160 after and a scale
            // of 1500, the difference of 60 is divided by 1.5 and the view scrolls by 40. A scale
            // of zero or less counts as 1, which avoids a division by zero.
            const double scale = text->GetScale() / 1000.0;
            const auto by = static_cast<std::int32_t>(std::lround((after - before) / (scale > 0 ? scale : 1.0)));
            if (by != 0)
                scrollable->ScrollTo(0, by);
        }
    }
    mPane.ReportScrollPosition();
    mPane.Redraw();
    return true;
}

bool MQChangeDisplayModeCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!MQIsFrontDocumentShared() && mPane.CanSetDisplayMode(mMode));
    item.SetChecked(mMode == mPane.GetDisplayMode());
    return true;
}

bool MQDisabledChangeDisplayModeCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(false);
    item.SetChecked(mMode == mPane.GetDisplayMode());
    return true;
}

// ---- Split view commands.

namespace {

MQView* PaneNumbered(MQSplitView& view, int paneNumber)
{
    // Any number other than 2 means the first pane.
    return paneNumber == 2 ? view.GetSecondPane() : view.GetFirstPane();
}

// Puts the pane back to the type and mode and leaves the way back to what
// it showed as the inverse step. The step lives in the script's history,
// which goes with the document and so with the window and its split view.
MQUndoAction PaneTypeRestorer(MQSplitView* view, int paneNumber, std::uint16_t type, std::int32_t mode)
{
    // Everything is captured by value, since the step runs long after the command has gone. The
    // next restorer is built only when this one runs, so the recursion goes one step at a time.
    return [view, paneNumber, type, mode](MQUndoObject&, MQUndoObject& inverse) {
        MQView* pane = PaneNumbered(*view, paneNumber);
        // What the pane shows now must be read before SetPaneType replaces it, or the inverse
        // would lead back to the state just restored. A missing pane is noted as type 0, mode 0.
        const std::uint16_t nowType = pane != nullptr ? pane->GetPaneType() : std::uint16_t(0);
        const std::int32_t nowMode = pane != nullptr ? pane->GetPaneMode() : 0;
        view->SetPaneType(paneNumber, type, mode);
        Center().PostNotification(MQNotificationNames::kSplitViewChanged, view);
        inverse.SetAction(PaneTypeRestorer(view, paneNumber, nowType, nowMode));
    };
}

} // namespace

bool MQChangePanelTypeCommand::Execute()
{
    MQView* active = mView.GetActivePane();
    if (active == nullptr)
        return false;
    // Type and mode must both match: the same type in another mode is still a change and gets its
    // own undo step.
    if (active->GetPaneType() == mType && active->GetPaneMode() == mMode)
        return true;
    ScriptUndoable undoable(MQGetFrontScript());
    // The old type, mode and pane number are taken before the switch below, because the undo
    // action needs them afterwards.
    const std::uint16_t oldType = active->GetPaneType();
    const std::int32_t oldMode = active->GetPaneMode();
    const int paneNumber = mView.GetActivePaneNumber();
    if (mType == MQSplitViewState::kBeatBoardPane)
        SendUsageEvent(MQString("BeatBoardView"));
    mView.SetPaneType(paneNumber, mType, mMode);
    // Declared after the undoable it points to, so it is destroyed first and never outlives it.
    MQUndoGroup group(&undoable, kMQUndoPaneType, false);
    // Five records under consecutive types, 1034 to 1038: the opening one, the view, the old type,
    // the old mode and the pane number. The restoring action does not read them; it uses the
    // values it captured.
    undoable.RecordInUndoGroup(kMQUndoPaneType, nullptr);
    undoable.RecordInUndoGroup(kMQUndoPaneType + 1, &mView);
    undoable.RecordInUndoGroup(kMQUndoPaneType + 2, oldType, 0);
    undoable.RecordInUndoGroup(kMQUndoPaneType + 3, oldMode, 0);
    undoable.RecordInUndoGroup(kMQUndoPaneType + 4, paneNumber, 0);
    undoable.SetUndoGroupAction(PaneTypeRestorer(&mView, paneNumber, oldType, oldMode));
    Center().PostNotification(MQNotificationNames::kSplitViewChanged, &mView);
    return true;
}

bool MQChangePanelTypeCommand::Update(const MQCommandUIObject& item)
{
    const MQView* active = mView.GetActivePane();
    if (active == nullptr)
        return false;
    item.SetEnabled(!mDisabled);
    // The check mark compares type and mode as Execute does, so a checked item is one whose
    // Execute would change nothing.
    item.SetChecked(active->GetPaneType() == mType && active->GetPaneMode() == mMode);
    return true;
}

bool MQSplitViewCommand::Execute()
{
    // Choosing the current split again returns here, before the undo history is cleared.
    if (mMode == mView.GetSplitMode())
        return true;
    mView.SetSplitMode(mMode);
    if (MQScript* script = MQGetFrontScript()) {
        if (MQUndoMgr* undo = script->GetText().GetUndoMgr())
            undo->Clear();
    }
    Center().PostNotification(MQNotificationNames::kSplitViewChanged, &mView);
    return true;
}

bool MQSplitViewCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!mDisabled);
    // Set whether or not the command is disabled, so a greyed item still shows the current split.
    item.SetChecked(mMode == mView.GetSplitMode());
    return true;
}

bool MQSwapPanelsCommand::Execute()
{
    mView.SwapPanes();
    Center().PostNotification(MQNotificationNames::kSplitViewChanged, &mView);
    return true;
}

bool MQSwapPanelsCommand::Update(const MQCommandUIObject& item)
{
    // Swapping takes two panes, so the item is off in an unsplit view even when the command itself
    // is not disabled.
    item.SetEnabled(mView.IsSplit() && !mDisabled);
    return true;
}
