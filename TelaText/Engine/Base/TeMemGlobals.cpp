// The memory globals: table slots, the reserve, purging, the scratch file
// and owners.
#include "TelaText/Engine/Base/TeMemGlobals.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeCellTable.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeIdRegistry.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TePlatform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// The slots each owner's blocks were entered in, by memory globals: a
// record's disposal visits its own blocks instead of the whole table.
// Entries go stale when a block goes or changes owner; every use checks
// the block there and drops what is stale.
struct OwnerSlotList {
    // Unsorted, and may name a slot twice: TeNoteOwnedSlot only appends. LiveOwnerSlots makes the
    // list exact.
    std::vector<std::int32_t> slots;
    // The size at which the stale entries are next dropped: twice what the
    // last pass kept, so that an owner holding about a power of two of
    // blocks does not sort its list on every few new blocks.
    std::size_t passAt = 1024;
};
using OwnerSlots = std::unordered_map<std::int32_t, OwnerSlotList>;

// Counts every run of LiveOwnerSlots, whether an owner walk or a full list caused it, even when
// nothing was stale.
std::uint64_t gOwnerSlotPasses = 0;

// The outer key is the id of the globals, the inner key the owner.
std::unordered_map<std::uint32_t, OwnerSlots>& SlotIndex()
{
    // Never destroyed: memory globals may shut down during static destruction.
    static auto* index = new std::unordered_map<std::uint32_t, OwnerSlots>;
    return *index;
}

using Registry = TeIdRegistry<TeMemGlobals>;

// The pointer goes into the table cell, so it must be fetched again after anything that may grow
// the table.
std::uint32_t* TableSlots(const TeMemGlobals& g)
{
    return reinterpret_cast<std::uint32_t*>(TeCellTable::Get(g.table).data);
}

// Tells whether TePurgeMemory may pick the block at this threshold; spare is the block the caller
// needs kept in memory.
bool Purgeable(TeMemRef block, TeMemRef spare, std::int32_t threshold)
{
    if (block == kTeNoBlock || block == spare)
        return false;
    const TeBlockHeader* h = TeHeaderOf(block);
    // The product is taken in 64 bits so that it cannot overflow. 64 elements of 4 bytes make 256
    // and qualify, 63 do not. The mask 0x8F00 covers the purged bit and the restoring bits but not
    // the discard bit, so discardable blocks still qualify.
    return static_cast<std::int64_t>(h->allocated) * h->elementSize >= 256 && h->lockCount == 0
           && (h->flags & 0x8F00) == 0 && (h->flags & kTeBlockPriorityMask) <= threshold;
}

} // namespace

std::int32_t TeInitMemory(TeMemGlobals& globals, std::int32_t limit, TePlatform* platform)
{
    globals = TeMemGlobals{};
    globals.signature = kTeMemSignature;
    globals.debugProc = TeAbortProc;
    TE_ASSERT(platform != nullptr);
    globals.platform = platform;
    globals.id = Registry::Add(&globals);
    // Zeroed, because a zero entry is a free slot. 1024 bytes give 256 slots.
    globals.table = TeNewCell(globals, kTeTableGrowBytes, true);
    if (globals.table == kTeNoBlock) {
        // Shutdown copes with half-made globals: it skips the cells that are still kTeNoBlock and
        // takes the id back out of the registry.
        TeShutdownMemory(globals);
        return kTeMemoryFull;
    }
    globals.reserve = TeNewCell(globals, kTeReserveBytes, false);
    globals.ready = kTeMemReady;
    globals.ownerCounter = 1;
    globals.currentOwner = 1;
    globals.purgeExtra = 65536;
    globals.allocatedTotal = kTeReserveBytes + kTeTableGrowBytes;
    // A limit of 0 stands for no limit and becomes the largest 32-bit value, so comparisons need
    // no special case.
    globals.limit = limit == 0 ? std::numeric_limits<std::int32_t>::max() : limit;
    globals.nextFreeSlot = 0;
    return kTeOK;
}

