// Who gives a new script its actors: the speech side, which sits above the
// scripts, installs it; without it a new script keeps an empty actor list.
#pragma once

#include "Common/ScriptDocuments/MQActor.h"

#include <vector>

using MQNewScriptActorsMaker = void (*)(std::vector<MQActor>& actors);

// Null uninstalls.
void SetNewScriptActorsMaker(MQNewScriptActorsMaker maker);
MQNewScriptActorsMaker GetNewScriptActorsMaker();
