// Makes the floating window in which a writer reads and edits the text of
// an omitted scene. The desktop installs its implementation; without one
// nothing is shown.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>

class MQScriptNoteWindow;

class MQScriptNoteWindowFactory : public MQAbstractSingleton<MQScriptNoteWindowFactory> {
public:
    ~MQScriptNoteWindowFactory() override = default;

    // A new window, not yet shown; null when none can be made. The caller
    // (the script's ScriptNote manager) owns it.
    virtual std::unique_ptr<MQScriptNoteWindow> NewScriptNoteWindow() = 0;

protected:
    MQScriptNoteWindowFactory() = default;
};
