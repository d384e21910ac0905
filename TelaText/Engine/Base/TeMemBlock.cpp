// Engine memory blocks over platform cells.
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeCellTable.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Creates, grows, edits and disposes of counted element arrays, each held in one cell as a header
// followed by its elements. Callers hold block references, and code here looks up header and data
// again after a resize, because the cell's bytes may have moved. A purged block comes back through
// the globals' purge procedure. An add to the leading 32-bit field of a run of elements can stay
// pending in the cell as a start and a delta, and is settled before ordinary data pointers are
// handed out. Allocation updates the byte total in the globals, and passing the limit there starts
// a purge.
void AddToLeadingFields(TeCell& c, std::int32_t from, std::int32_t to, std::int32_t delta)
{
    const auto* h = reinterpret_cast<const TeBlockHeader*>(c.data);
    std::uint8_t* field = c.data + kTeHeaderBytes + static_cast<std::size_t>(from) * h->elementSize;
    for (std::int32_t i = from; i < to; ++i, field += h->elementSize) {
        // Copied through a local because an element size need not be a multiple of four, so the
        // field may lie unaligned.
        std::int32_t v = 0;
        std::memcpy(&v, field, 4);
        v += delta;
        std::memcpy(field, &v, 4);
    }
}

// Applies the pending add to the stored values and marks the cell as having none. The start is
// capped at the count because TeRemoveLastElement and TeUnlockEmpty lower the count without
// looking at the add, which can leave its start past the end.
void Settle(TeCell& c)
{
    const std::int32_t count = reinterpret_cast<const TeBlockHeader*>(c.data)->count;
    AddToLeadingFields(c, std::min(c.shiftFrom, count), count, c.shiftDelta);
    c.shiftFrom = -1;
    c.shiftDelta = 0;
}

// Settles first, so whoever reads through the pointer sees final values. The pointer holds until
// the block is next resized.
std::uint8_t* DataOf(TeMemRef block)
{
    TeCell& c = TeCellTable::Get(block);
    if (c.shiftFrom >= 0)
        Settle(c);
    return c.data + kTeHeaderBytes;
}

// The data of a block about to gain n elements at index (lose -n there):
// a pending add stays pending for the elements it covers, so an edit that
// moves a run costs the runs between it and the pending start rather than
// every run to the end. Elements inserted read as written, the add never
// reaching them; the elements before index that it covered take it now.
std::uint8_t* KeepShiftAcross(TeMemRef block, std::int32_t index, std::int32_t n)
{
    TeCell& c = TeCellTable::Get(block);
    if (c.shiftFrom >= 0) {
        const std::int32_t count = reinterpret_cast<const TeBlockHeader*>(c.data)->count;
        // With an add pending from 4, inserting 2 elements at 7 gives 4 to 6 their add now and
        // leaves the rest pending from 9. Deleting 3 elements at 3 with an add pending from 5
        // gives max(3, 2), so it is pending from 3, where old element 6 lands.
        if (index > c.shiftFrom) {
            AddToLeadingFields(c, c.shiftFrom, std::min(index, count), c.shiftDelta);
            c.shiftFrom = index;
        }
        // Insertion: the covered elements move up past the new ones.
        // Deletion: those removed go with their add.
        c.shiftFrom = n >= 0 ? c.shiftFrom + n : std::max(index, c.shiftFrom + n);
    }
    return c.data + kTeHeaderBytes;
}

// Allocation sizes are 32-bit in the header and the totals; larger ones
// count as exhausted memory.
bool FitsAllocation(std::int64_t elements, std::int32_t elementSize, std::int32_t& bytes)
{
    // Worked out in 64 bits, since 600,000,000 elements of 4 bytes would already wrap a 32-bit
    // total. The header counts towards the limit as well.
    const std::int64_t total = elements * elementSize + kTeHeaderBytes;
    if (elements < 0 || total > std::numeric_limits<std::int32_t>::max())
        return false;
    bytes = static_cast<std::int32_t>(total);
    return true;
}

// Makes sure a block whose pointer is returned is locked, without stacking locks: several appends
// in a row leave a count of 1, so one unlock ends them. A block that is already locked keeps its
// count.
void LockAtLeastOnce(TeBlockHeader* h)
{
    if (h->lockCount < 1) {
        h->lockCount = 1;
        ++h->accessCount;
    }
}

void ZeroElements(TeMemRef block, std::int32_t first, std::int32_t n)
{
    TeBlockHeader* h = TeHeaderOf(block);
    std::memset(DataOf(block) + static_cast<std::size_t>(first) * h->elementSize, 0,
                static_cast<std::size_t>(n) * h->elementSize);
}

