// Style and paragraph run entries: the start offset of a run and the index
// of its record; a run block ends in a terminator at text size + 2.
#pragma once

#include "TelaText/Engine/TeEngine.h"

#include <cstdint>

struct TeRunEntry {
    std::int32_t start;
    std::uint16_t index;     // 0xFFFF: none
    std::uint16_t run_flags;
};
static_assert(sizeof(TeRunEntry) == 8);

using TeStyleRun = TeRunEntry;
using TeParRun = TeRunEntry;

constexpr std::uint16_t kTeNoRecord = 0xFFFF;

// Index of the run holding the offset (the last whose start is at or
// before it), never the terminator.
std::int32_t TeFindRun(TeMemRef runs, std::int32_t offset);

// The runs of a record holding an offset (index into the run block).
std::int32_t TeFindStyleRun(TeMemRef record, std::int32_t offset);
std::int32_t TeFindParRun(TeMemRef record, std::int32_t offset);
