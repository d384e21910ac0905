/*
 * Runs the menu commands on a scene pane's selection and moves a pane to a given scene or note.
 * The editing commands take the selected scenes from the pane as references and hand them to the
 * script. Where scenes are removed or pasted, the pane is then refreshed and a new selection is
 * made by index, because the old places have shifted. The scene commands hold the pane by
 * reference, so it must outlive them, while the outline command and the navigator hold pointers
 * and test them before use.
 */
#include "Common/ScenePanes/MQScenePaneCommands.h"

#include "Common/ScenePanes/MQOutlinePane.h"
#include "Common/ScenePanes/MQScenePane.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoGroup.h"

#include "Common/Foundation/MQNotificationCenter.h"

#include <algorithm>

bool MQScenePaneCommand::UpdateForSelection(const MQCommandUIObject& item) const
{
    if (mPane.GetScript() == nullptr)
        return true;
    const MQScript::SceneList refs = mPane.GetSelectedScenes();
    bool enabled = false;
    if (!refs.empty()) {
        // Only the first selected scene decides: an empty range, such as 40 to 40, disables the
        // item even if later scenes have text.
        const MQRange range = refs.front().GetRange();
        enabled = range.start < range.end;
    }
    item.SetEnabled(enabled);
    return true;
}

namespace {

// Cut and clear: the scene at the last selected place is selected after.
template <typename Remove>
bool RemoveSelectedScenes(MQScenePane& pane, Remove remove)
{
    MQScript* script = pane.GetScript();
    const MQScript::SceneList refs = pane.GetSelectedScenes();
    if (script == nullptr || refs.empty())
        return true;
    // The place is looked up while the scene is still in the script; after the removal the
    // reference no longer names a scene there.
    const std::int32_t last = script->FindSceneIndex(refs.back());
    remove(*script, refs);
    // Refreshing comes first so that the count and the selection below refer to the list after the
    // removal.
    pane.RefreshItems();
    // With 6 scenes and 4 and 5 removed, last is 5 and 4 scenes remain, so min(5, 3) selects scene
    // 3. If none remain, the index passed is -1.
    pane.SelectScene(std::min(last, pane.GetSceneCount() - 1));
    return true;
}

} // namespace

bool MQScenePaneCutCommand::Execute()
{
    return RemoveSelectedScenes(mPane, [](MQScript& script, const MQScript::SceneList& refs) {
        script.CutScenes(refs);
    });
}

bool MQScenePaneClearCommand::Execute()
{
    return RemoveSelectedScenes(mPane, [](MQScript& script, const MQScript::SceneList& refs) {
        script.ClearScenes(refs);
    });
}

bool MQScenePaneCopyCommand::Execute()
{
    if (MQScript* script = mPane.GetScript())
        script->CopyScenes(mPane.GetSelectedScenes());
    return true;
}

bool MQScenePanePasteCommand::Execute()
{
    MQScript* script = mPane.GetScript();
    if (script == nullptr)
        return true;
    // The whole scrap is read (and a damaged one refused and reported)
    // before anything changes.
    MQTelaText::RunGuarded([&] {
        const std::unique_ptr<MQSceneCopyScrap> scrap = MQSceneCopyScrap::ReadFromClipboard();
        // This leaves only the lambda; Execute still returns true, so a refused paste counts as
        // handled.
        if (!scrap)
            return;
        const MQSceneRef current = mPane.GetCurrentScene();
        // Without a current scene the place is -1, which makes the pasted scenes start at index 0.
        const std::int32_t c = current.IsEmpty() ? -1 : script->FindSceneIndex(current);
        // The script is given only the place; the scrap read above serves as the check and
        // supplies the scene count below.
        script->PasteScenesFromClipboard(c);
        mPane.RefreshItems();
        mPane.SelectScene(c + 1);
        // SelectScene has already taken the first pasted scene, so the loop starts at 2: with c at
        // 3 and 3 scenes pasted, scene 4 is selected and 5 and 6 are added.
        for (std::int32_t i = 2; i <= scrap->GetSceneCount(); ++i)
            mPane.AddSceneToSelection(c + i);
    });
    return true;
}