// Allocates the cell, enters it in the block table and fills in the header. The block starts
// unlocked and belongs to the current owner. Room for extra elements is allocated beyond count,
// and the same extra is added again whenever the block outgrows its allocation.
TeMemRef NewBlock(TeMemGlobals& g, std::int32_t elementSize, std::int32_t count, std::int32_t extra, bool zero)
{
    TE_ASSERT(elementSize >= 0 && elementSize <= 0xFFFF && count >= 0 && extra >= 0 && extra <= 0x7FFF);
    std::int32_t bytes = 0;
    if (!FitsAllocation(static_cast<std::int64_t>(count) + extra, elementSize, bytes))
        TeRaise(g, kTeMemoryFull, kTeNoBlock);

    TeMemRef cell = kTeNoBlock;
    TeUndoOnFailure(
        g,
        [&] {
            // Each failed attempt spends the reserve and purges before trying again. The loop ends
            // with a cell, or with a raise once the reserve cannot be spent or the purge reports a
            // status.
            for (;;) {
                cell = TeNewCell(g, bytes, zero);
                if (cell != kTeNoBlock)
                    break;
                if (!TeSpendReserve(g))
                    TeRaise(g, kTeMemoryFull, kTeNoBlock);
                const std::int32_t status = TePurgeMemory(g, bytes + g.purgeExtra, kTeNoBlock);
                if (status != 0)
                    TeRaise(g, status, kTeNoBlock);
                g.lastStatus = 0;
            }
            // Counted before TeEnterBlock, which can fail, so that the undo step below has this
            // amount to take off again when it disposes of the cell.
            g.allocatedTotal += bytes;
            const std::int32_t slot = TeEnterBlock(g, cell);
            auto* h = TeHeaderOf(cell);
            h->elementSize = static_cast<std::uint16_t>(elementSize);
            h->growthExtra = static_cast<std::int16_t>(extra);
            h->count = count;
            h->allocated = count + extra;
            h->slot = slot;
            h->lockCount = 0;
            h->flags = 0x0080;
            h->owner = g.currentOwner;
            h->accessCount = 0;
            h->globals = g.id;
            TeNoteOwnedSlot(g, h->owner, slot);
        },
        [&] {
            // The table could not take the block: give its cell back.
            if (cell != kTeNoBlock) {
                g.allocatedTotal -= TeCellTable::Get(cell).size;
                TeDisposeCell(g, cell);
            }
        });
    TeRenewReserve(g);
    // The limit is checked after the allocation, so the total may pass it for a moment. With a
    // total of 1000, a limit of 900 and a purgeExtra of 50, the purge is asked for 150 bytes. Its
    // status is not looked at, because the block already exists.
    if (g.allocatedTotal > g.limit)
        TePurgeMemory(g, g.allocatedTotal - g.limit + g.purgeExtra, cell);
    return cell;
}

// Does nothing unless the block is purged; then the purge procedure, if there is one, is called
// with kTePurgeRelease. Callers run this while the header is still in place, because the procedure
// receives the block itself.
void ReleasePurged(TeMemRef block, TeBlockHeader* h)
{
    if ((h->flags & kTeBlockPurged) == 0)
        return;
    TeMemGlobals& g = TeGlobalsOf(block);
    if (g.purgeProc != nullptr)
        g.purgeProc(block, &g, kTePurgeRelease);
}

} // namespace

TeMemGlobals& TeGlobalsOf(TeMemRef block)
{
    return TeMemGlobalsFromId(TeHeaderOf(block)->globals);
}

TeMemRef TeNewBlock(TeMemGlobals& globals, std::int32_t elementSize, std::int32_t count, std::int32_t extra,
                    bool zero)
{
    return NewBlock(globals, elementSize, count, extra, zero);
}

TeMemRef TeNewBlockForOwner(TeMemGlobals& globals, std::int32_t elementSize, std::int32_t count,
                            std::int32_t extra, std::int32_t owner, bool zero)
{
    TeMemRef block = NewBlock(globals, elementSize, count, extra, zero);
    TeSetBlockOwner(block, owner);
    return block;
}

TeMemRef TeNewBlockFromBytes(TeMemGlobals& globals, const void* bytes, std::int32_t elementSize,
                             std::int32_t count)
{
    TeMemRef block = NewBlock(globals, elementSize, count, 0, false);
    if (count > 0)
        std::memcpy(DataOf(block), bytes, static_cast<std::size_t>(count) * elementSize);
    return block;
}

// The copy takes the source's element size, count and growth extra but not its owner or locks:
// NewBlock gives it the current owner. Both sides go through DataOf, so a pending add in the
// source is part of the copied values.
TeMemRef TeDuplicateBlock(TeMemRef block)
{
    TeRestoreBlock(block);
    TeBlockHeader* h = TeHeaderOf(block);
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    const std::int32_t size = h->elementSize;
    const std::int32_t count = h->count;
    TeMemRef copy = NewBlock(g, size, count, h->growthExtra, false);
    if (count > 0)
        std::memcpy(DataOf(copy), DataOf(block), static_cast<std::size_t>(count) * size);
    return copy;
}

