// Cell ids: the low 24 bits are the slot + 1, the high 8 bits a generation
// that changes when a slot is reused, so a stale handle is caught.
#include "TelaText/Engine/Base/TeCellTable.h"

#include "TelaText/Engine/Base/TeAssertion.h"

#include <vector>

TeMemRef TeCellTable::Insert(std::uint8_t* data, std::uint32_t size)
{
    std::uint32_t slot;
    if (!sFreeSlots.empty()) {
        slot = sFreeSlots.back();
        sFreeSlots.pop_back();
    } else {
        TE_ASSERT(sEntries.size() < kSlotMask);
        slot = static_cast<std::uint32_t>(sEntries.size());
        if (sEntries.size() == sEntries.capacity())
            sRememberedId = 0;
        sEntries.emplace_back();
    }
    Entry& e = sEntries[slot];
    e.cell.data = data;
    e.cell.size = size;
    e.live = true;
    ++sLive;
    return (static_cast<std::uint32_t>(e.generation) << kSlotBits) | (slot + 1);
}

void TeCellTable::Unknown(TeMemRef id)
{
    (void)id;
    throw TeAssertion("e != nullptr", __FILE__, __LINE__);
}

void TeCellTable::Erase(TeMemRef id)
{
    Entry* e = Find(id);
    TE_ASSERT(e != nullptr);
    if (id == sRememberedId)
        sRememberedId = 0;
    e->live = false;
    e->cell = TeCell{};
    e->generation = static_cast<std::uint8_t>(e->generation == 255 ? 1 : e->generation + 1);
    sFreeSlots.push_back((id & kSlotMask) - 1);
    --sLive;
}

std::size_t TeCellTable::LiveCount()
{
    return sLive;
}
