/*
 * Exercises a growable block of bytes that keeps three numbers: the allocated size, the length in
 * use and the position at which the next edit acts. The first tests pin down how far the
 * allocation grows when a write does not fit. The rest run one edit from a known content and
 * position and compare content, position and length afterwards, because an edit that gets the
 * bytes right can still leave the position wrong.
 */
#include "Common/Foundation/MQMemObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The position is set last because Write moves it, and because it is limited to the length: set on
// the empty block it would end at 0.
void Fill(MQMemObject& block, const std::string& text, int32_t position)
{
    block.Write(text.data(), int32_t(text.size()));
    block.SetPosition(position);
}

std::string Content(const MQMemObject& block)
{
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

TEST(MQMemObject, GrowsByAtLeastItsIncrement)
{
    MQMemObject block(0, 256);
    // A block asked for 0 bytes still has 1 allocated, so the sizes below are counted from 1.
    EXPECT_EQ(block.GetAllocatedSize(), 1);
    EXPECT_EQ(block.GetLength(), 0);
    EXPECT_EQ(block.GetPosition(), 0);

    std::vector<char> bytes(300, 'x');
    block.Write(bytes.data(), 300);
    EXPECT_EQ(block.GetAllocatedSize(), 300); // 1 + 256 would not hold them
    block.Write("y", 1);
    // The 300 bytes are full, so one more byte adds the increment: 300 + 256 = 556. Half the
    // allocation, 150, is less and does not count.
    EXPECT_EQ(block.GetAllocatedSize(), 556);
    EXPECT_EQ(block.GetLength(), 301);

    MQMemObject small(0, 256);
    small.Write("ab", 2);
    EXPECT_EQ(small.GetAllocatedSize(), 257);
}

// Small writes into a large block must not copy it once per increment:
// each growth adds the increment or half the allocation, whichever is more.
TEST(MQMemObject, GrowsByHalfItsSizeOnceThatIsMoreThanTheIncrement)
{
    struct Case {
        const char* name;
        int32_t increment;
        int32_t bytes;
        int maxGrowths;
    };
    const Case cases[] = {
        {"usual increment, 8 MB", 256, 8 << 20, 40},    // 32768 growths before
        {"1 MB increment, 8 MB", 1 << 20, 8 << 20, 10}, // the increment rules up to 2 MB
        {"no increment", 0, 1 << 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, c.increment);
        int growths = 0;
        // Both byte counts are multiples of 16, so the writes end exactly at c.bytes.
        for (int32_t i = 0; i < c.bytes / 16; ++i) {
            const int32_t before = block.GetAllocatedSize();
            block.Write("abcdefghijklmnop", 16);
            const int32_t after = block.GetAllocatedSize();
            if (after == before)
                continue;
            ++growths;
            // The length is the lower bound for when the step is too small. With no increment and
            // 16 bytes allocated, half is 8 and gives 24, but the second write needs 32, so the
            // block goes to 32.
            const int32_t expected = std::max(before + std::max(c.increment, before / 2), block.GetLength());
            // ASSERT ends the test at the first wrong size, since the sizes after it build on it.
            ASSERT_EQ(after, expected) << "growth " << growths;
        }
        EXPECT_LE(growths, c.maxGrowths);
        EXPECT_EQ(block.GetLength(), c.bytes);
        EXPECT_EQ(std::string(block.GetDataConst() + c.bytes - 16, 16), "abcdefghijklmnop");
    }
}

TEST(MQMemObject, EditsAtThePosition)
{
    struct Case {
        const char* name;
        std::string start;
        int32_t position;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*edit)(MQMemObject&);
        std::string content;
        int32_t newPosition;
    };
    // Insert leaves the position after the new bytes and Delete removes what follows the position.
    // In insertThenDelete the position is 5 after xyz, so Delete(2) takes c and d. A count beyond
    // the end is cut down: from position 8 of 10, Delete(5) removes 2.
    const Case cases[] = {
        {"insertMovesTheTailUp", "abcdef", 2, [](MQMemObject& b) { b.Insert("xyz", 3); }, "abxyzcdef", 5},
        {"insertThenDelete", "abcdef", 2,
         [](MQMemObject& b) {
             b.Insert("xyz", 3);
             b.Delete(2);
         },
         "abxyzef", 5},
        {"deleteMoreThanRemains", "0123456789", 8, [](MQMemObject& b) { b.Delete(5); }, "01234567", 8},
        {"deleteNothingAtTheEnd", "abc", 3, [](MQMemObject& b) { b.Delete(2); }, "abc", 3},
        {"deleteNegative", "abc", 1, [](MQMemObject& b) { b.Delete(-1); }, "abc", 1},
        {"insertAtTheEnd", "ab", 2, [](MQMemObject& b) { b.Insert("c", 1); }, "abc", 3},
        {"overwriteInside", "abcdef", 1, [](MQMemObject& b) { b.Write("XY", 2); }, "aXYdef", 3},
        {"writePastTheEndGrows", "abc", 2, [](MQMemObject& b) { b.Write("XYZ", 3); }, "abXYZ", 5},
        {"truncateAtPosition", "abcdef", 4, [](MQMemObject& b) { b.Truncate(); }, "abcd", 4},
        {"setPositionIsLimited", "0123456789", 0, [](MQMemObject& b) { b.SetPosition(1000); }, "0123456789", 10},
        {"setNegativePosition", "0123", 2, [](MQMemObject& b) { b.SetPosition(-3); }, "0123", 0},
        {"shorterLengthPullsPosition", "0123456789", 8, [](MQMemObject& b) { b.SetLength(4); }, "0123", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, 256);
        Fill(block, c.start, c.position);
        c.edit(block);
        EXPECT_EQ(Content(block), c.content);
        EXPECT_EQ(block.GetPosition(), c.newPosition);
        EXPECT_EQ(block.GetLength(), int32_t(c.content.size()));
    }
}

TEST(MQMemObject, ReadStopsAtTheLength)
{
    MQMemObject block(0, 256);
    Fill(block, "abcdefgh", 6);
    char buffer[10] = {};
    // The position is 6 of 8, so a request for 10 bytes returns 2, and the caller has to use the
    // returned count.
    EXPECT_EQ(block.Read(buffer, 10), 2);
    EXPECT_EQ(std::string(buffer, 2), "gh");
    EXPECT_EQ(block.GetPosition(), 8);
    EXPECT_TRUE(block.AtEnd());
    EXPECT_EQ(block.Read(buffer, 10), 0);
    EXPECT_EQ(block.GetPosition(), 8);
}

} // namespace