TeMemRef TeDuplicateBlockIfAny(TeMemRef block)
{
    return block == kTeNoBlock ? kTeNoBlock : TeDuplicateBlock(block);
}

TeMemRef TeDuplicateBlockForOwner(TeMemRef block, std::int32_t owner)
{
    TeMemRef copy = TeDuplicateBlock(block);
    TeSetBlockOwner(copy, owner);
    return copy;
}

void TeCopyBlockInto(TeMemRef source, TeMemRef destination)
{
    TeRestoreBlock(source);
    TeRestoreBlock(destination);
    const std::int32_t size = TeHeaderOf(source)->elementSize;
    const std::int32_t count = TeHeaderOf(source)->count;
    TeBlockHeader* d = TeHeaderOf(destination);
    if (d->elementSize != size) {
        // Keep the bytes allocated: re-express the allocation in the new size.
        const std::int64_t bytes = static_cast<std::int64_t>(d->allocated) * d->elementSize;
        d->elementSize = static_cast<std::uint16_t>(size);
        // Rounds down, so the header does not claim more elements than the bytes can hold: 10
        // elements of 8 bytes are 80 bytes, which become 6 elements of 12. A size of 0 cannot
        // divide and keeps the old figure.
        d->allocated = size == 0 ? d->allocated : static_cast<std::int32_t>(bytes / size);
        d->count = 0;
    }
    TeSetBlockCount(destination, count);
    // DataOf settles the destination before the bytes arrive, so an add left over from its old
    // contents cannot reach the new ones.
    if (count > 0)
        std::memcpy(DataOf(destination), DataOf(source), static_cast<std::size_t>(count) * size);
}

void TeDisposeBlock(TeMemRef block)
{
    TeBlockHeader* h = TeHeaderOf(block);
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    ReleasePurged(block, h);
    // Looked up again because the purge procedure has had the block in its hands since the first
    // look-up.
    h = TeHeaderOf(block);
    const std::int32_t slot = h->slot;
    // A detached block has slot -1 and has already left the table and the total, so subtracting
    // its size here would count it twice.
    if (slot >= 0) {
        g.allocatedTotal -= static_cast<std::int32_t>(TeCellTable::Get(block).size);
        TeLeaveBlock(g, slot);
    }
    TeDisposeCell(g, block);
}

void TeDisposeBlockIfAny(TeMemRef block)
{
    if (block != kTeNoBlock)
        TeDisposeBlock(block);
}

void TeUnlockAndDispose(TeMemRef block)
{
    TeUnlockBlock(block);
    TeDisposeBlock(block);
}

void TeDisposeLockedBlock(TeMemRef block)
{
    TeHeaderOf(block)->lockCount = 0;
    TeDisposeBlock(block);
}

void TeDisposeLockedBlockIfAny(TeMemRef block)
{
    if (block != kTeNoBlock)
        TeDisposeLockedBlock(block);
}

// Takes the block out of the table and the byte total but keeps its cell, which the caller now has
// to look after. Locks are dropped, and slot -1 tells TeDisposeBlock and TeSetBlockOwner to leave
// the table alone.
TeMemRef TeDetachBlock(TeMemRef block)
{
    TeBlockHeader* h = TeHeaderOf(block);
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    ReleasePurged(block, h);
    h = TeHeaderOf(block);
    h->lockCount = 0;
    if (h->slot >= 0) {
        g.allocatedTotal -= static_cast<std::int32_t>(TeCellTable::Get(block).size);
        TeLeaveBlock(g, h->slot);
        h->slot = -1;
    }
    return block;
}

void TeRestoreBlock(TeMemRef block)
{
    TeBlockHeader* h = TeHeaderOf(block);
    if ((h->flags & kTeBlockPurged) == 0)
        return;
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    // The step is added to the flags word for the duration of the restore. The lambda takes it off
    // again on both ways out, success and failure, so the word does not drift.
    h->flags = static_cast<std::uint16_t>(h->flags + kTeBlockRestoreStep);
    auto done = [block] {
        TeBlockHeader* header = TeHeaderOf(block);
        header->flags = static_cast<std::uint16_t>(header->flags - kTeBlockRestoreStep);
    };
    TeUndoOnFailure(
        g,
        [&] {
            for (;;) {
                const std::int32_t status =
                    g.purgeProc != nullptr ? g.purgeProc(block, &g, kTePurgeRestore) : kTeNoScratchFile;
                if (status == 0)
                    break;
                // Just a shortage of memory is worth another attempt after a purge; another
                // status, including kTeNoScratchFile when there is no purge procedure, is raised
                // at once.
                if (status != kTeMemoryFull)
                    TeRaise(g, status, block);
                if (!TeSpendReserve(g))
                    TeRaise(g, kTeMemoryFull, block);
                const std::int32_t purged = TePurgeMemory(g, TeBlockByteSize(block) + g.purgeExtra, block);
                if (purged != 0)
                    TeRaise(g, purged, block);
                g.lastStatus = 0;
            }
            TeRenewReserve(g);
            if (g.allocatedTotal > g.limit)
                TePurgeMemory(g, g.allocatedTotal + g.purgeExtra - g.limit, block);
        },
        done);
    done();
}

