// Windows-1252 to Mac Roman through the engine's character translation and
// the text objects' table for text written on another platform.
#include "Common/ScriptModel/MQConvertCodePage.h"

#include "TelaText/Common/MQTelaTextItems.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstdint>

namespace {

const TeGlobals& EngineGlobals()
{
    if (MQTextEngine::IsRunning())
        return MQTextEngine::Globals();
    // Without a running engine, its machine defaults give the replacement.
    static const TeGlobals defaults = [] {
        TeGlobals globals{};
        TeSetMachineDefaults(globals);
        return globals;
    }();
    return defaults;
}

} // namespace

void ConvertCodePage(std::string& text)
{
    if (text.empty())
        return;
    TeTranslateChars(EngineGlobals(), reinterpret_cast<std::uint8_t*>(text.data()),
                     static_cast<std::int32_t>(text.size()), WindowsToMacRomanTable());
}
