// The framework's own texts: entries of the "Core" string list.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

namespace MQCoreStrings {

inline constexpr const char* kListName = "Core";
inline constexpr std::int32_t kEntryCount = 110;

// Entries the framework looks up.
inline constexpr std::int32_t kCantUndo = 13;
inline constexpr std::int32_t kCantRedo = 14;
inline constexpr std::int32_t kUndoPrefix = 15;
inline constexpr std::int32_t kRedoPrefix = 16;

// The text of one entry; empty when the list lacks it.
MQString Get(std::int32_t entry);

} // namespace MQCoreStrings
