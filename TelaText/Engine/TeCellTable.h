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
