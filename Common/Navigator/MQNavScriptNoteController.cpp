/*
 * Shows one script note and writes the user's edits back to it. The note is kept as an id plus the
 * manager it belongs to, mirrored in the active pane by SetCurrentScriptNote and looked up again
 * on each use. Update loads the controls, and the Apply methods each compare one control with the
 * note, record undo, change the note and post that it changed. Since those posts can come back as
 * Update calls, mApplying holds refreshes off during a commit; mFollowSelection likewise keeps the
 * text selection from choosing a note while the pane is being moved to one. Messages arrive
 * through HandleNotification once Subscribe has run.
 */
#include "Common/Navigator/MQNavScriptNoteController.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavScenePropertiesController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"
#include "Common/Navigator/MQScriptTextPaneNavigator.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQPaneNavigator.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Framework/Filter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <string>

namespace {

namespace names = MQNotificationNames;

// The manager lives inside the script's text, so the pointer is borrowed and must not outlive that
// script.
MQScriptNoteMgr* ActiveNotes()
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    return pane != nullptr ? &pane->GetScript()->GetText().GetScriptNoteMgr() : nullptr;
}

// A note without a type stores an empty string but shows the kNoType label. ApplyType turns the
// label back into the empty string, so the label itself is never stored.
std::string Shown(const std::string& type)
{
    return type.empty() ? MQNavScriptNoteController::kNoType : type;
}

} // namespace

// What one edit works on, filled by FindTarget. Script and manager are borrowed; the shared
// pointer keeps the note alive while the edit's notifications run, even if an observer drops it
// from elsewhere.
struct MQNavScriptNoteController::Target {
    MQScript* script = nullptr;
    MQScriptNoteMgr* notes = nullptr;
    std::shared_ptr<MQScriptNote> note;
};

MQNavScriptNoteController::MQNavScriptNoteController()
{
    // Only the remembered note is taken over. Filling the controls has to wait for the subclass
    // that implements them.
    MQNavScriptNoteController::BindToPane(nullptr);
}

