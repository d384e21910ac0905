// What every pane that shows a script offers the navigator and the scene
// panes: the scenes its selection covers, the scene holding its caret, its
// script, and the "selected scene changed" notice; and what the navigator's
// panes keep on it: its current ScriptNote and the scene chosen for it.
#pragma once

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include <cstdint>
#include <memory>

class MQPaneNavigator;
class MQScriptNote;
class MQScriptNoteMgr;
class MQSubject;

// The pane's current ScriptNote and the manager that holds it; both null
// for none. Neither is owned.
struct MQScriptNoteRef {
    MQScriptNote* note = nullptr;
    MQScriptNoteMgr* mgr = nullptr;
    friend bool operator==(const MQScriptNoteRef&, const MQScriptNoteRef&) = default;
};

// The scene chosen in the navigator for a pane (-1: none) and the chosen
// character's place in that scene's cast list (-1: none).
struct MQSelectedScene {
    std::int32_t sceneIndex = -1;
    std::int32_t itemIndex = 0;
    friend bool operator==(const MQSelectedScene&, const MQSelectedScene&) = default;
};

namespace MQNotificationNames {
inline constexpr const char* kSelectedSceneChanged = "selected scene changed";
} // namespace MQNotificationNames

class MQScriptPaneInterface {
public:
    MQScriptPaneInterface() = default;
    MQScriptPaneInterface(const MQScriptPaneInterface&) = delete;
    MQScriptPaneInterface& operator=(const MQScriptPaneInterface&) = delete;
    virtual ~MQScriptPaneInterface();

    virtual MQScript::SceneList GetSelectedScenes() const = 0;
    virtual MQSceneRef GetCurrentScene() const = 0;
    // Null while the pane shows no script.
    virtual MQScript* GetScript() const = 0;
    // Panes that draw a scene as an item redraw it.
    virtual void RefreshScene(const MQSceneRef& /*scene*/) {}

    // Posts "selected scene changed" with the pane as subject.
    void NotifySelectedSceneChanged();

    // A pane that moves to scenes and notes its own way (the scene panes)
    // answers its navigator; null leaves the choice to MakePaneNavigator.
    virtual std::unique_ptr<MQPaneNavigator> NewPaneNavigator();

    const MQScriptNoteRef& GetCurrentScriptNote() const { return mCurrentNote; }
    void SetCurrentScriptNote(const MQScriptNoteRef& note) { mCurrentNote = note; }
    const MQSelectedScene& GetSelectedScene() const { return mSelectedScene; }
    void SetSelectedScene(const MQSelectedScene& scene) { mSelectedScene = scene; }
    // Rebuilds the script's scene list when it is marked dirty.
    void UpdateSceneList();

protected:
    // The pane as observers know it.
    virtual MQSubject* GetPaneSubject() = 0;

private:
    MQScriptNoteRef mCurrentNote;
    MQSelectedScene mSelectedScene;
};