// Restores and locks, then settles through DataOf, so the pointer shows final values.
// TeLockBlockKeepingAdd skips that last step.
void* TeLockBlock(TeMemRef block)
{
    TeLockBlockKeepingAdd(block);
    return DataOf(block);
}

void TeUnlockBlock(TeMemRef block)
{
    TeBlockHeader* h = TeHeaderOf(block);
    TE_ASSERT(h->lockCount > 0);
    --h->lockCount;
}

void* TeUseBlock(TeMemRef block)
{
    return TeLockBlock(block);
}

// Works back from the address of element 0 by the size of the header; a pointer to a later element
// gives a wrong header.
TeBlockHeader* TeHeaderFromData(void* data)
{
    return reinterpret_cast<TeBlockHeader*>(static_cast<std::uint8_t*>(data) - kTeHeaderBytes);
}

void TeUnlockFully(TeMemRef block)
{
    TeHeaderOf(block)->lockCount = 0;
}

void* TeGetBlockData(TeMemRef block, std::int32_t index, bool lock)
{
    if (lock)
        TeLockBlock(block);
    // One look-up of the cell on the common path: every engine access to a
    // block's elements comes through here.
    TeCell& c = TeCellTable::Get(block);
    if (c.shiftFrom >= 0)
        Settle(c);
    std::uint8_t* cell = c.data;
    // TeLockBlock has already restored the block when lock is set, so the purged flag needs
    // testing only without it. Restoring can replace the data, hence the second look-up.
    if (!lock && (reinterpret_cast<const TeBlockHeader*>(cell)->flags & kTeBlockPurged) != 0) {
        TeRestoreBlock(block);
        cell = TeCellTable::Get(block).data;
    }
    const auto* h = reinterpret_cast<const TeBlockHeader*>(cell);
    // Checked against the allocation, not the count, so addresses in the spare room and just past
    // it can be taken. TeGetElement is stricter and refuses an index at or beyond the count.
    TE_ASSERT(index >= 0 && index <= h->allocated);
    return cell + kTeHeaderBytes + static_cast<std::size_t>(index) * h->elementSize;
}

// Adds delta to the leading 32-bit field of every element from the given one to the end, where
// possible by recording it rather than touching the elements. A cell has room for one start and
// one delta, so a second add is merged by bringing the elements between the two starts up to date.
void TeDeferLeadingAdd(TeMemRef block, std::int32_t from, std::int32_t delta)
{
    TeRestoreBlock(block);
    TeCell& c = TeCellTable::Get(block);
    const auto* h = reinterpret_cast<const TeBlockHeader*>(c.data);
    TE_ASSERT(h->elementSize >= 4 && from >= 0);
    from = std::min(from, h->count);
    if (delta == 0 || from == h->count)
        return;
    // A lock holds the data for a reader that reads it raw: add now, to
    // the stored values, so that what a pending add leaves out stays so.
    if (h->lockCount > 0) {
        AddToLeadingFields(c, from, h->count, delta);
        return;
    }
    if (c.shiftFrom < 0) {
        c.shiftFrom = from;
        c.shiftDelta = delta;
    } else if (from > c.shiftFrom) {
        // The elements between the two starts take the older add now.
        AddToLeadingFields(c, c.shiftFrom, from, c.shiftDelta);
        c.shiftFrom = from;
        c.shiftDelta += delta;
    } else {
        // With +3 pending from 10 and a new +2 from 4, elements 4 to 9 take 2 now, and again +5
        // stays pending from 10.
        AddToLeadingFields(c, from, c.shiftFrom, delta);
        c.shiftDelta += delta;
    }
    // Adds that cancel out leave nothing to apply, and a start of -1 is how a cell says so.
    if (c.shiftDelta == 0)
        c.shiftFrom = -1;
}

// Hands out stored values without settling. The reader adds shiftDelta to the leading field of
// each element at or after shiftFrom. With 10 elements and +3 pending from 6 it gets 6 and 3; with
// nothing pending it gets 10 and 0, so the same rule works without a special case.
void* TePeekBlockData(TeMemRef block, std::int32_t& shiftFrom, std::int32_t& shiftDelta)
{
    if ((TeHeaderOf(block)->flags & kTeBlockPurged) != 0)
        TeRestoreBlock(block);
    TeCell& c = TeCellTable::Get(block);
    const auto* h = reinterpret_cast<const TeBlockHeader*>(c.data);
    shiftFrom = c.shiftFrom >= 0 ? std::min(c.shiftFrom, h->count) : h->count;
    shiftDelta = c.shiftFrom >= 0 ? c.shiftDelta : 0;
    return c.data + kTeHeaderBytes;
}

