// Roman page numbers of title pages.
#include "Common/XMLFormat/MQRomanNumeral.h"

#include <gtest/gtest.h>

namespace {

// Zero has no numeral and gives an empty string; past 3999 the m simply repeats, so 4000 is mmmm.
TEST(MQRomanNumeral, FormatsInLowerCase)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "i"}, {4, "iv"}, {14, "xiv"}, {1994, "mcmxciv"}, {4000, "mmmm"}, {0, ""}, {3999, "mmmcmxcix"}};
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(FormatRomanPageNumber(number), text);
    }
}

// Only the standard spelling counts: IIII, IC and VX are refused with -1, as are empty text and
// stray spaces.
TEST(MQRomanNumeral, ParsesAnyCaseAndRefusesWhatIsNoNumeral)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"iv", 4},   {"IV", 4},    {"Iv", 4},  {"MMMM", 4000}, {"mcmxciv", 1994}, {"ix", 9},
        {"IIII", -1}, {"IC", -1},  {"VX", -1}, {"", -1},       {"xiv ", -1},      {" xiv", -1},
        {"abc", -1},  {"MMXL", 2040}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseRomanPageNumber(text), value);
    }
    // Three million Ms would be 3,000,000,000, more than an int32 holds, and must be refused
    // rather than wrap round.
    EXPECT_EQ(ParseRomanPageNumber(std::string(3000000, 'M')), -1);
}

TEST(MQRomanNumeral, EveryNumberUpTo3999RoundTrips)
{
    for (std::int32_t n = 1; n <= 3999; ++n) {
        ASSERT_EQ(ParseRomanPageNumber(FormatRomanPageNumber(n)), n) << n;
    }
}

} // namespace
