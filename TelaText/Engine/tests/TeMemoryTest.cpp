// Engine memory blocks: sizes, lock rules, the block table, resizing and
// allocation failures, owners, byte helpers, purging and memory files.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeCellTable.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TeMemory = TeMemoryFixture;

// Copies the bytes out with an explicit length, so zero bytes count in comparisons and a later
// resize of the block cannot change the string already taken.
std::string Bytes(TeMemRef block)
{
    const auto* data = static_cast<const char*>(TeGetBlockData(block, 0, false));
    return std::string(data, static_cast<std::size_t>(TeBlockByteSize(block)));
}

// The element size is 1, so the block's count equals the text length. No terminating zero is
// stored: "abc" gives a count of 3.
TeMemRef ByteBlock(TeMemGlobals& memory, const std::string& text)
{
    return TeNewBlockFromBytes(memory, text.data(), 1, static_cast<std::int32_t>(text.size()));
}

TEST_F(TeMemory, InitialisedGlobalsHoldTheirDefaults)
{
    EXPECT_EQ(mMemory.signature, 0x7777);
    EXPECT_EQ(mMemory.ready, 0x008F);
    // 0x4400 is 17408, which is the 16384 bytes the total loses when the reserve is released plus
    // 1024 bytes for 256 table slots of 4 bytes. Both parts show up again in the tests of the
    // reserve and of table growth.
    EXPECT_EQ(mMemory.allocatedTotal, 0x4400);
    EXPECT_EQ(mMemory.limit, 0x7FFFFFFF);
    EXPECT_EQ(mMemory.purgeExtra, 65536);
    EXPECT_EQ(mMemory.ownerCounter, 1);
    EXPECT_EQ(mMemory.currentOwner, 1);
    EXPECT_EQ(TeTableSlots(mMemory), 256);
    EXPECT_NE(mMemory.reserve, kTeNoBlock);
}

TEST_F(TeMemory, InitFailsCleanlyWithoutMemory)
{
    // A platform of its own, so the refusal does not reach the fixture's memory. A count of 0
    // refuses the very first allocation, while -1 is what other tests set to lift the limit.
    TeTestPlatform refusing;
    refusing.allocationsLeft = 0;
    const std::size_t cells = TeCellTable::LiveCount();
    TeMemGlobals memory{};
    EXPECT_EQ(TeInitMemory(memory, 0, &refusing), kTeMemoryFull);
    // An init that gives up must take back any cell it had already entered, so the live count has
    // to match the one read before the call.
    EXPECT_EQ(TeCellTable::LiveCount(), cells);
}

// The remembered cell is the cell of the id asked: after the id was
// erased and its slot taken by a new id, and after the table grew.
TEST(TeCellTable, TheRememberedCellFollowsErasesReusedSlotsAndGrowth)
{
    // The table hands back the address it was given, so plain arrays are enough here and comparing
    // addresses shows which cell was found.
    std::uint8_t first[4] = {};
    std::uint8_t second[4] = {};
    const TeMemRef a = TeCellTable::Insert(first, 4);
    EXPECT_EQ(TeCellTable::GetRemembered(a).data, first);
    TeCellTable::Erase(a);
    const TeMemRef b = TeCellTable::Insert(second, 4);
    // The ids must differ even when the slot is the same. Otherwise the holder of the old id would
    // silently reach the new block's cell.
    ASSERT_NE(a, b);
    // The last lookup was for this same id, so a remembered cell that was not dropped by the erase
    // would answer here instead of throwing.
    EXPECT_THROW(TeCellTable::GetRemembered(a), TeAssertion);
    EXPECT_EQ(TeCellTable::GetRemembered(b).data, second);
    // Enough ids to move the table's entries, asked between.
    std::vector<TeMemRef> more;
    // Sized once before the loop, so the addresses passed to Insert stay valid. The vector of ids
    // may reallocate freely because it holds values, not cells.
    std::vector<std::uint8_t> data(4096);
    for (std::size_t i = 0; i < data.size(); ++i) {
        more.push_back(TeCellTable::Insert(&data[i], 1));
        // Asking for b and then for the newest id makes the remembered cell change twice in each
        // round. A cell address kept across growth of the table would then show up as a wrong data
        // pointer.
        ASSERT_EQ(TeCellTable::GetRemembered(b).data, second);
        ASSERT_EQ(TeCellTable::GetRemembered(more.back()).data, &data[i]);
    }
    for (const TeMemRef id : more)
        TeCellTable::Erase(id);
    TeCellTable::Erase(b);
    EXPECT_THROW(TeCellTable::GetRemembered(b), TeAssertion);
}

