// The buttons of the navigator's ScriptNote list: add a general note, add a
// note in the script, remove the current note and anchor or unanchor it,
// each one undo step on the active script pane's script. The platform half
// enables and shows the buttons.
#pragma once

class MQNavScriptNoteNavigatorController {
public:
    MQNavScriptNoteNavigatorController() = default;
    MQNavScriptNoteNavigatorController(const MQNavScriptNoteNavigatorController&) = delete;
    MQNavScriptNoteNavigatorController& operator=(const MQNavScriptNoteNavigatorController&) = delete;
    virtual ~MQNavScriptNoteNavigatorController();

    virtual void EnableAddGeneral(bool on) = 0;
    virtual void EnableRemove(bool on) = 0;
    // On exactly when the flag is set.
    virtual void SetAnchorState(bool on) = 0;
    virtual void EnableAnchor(bool on) = 0;
    virtual void EnableAddInScript(bool on) = 0;

    // The viewer commits the current note first; the new one is anchored at
    // the selection when in the script.
    void AddNote(bool inScript);
    void RemoveNote();
    void ToggleAnchor();
    void UpdateButtons();

    // True while a collaboration session keeps this user from editing.
    static bool IsEditingBlocked();
};
