/*
 * Keeps one scene index and moves values both ways between the pane's controls and that scene. The
 * index is held twice, here and in the active script pane's selected-scene pair, and
 * SetCurrentScene writes both; BindToPane only reads the pane's copy. Update fills the controls
 * from the script, while Commit, Flush and CommitToPane all end in ApplyChanges, which compares
 * each control with the script and writes only what differs. An index of -1 means no single scene:
 * then the selection decides whether the controls go blank or offer a shared colour. Subscribe
 * must run before scene messages reach HandleNotification.
 */
#include "Common/Navigator/MQNavScenePropertiesController.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"
#include "Common/Navigator/MQScriptTextPaneNavigator.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQPaneNavigator.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringResource.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <string>

namespace {

// A function-local static is built on first use, so the switcher can be set from start-up code in
// any order. There is one for the whole program, shared by all controllers, which is why
// SceneDoubleClicked can be static.
MQNavScenePropertiesController::SplitSwitcher& Switcher()
{
    static MQNavScenePropertiesController::SplitSwitcher switcher;
    return switcher;
}

// A caret in a script text selects no scene, yet stands in one: that one.
MQScript::SceneList SelectedScenes(const MQScriptPaneInterface& pane)
{
    MQScript::SceneList selected = pane.GetSelectedScenes();
    if (selected.empty()) {
        const MQSceneRef current = pane.GetCurrentScene();
        if (current.IsValid())
            selected.push_back(current);
    }
    return selected;
}

// The scenes an edit of one scene records: the current one unless several
// are selected.
MQScript::SceneList Recorded(const MQSceneRef& scene, const MQScript::SceneList& selected)
{
    return selected.size() < 2 ? MQScript::SceneList{scene} : selected;
}

} // namespace

// Replaces the earlier switcher; an empty function turns the double click into a no-op, because
// SceneDoubleClicked tests for it.
void MQNavScenePropertiesController::SetSplitSwitcher(SplitSwitcher switcher)
{
    Switcher() = std::move(switcher);
}

MQNavScenePropertiesController::MQNavScenePropertiesController()
{
    // The class-qualified call avoids virtual dispatch, which would not reach a subclass from here
    // anyway. Update must not be called at this point: the controls are pure virtual until the
    // subclass is built.
    MQNavScenePropertiesController::BindToPane(nullptr);
}

MQNavScenePropertiesController::~MQNavScenePropertiesController()
{
    // Subscribe hands the center this object's bare address, so it is withdrawn here even when
    // nobody called Unsubscribe.
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

// ---- The current scene.

void MQNavScenePropertiesController::BindToPane(MQScriptPaneInterface* pane)
{
    if (pane == nullptr)
        pane = GetActiveScriptPane();
    MQScript* script = pane != nullptr ? pane->GetScript() : nullptr;
    if (script == nullptr) {
        mCurrentScene = -1;
        return;
    }
    // The pane's remembered scene wins. Without one, a single selected scene, or the scene holding
    // the caret, is taken; several selected scenes leave the index at -1, which Update reads as
    // the shared-colour case.
    mCurrentScene = pane->GetSelectedScene().sceneIndex;
    if (mCurrentScene == -1) {
        const MQScript::SceneList selected = SelectedScenes(*pane);
        if (selected.size() == 1)
            mCurrentScene = script->FindSceneIndex(selected.front());
    }
}

// Asks the given pane and leaves this controller's own index alone. Unlike BindToPane, it answers
// the index of the pane's current scene when several are selected, and -1 only when there is no
// script or no scene at all.
std::int32_t MQNavScenePropertiesController::GetSelectedIndex(MQScriptPaneInterface* pane)
{
    if (pane == nullptr || pane->GetScript() == nullptr)
        return -1;
    if (pane->GetSelectedScene().sceneIndex != -1)
        return pane->GetSelectedScene().sceneIndex;
    if (SelectedScenes(*pane).empty())
        return -1;
    return pane->GetScript()->FindSceneIndex(pane->GetCurrentScene());
}

void MQNavScenePropertiesController::SetCurrentScene(std::int32_t index)
{
    mCurrentScene = index;
    if (MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript()) {
        // The pair is read, changed and written back so that whatever else it holds survives.
        // Without an active script only the member changes.
        MQSelectedScene chosen = pane->GetSelectedScene();
        chosen.sceneIndex = index;
        pane->SetSelectedScene(chosen);
    }
}

// Follows the text selection into the scene index, but does not redraw: the controls change only
// when Update runs.
void MQNavScenePropertiesController::SyncWithSelection()
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane != nullptr && SelectedScenes(*pane).size() == 1) {
        MQScript* script = pane->GetScript();
        const MQRange range = pane->GetCurrentScene().GetRange();
        // The current scene's range is turned back into the script's own scene list, and the first
        // entry gives the index. An empty list falls through to -1, as do no selection and a
        // selection of several scenes.
        const MQScript::SceneList inside = script->BuildSceneList(MQRangeSpec(range.start, range.end));
        if (!inside.empty()) {
            SetCurrentScene(script->FindSceneIndex(inside.front()));
            return;
        }
    }
    SetCurrentScene(-1);
}

