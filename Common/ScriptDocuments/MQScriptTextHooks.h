// The engine hooks that give a script its production look: text typed in
// revision mode carries the active revision (and text typed outside it
// none), revised runs are drawn in their set's colour and style, and the
// lines of a highlighted speaker on the speaker's colour. Installed once in
// the engine's default style record when the engine starts; every style
// made after takes them, and they do script work only for script texts.
#pragma once

#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQSPText;
struct TeGlobals;

// The hook installer the application's engine start-up is given.
void InstallScriptTextHooks(TeGlobals& globals);

// How a run of revision id runId is drawn: its colour (when colourise is
// set), the style flags the set adds, and the pending revision id the
// line's margin mark reads (-1 when the run leaves it alone).
struct MQRevisionRunLook {
    bool colourise = false;
    MQColor color;
    std::uint32_t addedStyles = 0;
    std::int32_t pendingId = -1;
};
MQRevisionRunLook GetRevisionRunLook(MQSPText& text, std::int32_t runId, std::int32_t runPage);

// The cue name of the speech holding the offset; empty outside a speech.
std::string GetDialogueSpeaker(const MQSPText& text, std::int32_t offset);
