/*
 * Shows the cast of one scene in a table, with the arc beat text of the selected character, and
 * writes edits back to the script. The scene index and character name kept here are the shared
 * state: notifications, the table and the pane's selection set them, mostly through SetCurrent,
 * which also tells the active pane. Update then refreshes the controls from them. Scenes are
 * looked up by index on use, so SyncWithSelection or BindToPane has to renew the index when the
 * selection or the pane changes.
 */
#include "Common/Navigator/MQNavCastListController.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavScenePropertiesController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"
#include "Common/Navigator/MQScriptCast.h"
#include "Common/Navigator/MQScriptTextPaneNavigator.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQPaneNavigator.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A caret selects no range, yet stands in the scene that holds it.
std::size_t SelectedSceneCount(const MQScriptPaneInterface& pane)
{
    const std::size_t count = pane.GetSelectedScenes().size();
    return count == 0 && pane.GetCurrentScene().IsValid() ? 1 : count;
}

} // namespace

MQNavCastListController::MQNavCastListController()
{
    BindToPane(nullptr);
}

MQNavCastListController::~MQNavCastListController()
{
    // Repeats Unsubscribe, so that the notification centre is not left with a pointer to a
    // destroyed object when that was not called.
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

MQScript* MQNavCastListController::ActiveScript() const
{
    MQScriptPaneInterface* pane = GetActiveScriptPane();
    return pane ? pane->GetScript() : nullptr;
}

MQSceneRef MQNavCastListController::CurrentScene() const
{
    MQScript* script = ActiveScript();
    // The index is resolved in the script of the pane active now, so it has meaning only while
    // that is the script it was taken from.
    if (!script || mCurrentScene < 0)
        return MQSceneRef();
    return script->GetSceneHeading(mCurrentScene);
}

std::unique_ptr<MQScriptCast> MQNavCastListController::NewFrontScriptHandle()
{
    // Takes the front document's script, which may exist even when no script pane is active.
    MQScript* script = GetFrontScript();
    return script ? std::make_unique<MQScriptCast>(script) : nullptr;
}

MQCastEntryList MQNavCastListController::RefreshCastList()
{
    const MQSceneRef scene = CurrentScene();
    // Callers get an empty list here, with the table and both buttons already off.
    if (!scene.IsValid()) {
        DisableCastTable();
        SetAddEnabled(false);
        SetRemoveEnabled(false);
        return MQCastEntryList();
    }
    EnableCastTable();
    MQCastEntryList cast = scene.GetCastList();
    SetCastTableEnabled(true);
    // A collaboration block turns off adding but leaves the table enabled, so names can still be
    // selected and their arc beats read.
    SetAddEnabled(!IsEditingBlocked());
    UpdateRemoveButton();
    return cast;
}

void MQNavCastListController::UpdateRemoveButton()
{
    const MQSceneRef scene = CurrentScene();
    SetRemoveEnabled(scene.IsValid() && !scene.GetCastList().empty() && CanEditCharacter(SelectedCharacterName()));
}

bool MQNavCastListController::CanEditCharacter(const std::string& name) const
{
    // The table stays editable through a collaboration block unless asked here.
    const MQSceneRef scene = CurrentScene();
    if (!scene.IsValid() || IsEditingBlocked())
        return false;
    const MQScriptCast cast(scene.GetScript());
    // Only a character who is in the scene but has no words there qualifies, so the remove button
    // stays off for speaking ones.
    return cast.IsInScene(name, scene) && !cast.IsSpeakingInScene(name, scene);
}

std::string MQNavCastListController::SelectedCharacterName() const
{
    const int row = GetSelectedRow();
    return row < 0 ? std::string() : GetNameAtRow(row);
}

void MQNavCastListController::ShowArcBeat(const std::string& name)
{
    if (name.empty()) {
        // No name means no selection either: the text, the field and the table row are cleared
        // together.
        SetArcBeatText(std::string());
        DisableArcBeat();
        DeselectAll();
        return;
    }
    SetArcBeatText(CurrentScene().GetCastEntryText(name));
    if (IsEditingBlocked())
        DisableArcBeat();
    else
        EnableArcBeat();
}

void MQNavCastListController::SetCurrent(std::int32_t sceneIndex, const std::string& name)
{
    mCurrentScene = sceneIndex;
    mCurrentCharacter = name;
    const MQCastEntryList cast = CurrentScene().GetCastList();
    // Stays -1 when the cast lacks the name; BindToPane likewise reads a negative item index as no
    // character.
    int row = -1;
    if (CastListContains(cast, name)) {
        const auto exact = std::find(cast.begin(), cast.end(), name);
        row = static_cast<int>(std::distance(cast.begin(), exact));
    }
    MQScriptPaneInterface* pane = GetActiveScriptPane();
    if (pane && pane->GetScript())
        pane->SetSelectedScene(MQSelectedScene{sceneIndex, row});
}

void MQNavCastListController::SelectCharacter(const std::string& character)
{
    // A copy: the name may be the current one, which is cleared first.
    const std::string name = character;
    SetCurrent(mCurrentScene, std::string());
    const MQCastEntryList cast = CurrentScene().GetCastList();
    // Matches without regard to case and then keeps the list's spelling, so a request for "ANNA"
    // settles on an entry "Anna".
    const auto it = std::find_if(cast.begin(), cast.end(),
                                 [&name](const MQCastEntry& entry) { return EqualsIgnoringCase(entry.name, name); });
    int row = 0;
    if (it != cast.end()) {
        row = static_cast<int>(std::distance(cast.begin(), it));
        SetCurrent(mCurrentScene, it->name);
    } else if (!RefreshCastList().empty()) {
        // The name is not in this cast. As the current one has been cleared, Update falls back to
        // the first entry and calls SelectCharacter again; that name is in the list, so the
        // recursion ends there.
        Update();
    }
    // Left out while CommitToPane notifies, so that saving an arc beat does not move the table's
    // selection.
    if (!mCommittingArcBeat)
        SelectRow(row);
}

void MQNavCastListController::Update()
{
    const MQCastEntryList cast = RefreshCastList();
    if (!cast.empty())
        SelectCharacter(mCurrentCharacter.empty() ? cast.front().name : mCurrentCharacter);
    else
        mCurrentCharacter.clear();
    ShowArcBeat(mCurrentCharacter);
    std::string heading;
    if (MQScriptPaneInterface* pane = GetActiveScriptPane()) {
        const std::size_t selected = SelectedSceneCount(*pane);
        // With no scene selected neither case applies and the heading is blank.
        if (selected == 1) {
            heading = CurrentScene().GetHeadingText();
            SetHeadingEnabled(true);
        } else if (selected >= 2) {
            heading = MQStringResource(MQNavScenePropertiesController::kMultipleScenesString).GetString();
            if (heading.empty())
                heading = kMQSeveralScenesHeading;
            SetHeadingEnabled(false);
        }
    }
    SetHeadingText(heading);
}

void MQNavCastListController::Commit()
{
    if (MQNavigator::GetInstance().IsSaveEnabled())
        CommitToPane(GetActiveScriptPane());
}

void MQNavCastListController::CommitToPane(MQScriptPaneInterface* pane)
{
    if (mCurrentCharacter.empty() || !pane || !pane->GetScript() || !HasArcBeatEdit() || IsEditingBlocked())
        return;
    MQScript& script = *pane->GetScript();
    const MQSceneRef scene = script.GetSceneHeading(mCurrentScene);
    if (!scene.IsValid() || !scene.GetOrCreateParagraphRun())
        return;
    const std::string text = GetArcBeatText();
    const std::string old = scene.GetCastEntryText(mCurrentCharacter);
    // Unchanged text leaves no undo step and sends no notification.
    if (old == text)
        return;
    SendUsageEvent(MQString("Arc Beat Edited"));
    // The old text is written first, outside the undo group, so the entry holds it when
    // RecordInUndoGroup runs; the new text follows only after that record.
    scene.SetCastEntryText(mCurrentCharacter, old);
    {
        // The braces close the group before observers hear of the change.
        const MQUndoGroup group(&script, kMQUndoArcBeats, false);
        const std::vector<MQSceneRef> scenes{scene};
        script.RecordInUndoGroup(kMQUndoArcBeats, &scenes);
        scene.SetCastEntryText(mCurrentCharacter, text);
    }
    // Observers may come back into SelectCharacter while this is set. It must be cleared on the
    // exception path too, or later selections would no longer reach the table.
    mCommittingArcBeat = true;
    try {
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(
            MQString(kMQScenePropertiesChanged), MQString(std::to_string(scene.position)), &script);
    } catch (...) {
        mCommittingArcBeat = false;
        throw;
    }
    mCommittingArcBeat = false;
}

void MQNavCastListController::SyncWithSelection()
{
    MQScriptPaneInterface* pane = GetActiveScriptPane();
    MQScript* script = pane ? pane->GetScript() : nullptr;
    // None or several scenes clear the state; CurrentScene then answers an invalid scene and the
    // next Update turns the controls off.
    if (!script || SelectedSceneCount(*pane) != 1) {
        SetCurrent(-1, std::string());
        return;
    }
    const MQRange range = pane->GetCurrentScene().GetRange();
    const MQScript::SceneList scenes = script->BuildSceneList(MQRangeSpec(range.start, range.end));
    // The character name is kept; if the new scene's cast lacks it, the next Update picks the
    // first entry there.
    if (!scenes.empty())
        SetCurrent(script->FindSceneIndex(scenes.front()), mCurrentCharacter);
}

void MQNavCastListController::Subscribe()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQNavigateSceneMessage::kName, MQNotificationNames::kSceneDoubleClick,
                             MQSelectCharacterArcMessage::kName, MQSelectSceneMessage::kName})
        center.AddObserver(this, MQString(name), nullptr);
}

