// The process-wide table of platform cells behind engine handles: a handle
// is a 32-bit id naming one cell (its data and byte size), so that records
// can hold handles in 32-bit fields.
#pragma once

#include "TelaText/Engine/TeEngine.h"

#include <cstddef>
#include <cstdint>

struct TeCell {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // An add to the leading 32-bit field of elements from shiftFrom on
    // that is still to be made (-1: none), so that run starts after an
    // edit move without a walk over every later run.
    std::int32_t shiftFrom = -1;
    std::int32_t shiftDelta = 0;
};

class TeCellTable {
public:
    // A new id for a cell holding data; never 0.
    static TeMemRef Insert(std::uint8_t* data, std::uint32_t size);
    // The cell of a live id; a stale or unknown id is a programming error.
    static TeCell& Get(TeMemRef id);
    static bool IsLive(TeMemRef id);
    // Forgets the id; the caller has freed the data.
    static void Erase(TeMemRef id);
    static std::size_t LiveCount();
};
