// Engine memory blocks: resizable arrays of fixed-size elements behind a
// 32-byte header, with lock counts, purge priorities and owner ids.
#pragma once

#include "TelaText/Engine/Base/TeCellTable.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <cstddef>
#include <cstdint>

struct TeMemGlobals;

struct TeBlockHeader {
    std::uint16_t elementSize;
    std::int16_t growthExtra;
    std::int32_t count;
    std::int32_t allocated;
    std::int32_t slot;       // -1 once detached
    std::int16_t lockCount;
    std::uint16_t flags;
    std::int32_t owner;
    std::int32_t accessCount;
    std::uint32_t globals;   // id of the managing memory globals
};
static_assert(sizeof(TeBlockHeader) == 32);

constexpr std::int32_t kTeHeaderBytes = 32;
constexpr std::uint16_t kTeBlockPriorityMask = 0x00FF;
constexpr std::uint16_t kTeBlockRestoreStep = 0x0100;
constexpr std::uint16_t kTeBlockRestoring = 0x0F00;
constexpr std::uint16_t kTeBlockDiscard = 0x2000;
constexpr std::uint16_t kTeBlockPurged = 0x8000;
constexpr std::uint8_t kTeNeverPurge = 255;

// Inline, as the element access below: every engine access to a block
// looks its cell up.
inline TeBlockHeader* TeHeaderOf(TeMemRef block)
{
    return reinterpret_cast<TeBlockHeader*>(TeCellTable::Get(block).data);
}
TeMemGlobals& TeGlobalsOf(TeMemRef block);

// Creation and disposal.
TeMemRef TeNewBlock(TeMemGlobals& globals, std::int32_t elementSize, std::int32_t count, std::int32_t extra,
                    bool zero);
TeMemRef TeNewBlockForOwner(TeMemGlobals& globals, std::int32_t elementSize, std::int32_t count,
                            std::int32_t extra, std::int32_t owner, bool zero = false);
TeMemRef TeNewBlockFromBytes(TeMemGlobals& globals, const void* bytes, std::int32_t elementSize,
                             std::int32_t count);
TeMemRef TeDuplicateBlock(TeMemRef block);
TeMemRef TeDuplicateBlockIfAny(TeMemRef block);
TeMemRef TeDuplicateBlockForOwner(TeMemRef block, std::int32_t owner);
void TeCopyBlockInto(TeMemRef source, TeMemRef destination);
void TeDisposeBlock(TeMemRef block);
void TeDisposeBlockIfAny(TeMemRef block);
void TeUnlockAndDispose(TeMemRef block);
void TeDisposeLockedBlock(TeMemRef block);
void TeDisposeLockedBlockIfAny(TeMemRef block);
TeMemRef TeDetachBlock(TeMemRef block);

// Locks and data. A lock restores a purged block first.
void* TeLockBlock(TeMemRef block);
void TeUnlockBlock(TeMemRef block);
void* TeUseBlock(TeMemRef block);
TeBlockHeader* TeHeaderFromData(void* data);
void TeUnlockFully(TeMemRef block);
void* TeGetBlockData(TeMemRef block, std::int32_t index, bool lock);
void TeGetElement(TeMemRef block, std::int32_t index, void* destination);
void TeRestoreBlock(TeMemRef block);

// Deferred adds to the leading 32-bit field of elements (run starts): the
// add to elements from `from` on is made when the block's data is next
// asked for, and adds at one index in a row cost no walk. TePeekBlockData
// leaves a pending add pending: elements from shiftFrom on read
// shiftDelta more (shiftFrom is the count when none is pending).
void TeDeferLeadingAdd(TeMemRef block, std::int32_t from, std::int32_t delta);
void* TePeekBlockData(TeMemRef block, std::int32_t& shiftFrom, std::int32_t& shiftDelta);
void TeSettleBlock(TeMemRef block);
// Makes a pending add for the elements below end only.
void TeSettleBlockBelow(TeMemRef block, std::int32_t end);
// As TeLockBlock, leaving a pending add pending: for a reader that makes
// the elements it reads exact with TeSettleBlockBelow.
void* TeLockBlockKeepingAdd(TeMemRef block);