void TeShutdownMemory(TeMemGlobals& globals)
{
    // The handle can outlive its block, for instance when the block went with its owner, hence the
    // test that it is still live.
    if (globals.scratchFreeList != kTeNoBlock && TeCellTable::IsLive(globals.scratchFreeList))
        TeDisposeBlock(globals.scratchFreeList);
    globals.scratchFreeList = kTeNoBlock;
    if (globals.reserve != kTeNoBlock)
        TeDisposeCell(globals, globals.reserve);
    globals.reserve = kTeNoBlock;
    if (globals.table != kTeNoBlock) {
        // Blocks go as bare cells here, so a purged block's range is not returned to the scratch
        // free list, which is already gone. The table cell itself must go last, since the loop
        // reads the handles from it.
        const std::int32_t slots = TeTableSlots(globals);
        for (std::int32_t slot = 0; slot < slots; ++slot) {
            const TeMemRef block = TableSlots(globals)[slot];
            if (block != kTeNoBlock)
                TeDisposeCell(globals, block);
        }
        TeDisposeCell(globals, globals.table);
        globals.table = kTeNoBlock;
    }
    // Must come before the id is cleared below, as the id is the key.
    SlotIndex().erase(globals.id);
    Registry::Remove(globals.id);
    globals.id = 0;
    globals.signature = 0;
    globals.ready = 0;
    globals.topFrame = nullptr;
}

TeMemGlobals& TeMemGlobalsFromId(std::uint32_t id)
{
    return Registry::Get(id);
}

void TeAbortProc(std::int32_t code, std::int32_t detail)
{
    (void)code;
    (void)detail;
    std::abort();
}

void TeSetClientWords(TeMemGlobals& globals, std::int32_t first, std::int32_t second)
{
    globals.clientWords[0] = first;
    globals.clientWords[1] = second;
}

// --- cells, slots and the reserve ---

TeMemRef TeNewCell(TeMemGlobals& globals, std::int32_t bytes, bool zero)
{
    TE_ASSERT(bytes >= 0);
    // Failure is answered as kTeNoBlock and not raised, so each caller chooses between giving up,
    // purging and retrying.
    void* data = globals.platform->AllocateCell(static_cast<std::size_t>(bytes), zero);
    if (data == nullptr)
        return kTeNoBlock;
    return TeCellTable::Insert(static_cast<std::uint8_t*>(data), static_cast<std::uint32_t>(bytes));
}

bool TeResizeCell(TeMemGlobals& globals, TeMemRef cell, std::int32_t bytes)
{
    TE_ASSERT(bytes >= 0);
    void* data = globals.platform->ResizeCell(TeCellTable::Get(cell).data, static_cast<std::size_t>(bytes));
    if (data == nullptr)
        return false;
    // The handle stays the same while the data may move, so every pointer taken from the cell
    // before a resize is stale. The size must change along with the data: TeTableSlots derives the
    // slot count from it.
    TeCell& c = TeCellTable::Get(cell);
    c.data = static_cast<std::uint8_t*>(data);
    c.size = static_cast<std::uint32_t>(bytes);
    return true;
}

void TeDisposeCell(TeMemGlobals& globals, TeMemRef cell)
{
    // The data pointer lives in the cell entry, so the memory is freed before the entry is erased.
    globals.platform->FreeCell(TeCellTable::Get(cell).data);
    TeCellTable::Erase(cell);
}

std::int32_t TeTableSlots(const TeMemGlobals& globals)
{
    return static_cast<std::int32_t>(TeCellTable::Get(globals.table).size / 4);
}

TeMemRef TeTableEntry(const TeMemGlobals& globals, std::int32_t slot)
{
    return TableSlots(globals)[slot];
}

bool TeSpendReserve(TeMemGlobals& globals)
{
    // Answers true once per reserve; after that callers get false until TeRenewReserve succeeds,
    // which is what ends their retry loops.
    if (globals.reserve == kTeNoBlock)
        return false;
    TeDisposeCell(globals, globals.reserve);
    globals.reserve = kTeNoBlock;
    globals.allocatedTotal -= kTeReserveBytes;
    return true;
}

void TeRenewReserve(TeMemGlobals& globals)
{
    if (globals.reserve != kTeNoBlock)
        return;
    // A failure here is silent: the reserve stays spent and the next call tries again.
    globals.reserve = TeNewCell(globals, kTeReserveBytes, false);
    // Counted again, as spending it is uncounted: the total stays true.
    if (globals.reserve != kTeNoBlock)
        globals.allocatedTotal += kTeReserveBytes;
}

