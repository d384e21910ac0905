// The style bit of each style command.
#include "Common/Editor/MQStyleCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks StyleBitForCommand against a table: 402 to 404 and 1900 to 1908 give one bit each, while
// their neighbours, zero and a negative number give 0.
TEST(StyleCommandsTest, EachStyleCommandGivesItsBitAndOthersNone)
{
    struct Case {
        MQCommandID command;
        std::uint32_t bit;
    };
    // The bits skip places: 1902 gives 0x200, but 1903 gives 0x800.
    const std::vector<Case> cases{
        {401, 0},      {402, 1},      {403, 2},      {404, 4},       {405, 0},       {1899, 0},
        {1900, 0x80},  {1901, 0x100}, {1902, 0x200}, {1903, 0x800},  {1904, 0x1000}, {1905, 0x2000},
        {1906, 0x8000}, {1907, 0x10000}, {1908, 0x20000}, {1909, 0}, {0, 0},         {-402, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(StyleBitForCommand(c.command), c.bit);
    }
}

} // namespace