// The extra elements count towards the allocation but not towards the count. For "rects" that is
// (2 + 8) * 16 + 32 = 192 bytes with a count of 2, and the empty block still costs the 32 bytes of
// its header.
TEST_F(TeMemory, NewBlockHeaderAndAllocation)
{
    struct Case {
        const char* name;
        std::int32_t size, count, extra;
    };
    const Case cases[] = {
        {"empty", 1, 0, 0},
        {"bytesWithExtra", 1, 10, 6},
        {"rects", 16, 2, 8},
        {"oddSize", 36, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case, so the difference below covers this one block, and the last
        // check of the round shows that disposing it gives back exactly what was added.
        const std::int32_t before = mMemory.allocatedTotal;
        const TeMemRef block = TeNewBlock(mMemory, c.size, c.count, c.extra, true);
        const TeBlockHeader* h = TeHeaderOf(block);
        EXPECT_EQ(h->elementSize, c.size);
        EXPECT_EQ(h->count, c.count);
        EXPECT_EQ(h->allocated, c.count + c.extra);
        EXPECT_EQ(h->lockCount, 0);
        EXPECT_EQ(h->accessCount, 0);
        EXPECT_EQ(h->flags, 0x0080);
        EXPECT_EQ(h->owner, mMemory.currentOwner);
        EXPECT_EQ(TeBlockAllocationSize(block), (c.count + c.extra) * c.size + 32);
        EXPECT_EQ(mMemory.allocatedTotal - before, TeBlockAllocationSize(block));
        // Data and header must be convertible both ways, because code holding just a data pointer
        // finds the header through TeHeaderFromData.
        EXPECT_EQ(TeHeaderFromData(TeGetBlockData(block, 0, false)), h);
        TeDisposeBlock(block);
        EXPECT_EQ(mMemory.allocatedTotal, before);
    }
}

// The block starts with neither elements nor extra, so the append has to enlarge the allocation
// before it can return a pointer to the new element.
TEST_F(TeMemory, EmptyBlockCanBeAppendedTo)
{
    const TeMemRef block = TeNewBlock(mMemory, 4, 0, 0, false);
    auto* value = static_cast<std::int32_t*>(TeAppendToBlock(block, 1, false));
    *value = 77;
    // Appending to an unlocked block leaves it with one lock. It is given back here, after the
    // value has been written through the pointer.
    TeUnlockBlock(block);
    EXPECT_EQ(TeBlockCount(block), 1);
    EXPECT_EQ(*TeBlockPtr<std::int32_t>(block), 77);
    TeDisposeBlock(block);
}

// Append, insert and the C string call make sure that the block has at least one lock: 0 becomes
// 1, while 2 or 3 stay as they were. Appending an element does the same and then gives one lock
// back, so 0 goes to 1 and ends at 0, and 2 ends at 1.
TEST_F(TeMemory, LockRulesOfGrowingOperations)
{
    struct Case {
        const char* name;
        std::int16_t locksBefore;
        int operation; // 0 append, 1 append element, 2 insert, 3 counted string
        std::int32_t locksAfter;
    };
    const Case cases[] = {
        {"appendUnlocked", 0, 0, 1},
        {"appendLockedTwice", 2, 0, 2},
        {"appendElementUnlocked", 0, 1, 0},
        {"appendElementLockedTwice", 2, 1, 1},
        {"insertUnlocked", 0, 2, 1},
        {"insertLockedThrice", 3, 2, 3},
        {"cStringUnlocked", 0, 3, 1},
        {"cStringLocked", 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef block = ByteBlock(mMemory, "abc");
        for (int i = 0; i < c.locksBefore; ++i)
            TeLockBlock(block);
        switch (c.operation) {
        case 0:
            TeAppendToBlock(block, 2, true);
            break;
        case 1:
            // The answer is the index of the new element. "abc" fills 0 to 2, so the new one is 3.
            EXPECT_EQ(TeAppendElement(block), 3);
            break;
        case 2:
            TeInsertInBlock(block, 1, 2);
            break;
        default:
            // ByteBlock stores no terminator, so the call has to supply one before the text can be
            // compared as a C string.
            EXPECT_STREQ(TeLockAsCString(block), "abc");
            break;
        }
        EXPECT_EQ(TeBlockLockCount(block), c.locksAfter);
        // The cases end with anything from 0 to 3 locks, so the block goes through the call that
        // accepts a locked one.
        TeDisposeLockedBlock(block);
    }
}

TEST_F(TeMemory, UnlockNeverGoesBelowZero)
{
    const TeMemRef block = TeNewBlock(mMemory, 1, 4, 0, false);
    // Unlocking with a count of 0 is a caller's mistake and raises an assertion instead of leaving
    // -1, which later lock arithmetic would carry along.
    EXPECT_THROW(TeUnlockBlock(block), TeAssertion);
    {
        // The guard takes the one lock, and its destructor runs at the closing brace, after the
        // locks have been cleared under it.
        TeBlockLock lock(block);
        EXPECT_EQ(TeBlockLockCount(block), 1);
        // Recovery code may clear the locks while a guard is held.
        TeUnlockFully(block);
    }
    // The guard's destructor met a count of 0. Unlike a bare TeUnlockBlock it must accept that,
    // since an exception leaving a destructor would end the program.
    EXPECT_EQ(TeBlockLockCount(block), 0);
    TeDisposeBlock(block);
}

TEST_F(TeMemory, InsertAtCountAppendsWithoutZeroing)
{
    const TeMemRef block = ByteBlock(mMemory, "xy");
    // Lowering the count leaves the allocation and its bytes alone, which is what lets the next
    // insert bring "xy" back.
    TeSetBlockCount(block, 0);
    // The old bytes are still in the allocation; inserting at the end keeps them.
    TeInsertInBlock(block, 0, 2);
    EXPECT_EQ(Bytes(block), "xy");
    // An insert inside the block opens a gap: 'y' moves from index 1 to 2 and the count becomes 3.
    // The content of the gap is not checked until '-' has been written into it.
    TeInsertInBlock(block, 1, 1);
    static_cast<char*>(TeGetBlockData(block, 1, false))[0] = '-';
    EXPECT_EQ(Bytes(block), "x-y");
    TeDisposeLockedBlock(block);
}

// The bytes behind the deleted range close up over it. Deleting 2 at index 1 of "abcdef" moves
// "def" down to give "adef". Deleting 2 at index 4 ends exactly at the count and has no tail to
// move, and deleting 0 changes nothing.
TEST_F(TeMemory, DeleteMovesOnlyTheTail)
{
    struct Case {
        const char* name;
        std::int32_t index, n;
        const char* after;
    };
    const Case cases[] = {
        {"lastTwo", 4, 2, "abcd"},
        {"middle", 1, 2, "adef"},
        {"first", 0, 1, "bcdef"},
        {"none", 3, 0, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef block = ByteBlock(mMemory, "abcdef");
        TeDeleteFromBlock(block, c.index, c.n);
        EXPECT_EQ(Bytes(block), c.after);
        TeDisposeBlock(block);
    }
}

TEST_F(TeMemory, ShrinkingKeepsAllocationUntilCompacted)
{
    const TeMemRef block = TeNewBlock(mMemory, 8, 100, 0, false);
    // The allocation is 100 * 8 + 32 = 832 bytes here. It stays at that with a count of 10 and
    // drops to 112 when compacted, a difference of the 90 unused elements of 8 bytes.
    const std::int32_t allocation = TeBlockAllocationSize(block);
    const std::int32_t total = mMemory.allocatedTotal;
    TeSetBlockCount(block, 10);
    EXPECT_EQ(TeBlockAllocationSize(block), allocation);
    // The total follows allocations, not counts, so lowering a count must not touch it.
    EXPECT_EQ(mMemory.allocatedTotal, total);
    TeCompactBlock(block);
    EXPECT_EQ(TeBlockAllocationSize(block), 10 * 8 + 32);
    EXPECT_EQ(mMemory.allocatedTotal, total - 90 * 8);
    EXPECT_EQ(TeHeaderOf(block)->allocated, 10);
    TeDisposeBlock(block);
}

TEST_F(TeMemory, GrowthAddsTheBlocksExtra)
{
    // One element plus three extra gives room for 4, so a count of 4 fits without growth. A count
    // of 5 does not, and the new room is the 5 needed plus the extra 3, which is 8 elements or 48
    // bytes with the header.
    const TeMemRef block = TeNewBlock(mMemory, 2, 1, 3, false);
    TeSetBlockCount(block, 4);
    EXPECT_EQ(TeHeaderOf(block)->allocated, 4);
    TeSetBlockCount(block, 5);
    EXPECT_EQ(TeHeaderOf(block)->allocated, 8);
    EXPECT_EQ(TeBlockAllocationSize(block), 8 * 2 + 32);
    TeDisposeBlock(block);
}

TEST_F(TeMemory, TableGrowsAtThe257thBlockAndReusesTheLowestSlot)
{
    std::vector<TeMemRef> blocks;
    // These blocks fill the table to the last slot. The reserve therefore takes no slot, or the
    // 256th block would already have made the table grow.
    for (int i = 0; i < 256; ++i)
        blocks.push_back(TeNewBlock(mMemory, 1, 0, 0, false));
    EXPECT_EQ(TeTableSlots(mMemory), 256);
    // -1 says that no slot is free, so the next new block has to enlarge the table first.
    EXPECT_EQ(mMemory.nextFreeSlot, -1);
    const std::int32_t total = mMemory.allocatedTotal;
    blocks.push_back(TeNewBlock(mMemory, 1, 0, 0, false));
    EXPECT_EQ(TeTableSlots(mMemory), 512);
    EXPECT_EQ(TeHeaderOf(blocks.back())->slot, 256);
    // The total grows by 256 new slots of 4 bytes, plus 32 bytes for the empty block that caused
    // the growth.
    EXPECT_EQ(mMemory.allocatedTotal - total, 1024 + 32);

    TeDisposeBlock(blocks[3]);
    TeDisposeBlock(blocks[200]);
    // Freeing slot 200 after slot 3 must not replace the lower one. Once slot 3 is taken again,
    // the search moves on to 200.
    EXPECT_EQ(mMemory.nextFreeSlot, 3);
    blocks[3] = TeNewBlock(mMemory, 1, 0, 0, false);
    EXPECT_EQ(TeHeaderOf(blocks[3])->slot, 3);
    EXPECT_EQ(mMemory.nextFreeSlot, 200);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Block 200 is already gone and disposing it twice would use a stale handle. Entry 3 was
        // replaced by the new block, so it is disposed like the others.
        if (i != 200)
            TeDisposeBlock(blocks[i]);
    }
}

TEST_F(TeMemory, FailedResizeKeepsTheDataAndRaises)
{
    const TeMemRef block = ByteBlock(mMemory, "keep me");
    const std::int32_t allocation = TeBlockAllocationSize(block);
    const std::int32_t total = mMemory.allocatedTotal;
    // The block holds 7 elements, so a count of 5000 needs a resize, and this makes the platform
    // refuse it.
    mPlatform.resizesLeft = 0;
    try {
        // Declared inside the try, so unwinding removes the frame before the handler runs. That is
        // why topFrame is expected to be null further down.
        TeFailFrame frame(mMemory);
        TeSetBlockCount(block, 5000);
        FAIL() << "no failure";
    } catch (const TeFailure& failure) {
        EXPECT_EQ(failure.Status(), kTeMemoryFull);
    }
    // Resizing is allowed again before the remaining checks, so the refusal covers the one call
    // above.
    mPlatform.resizesLeft = -1;
    EXPECT_EQ(mMemory.lastStatus, kTeMemoryFull);
    // The globals keep both the status and the block that could not grow, so whoever handles the
    // failure can tell which block it was.
    EXPECT_EQ(mMemory.failingBlock, block);
    EXPECT_EQ(Bytes(block), "keep me");
    EXPECT_EQ(TeBlockAllocationSize(block), allocation);
    // The count, the allocation and the running total must change together or not at all. A total
    // raised before the refused resize would stay wrong for good.
    EXPECT_EQ(mMemory.allocatedTotal, total);
    EXPECT_EQ(mMemory.topFrame, nullptr);
    TeDisposeBlock(block);
}

// Kept at file scope because the hook is a plain function, which cannot capture a local counter.
// The test resets it before use.
std::int32_t gFreeCalls = 0;

// Answers 0 bytes freed, so the allocator gets no help from the hook and has to go on to release
// its reserve.
std::int32_t FreesNothing(TeMemGlobals*, TeMemRef, std::int32_t)
{
    ++gFreeCalls;
    return 0;
}

TEST_F(TeMemory, AllocationRetriesOnceWithoutTheReserveThenFails)
{
    gFreeCalls = 0;
    mMemory.freeMemoryProc = FreesNothing;
    const std::int32_t total = mMemory.allocatedTotal;
    const std::size_t cells = TeCellTable::LiveCount();
    // The platform refuses everything, including the second attempt after the reserve is released,
    // so the failure has to be raised in the end.
    mPlatform.allocationsLeft = 0;
    mPlatform.allocations = 0;
    try {
        TeFailFrame frame(mMemory);
        TeNewBlock(mMemory, 1, 100, 0, false);
        FAIL() << "no failure";
    } catch (const TeFailure& failure) {
        EXPECT_EQ(failure.Status(), kTeMemoryFull);
    }
    mPlatform.allocationsLeft = -1;
    EXPECT_EQ(gFreeCalls, 1);
    EXPECT_EQ(mMemory.reserve, kTeNoBlock);
    // Releasing the reserve takes its 16384 bytes off the total and one cell out of the table. The
    // block that could not be made must leave no trace in either number.
    EXPECT_EQ(mMemory.allocatedTotal, total - 16384);
    EXPECT_EQ(TeCellTable::LiveCount(), cells - 1);
    // The next successful allocation renews the reserve, counted again.
    const TeMemRef block = TeNewBlock(mMemory, 1, 1, 0, false);
    EXPECT_NE(mMemory.reserve, kTeNoBlock);
    TeDisposeBlock(block);
    // The renewed reserve puts the 16384 bytes back and the small block has gone again, so the
    // total is the one from the start.
    EXPECT_EQ(mMemory.allocatedTotal, total);
}

TEST_F(TeMemory, TooLargeAllocationsFailAsExhaustedMemory)
{
    try {
        TeFailFrame frame(mMemory);
        // 0xFFFF elements' worth of bytes times 0x7FFF0000 is about 1.4 * 10^14 bytes, far beyond
        // a 32-bit size. The product has to be recognised as too large and not wrap round to a
        // size that could be allocated.
        TeNewBlock(mMemory, 0xFFFF, 0x7FFF0000, 0, false);
        FAIL() << "no failure";
    } catch (const TeFailure& failure) {
        EXPECT_EQ(failure.Status(), kTeMemoryFull);
    }
}

// A counted string keeps its length in its first byte, so 255 is the longest it can describe and
// 256 is the first length refused.
TEST_F(TeMemory, CountedAndCStringByteBlocks)
{
    struct Case {
        const char* name;
        std::int32_t length;
        bool refused;
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"short", 5, false},
        {"254", 254, false},
        {"255", 255, false},
        {"256", 256, true},
        {"300", 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef block = ByteBlock(mMemory, std::string(static_cast<std::size_t>(c.length), 'q'));
        try {
            TeFailFrame frame(mMemory);
            const std::uint8_t* counted = TeLockAsCounted(block);
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(counted[0], c.length);
            // The length byte is inserted into the block itself, so 5 characters become a count of
            // 6. A caller must allow for the additional element afterwards.
            EXPECT_EQ(TeBlockCount(block), c.length + 1);
            EXPECT_EQ(TeBlockLockCount(block), 1);
        } catch (const TeFailure& failure) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(failure.Status(), kTeCountedTooLong);
            EXPECT_EQ(failure.Block(), block);
            // The length is checked before the prefix is inserted, so a refused block still has
            // its old count.
            EXPECT_EQ(TeBlockCount(block), c.length);
        }
        TeDisposeLockedBlock(block);
    }
    // With elements of 2 bytes TePrefixLength answers the count and adds nothing, so the block
    // still has 3 elements.
    const TeMemRef wide = TeNewBlock(mMemory, 2, 3, 0, true);
    EXPECT_EQ(TePrefixLength(wide), 3);
    EXPECT_EQ(TeBlockCount(wide), 3);
    TeDisposeBlock(wide);
}

TEST_F(TeMemory, MoveBytesShiftsInPlaceBothWays)
{
    char text[] = "abcdef_";
    // Negative length: the pointers are ends; shift the string one byte up.
    TeMoveBytes(text + 6, text + 7, -6);
    EXPECT_EQ(std::string(text, 7), "aabcdef");
    char forward[] = "_abcdef";
    // With a positive length the pointers are starts. Moving down by one leaves the old last byte
    // behind, hence the second 'f'.
    TeMoveBytes(forward + 1, forward, 6);
    EXPECT_EQ(std::string(forward, 7), "abcdeff");
    char fill[4] = {};
    // Three of the four bytes are filled. The last one stays zero and ends the string for the
    // comparison.
    TeFillBytes(fill, 3, 'z');
    EXPECT_STREQ(fill, "zzz");
}

// Ranges are pairs of start and end. In "chain", 0-1, 1-2 and 2-3 join to 0-3 and the empty 7-7
// disappears, so 32 bytes shrink to 8.
TEST_F(TeMemory, CoalesceMergesTouchingAndDropsEmptyRanges)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> in, out;
    };
    const Case cases[] = {
        {"touching", {0, 10, 10, 20}, {0, 20}},
        {"empty", {5, 5, 10, 20}, {10, 20}},
        {"apart", {0, 4, 8, 12}, {0, 4, 8, 12}},
        {"chain", {0, 1, 1, 2, 2, 3, 7, 7}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block is made of single bytes, so its count is four times the number of integers.
        // The result is therefore measured in bytes and divided by 4.
        const TeMemRef block =
            TeNewBlockFromBytes(mMemory, c.in.data(), 1, static_cast<std::int32_t>(c.in.size() * 4));
        TeCoalesceRanges(block);
        std::vector<std::int32_t> out(static_cast<std::size_t>(TeBlockByteSize(block) / 4));
        std::memcpy(out.data(), TeGetBlockData(block, 0, false), out.size() * 4);
        EXPECT_EQ(out, c.out);
        TeDisposeBlock(block);
    }
}

