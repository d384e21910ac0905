// The actors a new script gets when speech is available: ten named voices
// ("Additional Strings" 1 to 10) on the voices named by entries 11 to 18,
// or the installed voice nearest in gender and age.
#pragma once

#include "Common/ScriptDocuments/MQActor.h"

#include <cstdint>
#include <string>
#include <vector>

// The key of the installed voice with the name, else of the voice of that
// gender (1 male, 2 female) nearest that age in years; empty with none.
std::string FindVoiceKeyFor(const std::string& name, std::int32_t gender, std::int32_t age);

// Empty when speech is not available.
void MakeDefaultActors(std::vector<MQActor>& actors);
