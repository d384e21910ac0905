// Failure frames: raises resume the innermost frame, raising again reaches
// the next one, a raise without a frame reports and still fails, and other
// exceptions pass through cleanup unchanged.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <stdexcept>

namespace {

using TeFailFrames = TeMemoryFixture;

TEST_F(TeFailFrames, RaiseResumesTheInnermostFrame)
{
    // A real block, so that its reference can be followed through the exception and into the
    // memory globals.
    const TeMemRef block = TeNewBlock(mMemory, 1, 1, 0, false);
    TeFailFrame outer(mMemory);
    bool innerResumed = false;
    try {
        TeFailFrame inner(mMemory);
        EXPECT_EQ(mMemory.topFrame, &inner);
        TeRaise(mMemory, kTeDiskFull, block);
    } catch (const TeFailure& failure) {
        // Without this flag the test would also pass if TeRaise simply returned.
        innerResumed = true;
        EXPECT_EQ(failure.Status(), kTeDiskFull);
        EXPECT_EQ(failure.Block(), block);
    }
    EXPECT_TRUE(innerResumed);
    EXPECT_EQ(mMemory.lastStatus, kTeDiskFull);
    EXPECT_EQ(mMemory.failingBlock, block);
    EXPECT_EQ(mMemory.topFrame, &outer);
    // Only the innermost frame is used up by a raise; the outer one stays linked and could take
    // the next failure.
    EXPECT_TRUE(outer.IsLinked());
    EXPECT_TRUE(sDebugCodes.empty());
    TeDisposeBlock(block);
}

TEST_F(TeFailFrames, RaisingAgainReachesTheNextFrameWithTheSameCode)
{
    int undone = 0;
    std::int32_t seen = 0;
    try {
        TeFailFrame outer(mMemory);
        try {
            // The first function fails, the second undoes, and the same failure is then raised
            // again towards the outer frame. The undo count of 1 shows that cleanup is not
            // repeated on the way out.
            TeUndoOnFailure(
                mMemory, [&] { TeRaise(mMemory, kTePurgeShort, kTeNoBlock); }, [&] { ++undone; });
        } catch (const TeFailure& failure) {
            seen = failure.Status();
            // The raise that reached this frame has already unlinked it, so a further raise from
            // the handler would not come back here.
            EXPECT_FALSE(outer.IsLinked());
        }
    } catch (...) {
        FAIL() << "the outer frame did not take the failure";
    }
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(seen, kTePurgeShort);
    EXPECT_EQ(mMemory.lastStatus, kTePurgeShort);
    EXPECT_EQ(mMemory.topFrame, nullptr);
}

TEST_F(TeFailFrames, PushingAFrameClearsTheLastStatus)
{
    // Leftovers of an earlier failure, which a new frame has to clear so that they are not taken
    // for its own.
    mMemory.lastStatus = 99;
    mMemory.failureDetail = 7;
    TeFailFrame frame(mMemory);
    EXPECT_EQ(mMemory.lastStatus, 0);
    EXPECT_EQ(mMemory.failureDetail, 0);
}

std::int32_t gFatalStatus = 0;
TeMemRef gFatalBlock = kTeNoBlock;

// Stands in for the fatal hook and keeps what it was told. It returns normally, and TeRaise must
// throw even so.
std::int32_t RecordFatal(TeMemGlobals*, std::int32_t status, TeMemRef block)
{
    gFatalStatus = status;
    gFatalBlock = block;
    return 0;
}

TEST_F(TeFailFrames, RaiseWithoutFrameReportsAndStillFails)
{
    struct Case {
        const char* name;
        bool fatalHook;
    };
    const Case cases[] = {{"debugProcedure", false}, {"fatalHook", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share these recorders, so they start each pass empty.
        sDebugCodes.clear();
        gFatalStatus = 0;
        mMemory.fatalHook = c.fatalHook ? RecordFatal : nullptr;
        // The 42 is just a number to recognise in the hook; no block is behind it.
        EXPECT_THROW(TeRaise(mMemory, kTeMemoryFull, 42), TeFailure);
        if (c.fatalHook) {
            EXPECT_TRUE(sDebugCodes.empty());
            EXPECT_EQ(gFatalStatus, kTeMemoryFull);
            EXPECT_EQ(gFatalBlock, 42u);
        } else {
            // The debug procedure hears that a frame was missing, while lastStatus keeps the
            // failure that was actually raised.
            EXPECT_EQ(sDebugCodes, std::vector<std::int32_t>{kTeNoFrame});
        }
        EXPECT_EQ(mMemory.lastStatus, kTeMemoryFull);
    }
    // The last case leaves the hook set. It is removed so that popping without a frame is reported
    // to the debug procedure.
    mMemory.fatalHook = nullptr;
    sDebugCodes.clear();
    TePopFailFrame(mMemory);
    EXPECT_EQ(sDebugCodes, std::vector<std::int32_t>{kTeNoFrame});
}

TEST_F(TeFailFrames, AllocationFailureWithoutAnyFrameGoesToTheDebugProcedure)
{
    mPlatform.allocationsLeft = 0;
    // The reserve has to go as well, or it could still serve the request although the platform
    // refuses new memory.
    TeSpendReserve(mMemory);
    EXPECT_THROW(TeNewBlock(mMemory, 1, 10, 0, false), TeFailure);
    mPlatform.allocationsLeft = -1;
    EXPECT_EQ(sDebugCodes, std::vector<std::int32_t>{kTeNoFrame});
    EXPECT_EQ(mMemory.topFrame, nullptr);
}

TEST(TeFailFrameDeath, DefaultDebugProcedureAborts)
{
    // Uses its own globals, because the fixture replaces the debug procedure with one that records
    // and returns. The abort happens in the child process that EXPECT_DEATH starts.
    EXPECT_DEATH(
        {
            TeMemGlobals memory{};
            TeInitMemory(memory, 0, &TeNullPlatform::Instance());
            TeRaise(memory, kTeMemoryFull, kTeNoBlock);
        },
        "");
}

TEST_F(TeFailFrames, OtherExceptionsPassThroughCleanup)
{
    int undone = 0;
    // Cleanup runs for an exception that is no TeFailure too, and the exception keeps its type.
    // The frame must be gone afterwards, or topFrame would point at a dead object.
    EXPECT_THROW(TeUndoOnFailure(
                     mMemory, [] { throw std::runtime_error("from a hook"); }, [&] { ++undone; }),
                 std::runtime_error);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(mMemory.topFrame, nullptr);
    EXPECT_TRUE(sDebugCodes.empty());
}

TEST_F(TeFailFrames, RaiseUnlessAndNoteFailure)
{
    // The first code is the one to tolerate: 0 and kTeEndOfFile itself pass, and any other status,
    // such as kTeIOError, is raised.
    EXPECT_NO_THROW(TeRaiseUnless(mMemory, kTeEndOfFile, 0));
    EXPECT_NO_THROW(TeRaiseUnless(mMemory, kTeEndOfFile, kTeEndOfFile));
    {
        TeFailFrame frame(mMemory);
        EXPECT_THROW(TeRaiseUnless(mMemory, kTeEndOfFile, kTeIOError), TeFailure);
    }
    // The block and detail are kept once set, so remains of the raise above would hide the values
    // noted here.
    mMemory.failingBlock = kTeNoBlock;
    mMemory.failureDetail = 0;
    TeNoteFailure(mMemory, kTeDiskFull, 5, 9);
    // The second note replaces the status but not the block and detail, which stay at 5 and 9 from
    // the first.
    TeNoteFailure(mMemory, kTeIOError, 6, 10);
    EXPECT_EQ(mMemory.lastStatus, kTeIOError);
    EXPECT_EQ(mMemory.failingBlock, 5u);
    EXPECT_EQ(mMemory.failureDetail, 9);
}

TEST(TeFailure, MapFileError)
{
    struct Case {
        std::int32_t in, out;
    };
    // Some codes stay as they are, others join a neighbour, such as -61 to -54 and -33 to -34.
    // Codes without an entry of their own, positive ones included, end as -36, and 0 stays
    // success.
    const Case cases[] = {{0, 0},     {-61, -54}, {-54, -54}, {-45, -45}, {-44, -44}, {-39, -39}, {-38, -38},
                          {-36, -36}, {-40, -39}, {-34, -34}, {-33, -34}, {1, -36},   {-43, -36}, {257, -36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TeMapFileError(c.in), c.out);
    }
}

TEST(TeFailure, CarriesItsCode)
{
    // Built directly, without memory globals or a frame; the message carries the status in
    // decimal.
    const TeFailure failure(kTeNotADocument, 3);
    EXPECT_EQ(failure.Status(), 769);
    EXPECT_EQ(failure.Block(), 3u);
    EXPECT_STREQ(failure.what(), "engine failure 769");
}

} // namespace