TEST_F(TeMemory, OwnersTagAndReleaseTheirBlocks)
{
    // A new id also becomes the current owner, which is what tags the blocks made by the plain
    // TeNewBlock calls after it.
    const std::int32_t first = TeNewOwnerId(mMemory);
    const TeMemRef a = TeNewBlock(mMemory, 4, 3, 0, false);
    const TeMemRef b = TeNewBlock(mMemory, 1, 10, 0, false);
    const std::int32_t second = TeNewOwnerId(mMemory);
    // The current owner is already the second one here, so this shows that the explicit owner
    // takes precedence.
    const TeMemRef c = TeNewBlockForOwner(mMemory, 1, 2, 0, first, false);
    const TeMemRef d = TeNewBlock(mMemory, 1, 1, 0, false);
    EXPECT_EQ(TeGetBlockOwner(a), first);
    EXPECT_EQ(TeGetBlockOwner(c), first);
    EXPECT_EQ(TeGetBlockOwner(d), second);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, first), 3);
    // Without the last argument set, elements are added up: 3 + 10 + 2 = 15. With it, bytes are: 3
    // * 4 + 10 + 2 = 24.
    EXPECT_EQ(TeOwnerMemorySize(mMemory, first, false), 3 + 10 + 2);
    EXPECT_EQ(TeOwnerMemorySize(mMemory, first, true), 12 + 10 + 2);

    TeLockBlock(a);
    TeLockBlock(a);
    // Takes one lock off each block of the owner that has any. b has none and must stay at 0
    // without raising the assertion of a bare unlock.
    TeUnlockOwnerBlocksOnce(mMemory, first);
    EXPECT_EQ(TeBlockLockCount(a), 1);
    EXPECT_EQ(TeBlockLockCount(b), 0);
    TeUnlockOwnerBlocks(mMemory, first);
    EXPECT_EQ(TeBlockLockCount(a), 0);

    // b is locked on purpose, since disposing an owner's blocks has to include those still locked.
    TeLockBlock(b);
    TeDisposeOwnerBlocks(mMemory, first);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, first), 0);
    EXPECT_FALSE(TeCellTable::IsLive(b));
    EXPECT_TRUE(TeCellTable::IsLive(d));
    // Moves what the second owner holds to the first. d survived the disposal above because it was
    // not tagged with the first owner at that time.
    TeChangeOwner(mMemory, second, first);
    EXPECT_EQ(TeGetBlockOwner(d), first);
    TeDisposeBlock(d);
}