void TeSettleBlock(TeMemRef block)
{
    TeCell& c = TeCellTable::Get(block);
    if (c.shiftFrom >= 0)
        Settle(c);
}

// Settles just the elements before end, for a caller that reads no further. With an add pending
// from 4 and an end of 7, elements 4 to 6 take it and the rest stays pending from 7.
void TeSettleBlockBelow(TeMemRef block, std::int32_t end)
{
    TeCell& c = TeCellTable::Get(block);
    if (c.shiftFrom < 0 || end <= c.shiftFrom)
        return;
    const std::int32_t count = reinterpret_cast<const TeBlockHeader*>(c.data)->count;
    if (end >= count) {
        Settle(c);
        return;
    }
    AddToLeadingFields(c, c.shiftFrom, end, c.shiftDelta);
    c.shiftFrom = end;
}

// The lock for readers that handle a pending add themselves, using the start and delta from
// TePeekBlockData. Restoring comes first, as the data address is taken afterwards.
void* TeLockBlockKeepingAdd(TeMemRef block)
{
    TeRestoreBlock(block);
    TeBlockHeader* h = TeHeaderOf(block);
    TE_ASSERT(h->lockCount < std::numeric_limits<std::int16_t>::max());
    ++h->lockCount;
    ++h->accessCount;
    return TeCellTable::Get(block).data + kTeHeaderBytes;
}

void TeGetElement(TeMemRef block, std::int32_t index, void* destination)
{
    TeRestoreBlock(block);
    TeBlockHeader* h = TeHeaderOf(block);
    TE_ASSERT(index >= 0 && index < h->count);
    std::memcpy(destination, DataOf(block) + static_cast<std::size_t>(index) * h->elementSize, h->elementSize);
}

namespace {

// settle false: the caller keeps a pending add off the elements added.
void SetCount(TeMemRef block, std::int32_t count, bool settle)
{
    TeBlockHeader* h = TeHeaderOf(block);
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    g.lastStatus = 0;
    TE_ASSERT(count >= 0);
    if (count == h->count)
        return;
    // Elements added later must not take a pending add.
    if (settle)
        TeSettleBlock(block);
    // A purged block has its new size recorded in the header alone; the cell is not resized here.
    if ((h->flags & kTeBlockPurged) != 0) {
        h->count = count;
        h->allocated = count;
        return;
    }
    if (count > h->allocated) {
        // Growth asks for growthExtra elements on top, so a run of single appends does not resize
        // each time: going from 10 to 11 with an extra of 5 allocates 16. A smaller count keeps
        // the allocation, which TeCompactBlock can trim.
        const std::int64_t wanted = static_cast<std::int64_t>(count) + h->growthExtra;
        std::int32_t bytes = 0;
        if (!FitsAllocation(wanted, h->elementSize, bytes))
            TeRaise(g, kTeMemoryFull, block);
        TeUndoOnFailure(
            g,
            [&] {
                const auto oldBytes = static_cast<std::int32_t>(TeCellTable::Get(block).size);
                if (!TeResizeCell(g, block, bytes))
                    TeRaise(g, kTeMemoryFull, block);
                g.allocatedTotal += bytes - oldBytes;
                TeHeaderOf(block)->allocated = static_cast<std::int32_t>(wanted);
                TeRenewReserve(g);
                if (g.allocatedTotal > g.limit)
                    TePurgeMemory(g, g.allocatedTotal + g.purgeExtra - g.limit, block);
            },
            [] {});
        h = TeHeaderOf(block);
    }
    // Set last, so a raise during growth leaves the old count in place, which is why the undo step
    // above is empty.
    h->count = count;
}

} // namespace

void TeSetBlockCount(TeMemRef block, std::int32_t count)
{
    SetCount(block, count, true);
}

// Returns the first new element with the block locked at least once. The new elements hold
// whatever the memory held unless zero is set. The pointer is taken after the resize, which may
// have moved the data.
void* TeAppendToBlock(TeMemRef block, std::int32_t n, bool zero)
{
    TeRestoreBlock(block);
    const std::int32_t first = TeHeaderOf(block)->count;
    TeSetBlockCount(block, first + n);
    if (zero && n > 0)
        ZeroElements(block, first, n);
    LockAtLeastOnce(TeHeaderOf(block));
    return DataOf(block) + static_cast<std::size_t>(first) * TeHeaderOf(block)->elementSize;
}

std::int32_t TeAppendElement(TeMemRef block)
{
    const std::int32_t index = TeBlockCount(block);
    TeAppendToBlock(block, 1, true);
    TeUnlockBlock(block);
    return index;
}

// For callers that manage locks themselves: the append may raise a count of 0 to 1, and this puts
// the earlier count back. The returned pointer is then not covered by a new lock.
void* TeAppendKeepingLocks(TeMemRef block, std::int32_t n, bool zero)
{
    const std::int16_t locks = static_cast<std::int16_t>(TeBlockLockCount(block));
    void* added = TeAppendToBlock(block, n, zero);
    TeHeaderOf(block)->lockCount = locks;
    return added;
}