// Counts. Indexes and counts are in elements.
void TeSetBlockCount(TeMemRef block, std::int32_t count);
void* TeAppendToBlock(TeMemRef block, std::int32_t n, bool zero);
std::int32_t TeAppendElement(TeMemRef block);
// As TeAppendToBlock and TeInsertInBlock, leaving the lock count as it was;
// the pointer is good until the block next grows.
void* TeAppendKeepingLocks(TeMemRef block, std::int32_t n, bool zero);
void* TeInsertKeepingLocks(TeMemRef block, std::int32_t index, std::int32_t n);
void* TeInsertInBlock(TeMemRef block, std::int32_t index, std::int32_t n);
void TeDeleteFromBlock(TeMemRef block, std::int32_t index, std::int32_t n);
std::int32_t TeRemoveLastElement(TeMemRef block);
std::int32_t TeRemoveFirstElement(TeMemRef block);
std::int32_t TeUnlockRemoveLast(TeMemRef block);
std::int32_t TeUnlockRemoveFirst(TeMemRef block);
void TeUnlockEmpty(TeMemRef block);
void TeCompactBlock(TeMemRef block);
void TeResetBlock(TeMemRef block, std::int32_t elementSize, std::int32_t extra);

// Header fields.
inline std::int32_t TeBlockCount(TeMemRef block)
{
    return TeHeaderOf(block)->count;
}
std::int32_t TeBlockByteSize(TeMemRef block);
std::int32_t TeBlockElementSize(TeMemRef block);
std::int32_t TeBlockLockCount(TeMemRef block);
std::uint16_t TeGetBlockFlags(TeMemRef block);
TeMemGlobals* TeBlockGlobals(TeMemRef block);
std::int32_t TeGetBlockOwner(TeMemRef block);
void TeSetBlockOwner(TeMemRef block, std::int32_t owner);
std::int32_t TeGetBlockExtra(TeMemRef block);
void TeSetBlockExtra(TeMemRef block, std::int32_t extra);
void TeSetPurgePriority(TeMemRef block, std::uint8_t priority, bool discard);
// Bytes the allocation takes, header included.
std::int32_t TeBlockAllocationSize(TeMemRef block);

// Byte blocks.
std::int32_t TePrefixLength(TeMemRef block);
std::uint8_t* TeLockAsCounted(TeMemRef block);
char* TeLockAsCString(TeMemRef block);
void TeCoalesceRanges(TeMemRef block);

// Bytes. A negative length moves the |length| bytes below the source end to
// below the destination end, the highest byte first.
void TeMoveBytes(const void* source, void* destination, std::int32_t length);
void TeFillBytes(void* pointer, std::int32_t n, std::uint8_t byte);
void TeOpenGap(TeMemRef cell, std::int32_t end, std::int32_t distance, std::int32_t start);
void TeCloseGap(TeMemRef cell, std::int32_t start, std::int32_t removed, std::int32_t end);

// File procedures over a byte block that plays the file.
std::int32_t TeMemWriteProc(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                            std::uint32_t fileRef);
std::int32_t TeMemReadProc(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                           std::uint32_t fileRef);

// Element index of a block, restored when purged; valid until the block is
// resized.
template <class T>
T* TeBlockPtr(TeMemRef block, std::int32_t index = 0)
{
    // Without a call while no add waits and the data is in memory.
    const TeCell& c = TeCellTable::Get(block);
    const auto* h = reinterpret_cast<const TeBlockHeader*>(c.data);
    if (c.shiftFrom < 0 && (h->flags & kTeBlockPurged) == 0 && index >= 0 && index <= h->allocated) [[likely]]
        return reinterpret_cast<T*>(c.data + kTeHeaderBytes + static_cast<std::size_t>(index) * h->elementSize);
    return static_cast<T*>(TeGetBlockData(block, index, false));
}

// Holds one lock on a block for a scope.
class TeBlockLock {
public:
    explicit TeBlockLock(TeMemRef block) : mBlock(block), mData(TeLockBlock(block)) {}
    // Tolerates a block that recovery code already unlocked or disposed of.
    ~TeBlockLock();
    TeBlockLock(const TeBlockLock&) = delete;
    TeBlockLock& operator=(const TeBlockLock&) = delete;

    void* Data() const { return mData; }
    template <class T>
    T* As() const
    {
        return static_cast<T*>(mData);
    }

private:
    TeMemRef mBlock;
    void* mData;
};
