// What the navigator asks of the display manager: the front script, the
// active pane as a script pane and that pane's current ScriptNote.
#pragma once

#include <cstdint>
#include <string>

class MQDisplayMgr;
class MQDisplayPane;
class MQScript;
class MQScriptNote;
class MQScriptPaneInterface;

// The script of the front document when it is a screenplay; null otherwise
// and without a display manager. (The front text display's script,
// MQGetFrontScript, is none while an index card pane is active.)
MQScript* GetFrontScript(const MQDisplayMgr* displays);
MQScript* GetFrontScript();
// Null when there is no active pane or it shows no script.
MQScriptPaneInterface* GetActiveScriptPane();
// The same, null also when the pane has no script model.
MQScriptPaneInterface* GetActiveScriptPaneWithScript();
// The active display pane of any kind; null without one.
MQDisplayPane* GetActiveDisplayPane();
// A ScriptNote's text without its formats.
std::string GetScriptNotePlainText(const MQScriptNote& note);
// -1 without an active script pane or without a current note.
std::int32_t GetActivePaneScriptNoteId();