void* TeInsertKeepingLocks(TeMemRef block, std::int32_t index, std::int32_t n)
{
    const std::int16_t locks = static_cast<std::int16_t>(TeBlockLockCount(block));
    void* added = TeInsertInBlock(block, index, n);
    TeHeaderOf(block)->lockCount = locks;
    return added;
}

void* TeInsertInBlock(TeMemRef block, std::int32_t index, std::int32_t n)
{
    TeRestoreBlock(block);
    const std::int32_t count = TeHeaderOf(block)->count;
    TE_ASSERT(index >= 0 && index <= count && n >= 0);
    if (index == count)
        return TeAppendToBlock(block, n, false);
    // Passes false so that a pending add is not settled over the whole block; KeepShiftAcross
    // moves its start instead. The append path above does settle, because new elements at the end
    // would otherwise fall under the add.
    SetCount(block, count + n, false);
    TeBlockHeader* h = TeHeaderOf(block);
    std::uint8_t* data = KeepShiftAcross(block, index, n);
    const std::size_t size = h->elementSize;
    // Uses the count from before the insertion: with 10 elements and 2 inserted at 4, elements 4
    // to 9 move to 6 to 11. The ranges can overlap, and the gap is left unwritten for the caller
    // to fill.
    std::memmove(data + (index + n) * size, data + index * size, (count - index) * size);
    LockAtLeastOnce(h);
    return data + index * size;
}

void TeDeleteFromBlock(TeMemRef block, std::int32_t index, std::int32_t n)
{
    if (n == 0)
        return;
    TeRestoreBlock(block);
    TeBlockHeader* h = TeHeaderOf(block);
    TE_ASSERT(index >= 0 && n > 0 && index + n <= h->count);
    // Has to run before the move and before the count drops, as it applies the add by the old
    // positions.
    std::uint8_t* data = KeepShiftAcross(block, index, -n);
    const std::size_t size = h->elementSize;
    std::memmove(data + index * size, data + (index + n) * size, (h->count - index - n) * size);
    h->count -= n;
}

std::int32_t TeRemoveLastElement(TeMemRef block)
{
    TeBlockHeader* h = TeHeaderOf(block);
    if (h->count > 0)
        --h->count;
    return h->count;
}

std::int32_t TeRemoveFirstElement(TeMemRef block)
{
    if (TeBlockCount(block) > 0)
        TeDeleteFromBlock(block, 0, 1);
    return TeBlockCount(block);
}

std::int32_t TeUnlockRemoveLast(TeMemRef block)
{
    TeUnlockBlock(block);
    return TeRemoveLastElement(block);
}

std::int32_t TeUnlockRemoveFirst(TeMemRef block)
{
    TeUnlockBlock(block);
    return TeRemoveFirstElement(block);
}

// Keeps the allocation, so the block can be filled again without a resize.
void TeUnlockEmpty(TeMemRef block)
{
    TeUnlockBlock(block);
    TeHeaderOf(block)->count = 0;
}

void TeCompactBlock(TeMemRef block)
{
    TeBlockHeader* h = TeHeaderOf(block);
    if ((h->flags & kTeBlockPurged) != 0 || h->allocated == h->count)
        return;
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    const auto oldBytes = static_cast<std::int32_t>(TeCellTable::Get(block).size);
    const std::int32_t bytes = h->count * h->elementSize + kTeHeaderBytes;
    // A refused resize is no error here: the block merely keeps its spare room, and the header and
    // total still match it.
    if (!TeResizeCell(g, block, bytes))
        return;
    g.allocatedTotal -= oldBytes - bytes;
    TeHeaderOf(block)->allocated = TeHeaderOf(block)->count;
}

void TeResetBlock(TeMemRef block, std::int32_t elementSize, std::int32_t extra)
{
    TE_ASSERT(elementSize >= 0 && elementSize <= 0xFFFF && extra >= 0 && extra <= 0x7FFF);
    // Settled while the old element size still holds; applied later, the add would be spread over
    // elements of the new layout.
    TeSettleBlock(block);
    TeBlockHeader* h = TeHeaderOf(block);
    TeMemGlobals& g = TeMemGlobalsFromId(h->globals);
    if ((h->flags & kTeBlockPurged) != 0) {
        ReleasePurged(block, h);
        h = TeHeaderOf(block);
        h->flags = static_cast<std::uint16_t>(h->flags & ~kTeBlockPurged);
    }
    std::int32_t bytes = 0;
    if (!FitsAllocation(extra, elementSize, bytes))
        TeRaise(g, kTeMemoryFull, block);
    const auto oldBytes = static_cast<std::int32_t>(TeCellTable::Get(block).size);
    if (!TeResizeCell(g, block, bytes))
        TeRaise(g, kTeMemoryFull, block);
    g.allocatedTotal += bytes - oldBytes;
    h = TeHeaderOf(block);
    h->elementSize = static_cast<std::uint16_t>(elementSize);
    h->growthExtra = static_cast<std::int16_t>(extra);
    h->count = 0;
    h->allocated = extra;
}