// Puts the block in the lowest free slot and answers that slot, growing the table first when it is
// full. Growing can purge other blocks or raise, so callers must not keep data pointers across the
// call.
std::int32_t TeEnterBlock(TeMemGlobals& globals, TeMemRef block)
{
    // -1 means that no slot is free.
    if (globals.nextFreeSlot == -1) {
        const std::int32_t oldSlots = TeTableSlots(globals);
        for (;;) {
            const std::int32_t oldBytes = oldSlots * 4;
            if (TeResizeCell(globals, globals.table, oldBytes + kTeTableGrowBytes)) {
                // The added bytes come back with undefined contents, and only zero entries count
                // as free.
                std::memset(TeCellTable::Get(globals.table).data + oldBytes, 0, kTeTableGrowBytes);
                globals.allocatedTotal += kTeTableGrowBytes;
                // The old slots are all taken, so the first new one is next: a table of 256 slots
                // continues at slot 256.
                globals.nextFreeSlot = oldSlots;
                break;
            }
            // A retry is paid for with the reserve. When growing fails again and the reserve is
            // gone, the failure is raised instead of purging forever.
            if (!TeSpendReserve(globals))
                TeRaise(globals, kTeMemoryFull, kTeNoBlock);
            const std::int32_t status = TePurgeMemory(globals, kTeTableGrowBytes + globals.purgeExtra, kTeNoBlock);
            if (status != 0)
                TeRaise(globals, status, kTeNoBlock);
        }
        TeRenewReserve(globals);
    }
    const std::int32_t slot = globals.nextFreeSlot;
    // Fetched only now, because growing may have moved the table.
    std::uint32_t* slots = TableSlots(globals);
    slots[slot] = block;
    const std::int32_t count = TeTableSlots(globals);
    globals.nextFreeSlot = -1;
    // nextFreeSlot is always the lowest free slot, so everything below it is taken and the search
    // can start just above. If slot 3 was filled and 4 and 5 are in use, the next is 6; if none is
    // found it stays -1.
    for (std::int32_t s = slot + 1; s < count; ++s) {
        if (slots[s] == kTeNoBlock) {
            globals.nextFreeSlot = s;
            break;
        }
    }
    return slot;
}

void TeLeaveBlock(TeMemGlobals& globals, std::int32_t slot)
{
    TableSlots(globals)[slot] = kTeNoBlock;
    // Keeps nextFreeSlot the lowest. With 6 as the next free slot, leaving 2 makes it 2, while
    // leaving 9 keeps 6 and a later search in TeEnterBlock finds 9.
    if (globals.nextFreeSlot == -1 || slot < globals.nextFreeSlot)
        globals.nextFreeSlot = slot;
}

// --- purging ---

std::int32_t TePurgeMemory(TeMemGlobals& globals, std::int32_t bytesNeeded, TeMemRef spare)
{
    std::int32_t freed = 0;
    if (globals.freeMemoryProc != nullptr) {
        freed = globals.freeMemoryProc(&globals, spare, bytesNeeded);
        if (freed >= bytesNeeded)
            return 0;
    }
    if (globals.purgeProc == nullptr)
        return freed == 0 ? 0 : kTePurgeShort;
    std::int64_t sum = freed;
    // Eight passes, at 0, 32 and so on to 224, so blocks of low priority go first. A block of
    // priority 40 is first taken in the pass at 64; one above 224, such as kTeNeverPurge, is never
    // taken here.
    for (std::int32_t threshold = 0; threshold <= 224; threshold += 32) {
        std::int32_t slot = 0;
        while (slot < TeTableSlots(globals)) {
            const TeMemRef block = TeTableEntry(globals, slot);
            if (!Purgeable(block, spare, threshold)) {
                ++slot;
                continue;
            }
            // The purge procedure answers only a status, so the bytes gained are read from the
            // fall in allocatedTotal. A purge procedure has to keep that total up to date.
            const std::int32_t before = globals.allocatedTotal;
            const std::int32_t status = globals.purgeProc(block, &globals, kTePurgeSave);
            if (status != 0)
                return status;
            sum += before - globals.allocatedTotal;
            if (sum >= bytesNeeded)
                return 0;
            // The procedure may have changed the table, so the scan starts over. It moves on
            // because a saved block carries the purged bit and no longer qualifies.
            slot = 0;
        }
    }
    return sum < bytesNeeded ? kTePurgeShort : 0;
}