void MQNavCastListController::Unsubscribe()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

std::int32_t MQNavCastListController::GetSelectedIndex(MQScriptPaneInterface* pane)
{
    if (!pane)
        return -1;
    // The scene stored in the pane wins over the one its caret or selection stands in.
    if (pane->GetSelectedScene().sceneIndex != -1)
        return pane->GetSelectedScene().sceneIndex;
    MQScript* script = pane->GetScript();
    if (script && SelectedSceneCount(*pane) > 0)
        return script->FindSceneIndex(pane->GetCurrentScene());
    return -1;
}

void MQNavCastListController::BindToPane(MQScriptPaneInterface* pane)
{
    if (!pane)
        pane = GetActiveScriptPane();
    // Cleared first, so a pane without a script leaves nothing from the last one. Unlike
    // SetCurrent, this method only reads the pane.
    mCurrentScene = -1;
    mCurrentCharacter.clear();
    MQScript* script = pane ? pane->GetScript() : nullptr;
    if (!script)
        return;
    const MQSelectedScene selected = pane->GetSelectedScene();
    mCurrentScene = selected.sceneIndex;
    if (mCurrentScene == -1 && SelectedSceneCount(*pane) == 1)
        mCurrentScene = script->FindSceneIndex(pane->GetCurrentScene());
    const MQCastEntryList cast = script->GetSceneHeading(mCurrentScene).GetCastList();
    // The stored row may be -1 or lie past the end of the cast, and then no character is current.
    if (selected.itemIndex >= 0 && static_cast<std::size_t>(selected.itemIndex) < cast.size())
        mCurrentCharacter = CastEntryAt(cast, static_cast<std::size_t>(selected.itemIndex)).name;
}