// Never reports that no scene is chosen: with an index of -1 it answers heading 0. Callers have to
// test mCurrentScene first, as Update does before it uses the title, summary or colour.
MQSceneRef MQNavScenePropertiesController::CurrentScene() const
{
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane == nullptr)
        return MQSceneRef();
    return pane->GetScript()->GetSceneHeading(mCurrentScene < 0 ? 0 : mCurrentScene);
}

// ---- The controls.

void MQNavScenePropertiesController::Update()
{
    // Without a script in front the old index would point into a script that is no longer shown,
    // so it is dropped before anything is read.
    MQScriptPaneInterface* pane = GetActiveScriptPaneWithScript();
    if (pane == nullptr)
        mCurrentScene = -1;
    const MQSceneRef scene = CurrentScene();
    const MQScript::SceneList selected = pane != nullptr ? SelectedScenes(*pane) : MQScript::SceneList();
    const bool editable = !IsEditingBlocked();
    if (mCurrentScene >= 0) {
        EnableTitle(editable);
        SetTitleText(scene.GetTitle());
        EnableSummary(editable);
        // Setting the text loses the caret and the scroll position, so the selection is saved
        // before and put back after. Otherwise a refresh would throw the user out of the place
        // being edited.
        const MQRange kept = GetSummarySelection();
        SetSummaryText(scene.GetSummary());
        SetSummarySelection(kept);
        EnableColor(editable);
        SetColorIndex(scene.GetColorIndex());
        EnableHeading(editable);
        SetHeadingText(scene.GetHeadingText());
        return;
    }
    EnableTitle(false);
    SetTitleText(std::string());
    SetSummaryText(std::string());
    EnableSummary(false);
    // Nothing selected: every control is blank and disabled, and colour -1 shows no item.
    if (selected.size() < 2) {
        EnableColor(false);
        SetColorIndex(-1);
        EnableHeading(false);
        SetHeadingText(std::string());
        return;
    }
    // The member is already negative here; the call is made to clear the index remembered in the
    // pane as well.
    SetCurrentScene(-1);
    // Several scenes take one colour, unless this user may not edit.
    EnableColor(editable);
    // Starts from the first scene's colour and falls to -1 at the first that differs. Colours 3,
    // 3, 5 give -1, and a later 3 cannot bring it back, since it differs from -1 too. ApplyColor
    // ignores -1, so a mixed selection is not recoloured by a mere commit.
    std::int32_t shared = selected.front().GetColorIndex();
    for (const MQSceneRef& each : selected) {
        if (each.GetColorIndex() != shared)
            shared = -1;
    }
    SetColorIndex(shared);
    EnableHeading(false);
    // A missing or empty resource falls back to the built-in heading.
    std::string heading = MQStringResource(kMultipleScenesString).GetString();
    SetHeadingText(heading.empty() ? kMQSeveralScenesHeading : heading);
}

