// The process-wide table of platform cells behind engine handles: a handle
// is a 32-bit id naming one cell (its data and byte size), so that records
// can hold handles in 32-bit fields.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // Inline: every access to a block's data looks its cell up.
    static TeCell& Get(TeMemRef id)
    {
        Entry* e = Find(id);
        if (e == nullptr) [[unlikely]]
            Unknown(id);
        return e->cell;
    }
    // Get through a memory of the last id asked this way: a text's record
    // is asked thousands of times a key. The memory goes with the id's
    // erase and with any move of the table's entries.
    static TeCell& GetRemembered(TeMemRef id)
    {
        if (id == sRememberedId && id != 0) [[likely]]
            return *sRemembered;
        TeCell& cell = Get(id);
        sRememberedId = id;
        sRemembered = &cell;
        return cell;
    }
    static bool IsLive(TeMemRef id) { return Find(id) != nullptr; }
    // Forgets the id; the caller has freed the data.
    static void Erase(TeMemRef id);
    static std::size_t LiveCount();

private:
    struct Entry {
        TeCell cell;
        std::uint8_t generation = 1;
        bool live = false;
    };
    static constexpr std::uint32_t kSlotBits = 24;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

    static Entry* Find(TeMemRef id)
    {
        const std::uint32_t slotPlusOne = id & kSlotMask;
        if (slotPlusOne == 0 || slotPlusOne > sEntries.size())
            return nullptr;
        Entry& e = sEntries[slotPlusOne - 1];
        if (!e.live || e.generation != (id >> kSlotBits))
            return nullptr;
        return &e;
    }
    [[noreturn]] static void Unknown(TeMemRef id);

    // Constant-initialised, so usable from any static constructor.
    static inline std::vector<Entry> sEntries;
    static inline std::vector<std::uint32_t> sFreeSlots;
    static inline std::size_t sLive = 0;
    static inline TeMemRef sRememberedId = 0;
    static inline TeCell* sRemembered = nullptr;
};