TEST_F(TeMemory, AnOwnersBlocksAreFoundThroughSlotsReusedAndOwnersChanged)
{
    // Owners' blocks interleaved, slots freed and taken again by another
    // owner, blocks given away: each owner's count and disposal must agree
    // with what the table holds.
    const std::int32_t first = TeNewOwnerId(mMemory);
    std::vector<TeMemRef> mine;
    for (int i = 0; i < 40; ++i)
        mine.push_back(TeNewBlock(mMemory, 1, 4, 0, false));
    const std::int32_t second = TeNewOwnerId(mMemory);
    std::vector<TeMemRef> theirs;
    for (int i = 0; i < 40; ++i) {
        theirs.push_back(TeNewBlock(mMemory, 1, 4, 0, false));
        // True for i = 0, 4, up to 36, so ten times. The first owner drops to 30 blocks and the
        // second one reaches 50.
        if (i % 4 == 0) {
            // A slot of the first owner goes to the second.
            TeDisposeBlock(mine[static_cast<std::size_t>(i)]);
            mine[static_cast<std::size_t>(i)] = kTeNoBlock;
            // The freed slot is the lowest free one, so this block takes it. An index entry the
            // first owner still has for that slot now points at a block of the second.
            theirs.push_back(TeNewBlock(mMemory, 1, 4, 0, false));
        }
    }
    // Two blocks change hands; one comes back.
    TeSetBlockOwner(theirs[0], first);
    // Given away and taken back, this block may have been entered for the first owner twice, but
    // it must be counted once.
    TeSetBlockOwner(mine[1], second);
    TeSetBlockOwner(mine[1], first);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, first), 40 - 10 + 1);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, second), 50 - 1);
    TeDisposeOwnerBlocks(mMemory, first);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, first), 0);
    EXPECT_FALSE(TeCellTable::IsLive(theirs[0]));
    // Starts at 1 because block 0 was handed to the first owner and went with it.
    for (std::size_t i = 1; i < theirs.size(); ++i)
        EXPECT_TRUE(TeCellTable::IsLive(theirs[i])) << i;
    // The first owner's slots are taken again; its index starts afresh.
    const TeMemRef again = TeNewBlockForOwner(mMemory, 1, 4, 0, first, false);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, first), 1);
    TeDisposeOwnerBlocks(mMemory, second);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, second), 0);
    EXPECT_TRUE(TeCellTable::IsLive(again));
    TeDisposeBlock(again);
}

