// What every navigator bottom pane (scene properties, ScriptNote viewer,
// the scene's cast) offers the navigator window, which drives the pane only
// through it.
#pragma once

#include <cstdint>

class MQMessageDispatcher;
class MQMessageHandler;
class MQScriptPaneInterface;

// The panes' heading while several scenes are selected, when the string
// resources have none.
inline constexpr const char* kMQSeveralScenesHeading = "Multiple Scenes Selected";

class MQNavBottomPaneController {
public:
    // The command whose collaboration block also blocks the panes' edits.
    static constexpr std::int32_t kEditCommand = 1440;

    MQNavBottomPaneController() = default;
    MQNavBottomPaneController(const MQNavBottomPaneController&) = delete;
    MQNavBottomPaneController& operator=(const MQNavBottomPaneController&) = delete;
    virtual ~MQNavBottomPaneController();

    // The controls again from the current item.
    virtual void Update() = 0;
    // The pending edits into the active script pane's current item, only
    // while the navigator may write (MQNavigator::IsSaveEnabled).
    virtual void Commit() = 0;
    // The pane's editor lost the keyboard focus.
    virtual void Flush() = 0;
    virtual void CommitToPane(MQScriptPaneInterface* pane) = 0;
    // The current item from the active script pane's selection.
    virtual void SyncWithSelection() {}
    // Onto the pane's text editor.
    virtual void AttachMessageHandler(MQMessageHandler* handler);
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    // The current item's id for the pane: a scene index or a ScriptNote id,
    // -1 for none.
    virtual std::int32_t GetSelectedIndex(MQScriptPaneInterface* /*pane*/) { return 0; }
    // Null means the active script pane.
    virtual void BindToPane(MQScriptPaneInterface* /*pane*/) {}
    virtual MQMessageDispatcher* GetTextEdit() = 0;
    // True while a collaboration session keeps this user from editing.
    virtual bool IsEditingBlocked() const;
};
