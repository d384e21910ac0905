// Range sets and regions: streaming, merging on addition, overlap, and the
// upkeep after insertions, deletions and finished work.
#include "TelaText/Common/MQRangeRegion.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes a plain vector, so a region and an MQSmartRanges set can both be passed. Ranges are
// printed in stored order, so a wrong order shows as well as a wrong bound; no ranges give an
// empty string.
std::string Dump(const std::vector<MQRange>& ranges)
{
    std::string out;
    for (const MQRange& r : ranges)
        out += "(" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
    return out;
}

// Goes through AddRange, so ranges that touch or overlap would be merged here already. The lists
// passed in this file keep gaps between their ranges for that reason.
MQRangeRegion Region(std::initializer_list<MQRange> ranges)
{
    MQRangeRegion region;
    for (const MQRange& r : ranges)
        region.AddRange(r);
    return region;
}

TEST(MQRangeRegionTest, AddingMergesOverlappingAndTouchingRanges)
{
    struct Case {
        const char* name;
        std::initializer_list<MQRange> held;
        MQRange added;
        const char* expected;
    };
    // With (0,5)(10,15) held, (8,12) reaches only the second range and pulls its start down to 8;
    // (4,11) reaches both, so one range (0,15) is left.
    const Case cases[] = {
        {"touching ranges merge", {{0, 5}}, {5, 10}, "(0,10)"},
        {"a range inside is absorbed", {{0, 10}}, {3, 4}, "(0,10)"},
        {"an empty range changes nothing", {{0, 5}}, {20, 20}, "(0,5)"},
        {"overlap with the second only", {{0, 5}, {10, 15}}, {8, 12}, "(0,5)(8,15)"},
        {"a bridge joins both", {{0, 5}, {10, 15}}, {4, 11}, "(0,15)"},
        {"before everything", {{10, 15}}, {0, 3}, "(0,3)(10,15)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQRangeRegion region = Region(c.held);
        region.AddRange(c.added);
        EXPECT_EQ(Dump(region), c.expected);
    }
}

TEST(MQRangeRegionTest, IntersectsAndIntersection)
{
    // The end is exclusive: (0,5) and (5,8) share no position, although AddRange would merge them.
    // (0,6) shares position 5.
    EXPECT_FALSE(Region({{0, 5}}).Intersects({5, 8}));
    EXPECT_TRUE(Region({{0, 6}}).Intersects({5, 8}));
    EXPECT_EQ(Dump(Region({{0, 5}, {10, 15}}).Intersection({3, 12})), "(3,5)(10,12)");
}

TEST(MQRangeRegionTest, UpkeepAfterEditsAndWork)
{
    struct Case {
        const char* name;
        void (*edit)(MQRangeRegion&);
        const char* expected;
    };
    // Each case starts from (0,5)(10,15)(20,25). Deleting 13 to 21 leaves 10 to 13 of the second
    // range and four positions of the third, which move down to 13 and join it as (10,17).
    // RemoveRange takes positions out but, unlike AdjustForDeletion, leaves later ranges where
    // they are.
    const Case cases[] = {
        {"an insertion inside grows the range and moves later ones",
         [](MQRangeRegion& r) { r.AdjustForInsertion(12, 3); }, "(0,5)(10,18)(23,28)"},
        {"a deletion over two ranges joins what is left of them",
         [](MQRangeRegion& r) { r.AdjustForDeletion({13, 21}); }, "(0,5)(10,17)"},
        {"a range wholly inside a deletion goes", [](MQRangeRegion& r) { r.AdjustForDeletion({8, 16}); },
         "(0,5)(12,17)"},
        {"removing the middle of a range splits it", [](MQRangeRegion& r) { r.RemoveRange({11, 13}); },
         "(0,5)(10,11)(13,15)(20,25)"},
        {"removing across ranges", [](MQRangeRegion& r) { r.RemoveRange({3, 22}); }, "(0,3)(22,25)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQRangeRegion region = Region({{0, 5}, {10, 15}, {20, 25}});
        c.edit(region);
        EXPECT_EQ(Dump(region), c.expected);
    }
}

TEST(MQSmartRangesTest, StreamsAndDropsEmptyRanges)
{
    MQSmartRanges<MQRange> set;
    set.push_back({5, 5});
    set.push_back({1, 3});
    // An end before the start counts as empty too, so this range goes together with (5,5).
    set.push_back({4, 2});
    set.RemoveEmptyRanges();
    EXPECT_EQ(Dump(set), "(1,3)");

    set.SetSetFlag(true);
    MQMemObject memory(64, 64);
    MQOStream out(memory);
    set.Write(out);
    MQSmartRanges<MQRange> read;
    // Something is held before reading, to show that Read replaces the content and does not add to
    // it.
    read.push_back({7, 9});
    MQIStream in(memory);
    in.Rewind();
    read.Read(in);
    EXPECT_EQ(Dump(read), "(1,3)");
    EXPECT_TRUE(read.GetSetFlag());

    MQSmartRanges<MQRange> empty;
    MQMemObject emptyMemory(64, 64);
    MQOStream emptyOut(emptyMemory);
    empty.Write(emptyOut);
    MQIStream emptyIn(emptyMemory);
    emptyIn.Rewind();
    read.Read(emptyIn);
    // Reading an empty set also replaces: (1,3) was still held before this.
    EXPECT_TRUE(read.empty());
}

} // namespace