// Counts the bytes of elements in use, without the header or spare room. TeBlockAllocationSize
// gives the size of the whole cell.
std::int32_t TeBlockByteSize(TeMemRef block)
{
    const TeBlockHeader* h = TeHeaderOf(block);
    return h->count * h->elementSize;
}

std::int32_t TeBlockElementSize(TeMemRef block)
{
    return TeHeaderOf(block)->elementSize;
}

std::int32_t TeBlockLockCount(TeMemRef block)
{
    return TeHeaderOf(block)->lockCount;
}

std::uint16_t TeGetBlockFlags(TeMemRef block)
{
    return TeHeaderOf(block)->flags;
}

TeMemGlobals* TeBlockGlobals(TeMemRef block)
{
    return &TeGlobalsOf(block);
}

std::int32_t TeGetBlockOwner(TeMemRef block)
{
    return TeHeaderOf(block)->owner;
}

void TeSetBlockOwner(TeMemRef block, std::int32_t owner)
{
    TeBlockHeader* h = TeHeaderOf(block);
    h->owner = owner;
    if (h->slot >= 0)
        TeNoteOwnedSlot(TeMemGlobalsFromId(h->globals), owner, h->slot);
}

std::int32_t TeGetBlockExtra(TeMemRef block)
{
    return TeHeaderOf(block)->growthExtra;
}

void TeSetBlockExtra(TeMemRef block, std::int32_t extra)
{
    TE_ASSERT(extra >= 0 && extra <= 0x7FFF);
    TeHeaderOf(block)->growthExtra = static_cast<std::int16_t>(extra);
}

// The priority is ORed in as it comes, so it has to lie within kTeBlockPriorityMask or it would
// set other flags.
void TeSetPurgePriority(TeMemRef block, std::uint8_t priority, bool discard)
{
    TeBlockHeader* h = TeHeaderOf(block);
    std::uint16_t flags = static_cast<std::uint16_t>((h->flags & ~kTeBlockPriorityMask) | priority);
    if (discard)
        flags |= kTeBlockDiscard;
    else
        flags = static_cast<std::uint16_t>(flags & ~kTeBlockDiscard);
    h->flags = flags;
}

std::int32_t TeBlockAllocationSize(TeMemRef block)
{
    return static_cast<std::int32_t>(TeCellTable::Get(block).size);
}

// Turns a block of bytes into a counted string in place and returns the length without the new
// byte: 5 bytes become 6, the first holding 5, and the result is 5. Every call adds another length
// byte. The lock count is put back because the insertion may have raised it.
std::int32_t TePrefixLength(TeMemRef block)
{
    TeRestoreBlock(block);
    const std::int32_t count = TeBlockCount(block);
    // A length byte holds up to 255, so a 255-byte block gets one too.
    if (TeBlockElementSize(block) != 1 || count > 255)
        return count;
    const std::int16_t locks = TeHeaderOf(block)->lockCount;
    TeInsertInBlock(block, 0, 1);
    TeHeaderOf(block)->lockCount = locks;
    DataOf(block)[0] = static_cast<std::uint8_t>(count);
    return count;
}

std::uint8_t* TeLockAsCounted(TeMemRef block)
{
    const std::int32_t count = TePrefixLength(block);
    if (count >= 256)
        TeRaise(TeGlobalsOf(block), kTeCountedTooLong, block);
    LockAtLeastOnce(TeHeaderOf(block));
    return DataOf(block);
}

// The terminating zero becomes part of the block and its count, so a caller that wants the old
// length back has to remove it.
char* TeLockAsCString(TeMemRef block)
{
    auto* zero = static_cast<std::uint8_t*>(TeAppendToBlock(block, 1, false));
    *zero = 0;
    return reinterpret_cast<char*>(DataOf(block));
}

// Treats the block as a flat list of 32-bit values and drops neighbours that are equal. With
// four-byte elements, 0 5 5 9 becomes 0 9, joining two ranges that meet at 5.
void TeCoalesceRanges(TeMemRef block)
{
    TeRestoreBlock(block);
    std::int32_t values = TeBlockByteSize(block) / 4;
    std::int32_t i = 0;
    while (i + 1 < values) {
        std::uint8_t* data = DataOf(block);
        std::int32_t a, b;
        std::memcpy(&a, data + i * 4, 4);
        std::memcpy(&b, data + (i + 1) * 4, 4);
        if (a == b) {
            const std::int32_t size = TeBlockElementSize(block);
            TeDeleteFromBlock(block, i * 4 / size, 8 / size);
            values -= 2;
            // Removing a pair brings the values on either side together, so the check steps back:
            // 3 7 7 3 becomes 3 3, which then goes as well.
            if (i > 0)
                --i;
        } else {
            ++i;
        }
    }
}