void TeSetScratchFile(TeMemGlobals& globals, TePurgeProc proc, std::FILE* file)
{
    globals.purgeProc = proc != nullptr ? proc : TeScratchPurgeProc;
    // Set before the init call below, since TeScratchPurgeProc makes its free list only when it
    // finds a file.
    globals.scratchFile = file;
    globals.purgeProc(kTeNoBlock, &globals, kTePurgeInit);
}

namespace {

// The index counts 32-bit words, although the free list is a block of single bytes; pair i has its
// start at word 2i and its end at word 2i + 1.
std::int32_t ReadWord(TeMemRef block, std::int32_t index)
{
    std::int32_t value;
    std::memcpy(&value, static_cast<std::uint8_t*>(TeGetBlockData(block, 0, false)) + index * 4, 4);
    return value;
}

// Gives a file range back to the free list, which is kept ordered by start. With pairs starting at
// 100 and 500, a range from 200 goes in as pair 1, at byte 8.
void ReturnRange(TeMemGlobals& g, std::int32_t start, std::int32_t end)
{
    const TeMemRef list = g.scratchFreeList;
    const std::int32_t pairs = TeBlockCount(list) / 8;
    std::int32_t at = 0;
    while (at < pairs && ReadWord(list, at * 2) < start)
        ++at;
    TeInsertInBlock(list, at * 8, 8);
    // The insert leaves a lock on the list; it is dropped at once so that the lock count does not
    // climb with each range.
    TeUnlockBlock(list);
    auto* bytes = static_cast<std::uint8_t*>(TeGetBlockData(list, at * 8, false));
    std::memcpy(bytes, &start, 4);
    std::memcpy(bytes + 4, &end, 4);
    TeCoalesceRanges(list);
}

// The saved range of a purged block sits in the first two data words.
bool SavedRange(TeMemRef block, std::int32_t& start, std::int32_t& end)
{
    // The cell must hold the header and both words, 40 bytes, before they may be read.
    if (TeBlockAllocationSize(block) < kTeHeaderBytes + 8)
        return false;
    auto* data = TeCellTable::Get(block).data + kTeHeaderBytes;
    std::memcpy(&start, data, 4);
    std::memcpy(&end, data + 4, 4);
    // False for the pair 0, 0, which ScratchSave stores when it wrote nothing to the file.
    return end > start;
}

// Writes the block's data to the scratch file and shrinks its cell to the header and the file
// range. The handle and the header, with its count, stay usable, which is how ScratchRestore knows
// the size to rebuild.
void ScratchSave(TeMemGlobals& g, TeMemRef block)
{
    // Makes any pending add first, as the bytes are written straight from the cell.
    TeSettleBlock(block);
    TeBlockHeader* h = TeHeaderOf(block);
    const std::int32_t oldCell = TeBlockAllocationSize(block);
    const std::int32_t bytes = h->count * h->elementSize;
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Discardable and empty blocks take no file space and keep the range 0, 0.
    if ((h->flags & kTeBlockDiscard) == 0 && bytes > 0) {
        const TeMemRef list = g.scratchFreeList;
        const std::int32_t pairs = TeBlockCount(list) / 8;
        std::int32_t found = -1;
        for (std::int32_t i = 0; i < pairs; ++i) {
            // The first range that is large enough is taken. The difference is formed in 64 bits.
            if (static_cast<std::int64_t>(ReadWord(list, i * 2 + 1)) - ReadWord(list, i * 2) >= bytes) {
                found = i;
                break;
            }
        }
        if (found < 0)
            TeRaise(g, kTeDiskFull, block);
        // The space comes off the front of the free range: 600 bytes out of 1000 to 5000 give the
        // block 1000 to 1600 and leave 1600 to 5000 free.
        start = ReadWord(list, found * 2);
        end = start + bytes;
        std::memcpy(static_cast<std::uint8_t*>(TeGetBlockData(list, found * 8, false)), &end, 4);
        TeCoalesceRanges(list);
        if (std::fseek(g.scratchFile, start, SEEK_SET) != 0
            || std::fwrite(TeCellTable::Get(block).data + kTeHeaderBytes, 1, static_cast<std::size_t>(bytes),
                           g.scratchFile)
                   != static_cast<std::size_t>(bytes))
            TeRaise(g, TeMapFileError(kTeIOError), block);
        h = TeHeaderOf(block);
        // Only the counted elements were written, so spare capacity does not survive a purge.
        h->allocated = h->count;
    }
    if (!TeResizeCell(g, block, kTeHeaderBytes + 8))
        TeRaise(g, kTeMemoryFull, block);
    // Looked up after the resize, which may have moved the cell. The range overwrites the first 8
    // data bytes, so it can be stored only once the data is in the file.
    auto* data = TeCellTable::Get(block).data + kTeHeaderBytes;
    std::memcpy(data, &start, 4);
    std::memcpy(data + 4, &end, 4);
    h = TeHeaderOf(block);
    // Set last, so that a raise in any step above leaves the block marked as being in memory.
    h->flags |= kTeBlockPurged;
    // A cell of 4128 bytes shrinks to 40 and lowers the total by 4088, the gain TePurgeMemory
    // measures.
    g.allocatedTotal += TeBlockAllocationSize(block) - oldCell;
}

void ScratchRestore(TeMemGlobals& g, TeMemRef block)
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Read before anything else: the resize may cut the range off, and reading the data back
    // overwrites it.
    const bool saved = SavedRange(block, start, end);
    const std::int32_t oldCell = TeBlockAllocationSize(block);
    TeBlockHeader* h = TeHeaderOf(block);
    const std::int32_t bytes = h->count * h->elementSize;
    const bool discard = (h->flags & kTeBlockDiscard) != 0;
    if (!TeResizeCell(g, block, bytes + kTeHeaderBytes))
        TeRaise(g, kTeMemoryFull, block);
    h = TeHeaderOf(block);
    h->flags = static_cast<std::uint16_t>(h->flags & ~kTeBlockPurged);
    h->allocated = h->count;
    g.allocatedTotal += TeBlockAllocationSize(block) - oldCell;
    // A discardable block returns at its old size, but its contents are not read back; its user
    // has to rebuild them.
    if (!discard && bytes > 0 && saved) {
        // Never reads past the saved range, even if the count asks for more.
        const auto length = static_cast<std::size_t>(std::min<std::int64_t>(bytes, static_cast<std::int64_t>(end) - start));
        if (std::fseek(g.scratchFile, start, SEEK_SET) != 0
            || std::fread(TeCellTable::Get(block).data + kTeHeaderBytes, 1, length, g.scratchFile) != length)
            TeRaise(g, TeMapFileError(kTeEndOfFile), block);
    }
    // Done last, once the bytes have been read. It also covers a block that was marked discardable
    // after its save: nothing is read, yet its range is freed.
    if (saved)
        ReturnRange(g, start, end);
}

} // namespace