void MQNavScenePropertiesController::Commit()
{
    // The pane may be null here; ApplyChanges tests for that.
    ApplyChanges(GetActiveScriptPaneWithScript());
}

void MQNavScenePropertiesController::Flush()
{
    Commit();
}

void MQNavScenePropertiesController::CommitToPane(MQScriptPaneInterface* pane)
{
    ApplyChanges(pane);
}

// ---- Applying the edits.

void MQNavScenePropertiesController::ApplyChanges(MQScriptPaneInterface* pane)
{
    // A pane blocked by a collaboration session keeps the script as it is,
    // whatever path asked for the edit.
    if (pane == nullptr || pane->GetScript() == nullptr || !MQNavigator::GetInstance().IsSaveEnabled()
        || IsEditingBlocked())
        return;
    MQScript* script = pane->GetScript();
    const MQScript::SceneList selected = SelectedScenes(*pane);
    // The heading is fetched even when no index is set, so the three steps below each look at
    // mCurrentScene and the selection for themselves.
    const MQSceneRef scene = script->GetSceneHeading(mCurrentScene < 0 ? 0 : mCurrentScene);
    bool changed = ApplyTitle(*pane, scene, selected.size());
    // The step stands left of the "or" on purpose: the other way round, a changed title would
    // short-circuit and the colour and summary would never be applied.
    changed = ApplyColor(*pane, scene) || changed;
    changed = ApplySummary(*pane, scene, selected.size()) || changed;
    if (!changed)
        return;
    // One notification covers all three fields. Its parameter is the scene's position when exactly
    // one scene is selected and stays empty otherwise, so observers must accept both forms.
    MQString parameter;
    if (SelectedScenes(*pane).size() == 1)
        parameter = MQString(std::to_string(scene.position));
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(MQNotificationNames::kScenePropertiesChanged), parameter, script);
}

bool MQNavScenePropertiesController::ApplyTitle(MQScriptPaneInterface& pane, const MQSceneRef& scene,
                                                std::size_t selected)
{
    if (selected != 1 && mCurrentScene < 0)
        return false;
    const std::string title = GetTitleText();
    // An unchanged title ends here, so committing again costs no undo step and no notification.
    if (scene.IsEmpty() || title == scene.GetTitle())
        return false;
    MQScript* script = pane.GetScript();
    SendUsageEvent(MQString("Scene Title"));
    const MQScript::SceneList recorded = Recorded(scene, SelectedScenes(pane));
    const MQUndoGroup group(script, kMQUndoSceneTitle, false);
    // The undo record has to be taken before SetTitle, while the script still holds the old title.
    // With three scenes selected all three are recorded, although only this one is changed.
    script->RecordInUndoGroup(kMQUndoSceneTitle, &recorded);
    scene.SetTitle(title);
    return true;
}

// Works on the current scene, or on the whole selection when there is none, which is how one
// choice colours several scenes.
bool MQNavScenePropertiesController::ApplyColor(MQScriptPaneInterface& pane, const MQSceneRef& scene)
{
    const std::int32_t index = GetColorIndex();
    const MQScript::SceneList concerned =
        mCurrentScene >= 0 ? MQScript::SceneList{scene} : SelectedScenes(pane);
    if (index == -1 || concerned.empty() || concerned.front().IsEmpty())
        return false;
    // Only scenes that really change are recorded and set. Choosing 4 for scenes coloured 4, 2, 4
    // touches just the second; if all were 4 there would be no undo step.
    MQScript::SceneList differing;
    for (const MQSceneRef& each : concerned) {
        if (each.GetColorIndex() != index)
            differing.push_back(each);
    }
    if (differing.empty())
        return false;
    MQScript* script = pane.GetScript();
    SendUsageEvent(MQString("Scene Color"));
    {
        const MQUndoGroup group(script, kMQUndoSceneColor, false);
        script->RecordInUndoGroup(kMQUndoSceneColor, &differing);
    }
    for (const MQSceneRef& each : differing)
        each.SetColorIndex(index);
    return true;
}

