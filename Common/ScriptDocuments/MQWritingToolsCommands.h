// The script's writing tool dialogs, as menu commands of a script window:
// each opens its sheet (the names database its one window) through the
// document dialog factory.
#pragma once

#include <cstdint>

namespace MQWritingToolsCommands {
inline constexpr std::int32_t kSmartType = 1417;
inline constexpr std::int32_t kMacros = 1418;
inline constexpr std::int32_t kAssignVoices = 1420;
inline constexpr std::int32_t kNamesDatabase = 1422;

inline constexpr bool IsWritingToolsCommand(std::int32_t id)
{
    return id == kSmartType || id == kMacros || id == kAssignVoices || id == kNamesDatabase;
}
} // namespace MQWritingToolsCommands