std::int32_t TeScratchPurgeProc(TeMemRef block, TeMemGlobals* globals, std::int16_t verb)
{
    TeMemGlobals& g = *globals;
    // Without a file, init succeeds and does nothing, while the other verbs answer a status
    // instead of touching the free list.
    if (g.scratchFile == nullptr)
        return verb == kTePurgeInit ? 0 : kTeNoScratchFile;
    try {
        // The helpers report trouble with TeRaise; the frame and the catch below turn that into
        // the status a purge procedure must answer.
        TeFailFrame frame(g);
        switch (verb) {
        case kTePurgeInit: {
            if (g.scratchFreeList == kTeNoBlock) {
                g.scratchFreeList = TeNewBlock(g, 1, 8, 64, false);
                // Every save and restore reads this list, so it must not be picked for purging
                // itself.
                TeSetPurgePriority(g.scratchFreeList, kTeNeverPurge, false);
            }
            // Cuts the list back to one pair, 8 bytes, that covers the whole file. Ranges held by
            // purged blocks are forgotten, so init belongs before the first save to a file.
            TeSetBlockCount(g.scratchFreeList, 8);
            const std::int32_t range[2] = {0, std::numeric_limits<std::int32_t>::max()};
            std::memcpy(TeGetBlockData(g.scratchFreeList, 0, false), range, 8);
            break;
        }
        case kTePurgeSave:
            ScratchSave(g, block);
            break;
        case kTePurgeRestore:
            ScratchRestore(g, block);
            break;
        case kTePurgeRelease: {
            std::int32_t start = 0;
            std::int32_t end = 0;
            // The flag is tested first because the leading words of a block in memory are ordinary
            // data, not a range.
            if ((TeGetBlockFlags(block) & kTeBlockPurged) != 0 && SavedRange(block, start, end))
                ReturnRange(g, start, end);
            break;
        }
        default:
            break;
        }
    } catch (const TeFailure& failure) {
        return failure.Status();
    }
    return 0;
}