// With room for 1024 entries and 1000 live ones, a cleanup at each fill would come back after
// every 24 new blocks, which is 20 times in 480. The limit of 2 below requires the room to grow
// instead.
TEST_F(TeMemory, AnOwnerHoldingNearAPowerOfTwoOfBlocksSortsItsIndexRarely)
{
    // Just under 1024 live blocks and a churn of one more: the index keeps
    // every live block, and its stale entries are not dropped on every few
    // new blocks.
    const std::int32_t owner = TeNewOwnerId(mMemory);
    std::vector<TeMemRef> held;
    for (int i = 0; i < 1000; ++i)
        held.push_back(TeNewBlock(mMemory, 1, 1, 0, false));
    // The counter keeps running, so it is read after the 1000 blocks are in place and just the
    // churn is measured.
    const std::uint64_t before = TeOwnerSlotPasses();
    for (int i = 0; i < 480; ++i)
        TeDisposeBlock(TeNewBlock(mMemory, 1, 1, 0, false));
    EXPECT_LE(TeOwnerSlotPasses() - before, 2U);
    // The 480 disposed blocks may still have entries in the index, and these must not be counted.
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, owner), 1000);
    TeDisposeOwnerBlocks(mMemory, owner);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, owner), 0);
    for (const TeMemRef block : held)
        EXPECT_FALSE(TeCellTable::IsLive(block));
}

