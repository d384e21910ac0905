// Procedure ids and the injectable clock.
#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeClock.h"
#include "TelaText/Engine/Base/TeProcTable.h"

#include <gtest/gtest.h>

namespace {

int Twice(int value)
{
    return value * 2;
}

int Thrice(int value)
{
    return value * 3;
}

// Differs from the other two only in its return type, which is enough to make another signature.
void Nothing(int)
{
}

TEST(TeProcTable, IdsAreStableAndChecked)
{
    const TeProcId twice = TeProcTable::Register<int(int)>(Twice);
    EXPECT_EQ(TeProcTable::Register<int(int)>(Twice), twice);
    EXPECT_NE(TeProcTable::Register<int(int)>(Thrice), twice);
    // Registered ids lie above the universal ones, so the two kinds cannot be confused.
    EXPECT_GT(twice, kTeZeroProc);
    EXPECT_EQ(TeCallProc<int(int)>(twice, 21), 42);
    EXPECT_TRUE(TeProcTable::Is<int(int)>(twice, Twice));
    // Empty slots and the universal ids answer zero under any signature.
    EXPECT_EQ(TeCallProc<int(int)>(0, 5), 0);
    EXPECT_EQ(TeCallProc<int(int)>(kTeNoOp, 5), 0);
    EXPECT_EQ(TeCallProc<int(int)>(kTeZeroProc, 5), 0);
    TeCallProc<void(int)>(kTeNoOp, 5);
    // A procedure looked up under another signature is refused.
    const TeProcId nothing = TeProcTable::Register<void(int)>(Nothing);
    EXPECT_THROW(TeCallProc<int(int)>(nothing, 1), TeAssertion);
    // An id that was never registered is refused as well, not answered with zero.
    EXPECT_THROW(TeCallProc<int(int)>(9999, 1), TeAssertion);
}

// Time stands still until a test changes now.
class FixedClock : public TeClock {
public:
    std::int64_t Milliseconds() const override { return now; }
    std::int64_t now = 0;
};

TEST(TeClock, InstalledClockDrivesTicks)
{
    FixedClock clock;
    // The clock is shared by the whole program and this one is a local, so the previous clock has
    // to be put back before the test ends.
    const TeClock* previous = TeClock::Install(&clock);
    clock.now = 1000;
    // Sixty ticks a second: 1000 ms give 60 and 1500 ms give 90.
    EXPECT_EQ(TeTickCount(), 60u);
    EXPECT_EQ(TeMilliseconds(), 1000);
    clock.now = 1500;
    EXPECT_EQ(TeTickCount(), 90u);
    TeClock::Install(previous);
    const std::int64_t a = TeMilliseconds();
    // Two readings may fall in the same millisecond, so equal is allowed.
    EXPECT_GE(TeMilliseconds(), a);
}

} // namespace
