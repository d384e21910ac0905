// Which document commands a script or a plain text document enables, for
// the tags its own command handler passed on. Commands with a command of
// their own (Revert, Page Layout, a text's Undo and Redo) update the item
// through it.
#pragma once

#include "Common/Framework/MQCommandID.h"

#include <cstdint>

class MQCommandUIObject;

namespace MQDocumentCommandRules {

enum class Answer {
    kNotHandled,
    kEnable,
    kDisable,
    kByCommand,
};

struct ScriptFacts {
    bool secure = false;
    std::int32_t textLength = 0;
    bool hasLockedPages = false;
    // The front window's split view shows two panes.
    bool windowSplit = false;
};

// The Reports menu's items.
bool IsReport(MQCommandID tag);

Answer ForScript(MQCommandID tag, const ScriptFacts& facts);
Answer ForText(MQCommandID tag, bool secure);
// Sets the item for kEnable and kDisable and answers true; false for the
// other answers, which the caller settles.
bool SetEnabledByAnswer(Answer answer, const MQCommandUIObject& item);

// The script text view's own items: Select Scene needs a character and,
// like 1206, an unsecured script; the bookmark items are always on.
Answer ForScriptTextView(MQCommandID tag, bool secure, std::int32_t textLength);

} // namespace MQDocumentCommandRules