// --- owners ---

std::int32_t TeNewOwnerId(TeMemGlobals& globals)
{
    // The counter starts at 1, so the first id handed out here is 2. The new id also becomes the
    // owner of blocks made from now on.
    ++globals.ownerCounter;
    globals.currentOwner = globals.ownerCounter;
    return globals.ownerCounter;
}

namespace {

// The owner's live slots, each once, in table order; the stale ones go.
std::vector<std::int32_t>& LiveOwnerSlots(TeMemGlobals& g, std::int32_t owner)
{
    OwnerSlotList& list = SlotIndex()[g.id][owner];
    std::vector<std::int32_t>& slots = list.slots;
    const std::int32_t count = TeTableSlots(g);
    const std::uint32_t* table = TableSlots(g);
    // Sorting puts duplicates side by side for unique and gives the table order.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [&](std::int32_t slot) {
                                   // The order of the tests matters: the slot must lie in the
                                   // table and be filled before its header can be read. A slot
                                   // reused by another owner's block fails the last test.
                                   return slot < 0 || slot >= count || table[slot] == kTeNoBlock
                                          || TeHeaderOf(table[slot])->owner != owner;
                               }),
                slots.end());
    // Keeping 700 slots sets the next pass at 1400; keeping 300 sets it at 1024.
    list.passAt = std::max<std::size_t>(1024, 2 * slots.size());
    ++gOwnerSlotPasses;
    return slots;
}

template <class Visit>
void ForOwnerBlocks(TeMemGlobals& g, std::int32_t owner, Visit&& visit)
{
    // Owner 0 is not indexed and stands for all blocks, so it takes the table walk below.
    if (owner != 0) {
        // A copy: a visit may give blocks to the owner or take them.
        const std::vector<std::int32_t> slots = LiveOwnerSlots(g, owner);
        for (const std::int32_t slot : slots) {
            if (slot >= TeTableSlots(g))
                continue;
            // Checked again for each slot, since an earlier visit may have disposed of this block
            // or changed its owner.
            const TeMemRef block = TableSlots(g)[slot];
            if (block != kTeNoBlock && TeHeaderOf(block)->owner == owner)
                visit(block);
        }
        return;
    }
    // Every owner: the whole table, looked up once and again only after a
    // visit, which may change it.
    std::int32_t slots = TeTableSlots(g);
    const std::uint32_t* table = TableSlots(g);
    for (std::int32_t slot = 0; slot < slots; ++slot) {
        const TeMemRef block = table[slot];
        if (block != kTeNoBlock && (owner == 0 || TeHeaderOf(block)->owner == owner)) {
            visit(block);
            slots = TeTableSlots(g);
            table = TableSlots(g);
        }
    }
}

} // namespace

void TeNoteOwnedSlot(TeMemGlobals& globals, std::int32_t owner, std::int32_t slot)
{
    // A negative slot belongs to a detached block, which is not in the table.
    if (owner == 0 || slot < 0)
        return;
    // The index finds only what is noted here, so a block that enters a slot or changes owner must
    // be noted, or the owner walks miss it. Noting a slot twice does no harm.
    OwnerSlotList& list = SlotIndex()[globals.id][owner];
    list.slots.push_back(slot);
    // A long-lived owner's churn: stale entries go once they outnumber the live.
    if (list.slots.size() >= list.passAt)
        LiveOwnerSlots(globals, owner);
}

