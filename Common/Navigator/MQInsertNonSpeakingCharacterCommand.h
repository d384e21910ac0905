// Insert Non-Speaking Character: asks for the name of a character who is
// in a scene without a word, offering the selected text or a fresh name,
// and adds it to the scene's cast with undo. A pane showing scenes rather
// than the script text answers the scene and the name itself.
#pragma once

#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/Framework/MQCommandImp.h"

#include <string>

class MQScript;
class MQScriptPaneInterface;

class MQInsertNonSpeakingCharacterCommand : public MQCommandImp {
public:
    // Not owned; null when the pane's text is no script text.
    explicit MQInsertNonSpeakingCharacterCommand(MQScript* script) : mScript(script) {}

    bool Execute() override;
    // Enabled with a script whose selection lies in one scene.
    bool Update(const MQCommandUIObject& item) override;
    // The selection's first line as it is, else a fresh name for the scene.
    virtual std::string GetDefaultName(const MQSceneRef& scene);
    // The scene holding the selection.
    virtual MQSceneRef GetCurrentScene();

    // Shows the dialog until a valid name is entered or it is cancelled.
    void AskForName(const std::string& initial, const MQSceneRef& scene);
    // Adds the name when the cast checks accept it, else asks again.
    bool InsertIfValid(const std::string& name, const MQSceneRef& scene, const std::string& previous);
    bool IsValidName(const std::string& name, const MQSceneRef& scene) const;

protected:
    MQScript* GetScript() const { return mScript; }

private:
    MQScript* mScript;
};

// The same over a pane of scenes (index cards, outline): its current scene,
// always a fresh name, enabled below two selected scenes.
class MQInsertScenePaneNonSpeakingCharacterCommand : public MQInsertNonSpeakingCharacterCommand {
public:
    // The pane is not owned and outlives the command.
    explicit MQInsertScenePaneNonSpeakingCharacterCommand(MQScriptPaneInterface& pane);

    bool IsEnabled() override;
    bool Update(const MQCommandUIObject& item) override;
    std::string GetDefaultName(const MQSceneRef& scene) override;
    MQSceneRef GetCurrentScene() override;

private:
    MQScriptPaneInterface& mPane;
};
