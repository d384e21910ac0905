// The engine hook procedures a text object puts into its record: line
// adjustment, invisible-character marks, the page background and the
// text-change report. Each finds its text through the record's owner and
// does only the engine's part for a record without one.
#pragma once

#include "TelaText/Engine/TeEngine.h"
#include "TelaText/Engine/TeHookSet.h"

#include <cstdint>

class MQTelaText;
struct TeGlobals;

namespace MQTelaTextHooks {

// Replaces slots 2, 14, 18 and 26 of the set.
void Install(TeHookSet& hooks);

// The text objects' document item procedures, registered once in the
// globals when the engine starts: the text of a block (key 2) written on
// another platform is translated to Mac Roman as it is read.
void RegisterTextItemHandlers(TeGlobals& globals);
// True while a text block's characters are being translated.
bool IsTranslating();
// The key-2 read procedure.
std::int32_t TextItemReadBlockText(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value,
                                   void* extra, std::int32_t* length);

} // namespace MQTelaTextHooks
