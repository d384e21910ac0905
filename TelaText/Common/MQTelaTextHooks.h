// The engine hook procedures a text object puts into its record: line
// adjustment, invisible-character marks, the page background and the
// text-change report. Each finds its text through the record's owner and
// does only the engine's part for a record without one.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeHookSet.h"

#include <cstdint>

class MQTelaText;
struct TeGlobals;

namespace MQTelaTextHooks {

// Replaces slots 2, 14, 18 and 26 of the set.
void Install(TeHookSet& hooks);

} // namespace MQTelaTextHooks
