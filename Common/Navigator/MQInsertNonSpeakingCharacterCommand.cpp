/*
 * Asks for a character name and adds it to a scene's cast through MQScriptCast. Execute settles
 * the scene and the default name once, then AskForName and InsertIfValid call each other until a
 * name passes or the dialog is cancelled. The scene pane command replaces the virtual scene, name
 * and enabling methods and inherits that loop, while the base versions work from the script text's
 * selection.
 */
#include "Common/Navigator/MQInsertNonSpeakingCharacterCommand.h"

#include "Common/Navigator/MQScriptCast.h"

#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/Filter.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQString.h"

bool MQInsertNonSpeakingCharacterCommand::Execute()
{
    SendUsageEvent(MQString("Non-Speaking Char"));
    if (!mScript)
        return false;
    const MQSceneRef scene = GetCurrentScene();
    AskForName(GetDefaultName(scene), scene);
    // True means the command ran, also when the dialog was cancelled.
    return true;
}

bool MQInsertNonSpeakingCharacterCommand::Update(const MQCommandUIObject& item)
{
    bool enabled = false;
    if (mScript) {
        const MQRange selection = mScript->GetText().SelectionRange();
        // A caret lists no scene, yet stands in the one that holds it.
        enabled = selection.start == selection.end
                      ? mScript->GetSceneHeading(mScript->GetSceneIndexAt(selection.start)).IsValid()
                      : mScript->BuildSceneList(MQRangeSpec(selection.start, selection.end)).size() == 1;
    }
    item.SetEnabled(enabled);
    return true;
}

std::string MQInsertNonSpeakingCharacterCommand::GetDefaultName(const MQSceneRef& scene)
{
    MQSPText& text = mScript->GetText();
    const MQRange selection = text.SelectionRange();
    std::string selected = text.GetText(MQRangeSpec(selection.start, selection.end), false, true).str();
    if (selected.empty())
        return MQScriptCast(mScript).MakeNewCharacterName(scene);
    // Cuts at the first line break of either kind: "Anna\r\nBob" gives "Anna". Without one, find
    // returns npos and the text stays whole.
    selected = selected.substr(0, selected.find('\r'));
    return selected.substr(0, selected.find('\n'));
}

MQSceneRef MQInsertNonSpeakingCharacterCommand::GetCurrentScene()
{
    // The script is used untested here and in GetDefaultName, so callers must have ruled out null,
    // as Execute does.
    return mScript->GetSceneHeading(mScript->GetSceneIndexAtSelection());
}

void MQInsertNonSpeakingCharacterCommand::AskForName(const std::string& initial, const MQSceneRef& scene)
{
    Filter filter;
    const MQInputResult result =
        ShowInputDialog(MQString("Non-speaking character name:"), MQString("Insert Non-Speaking Character"),
                        MQString(initial), MQString("OK"), filter);
    if (result.GetButton() == MQInputResult::kConfirmed)
        InsertIfValid(result.GetText().str(), scene, initial);
}

// False speaks only for this name: a later try inside the nested AskForName may still have added
// one. A rejected "Bob" is offered again as "Bob", while an emptied field brings back the previous
// name.
bool MQInsertNonSpeakingCharacterCommand::InsertIfValid(const std::string& name, const MQSceneRef& scene,
                                                        const std::string& previous)
{
    if (IsValidName(name, scene)) {
        MQScriptCast(mScript).AddNonSpeakingCharacter(name, scene);
        return true;
    }
    // The alert has told why; the dialog comes back with what was typed.
    AskForName(name.empty() ? previous : name, scene);
    return false;
}

bool MQInsertNonSpeakingCharacterCommand::IsValidName(const std::string& name, const MQSceneRef& scene) const
{
    return MQScriptCast(mScript).ValidateNonSpeakingName(name, scene);
}

// The script is read from the pane once, here, while the scenes and the selection are asked of the
// pane at each call.
MQInsertScenePaneNonSpeakingCharacterCommand::MQInsertScenePaneNonSpeakingCharacterCommand(MQScriptPaneInterface& pane)
    : MQInsertNonSpeakingCharacterCommand(pane.GetScript()), mPane(pane)
{
}

bool MQInsertScenePaneNonSpeakingCharacterCommand::IsEnabled()
{
    // No selected scene is allowed too, as the command acts on the pane's current scene.
    return mPane.GetSelectedScenes().size() < 2;
}

bool MQInsertScenePaneNonSpeakingCharacterCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(IsEnabled());
    return true;
}

std::string MQInsertScenePaneNonSpeakingCharacterCommand::GetDefaultName(const MQSceneRef& scene)
{
    return MQScriptCast(GetScript()).MakeNewCharacterName(scene);
}

MQSceneRef MQInsertScenePaneNonSpeakingCharacterCommand::GetCurrentScene()
{
    return mPane.GetCurrentScene();
}
