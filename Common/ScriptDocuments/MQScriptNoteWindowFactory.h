// Makes the floating window in which a writer reads and edits the text of
// an omitted scene. The desktop installs its implementation; without one
// nothing is shown.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQSPText;

class MQScriptNoteWindowFactory : public MQAbstractSingleton<MQScriptNoteWindowFactory> {
public:
    ~MQScriptNoteWindowFactory() override = default;

    // Opens the window on the omitted scene whose object is at the
    // position, closing one already open.
    virtual void ShowOmittedSceneText(MQSPText& text, std::int32_t position) = 0;

protected:
    MQScriptNoteWindowFactory() = default;
};