bool MQNavScenePropertiesController::ApplySummary(MQScriptPaneInterface& pane, const MQSceneRef& scene,
                                                  std::size_t selected)
{
    // The editor is asked about before its text is read: without one there is no user text to
    // compare, and the stored summary must stay.
    if ((selected != 1 && mCurrentScene < 0) || !HasSummaryEditor() || scene.IsEmpty())
        return false;
    const std::string summary = GetSummaryText();
    if (summary == scene.GetSummary())
        return false;
    MQScript* script = pane.GetScript();
    SendUsageEvent(MQString("Scene Summary"));
    const MQScript::SceneList recorded = Recorded(scene, SelectedScenes(pane));
    const MQUndoGroup group(script, kMQUndoSceneSummary, false);
    script->RecordInUndoGroup(kMQUndoSceneSummary, &recorded);
    scene.SetSummary(summary);
    return true;
}

// ---- Notifications.

void MQNavScenePropertiesController::Subscribe()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQNavigateSceneMessage::kName, MQSelectSceneMessage::kName, MQNotificationNames::kSceneDoubleClick})
        center.AddObserver(this, MQString(name), nullptr);
}

void MQNavScenePropertiesController::Unsubscribe()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

// The name picks the branch and the cast then checks the payload, so a notification without the
// expected message is ignored. Navigating moves the text pane; selecting only changes the index
// and redraws the controls.
void MQNavScenePropertiesController::HandleNotification(const MQNotification& n)
{
    const MQString& name = n.GetName();
    if (name == MQNavigateSceneMessage::kName) {
        if (const auto* message = dynamic_cast<const MQNavigateSceneMessage*>(n.GetMessage()))
            NavigateActivePane(message->GetSceneIndex());
    } else if (name == MQSelectSceneMessage::kName) {
        if (const auto* message = dynamic_cast<const MQSelectSceneMessage*>(n.GetMessage())) {
            SetCurrentScene(message->GetSceneIndex());
            Update();
        }
    } else if (name == MQNotificationNames::kSceneDoubleClick) {
        SceneDoubleClicked();
    }
}

// Moves the pane first and hands it the focus afterwards; without an active display pane nothing
// happens.
void MQNavScenePropertiesController::NavigateActivePane(std::int32_t sceneIndex)
{
    MQDisplayPane* pane = GetActiveDisplayPane();
    if (pane == nullptr)
        return;
    MakePaneNavigator(pane)->NavigateToScene(sceneIndex);
    FocusPane(pane);
}

void MQNavScenePropertiesController::SceneDoubleClicked()
{
    // Only a scene pane (a script pane that moves its own way) with a
    // chosen scene, and only in a split window: the other half follows.
    MQDisplayPane* pane = GetActiveDisplayPane();
    // The cast answers null for a null pane as well as for one that shows no script, so one test
    // covers both.
    auto* scenes = dynamic_cast<MQScriptPaneInterface*>(pane);
    if (scenes == nullptr || scenes->GetScript() == nullptr || !Switcher())
        return;
    const MQScript::SceneList selected = SelectedScenes(*scenes);
    if (selected.empty() || !scenes->NewPaneNavigator())
        return;
    // The index is worked out from the clicked pane before the switcher makes the other half
    // active. The last scene of the list is followed: a selection listed as 4, 5, 6 sends the
    // other half to 6.
    const std::int32_t index = scenes->GetScript()->FindSceneIndex(selected.back());
    if (MQDisplayPane* other = Switcher()())
        MakePaneNavigator(other)->NavigateToScene(index);
}