MQNavScriptNoteController::~MQNavScriptNoteController()
{
    // Withdraws the bare address given to the center, whether or not Unsubscribe was called.
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

// ---- The current note.

std::shared_ptr<MQScriptNote> MQNavScriptNoteController::GetCurrentNote() const
{
    // Resolved from the id each time instead of keeping a pointer to the note. The result can be
    // null even with a manager set, so callers test it.
    return mNotes != nullptr && mNoteId >= 0 ? mNotes->GetNote(mNoteId) : nullptr;
}

// A null note with a manager is a valid state: that script's notes are in front but none is
// chosen, and the id is -1. The pane gets a raw pointer, which does not keep the note alive.
void MQNavScriptNoteController::SetCurrentScriptNote(const std::shared_ptr<MQScriptNote>& note, MQScriptNoteMgr* notes)
{
    mNotes = notes;
    mNoteId = note ? note->GetID() : -1;
    if (MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript())
        pane->SetCurrentScriptNote(MQScriptNoteRef{note.get(), notes});
}

void MQNavScriptNoteController::BindToPane(MQScriptPaneInterface* pane)
{
    if (pane == nullptr)
        pane = GetActiveScriptPane();
    if (pane == nullptr || pane->GetScript() == nullptr) {
        mNotes = nullptr;
        mNoteId = -1;
        return;
    }
    // Takes over what the pane remembers without writing anything back. The manager may be null
    // here; Update then puts the active script's in its place.
    const MQScriptNoteRef& current = pane->GetCurrentScriptNote();
    mNotes = current.mgr;
    mNoteId = current.note != nullptr ? current.note->GetID() : -1;
}

// Answers the note's id, not a row number, and -1 when there is no note. The pane is not
// consulted.
std::int32_t MQNavScriptNoteController::GetSelectedIndex(MQScriptPaneInterface* /*pane*/)
{
    const std::shared_ptr<MQScriptNote> note = GetCurrentNote();
    return note ? note->GetID() : -1;
}

// ---- The controls.

void MQNavScriptNoteController::Update()
{
    // Each applied field tells the navigator, which refreshes this pane:
    // the fields not yet applied keep what the user typed.
    if (mApplying)
        return;
    // These are the values shown when there is no note: empty name and text, the no-type label and
    // colour index 0.
    std::string name;
    std::string text;
    std::string type = kNoType;
    std::int32_t color = 0;
    // An id means something only within its own manager. When another script has come to the front
    // the old note is let go first, so that its id is not looked up among the new script's notes.
    MQScriptNoteMgr* active = ActiveNotes();
    if (active == nullptr)
        SetCurrentScriptNote(nullptr, nullptr);
    else if (mNotes != active)
        SetCurrentScriptNote(nullptr, active);
    // With nothing chosen the manager's first note is shown, so the pane is blank only when the
    // lookup finds no note at all.
    if (mNotes != nullptr && !GetCurrentNote())
        SetCurrentScriptNote(mNotes->GetFirstNote(), mNotes);
    const std::shared_ptr<MQScriptNote> note = GetCurrentNote();
    if (note) {
        name = note->GetName();
        text = GetScriptNotePlainText(*note);
        type = Shown(note->GetType());
        color = MQScriptNoteMgr::GetNoteColorIndex(note->GetColor());
    }
    const bool editable = note != nullptr && !IsEditingBlocked();
    EnableName(editable);
    EnableColor(editable);
    EnableNoteText(editable);
    EnableType(editable);
    // The caret is saved before the text is replaced and restored last, so a refresh does not move
    // it.
    const MQRange kept = GetNoteTextSelection();
    SetNameText(name);
    SetColorIndex(color);
    SetNoteText(text);
    // The list of types is rebuilt before the type is set, so that the choice is made in the
    // finished list.
    RebuildTypePopup();
    SetTypeText(type);
    SetNoteTextSelection(kept);
}

void MQNavScriptNoteController::Commit()
{
    // The saving check is made here for the whole commit; ApplyText does not make it itself.
    if (MQNavigator::GetInstance().IsSaveEnabled())
        CommitToPane(GetActiveScriptPaneWithScript());
}

void MQNavScriptNoteController::Flush()
{
    Commit();
}

void MQNavScriptNoteController::CommitToPane(MQScriptPaneInterface* pane)
{
    // Only the outermost call clears the flag. It finds mApplying false, so outer is true and the
    // flag ends false; a nested call finds it true, so outer is false and the flag stays true
    // until the first call is done.
    const bool outer = !mApplying;
    mApplying = true;
    try {
        // Name, colour and type go to the note of the active pane; only the text step uses the
        // pane passed in.
        ApplyName();
        ApplyColor();
        ApplyType();
        ApplyText(pane);
    } catch (...) {
        // Without this a throwing step would leave the flag set, and Update would return early
        // from then on.
        mApplying = !outer;
        throw;
    }
    mApplying = !outer;
}

// ---- Applying the edits.

bool MQNavScriptNoteController::FindTarget(MQScriptPaneInterface* pane, Target& target) const
{
    // Every path that writes asks: a pane blocked by a collaboration
    // session changes nothing.
    if (pane == nullptr || pane->GetScript() == nullptr || IsEditingBlocked())
        return false;
    target.script = pane->GetScript();
    target.notes = mNotes;
    target.note = GetCurrentNote();
    // False as well when no note is chosen, so after a true answer the Apply methods use all three
    // members without further tests.
    return target.note != nullptr && target.notes != nullptr;
}

// Returns true only when the note was changed. An equal name stops before the usage event, the
// undo group and the post, so repeated commits leave no trace.
bool MQNavScriptNoteController::ApplyName()
{
    Target target;
    if (!MQNavigator::GetInstance().IsSaveEnabled() || !HasNoteTextEditor() || !FindTarget(GetActiveScriptPaneWithScript(), target))
        return false;
    const std::string name = GetNameText();
    if (name == target.note->GetName())
        return false;
    SendUsageEvent(MQString("ScriptNote Title"));
    const MQUndoGroup group(target.script, kMQUndoScriptNoteName, false);
    // Recorded while the note still has its old name; after SetName there would be nothing to go
    // back to.
    target.script->RecordInUndoGroup(kMQUndoScriptNoteName, target.note->GetID(), 0);
    target.note->SetName(name);
    // The parameter carries the note's id as text, and the subject is the script text seen as its
    // MQTextInterface base. The other Apply methods post in the same form, so observers can treat
    // all fields alike.
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(names::kScriptNoteDataUpdated), MQString(std::to_string(target.note->GetID())),
        static_cast<MQTextInterface*>(&target.script->GetText()));
    return true;
}

bool MQNavScriptNoteController::ApplyColor()
{
    Target target;
    if (!MQNavigator::GetInstance().IsSaveEnabled() || !HasNoteTextEditor() || !FindTarget(GetActiveScriptPaneWithScript(), target))
        return false;
    // The popup's index is turned into a colour before comparing, since the note stores the colour
    // and not the index.
    const MQColor color = MQScriptNoteMgr::GetNoteColorForIndex(GetColorIndex());
    if (color == target.note->GetColor())
        return false;
    SendUsageEvent(MQString("ScriptNote Color"));
    const MQUndoGroup group(target.script, kMQUndoScriptNoteColor, false);
    target.script->RecordInUndoGroup(kMQUndoScriptNoteColor, target.note->GetID(), 0);
    target.note->SetColor(color);
    // The manager is told as well as the note, so a colour choice reaches beyond the note being
    // edited.
    target.notes->SetNewNoteColor(color);
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(names::kScriptNoteDataUpdated), MQString(std::to_string(target.note->GetID())),
        static_cast<MQTextInterface*>(&target.script->GetText()));
    return true;
}

