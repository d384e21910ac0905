/*
 * Carries out the buttons of the note list on the script of the active pane. Each action finds the
 * pane, gives up without one or while editing is blocked, opens an undo group, and has the note
 * manager make the change. The undo record and the change have a fixed order that differs by
 * action, because the record needs the note's id and paragraph while they can be found. A
 * notification then tells the observers, with the script's text as subject.
 */
#include "Common/Navigator/MQNavScriptNoteNavigatorController.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavBottomPaneController.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Shell/MQMarrowquillApp.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNotificationCenter.h"

#include <string>

namespace {

// The cast goes through MQTextInterface to settle which base of the text supplies the subject
// pointer.
MQSubject* TextSubject(MQScript& script)
{
    return static_cast<MQTextInterface*>(&script.GetText());
}

void DocumentModified(MQScript& script)
{
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQDocModifiedNotification), TextSubject(script));
    if (const MQDisplayMgr* displays = MQDisplayMgr::GetInstance()) {
        // There may be no active text display, for instance when another kind of pane is in front;
        // the notification has gone out by then either way.
        if (MQTextDisplay* display = displays->GetActiveTextDisplay())
            display->RefreshState();
    }
}

// The active pane's current note, when it still is one of its script's.
std::shared_ptr<MQScriptNote> CurrentNote(MQScriptPaneInterface& pane)
{
    const MQScriptNoteRef& current = pane.GetCurrentScriptNote();
    // The managers are compared before the id is looked up, because an id means something only
    // within its own manager: note 3 of another script must not be taken for note 3 of this one.
    // The lookup also turns the pane's bare pointer into a shared one that the callers can hold
    // while they change the note.
    if (current.note == nullptr || current.mgr != &pane.GetScript()->GetText().GetScriptNoteMgr())
        return nullptr;
    return current.mgr->GetNote(current.note->GetID());
}

} // namespace

MQNavScriptNoteNavigatorController::~MQNavScriptNoteNavigatorController() = default;

bool MQNavScriptNoteNavigatorController::IsEditingBlocked()
{
    // The actions ask this themselves as well as UpdateButtons, so a button still enabled when a
    // block begins does nothing.
    return MQMarrowquillApp::IsCommandBlockedForFrontDocument(MQNavBottomPaneController::kEditCommand);
}

void MQNavScriptNoteNavigatorController::AddNote(bool inScript)
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane == nullptr || IsEditingBlocked())
        return;
    MQScript& script = *pane->GetScript();
    SendUsageEvent(MQString(inScript ? "Script Note" : "General Note"));
    // The group opens before the message goes out, so edits the viewer applies to the old note
    // fall into the same undo step as the new note.
    const MQUndoGroup group(&script, kMQUndoAddScriptNote, false);
    // The viewer applies its pending edits to the old note first.
    if (const MQScriptNote* current = pane->GetCurrentScriptNote().note)
        MQSelectScriptNoteMessage::Deliver(current->GetID());
    MQScriptNoteMgr& notes = script.GetText().GetScriptNoteMgr();
    // A negative id means that no note was made; the method then leaves before anything is
    // recorded or announced. The record has to follow the insertion here, since the id does not
    // exist earlier.
    const std::int32_t id = notes.InsertNote(inScript, -1);
    if (id < 0)
        return;
    script.RecordInUndoGroup(kMQUndoAddScriptNote, id, notes.FindNoteParagraph(id));
    DocumentModified(script);
}

void MQNavScriptNoteNavigatorController::RemoveNote()
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane == nullptr || IsEditingBlocked())
        return;
    // This shared pointer keeps the note alive until the end of the method, also once the manager
    // has let go of it.
    const std::shared_ptr<MQScriptNote> note = CurrentNote(*pane);
    if (!note)
        return;
    MQScript& script = *pane->GetScript();
    MQScriptNoteMgr& notes = script.GetText().GetScriptNoteMgr();
    // The paragraph is looked up and recorded before the deletion; afterwards the manager could no
    // longer find the note's place.
    const std::int32_t paragraph = notes.FindNoteParagraph(note->GetID());
    const MQUndoGroup group(&script, kMQUndoDeleteScriptNote, false);
    script.RecordInUndoGroup(kMQUndoDeleteScriptNote, note->GetID(), paragraph);
    notes.DeleteNote(*note);
    DocumentModified(script);
}

void MQNavScriptNoteNavigatorController::ToggleAnchor()
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane == nullptr || IsEditingBlocked())
        return;
    const std::shared_ptr<MQScriptNote> note = CurrentNote(*pane);
    if (!note)
        return;
    MQScript& script = *pane->GetScript();
    MQScriptNoteMgr& notes = script.GetText().GetScriptNoteMgr();
    {
        // The inner block closes the undo group before the notification below, so observers react
        // to a finished step.
        const MQUndoGroup group(&script, kMQUndoScriptNoteAnchor, false);
        if (note->IsInScript()) {
            // The paragraph is asked for while the note still has its anchor; after the removal
            // there would be none to find.
            script.RecordInUndoGroup(kMQUndoScriptNoteAnchor, note->GetID(), notes.FindNoteParagraph(note->GetID()));
            notes.RemoveNoteAnchor(*note);
        } else {
            const std::int32_t at = script.GetText().ResolveRange(MQSelectionRangeSpec()).start;
            script.RecordInUndoGroup(kMQUndoScriptNoteAnchor, note->GetID(), at);
            notes.AnchorNoteAtSelection(*note);
        }
    }
    // The parameter is the note's id in decimal, so note 7 sends "7". The navigator window answers
    // this name by updating its bottom pane.
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(MQNotificationNames::kAllScriptNoteDataUpdated), MQString(std::to_string(note->GetID())),
        TextSubject(script));
}

void MQNavScriptNoteNavigatorController::UpdateButtons()
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    // A blocked pane offers no edit at all.
    if (pane == nullptr || IsEditingBlocked()) {
        EnableAddGeneral(false);
        EnableRemove(false);
        EnableAnchor(false);
        // The anchor mark stays truthful while the buttons are disabled. This branch also runs
        // without a pane, hence the null check first.
        SetAnchorState(pane != nullptr && CurrentNote(*pane) && CurrentNote(*pane)->IsInScript());
        EnableAddInScript(false);
        return;
    }
    const std::shared_ptr<MQScriptNote> note = CurrentNote(*pane);
    EnableAddGeneral(true);
    EnableRemove(note != nullptr);
    EnableAnchor(note != nullptr);
    SetAnchorState(note != nullptr && note->IsInScript());
    // Notes go into the script only from the script text pane (page,
    // speed and normal view), not from the cards or the outline.
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    const MQDisplayPane* active = displays != nullptr ? displays->GetActiveDisplayPane() : nullptr;
    // A null active pane makes the cast null too, so the button is disabled then without a
    // separate test.
    EnableAddInScript(dynamic_cast<const MQTextDisplay*>(active) != nullptr);
}