TEST_F(TeMemory, StaleHandlesAreCaught)
{
    const TeMemRef block = TeNewBlock(mMemory, 1, 1, 0, false);
    TeDisposeBlock(block);
    // A disposed id raises an assertion instead of answering from freed memory. The next line asks
    // the same of an index beyond the count.
    EXPECT_THROW(TeBlockCount(block), TeAssertion);
    EXPECT_THROW(TeGetBlockData(TeNewBlock(mMemory, 1, 2, 0, false), 9, false), TeAssertion);
}

TEST_F(TeMemory, DuplicateCopyResetAndDetach)
{
    const TeMemRef source = ByteBlock(mMemory, "hello");
    TeSetBlockExtra(source, 7);
    const TeMemRef copy = TeDuplicateBlock(source);
    EXPECT_EQ(Bytes(copy), "hello");
    // A duplicate takes over the source's extra, while copying into an existing block further down
    // leaves that block its own.
    EXPECT_EQ(TeGetBlockExtra(copy), 7);
    EXPECT_EQ(TeDuplicateBlockIfAny(kTeNoBlock), kTeNoBlock);

    const TeMemRef wide = TeNewBlock(mMemory, 4, 1, 2, true);
    // Element size and content come from the source, so four-byte elements become single bytes,
    // but the extra of 2 stays.
    TeCopyBlockInto(source, wide);
    EXPECT_EQ(TeBlockElementSize(wide), 1);
    EXPECT_EQ(Bytes(wide), "hello");
    EXPECT_EQ(TeGetBlockExtra(wide), 2);

    // Resetting drops the content and sets a new element size and extra. The room left is the 3
    // extra elements of 8 bytes plus the header, 56 bytes.
    TeResetBlock(wide, 8, 3);
    EXPECT_EQ(TeBlockCount(wide), 0);
    EXPECT_EQ(TeBlockElementSize(wide), 8);
    EXPECT_EQ(TeBlockAllocationSize(wide), 3 * 8 + 32);

    const std::int32_t total = mMemory.allocatedTotal;
    const std::int32_t size = TeBlockAllocationSize(copy);
    // The id stays valid after detaching, but the block gives up its slot and its share of the
    // total. From here on its owner's bookkeeping no longer covers it, so the holder must dispose
    // of it.
    EXPECT_EQ(TeDetachBlock(copy), copy);
    EXPECT_EQ(mMemory.allocatedTotal, total - size);
    EXPECT_EQ(TeHeaderOf(copy)->slot, -1);
    // A detached block is freed without touching the table or the total.
    TeDisposeBlock(copy);
    EXPECT_EQ(mMemory.allocatedTotal, total - size);
    TeDisposeBlock(source);
    TeDisposeBlock(wide);
}