std::uint64_t TeOwnerSlotPasses()
{
    return gOwnerSlotPasses;
}

void TeDisposeOwnerBlocks(TeMemGlobals& globals, std::int32_t owner)
{
    // Locks do not protect a block here. Owner 0 disposes of every block in the table.
    ForOwnerBlocks(globals, owner, [](TeMemRef block) { TeDisposeLockedBlock(block); });
    if (owner != 0)
        SlotIndex()[globals.id].erase(owner);
    // The walk may have taken blocks that the globals themselves refer to; their handles are
    // cleared so that nothing uses them later.
    if (globals.scratchFreeList != kTeNoBlock && !TeCellTable::IsLive(globals.scratchFreeList))
        globals.scratchFreeList = kTeNoBlock;
    if (globals.fileBackedRecords != kTeNoBlock && !TeCellTable::IsLive(globals.fileBackedRecords))
        globals.fileBackedRecords = kTeNoBlock;
}

void TeUnlockOwnerBlocks(TeMemGlobals& globals, std::int32_t owner)
{
    ForOwnerBlocks(globals, owner, [](TeMemRef block) { TeUnlockFully(block); });
}

void TeUnlockOwnerBlocksOnce(TeMemGlobals& globals, std::int32_t owner)
{
    // Blocks without locks keep a count of 0.
    ForOwnerBlocks(globals, owner, [](TeMemRef block) {
        if (TeBlockLockCount(block) > 0)
            TeUnlockBlock(block);
    });
}

std::int32_t TeOwnerMemorySize(TeMemGlobals& globals, std::int32_t owner, bool bytes)
{
    // Adds up bytes or element counts, as the flag asks; owner 0 sums over all blocks.
    std::int32_t sum = 0;
    ForOwnerBlocks(globals, owner,
                   [&](TeMemRef block) { sum += bytes ? TeBlockByteSize(block) : TeBlockCount(block); });
    return sum;
}

std::int32_t TeCountOwnerBlocks(TeMemGlobals& globals, std::int32_t owner)
{
    std::int32_t n = 0;
    ForOwnerBlocks(globals, owner, [&](TeMemRef) { ++n; });
    return n;
}

std::int32_t TePurgeOwnerBlocks(TeMemGlobals& globals, std::int32_t owner)
{
    if (globals.purgeProc == nullptr)
        return 0;
    // Unlike TePurgeMemory, this ignores the purge priority and does not stop after a certain
    // gain. Owner 0 is no wildcard here: it matches only blocks whose owner field is 0.
    for (std::int32_t slot = 0; slot < TeTableSlots(globals); ++slot) {
        const TeMemRef block = TeTableEntry(globals, slot);
        if (block == kTeNoBlock)
            continue;
        const TeBlockHeader* h = TeHeaderOf(block);
        if (h->owner != owner || h->lockCount != 0 || (h->flags & kTeBlockPurged) != 0
            || static_cast<std::int64_t>(h->allocated) * h->elementSize < 256)
            continue;
        const std::int32_t status = globals.purgeProc(block, &globals, kTePurgeSave);
        if (status != 0)
            return status;
    }
    return 0;
}

void TeChangeOwner(TeMemGlobals& globals, std::int32_t oldOwner, std::int32_t newOwner)
{
    // Goes through the table itself, so an old owner of 0 means blocks whose owner field is 0, not
    // all blocks.
    for (std::int32_t slot = 0; slot < TeTableSlots(globals); ++slot) {
        const TeMemRef block = TeTableEntry(globals, slot);
        if (block != kTeNoBlock && TeGetBlockOwner(block) == oldOwner)
            TeSetBlockOwner(block, newOwner);
    }
}

TeOwnerScope::TeOwnerScope(TeMemGlobals& globals, std::int32_t owner) : mGlobals(globals)
{
    globals.currentOwner = owner;
}

TeOwnerScope::~TeOwnerScope()
{
    // Goes back to the counter, not to the owner before the scope. With the counter at 9 and a
    // scope for 7 inside one for 5, blocks made after the inner scope ends carry 9.
    mGlobals.currentOwner = mGlobals.ownerCounter;
}
