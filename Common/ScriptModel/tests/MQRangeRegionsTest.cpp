// Range sets: their stream form, their empty ranges and the sets by name.
#include "Common/ScriptModel/MQRangeRegions.h"

#include "StreamBytes.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

namespace {

using namespace streambytes;

// Takes range sets through their stream form and then through cleaning and grouping by name. Each
// set carries a flag beside its ranges, and a failed read must leave both untouched.
TEST(MQRangeSets, StreamFormRoundTripsAndADamagedCountChangesNothing)
{
    MQSmartRanges<MQRange> empty;
    // Starts with a range in it, so reading the empty set must clear it and not just add nothing.
    MQSmartRanges<MQRange> read(std::vector<MQRange>{{1, 2}});
    ReadBytes(read, Bytes(empty));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(read.GetSetFlag());

    MQSmartRanges<MQRange> two(std::vector<MQRange>{{4, 9}, {1, 3}});
    two.SetSetFlag(true);
    // The flag, the count, then start and end of each range in stored order; 4 to 9 stays ahead of
    // 1 to 3.
    EXPECT_EQ(Hex(Bytes(two)), Hex(Flag(true) + I32(2) + I32(4) + I32(9) + I32(1) + I32(3)));
    ReadBytes(read, Bytes(two));
    EXPECT_EQ(read, two);
    EXPECT_TRUE(read.GetSetFlag());

    // A count the bytes cannot hold is refused before anything is made.
    for (const std::int32_t count : {3, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        MQSmartRanges<MQRange> kept(std::vector<MQRange>{{7, 8}});
        // Only one range follows the count, so both 3 and 0x7FFFFFFF promise too much. The true
        // flag read first must not stick either.
        EXPECT_THROW(ReadBytes(kept, Flag(true) + I32(count) + I32(1) + I32(2)), MQException);
        EXPECT_EQ(kept, (std::vector<MQRange>{{7, 8}}));
        EXPECT_FALSE(kept.GetSetFlag());
    }
    // A negative count reads nothing more.
    ReadBytes(read, Flag(false) + I32(-4));
    EXPECT_TRUE(read.empty());
}

TEST(MQRangeSets, EmptyRangesGoAndNamedSetsAreMadeOnce)
{
    MQSmartRanges<MQRange> set(std::vector<MQRange>{{5, 5}, {1, 3}, {4, 2}});
    // Both 5 to 5 and the reversed 4 to 2 count as empty.
    set.RemoveEmptyRanges();
    EXPECT_EQ(set, (std::vector<MQRange>{{1, 3}}));

    MQNamedRangeRegions regions;
    AddRangeToRegion(regions, "Ignore", MQRange(10, 20));
    AddRangeToRegion(regions, "Ignore", MQRange(2, 4));
    AddRangeToRegion(regions, "Caps", MQRange(0, 1));
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions.begin()->first, "Caps");
    // 2 to 4 was added last but comes first, as ranges in a named set are ordered by start.
    EXPECT_EQ(regions["Ignore"], (std::vector<MQRange>{{2, 4}, {10, 20}}));
}

} // namespace