void MQNavCastListController::Notify(const MQNotification& notification)
{
    const MQMessage* message = notification.GetMessage();
    // This one is known by its name, the others by their message type; with no message the casts
    // below give null and nothing happens.
    if (notification.GetName() == MQNotificationNames::kSceneDoubleClick) {
        MQNavScenePropertiesController::SceneDoubleClicked();
        return;
    }
    if (const auto* navigate = dynamic_cast<const MQNavigateSceneMessage*>(message)) {
        const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        if (!displays || navigate->GetSceneIndex() < 0)
            return;
        if (std::unique_ptr<MQPaneNavigator> navigator = MakePaneNavigator(displays->GetActiveDisplayPane()))
            navigator->NavigateToScene(navigate->GetSceneIndex());
    } else if (const auto* selected = dynamic_cast<const MQSelectSceneMessage*>(message)) {
        // The empty name makes Update choose the scene's first cast entry.
        SetCurrent(selected->GetSceneIndex(), std::string());
        Update();
    } else if (const auto* arc = dynamic_cast<const MQSelectCharacterArcMessage*>(message)) {
        SelectCharacter(arc->GetCharacterName());
        // Reads the name back from the table, where SelectCharacter has just selected the row.
        ShowArcBeat(SelectedCharacterName());
    }
}

