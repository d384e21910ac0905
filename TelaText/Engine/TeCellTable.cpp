// Cell ids: the low 24 bits are the slot + 1, the high 8 bits a generation
// that changes when a slot is reused, so a stale handle is caught.
#include "TelaText/Engine/TeCellTable.h"

#include "TelaText/Engine/TeAssertion.h"

#include <vector>

namespace {

// Keeps memory cells in one process-wide table and hands out ids for them. Insert reuses the most
// recently freed slot before growing the table, Erase empties a slot and moves its generation on,
// and Get, IsLive and Erase all check an id through Find. The table holds only the data pointer,
// so freeing the data is up to the caller.
struct Entry {
    TeCell cell;
    std::uint8_t generation = 1;
    bool live = false;
};

constexpr std::uint32_t kSlotBits = 24;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

struct Table {
    std::vector<Entry> entries;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Table& TheTable()
{
    static Table table;
    return table;
}

Entry* Find(TeMemRef id)
{
    Table& t = TheTable();
    const std::uint32_t slotPlusOne = id & kSlotMask;
    if (slotPlusOne == 0 || slotPlusOne > t.entries.size())
        return nullptr;
    Entry& e = t.entries[slotPlusOne - 1];
    if (!e.live || e.generation != (id >> kSlotBits))
        return nullptr;
    return &e;
}

} // namespace

TeMemRef TeCellTable::Insert(std::uint8_t* data, std::uint32_t size)
{
    Table& t = TheTable();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        TE_ASSERT(t.entries.size() < kSlotMask);
        slot = static_cast<std::uint32_t>(t.entries.size());
        t.entries.emplace_back();
    }
    Entry& e = t.entries[slot];
    e.cell.data = data;
    e.cell.size = size;
    e.live = true;
    ++t.live;
    return (static_cast<std::uint32_t>(e.generation) << kSlotBits) | (slot + 1);
}

// The reference points into a vector, so an Insert that grows the table can invalidate it.
TeCell& TeCellTable::Get(TeMemRef id)
{
    Entry* e = Find(id);
    TE_ASSERT(e != nullptr);
    return e->cell;
}

bool TeCellTable::IsLive(TeMemRef id)
{
    return Find(id) != nullptr;
}

void TeCellTable::Erase(TeMemRef id)
{
    Entry* e = Find(id);
    TE_ASSERT(e != nullptr);
    e->live = false;
    e->cell = TeCell{};
    // Wraps from 255 to 1, skipping 0. The first slot's first id is 0x01000001; after an erase it
    // comes back as 0x02000001.
    e->generation = static_cast<std::uint8_t>(e->generation == 255 ? 1 : e->generation + 1);
    Table& t = TheTable();
    t.freeSlots.push_back((id & kSlotMask) - 1);
    --t.live;
}

std::size_t TeCellTable::LiveCount()
{
    return TheTable().live;
}