bool MQScenePanePasteCommand::Update(const MQCommandUIObject& item)
{
    const bool hasScenes = MQClipboard::HasData(MQSceneCopyScrap::ClipboardType(), MQClipboardImp::kGeneralPasteboard);
    // A paste needs a selection to fix its place, except in an empty pane, where there is nothing
    // to select.
    item.SetEnabled(hasScenes && (!mPane.GetSelectedScenes().empty() || mPane.GetSceneCount() == 0));
    return true;
}

bool MQScenePaneSelectAllCommand::Execute()
{
    mPane.SelectAll();
    return true;
}

bool MQScenePaneSelectAllCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    return true;
}

bool MQScenePaneFontCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    return true;
}

bool MQScenePaneInsertNewSceneCommand::Execute()
{
    mPane.InsertNewScene();
    return true;
}

bool MQScenePaneInsertNewSceneCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(IsEnabled());
    return true;
}

std::int32_t MQSceneColorCommand::ColorIndexOf(std::int32_t id)
{
    // Id 1425 gives 1 and 1431 gives 7; 1424 falls outside the range and gives 0, as does an
    // unknown id.
    return id >= 1425 && id <= 1431 ? id - 1424 : 0;
}

bool MQSceneColorCommand::Execute()
{
    MQScript* script = mPane.GetScript();
    if (script == nullptr)
        return true;
    const std::int32_t index = ColorIndexOf(mId);
    const MQScript::SceneList refs = mPane.GetSelectedScenes();
    if (!refs.empty()) {
        {
            const MQUndoGroup group(script, kMQUndoSceneColor, false);
            // The scenes are recorded while they still have their old colours; the inner block
            // closes the group before the loop sets the new ones.
            script->RecordInUndoGroup(kMQUndoSceneColor, &refs);
        }
        for (const MQSceneRef& scene : refs)
            scene.SetColorIndex(index);
    }
    // Posted after the colours are set, so a listener that reads them gets the new values.
    MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kScenePropertiesChanged, script);
    return true;
}

bool MQSceneColorCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    return true;
}

// ---- Outline fields

bool MQHideShowOutlineFieldCommand::IsEnabled()
{
    return mPane != nullptr && mField >= 1 && mField <= 3;
}

bool MQHideShowOutlineFieldCommand::Execute()
{
    if (mPane == nullptr)
        return false;
    // Toggling a field can change how tall the scenes are drawn, so the top scene is noted
    // beforehand and revealed again afterwards.
    const std::int32_t top = mPane->GetFirstVisibleScene();
    switch (mField) {
    case 1: mPane->SetShowField1(!mPane->GetShowField1()); break;
    case 2: mPane->SetShowField2(!mPane->GetShowField2()); break;
    case 3: mPane->SetShowField3(!mPane->GetShowField3()); break;
    default: return false;
    }
    mPane->RevealScene(top);
    return true;
}

bool MQHideShowOutlineFieldCommand::Update(const MQCommandUIObject& item)
{
    if (!IsEnabled()) {
        item.SetEnabled(false);
        return false;
    }
    item.SetEnabled(true);
    item.SetTitle(MQString(mPane->GetFieldMenuTitle(mField)));
    return true;
}

// ---- Pane navigator

MQScenePaneNavigator::~MQScenePaneNavigator() = default;

void MQScenePaneNavigator::NavigateToScene(std::int32_t index)
{
    // The cast gives null both for a null pane and for a pane of another kind, so one test covers
    // the two.
    auto* pane = dynamic_cast<MQScenePane*>(mPane);
    if (pane == nullptr)
        return;
    pane->SelectScene(index);
    pane->ScrollSceneToTop(index);
}

void MQScenePaneNavigator::NavigateToNote(std::int32_t noteId, bool scroll)
{
    auto* pane = dynamic_cast<MQScenePane*>(mPane);
    if (pane == nullptr || pane->GetScript() == nullptr)
        return;
    MQScript& script = *pane->GetScript();
    MQSPText& text = script.GetText();
    const MQScriptNoteMgr& notes = text.GetScriptNoteMgr();
    // An unknown note id returns before the helper is released or the selection changes.
    if (notes.GetNote(noteId) == nullptr)
        return;
    text.ReleaseScriptNoteHelper();
    // The note's id leads to its paragraph, and the paragraph to the index of the scene that holds
    // it.
    const std::int32_t scene = script.GetSceneIndexAt(notes.FindNoteParagraph(noteId));
    pane->SelectScene(scene);
    if (scroll)
        pane->ScrollSceneToTop(scene);
}