// On cancel it answers false and leaves name as it was. Confirming an empty field answers true
// with an empty name, so the caller has to test for that too.
bool MQNavScriptNoteController::AskNewType(std::string& name)
{
    Filter anything;
    const MQInputResult result = ShowInputDialog(MQString("Enter Type:"), MQString("New ScriptNote Type"), MQString(),
                                                 MQString("OK"), anything);
    if (result.GetButton() != MQInputResult::kConfirmed)
        return false;
    name = result.GetText().str();
    return true;
}

bool MQNavScriptNoteController::ApplyType()
{
    Target target;
    if (!MQNavigator::GetInstance().IsSaveEnabled() || !FindTarget(GetActiveScriptPaneWithScript(), target))
        return false;
    // The choice is read first, then the popup is set back to the stored type. The "new type"
    // entry is a command rather than a type, and this way it does not stay showing while the
    // dialog is open or after a cancel.
    std::string chosen = GetTypeText();
    const std::string old = target.note->GetType();
    SetTypeText(Shown(old));
    if (chosen == kNoType)
        chosen.clear();
    if (chosen == kNewType) {
        std::string typed;
        if (AskNewType(typed) && !typed.empty()) {
            chosen = typed;
            // The typed name joins the manager's types and the popup is rebuilt before SetTypeText
            // shows it further down.
            target.notes->AddNoteType(typed);
            RebuildTypePopup();
        } else {
            // A cancelled or empty answer counts as choosing the old type, so the comparison below
            // ends the method without an undo step.
            chosen = old;
        }
    }
    // Both sides are in stored form here. For an untyped note left on the no-type label, an empty
    // string meets an empty string and nothing is written.
    if (chosen == old)
        return false;
    SendUsageEvent(MQString("ScriptNote Type"));
    const MQUndoGroup group(target.script, kMQUndoScriptNoteType, false);
    target.script->RecordInUndoGroup(kMQUndoScriptNoteType, target.note->GetID(), 0);
    target.note->SetType(chosen);
    target.notes->SetNewNoteType(chosen);
    SetTypeText(Shown(chosen));
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(names::kScriptNoteDataUpdated), MQString(std::to_string(target.note->GetID())),
        static_cast<MQTextInterface*>(&target.script->GetText()));
    return true;
}

// Compares plain text with plain text, so a note whose editor was not touched is not rewritten.
// Unlike the other fields it works through the caller's pane and asks neither for the active one
// nor whether saving is enabled.
bool MQNavScriptNoteController::ApplyText(MQScriptPaneInterface* pane)
{
    Target target;
    if (!HasNoteTextEditor() || !FindTarget(pane, target))
        return false;
    const std::string text = GetNoteText();
    if (text == GetScriptNotePlainText(*target.note))
        return false;
    SendUsageEvent(MQString("ScriptNote Text"));
    const MQUndoGroup group(target.script, kMQUndoScriptNoteText, false);
    target.script->RecordInUndoGroup(kMQUndoScriptNoteText, target.note->GetID(), 0);
    target.note->SetText(text, MQDocumentRangeSpec(), false, 0);
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(names::kScriptNoteDataUpdated), MQString(std::to_string(target.note->GetID())),
        static_cast<MQTextInterface*>(&target.script->GetText()));
    return true;
}

// ---- Selecting and moving.

void MQNavScriptNoteController::SelectNote(std::int32_t id)
{
    // Clearing does not commit the fields. Update then finds no current note and picks the
    // manager's first one, so -1 in effect goes back to the first note.
    if (id == -1) {
        SetCurrentScriptNote(nullptr, mNotes);
    } else {
        // The fields still hold edits of the previous note. They must be written before the id
        // changes, or the next commit would put them into the newly chosen note.
        Commit();
        if (MQScriptNoteMgr* active = ActiveNotes())
            SetCurrentScriptNote(active->GetNote(id), mNotes != nullptr ? mNotes : active);
    }
    Update();
}

void MQNavScriptNoteController::NavigateToNote(std::int32_t id, bool scroll)
{
    // The requested note decides, not the one shown before: a general
    // note has no anchor to select.
    MQScriptNoteMgr* active = ActiveNotes();
    const std::shared_ptr<MQScriptNote> note = active != nullptr ? active->GetNote(id) : nullptr;
    // All three must hold before the text pane moves: the note exists, belongs to the script, and
    // its paragraph is found, where a negative answer means it is not.
    if (note && note->IsInScript() && active->FindNoteParagraph(id) >= 0) {
        MQDisplayPane* pane = GetActiveDisplayPane();
        if (pane == nullptr)
            return;
        MakePaneNavigator(pane)->NavigateToNote(id, scroll);
        if (scroll)
            FocusPane(pane);
    }
    // Runs for general notes too, and after FocusPane, so the note editor is the last to be given
    // the focus.
    FocusNoteText();
}