// A negative length moves the bytes that end just before both pointers: -4 moves the four bytes
// below source to the four below destination. Overlap is allowed either way.
void TeMoveBytes(const void* source, void* destination, std::int32_t length)
{
    if (length >= 0) {
        std::memmove(destination, source, static_cast<std::size_t>(length));
        return;
    }
    const auto n = static_cast<std::size_t>(-static_cast<std::int64_t>(length));
    std::memmove(static_cast<std::uint8_t*>(destination) - n, static_cast<const std::uint8_t*>(source) - n, n);
}

void TeFillBytes(void* pointer, std::int32_t n, std::uint8_t byte)
{
    if (n > 0)
        std::memset(pointer, byte, static_cast<std::size_t>(n));
}

// Offsets are bytes from the start of the cell, header included. Just the bytes move; the count
// and the cell size stay as they are, so the room must already be there.
void TeOpenGap(TeMemRef cell, std::int32_t end, std::int32_t distance, std::int32_t start)
{
    TeCell& c = TeCellTable::Get(cell);
    TE_ASSERT(start >= 0 && distance >= 0 && start <= end
              && static_cast<std::int64_t>(end) + distance <= static_cast<std::int64_t>(c.size));
    std::memmove(c.data + start + distance, c.data + start, static_cast<std::size_t>(end - start));
}

void TeCloseGap(TeMemRef cell, std::int32_t start, std::int32_t removed, std::int32_t end)
{
    TeCell& c = TeCellTable::Get(cell);
    TE_ASSERT(start >= 0 && removed >= 0 && static_cast<std::int64_t>(start) + removed <= end
              && end <= static_cast<std::int64_t>(c.size));
    std::memmove(c.data + start, c.data + start + removed, static_cast<std::size_t>(end - start - removed));
}

// Lets a block stand in for a file being written. Verb 0 takes data as the bytes themselves, verb
// 1 as the address of a block reference, and verb 4 sets the length from the position. Writing 5
// bytes at 8 in a 10-byte block grows it to 13.
std::int32_t TeMemWriteProc(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                            std::uint32_t fileRef)
{
    const TeMemRef file = fileRef;
    switch (verb) {
    case 3:
        return 0;
    case 4:
        TeSetBlockCount(file, std::max(0, *position));
        return 0;
    case 0:
    case 1: {
        if (length <= 0)
            return 0;
        const void* source = data;
        TeMemRef sourceBlock = kTeNoBlock;
        if (verb == 1) {
            sourceBlock = *static_cast<const TeMemRef*>(data);
            source = TeLockBlock(sourceBlock);
        }
        const std::int32_t count = TeBlockCount(file);
        // Inside the file the bytes overwrite (growing as needed); at or past
        // the end they are appended.
        const std::int32_t at = *position >= 0 && *position < count ? *position : count;
        if (at + length > count)
            TeSetBlockCount(file, at + length);
        // Taken again because resizing the file can move data, and the source may be that same
        // block.
        if (sourceBlock != kTeNoBlock)
            source = DataOf(sourceBlock);
        std::memcpy(DataOf(file) + at, source, static_cast<std::size_t>(length));
        if (sourceBlock != kTeNoBlock)
            TeUnlockBlock(sourceBlock);
        *position += length;
        return 0;
    }
    default:
        return 0;
    }
}

std::int32_t TeMemReadProc(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                           std::uint32_t fileRef)
{
    const TeMemRef file = fileRef;
    switch (verb) {
    case 2:
        *static_cast<std::int32_t*>(data) = TeBlockCount(file);
        return 0;
    case 3:
        return 0;
    case 5:
        *static_cast<std::uint32_t*>(data) = fileRef;
        return 0;
    // A request that does not fit whole fails without copying or moving the position: 3 bytes at 8
    // in a 10-byte block give kTeEndOfFile. For verb 1 the target block is then sized to exactly
    // the length read.
    case 0:
    case 1: {
        // Reads never reach past the end of the block.
        if (length < 0 || *position < 0
            || static_cast<std::int64_t>(*position) + length > TeBlockCount(file))
            return kTeEndOfFile;
        void* destination = data;
        if (verb == 1) {
            const TeMemRef target = *static_cast<const TeMemRef*>(data);
            TeSetBlockCount(target, length);
            destination = DataOf(target);
        }
        if (length > 0)
            std::memcpy(destination, DataOf(file) + *position, static_cast<std::size_t>(length));
        *position += length;
        return 0;
    }
    default:
        return 0;
    }
}

TeBlockLock::~TeBlockLock()
{
    // The block may have been disposed of within the scope, or its locks cleared by TeUnlockFully,
    // so neither a dead reference nor a zero count is an error here, unlike in TeUnlockBlock.
    if (!TeCellTable::IsLive(mBlock))
        return;
    TeBlockHeader* h = TeHeaderOf(mBlock);
    if (h->lockCount > 0)
        --h->lockCount;
}
