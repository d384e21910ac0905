// Windows-1252 to Mac Roman through the engine's character translation.
#include "Common/ScriptDocuments/MQConvertCodePage.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeTextBlock.h"

#include "Common/Foundation/MQMacRoman.h"

#include <array>
#include <cstdint>

namespace {

// The upper half of Windows-1252 as code points; 0 where it has none.
constexpr std::array<char32_t, 32> kWindows80To9F{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Entry n is the Mac Roman byte of Windows byte 128 + n, 0 when none.
std::array<std::uint8_t, 128> BuildWindowsToMacTable()
{
    std::array<std::uint8_t, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t cp = i < kWindows80To9F.size() ? kWindows80To9F[i] : char32_t(0x80 + i);
        const int mac = cp ? MQMacRoman::FromUnicode(cp) : -1;
        table[i] = mac >= 0x80 ? static_cast<std::uint8_t>(mac) : 0;
    }
    return table;
}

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
    static const std::array<std::uint8_t, 128> table = BuildWindowsToMacTable();
    if (text.empty())
        return;
    TeTranslateChars(EngineGlobals(), reinterpret_cast<std::uint8_t*>(text.data()),
                     static_cast<std::int32_t>(text.size()), table.data());
}
