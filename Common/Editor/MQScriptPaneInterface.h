// What every pane that shows a script offers the navigator and the scene
// panes: the scenes its selection covers, the scene holding its caret, its
// script, and the "selected scene changed" notice.
#pragma once

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

class MQSubject;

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

protected:
    // The pane as observers know it.
    virtual MQSubject* GetPaneSubject() = 0;
};