TEST_F(TeMemory, MemoryFileProceduresWriteAndReadBack)
{
    const TeMemRef file = TeNewBlock(mMemory, 1, 0, 16, false);
    // The position is passed by address and moved on by each transfer, so 6 bytes and then 5 bytes
    // end at 11.
    std::int32_t position = 0;
    EXPECT_EQ(TeMemWriteProc(const_cast<char*>("header"), 0, &position, 6, file), 0);
    const TeMemRef payload = ByteBlock(mMemory, "-body");
    TeMemRef payloadRef = payload;
    // With selector 1 the pointer leads to a block reference, and the bytes come from that block.
    // With 0 it leads to the bytes themselves.
    EXPECT_EQ(TeMemWriteProc(&payloadRef, 1, &position, 5, file), 0);
    EXPECT_EQ(position, 11);
    EXPECT_EQ(Bytes(file), "header-body");
    position = 0;
    EXPECT_EQ(TeMemWriteProc(const_cast<char*>("HEAD"), 0, &position, 4, file), 0);
    // Writing inside the file overwrites and does not cut it off, so the rest of the text stays.
    EXPECT_EQ(Bytes(file), "HEADer-body");
    position = 6;
    // Selector 4 ends the file at the current position, here after 6 bytes, and needs no data.
    EXPECT_EQ(TeMemWriteProc(nullptr, 4, &position, 0, file), 0);
    EXPECT_EQ(Bytes(file), "HEADer");

    std::int32_t size = 0;
    position = 0;
    // Selector 2 answers the size of the file, which is 6 after the cut.
    EXPECT_EQ(TeMemReadProc(&size, 2, &position, 0, file), 0);
    EXPECT_EQ(size, 6);
    char buffer[4] = {};
    position = 1;
    EXPECT_EQ(TeMemReadProc(buffer, 0, &position, 3, file), 0);
    EXPECT_EQ(std::string(buffer, 3), "EAD");
    EXPECT_EQ(position, 4);
    TeMemRef target = payload;
    EXPECT_EQ(TeMemReadProc(&target, 1, &position, 2, file), 0);
    // The target held 5 bytes before. It is resized to the 2 bytes read, so nothing of "-body" is
    // left.
    EXPECT_EQ(Bytes(payload), "er");
    // A read past the end is refused and moves nothing.
    position = 4;
    // Position 4 plus 3 bytes would end at 7 in a file of 6. The whole read is refused, not
    // shortened to the 2 bytes there are.
    EXPECT_EQ(TeMemReadProc(buffer, 0, &position, 3, file), kTeEndOfFile);
    EXPECT_EQ(position, 4);
    std::uint32_t reference = 0;
    // Selector 5 answers the reference of the block that serves as the file.
    EXPECT_EQ(TeMemReadProc(&reference, 5, &position, 0, file), 0);
    EXPECT_EQ(reference, file);
    TeDisposeBlock(file);
    TeDisposeBlock(payload);
}