void MQNavCastListController::SelectionChanged()
{
    // Keeps the scene and takes the character from the selected row; observers are then told
    // whether that character speaks in the scene.
    SetCurrent(mCurrentScene, SelectedCharacterName());
    const MQSceneRef scene = CurrentScene();
    if (!scene.IsValid())
        return;
    const bool speaking = MQScriptCast(scene.GetScript()).IsSpeakingInScene(mCurrentCharacter, scene);
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(speaking ? kMQSpeakingCharacterSelected : kMQNonSpeakingCharacterSelected),
        MQString(mCurrentCharacter), static_cast<MQTextInterface*>(scene.text));
}

void MQNavCastListController::AddClicked()
{
    const MQSceneRef scene = CurrentScene();
    if (!scene.IsValid() || IsEditingBlocked())
        return;
    const MQScriptCast cast(scene.GetScript());
    const std::string name = cast.MakeNewCharacterName(scene);
    cast.AddNonSpeakingCharacter(name, scene);
    // The name typed over the new one joins this step.
    mRecordRenameUndo = false;
    // The flag stays false until RenameCharacter finds the name left as it was or a rename done,
    // so a refused name can be retyped and still join.
    EditCharacter(name);
    SelectCharacter(SelectedCharacterName());
    ShowArcBeat(mCurrentCharacter);
    SendUsageEvent(MQString("AddNSChar"));
}

void MQNavCastListController::RemoveClicked()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    RemoveCharacter(GetNameAtRow(row));
    // If the removal cost the table its selection, the row above is taken: 3 gives 2, and 0 stays
    // 0.
    if (GetSelectedRow() < 0)
        SelectRow(std::max(row - 1, 0));
    SelectCharacter(SelectedCharacterName());
    ShowArcBeat(mCurrentCharacter);
}

void MQNavCastListController::RemoveCharacter(const std::string& name)
{
    const MQSceneRef scene = CurrentScene();
    if (!scene.IsValid() || IsEditingBlocked() || !CanEditCharacter(name))
        return;
    MQScriptCast(scene.GetScript()).RemoveNonSpeakingCharacter(name, scene);
    SendUsageEvent(MQString("RemoveNSChar"));
}

void MQNavCastListController::RenameInCurrentScene(const std::string& oldName, const std::string& newName)
{
    const MQSceneRef scene = CurrentScene();
    if (scene.IsValid() && scene.GetScript())
        RenameCharacter(oldName, newName, *scene.GetScript(), scene);
}

void MQNavCastListController::RenameCharacter(const std::string& oldName, const std::string& newName,
                                              MQScript& script, const MQSceneRef& scene)
{
    // An unchanged name ends the edit, and later renames record their own undo again.
    if (oldName == newName) {
        mRecordRenameUndo = true;
        return;
    }
    if (IsEditingBlocked())
        return;
    const MQScriptCast cast(&script);
    // A refused name reopens the editor on the old one, with the undo flag untouched.
    if (!cast.ValidateNonSpeakingName(newName, scene)) {
        EditCharacter(oldName);
        return;
    }
    std::string from = oldName;
    std::string to = newName;
    if (cast.RenameNonSpeakingCharacter(from, to, scene, mRecordRenameUndo))
        mRecordRenameUndo = true;
}