// Answers true only when the pane was really moved; a replay not marked as coming from the
// controller is refused. It goes round NavigateScriptNote, so no command token is made for a move
// that was itself received.
bool MQNavScriptNoteController::ReplayRemoteNavigation(std::int32_t id, bool fromController)
{
    MQScriptNoteMgr* active = ActiveNotes();
    const std::shared_ptr<MQScriptNote> note = active != nullptr ? active->GetNote(id) : nullptr;
    if (!fromController || !note || !note->IsInScript() || active->FindNoteParagraph(id) < 0)
        return false;
    MQDisplayPane* pane = GetActiveDisplayPane();
    if (pane == nullptr)
        return false;
    // Scrolled and selected; the other user's window stays where it is.
    MakePaneNavigator(pane)->NavigateToNote(id, true);
    return true;
}

void MQNavScriptNoteController::NavigateScriptNote(std::int32_t id)
{
    // Moving the pane changes its selection, and SyncWithSelection would then choose the first
    // note of that paragraph. If it carries notes 7 and 9 and 9 was asked for, following the
    // selection would jump to 7.
    mFollowSelection = false;
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    try {
        NavigateToNote(id, true);
        if (pane != nullptr) {
            // The collaboration layer sends the move to the other copies.
            MQSPTextDelegateToken<int> token(pane->GetScript()->GetText(), kNavigateCommand, 1, id);
            // The answer is not used, because the local move has already been made above.
            token.CanExecute();
        }
    } catch (...) {
        // Restored on failure too, or the pane would stop following the selection for good.
        mFollowSelection = true;
        throw;
    }
    mFollowSelection = true;
}

void MQNavScriptNoteController::SyncWithSelection()
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane == nullptr || !mFollowSelection)
        return;
    MQSPText& text = pane->GetScript()->GetText();
    // Only the start of the selection counts: its paragraph's first run is asked for note ids. A
    // paragraph without notes leaves the shown note as it is, and of several ids the first is
    // taken.
    const std::int32_t start = text.ResolveRange(MQSelectionRangeSpec()).start;
    const MQSPParagraphRun* run = text.GetParagraphRunAt(text.ParagraphRangeAt(start).start);
    if (run == nullptr || run->GetScriptNoteIds().empty())
        return;
    // The choice goes out as a message instead of a direct SelectNote call; while subscribed, this
    // controller handles that message like any other.
    MQSelectScriptNoteMessage::Deliver(run->GetScriptNoteIds().front());
    MQNotificationCenter::GetInstance().PostNotification(names::kAllScriptNoteDataUpdated);
}

// ---- Notifications.

void MQNavScriptNoteController::Subscribe()
{
    // The scene double click is taken here as well, so that a split window's other half can follow
    // while this controller is the one subscribed.
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQSelectScriptNoteMessage::kName, MQNavigateScriptNoteMessage::kName,
                             MQNavigateScriptNoteNoScrollMessage::kName, names::kSceneDoubleClick})
        center.AddObserver(this, MQString(name), nullptr);
}

void MQNavScriptNoteController::Unsubscribe()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

void MQNavScriptNoteController::HandleNotification(const MQNotification& n)
{
    // Here the type of the message decides, not the name. A notification without a message fails
    // all three casts and reaches the name test for the double click.
    const MQMessage* message = n.GetMessage();
    if (const auto* select = dynamic_cast<const MQSelectScriptNoteMessage*>(message)) {
        SelectNote(select->GetNoteId());
        // Sent after SelectNote, so whoever refreshes on it already finds the new note in the
        // pane.
        if (MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript())
            MQNotificationCenter::GetInstance().PostNotification(MQString(kMQGeneralRefreshNavigatorNotification),
                                                                 pane->GetScript());
    } else if (const auto* navigate = dynamic_cast<const MQNavigateScriptNoteMessage*>(message)) {
        NavigateScriptNote(navigate->GetNoteId());
    } else if (const auto* quiet = dynamic_cast<const MQNavigateScriptNoteNoScrollMessage*>(message)) {
        // The quiet form neither scrolls nor gives the text pane the focus, and it makes no
        // command token, so the move stays local.
        NavigateToNote(quiet->GetNoteId(), false);
    } else if (n.GetName() == names::kSceneDoubleClick) {
        MQNavScenePropertiesController::SceneDoubleClicked();
    }
}