// Adds a temporary file in which purged blocks can be saved. The base fixture must set up first,
// because the file is registered in its initialised globals.
class TeScratch : public TeMemoryFixture {
protected:
    void SetUp() override
    {
        TeMemoryFixture::SetUp();
        mFile = std::tmpfile();
        ASSERT_NE(mFile, nullptr);
        TeSetScratchFile(mMemory, nullptr, mFile);
    }
    void TearDown() override
    {
        // The memory goes first, since its globals point at the file until then. Closing the
        // temporary file also deletes it.
        TeMemoryFixture::TearDown();
        std::fclose(mFile);
    }
    std::FILE* mFile = nullptr;
};

TEST_F(TeScratch, PurgedDataComesBackOnLock)
{
    const std::string text(1000, 'p');
    const TeMemRef block = ByteBlock(mMemory, text + "end");
    TeSetPurgePriority(block, 10, false);
    const std::int32_t total = mMemory.allocatedTotal;
    EXPECT_EQ(TePurgeMemory(mMemory, 500, kTeNoBlock), 0);
    EXPECT_NE(TeGetBlockFlags(block) & kTeBlockPurged, 0);
    // The header and 8 more bytes stay in memory, so purging 1003 bytes of data frees 995, enough
    // for the 500 asked. The count is kept, and the size can still be asked without reading the
    // data back.
    EXPECT_EQ(TeBlockAllocationSize(block), 40);
    EXPECT_EQ(mMemory.allocatedTotal, total - (1003 + 32 - 40));
    EXPECT_EQ(TeBlockCount(block), 1003);

    // Taking a lock is what brings the data back. Both flags must be clear afterwards, or the
    // block would be taken for one still purged or halfway through being read.
    TeBlockLock lock(block);
    EXPECT_EQ(TeGetBlockFlags(block) & (kTeBlockPurged | kTeBlockRestoring), 0);
    EXPECT_EQ(Bytes(block), text + "end");
    EXPECT_EQ(mMemory.allocatedTotal, total);
}

// The highest priority purged here is 224 and 225 is the first one spared. A locked block is
// spared even at priority 0, because someone may hold a pointer into it.
TEST_F(TeScratch, PurgeFollowsPriorityAndSparesLockedBlocks)
{
    struct Case {
        const char* name;
        std::uint8_t priority;
        bool locked;
        bool purged;
    };
    const Case cases[] = {
        {"lowPriority", 0, false, true},
        {"priority224", 224, false, true},
        {"priority225", 225, false, false},
        {"never", 255, false, false},
        {"locked", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef block = ByteBlock(mMemory, std::string(512, 'x'));
        TeSetPurgePriority(block, c.priority, false);
        if (c.locked)
            TeLockBlock(block);
        const std::int32_t status = TePurgeMemory(mMemory, 256, kTeNoBlock);
        // Freeing nothing falls short of the 256 bytes asked. A purged block frees 512 + 32 - 40 =
        // 504, which is enough.
        EXPECT_EQ(status, c.purged ? 0 : kTePurgeShort);
        EXPECT_EQ((TeGetBlockFlags(block) & kTeBlockPurged) != 0, c.purged);
        // Each block goes before the next case starts, so that TePurgeMemory has just the one
        // candidate to choose from.
        TeDisposeLockedBlock(block);
    }
}

TEST_F(TeScratch, DiscardedBlocksComeBackEmptyAndFileRangesAreReused)
{
    const TeMemRef kept = ByteBlock(mMemory, std::string(300, 'k'));
    const TeMemRef dropped = ByteBlock(mMemory, std::string(300, 'd'));
    TeSetPurgePriority(kept, 0, false);
    TeSetPurgePriority(dropped, 0, true);
    // The two blocks hold 600 bytes together, so 1000 cannot be reached. Asking for more than
    // there is makes the purge take both.
    EXPECT_EQ(TePurgeMemory(mMemory, 1000, kTeNoBlock), kTePurgeShort);
    TeLockBlock(dropped);
    // Discarded data is not saved, but the lock still has to return a block with its 300 elements,
    // so indexes below the count remain valid.
    EXPECT_EQ(TeBlockCount(dropped), 300);
    TeUnlockBlock(dropped);
    // Disposing the saved block gives its file range back.
    TeDisposeBlock(kept);
    std::int32_t range[2];
    std::memcpy(range, TeGetBlockData(mMemory.scratchFreeList, 0, false), 8);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 0x7FFFFFFF);
    // One pair of 8 bytes means that the returned range has merged with the free rest. Left
    // separate, the pieces of the file would become smaller with each purge.
    EXPECT_EQ(TeBlockByteSize(mMemory.scratchFreeList), 8);
    TeDisposeBlock(dropped);
}

TEST_F(TeMemory, PurgeWithoutScratchFileAnswers258)
{
    EXPECT_EQ(TeScratchPurgeProc(kTeNoBlock, &mMemory, kTePurgeInit), 0);
    // This fixture registers no scratch file. Starting a purge succeeds all the same, and the
    // missing file is reported when data is to be saved.
    EXPECT_EQ(TeScratchPurgeProc(kTeNoBlock, &mMemory, kTePurgeSave), kTeNoScratchFile);
    EXPECT_EQ(TePurgeOwnerBlocks(mMemory, mMemory.currentOwner), 0);
}

} // namespace
