// The engine's memory manager state: the block table, the emergency reserve,
// the allocation total against a limit, the purge and free-memory
// procedures, owners and the failure-frame chain.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <cstdio>

class TeFailFrame;
class TePlatform;
struct TeMemGlobals;

using TeDebugProc = void (*)(std::int32_t code, std::int32_t detail);
// Purge procedure: saves (verb 1), restores (2) or releases (3) a block's
// data; verb 0 initialises. Answers 0 or a status.
using TePurgeProc = std::int32_t (*)(TeMemRef block, TeMemGlobals* globals, std::int16_t verb);
// Free-memory procedure: gives back memory; answers the bytes freed.
using TeFreeMemoryProc = std::int32_t (*)(TeMemGlobals* globals, TeMemRef spare, std::int32_t bytesNeeded);
// Called by a raise that finds no frame.
using TeFatalHook = std::int32_t (*)(TeMemGlobals* globals, std::int32_t status, TeMemRef block);

enum TePurgeVerb : std::int16_t {
    kTePurgeInit = 0,
    kTePurgeSave = 1,
    kTePurgeRestore = 2,
    kTePurgeRelease = 3,
};

constexpr std::uint16_t kTeMemSignature = 0x7777;
constexpr std::uint16_t kTeMemReady = 0x008F;
constexpr std::int32_t kTeReserveBytes = 16384;
constexpr std::int32_t kTeTableGrowBytes = 1024;

struct TeMemGlobals {
    std::uint16_t signature;
    std::uint16_t ready;
    TeMemRef table;          // cell of 32-bit block handles, by slot
    TeMemRef reserve;        // 16 KB emergency cell, 0 while spent
    std::int32_t nextFreeSlot;
    std::int32_t allocatedTotal;
    std::int32_t limit;
    std::int32_t purgeExtra;
    TeDebugProc debugProc;
    TePurgeProc purgeProc;
    TeFreeMemoryProc freeMemoryProc;
    std::FILE* scratchFile;
    TeMemRef scratchFreeList;   // byte block of (start, end) offset pairs
    TeMemRef fileBackedRecords; // block of record handles
    std::int32_t ownerCounter;
    std::int32_t currentOwner;
    TeMemRef failingBlock;
    TeFailFrame* topFrame;
    std::int32_t failureDetail;
    TeFatalHook fatalHook;
    std::int32_t lastStatus;
    std::int32_t clientWords[2];
    // The id by which blocks name these globals, and the platform whose
    // heap they allocate from.
    std::uint32_t id;
    TePlatform* platform;
};

// Clears the globals and makes the table and the reserve. Answers 0, or
// -108 (with nothing left allocated) when the platform gives no memory.
// A caller without a platform of its own passes the null platform.
std::int32_t TeInitMemory(TeMemGlobals& globals, std::int32_t limit, TePlatform* platform);
// Frees every block still in the table without calling any procedure.
void TeShutdownMemory(TeMemGlobals& globals);
TeMemGlobals& TeMemGlobalsFromId(std::uint32_t id);

void TeAbortProc(std::int32_t code, std::int32_t detail);
void TeSetClientWords(TeMemGlobals& globals, std::int32_t first, std::int32_t second);

// Asks the free-memory procedure, then the purge procedure over blocks of
// rising priority, for bytesNeeded. Answers 0, 257 (short) or the purge
// procedure's failure.
std::int32_t TePurgeMemory(TeMemGlobals& globals, std::int32_t bytesNeeded, TeMemRef spare);
// Installs a purge procedure (the scratch-file one when none is given) with
// its file and initialises it.
void TeSetScratchFile(TeMemGlobals& globals, TePurgeProc proc, std::FILE* file);
std::int32_t TeScratchPurgeProc(TeMemRef block, TeMemGlobals* globals, std::int16_t verb);

// Owners.
std::int32_t TeNewOwnerId(TeMemGlobals& globals);
void TeDisposeOwnerBlocks(TeMemGlobals& globals, std::int32_t owner);
// Tells the owner index that a block of the owner sits in the slot.
void TeNoteOwnedSlot(TeMemGlobals& globals, std::int32_t owner, std::int32_t slot);
// Passes over an owner's index that dropped its stale entries, all globals
// together.
std::uint64_t TeOwnerSlotPasses();
void TeUnlockOwnerBlocks(TeMemGlobals& globals, std::int32_t owner);
void TeUnlockOwnerBlocksOnce(TeMemGlobals& globals, std::int32_t owner);
std::int32_t TeOwnerMemorySize(TeMemGlobals& globals, std::int32_t owner, bool bytes);
std::int32_t TePurgeOwnerBlocks(TeMemGlobals& globals, std::int32_t owner);
void TeChangeOwner(TeMemGlobals& globals, std::int32_t oldOwner, std::int32_t newOwner);
// Number of blocks in the table of that owner (0: all).
std::int32_t TeCountOwnerBlocks(TeMemGlobals& globals, std::int32_t owner);

// New blocks made in this scope carry the given owner; afterwards new
// blocks carry the owner counter again.
class TeOwnerScope {
public:
    TeOwnerScope(TeMemGlobals& globals, std::int32_t owner);
    ~TeOwnerScope();
    TeOwnerScope(const TeOwnerScope&) = delete;
    TeOwnerScope& operator=(const TeOwnerScope&) = delete;

private:
    TeMemGlobals& mGlobals;
};

// Platform cells: raw allocations named by cell ids, counted by nobody.
TeMemRef TeNewCell(TeMemGlobals& globals, std::int32_t bytes, bool zero);
// False when the platform cannot resize; the cell keeps its data and size.
bool TeResizeCell(TeMemGlobals& globals, TeMemRef cell, std::int32_t bytes);
void TeDisposeCell(TeMemGlobals& globals, TeMemRef cell);

// Used by the block layer: the table slots and the reserve.
std::int32_t TeEnterBlock(TeMemGlobals& globals, TeMemRef block);
void TeLeaveBlock(TeMemGlobals& globals, std::int32_t slot);
std::int32_t TeTableSlots(const TeMemGlobals& globals);
TeMemRef TeTableEntry(const TeMemGlobals& globals, std::int32_t slot);
// Frees the reserve to make room: false when it was already spent.
bool TeSpendReserve(TeMemGlobals& globals);
void TeRenewReserve(TeMemGlobals& globals);
