// Board identifiers: the text form in byte order, parsing either case, new
// ids of version 4 and variant 10, and the reader's fresh id for bad text.
#include "Common/ScriptModel/MQUUID.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>
#include <string>

namespace {

// Only the top four bits of byte 6 and the top two bits of byte 8 are fixed, so byte 8 may be
// anything from 0x80 to 0xBF.
bool IsVersionFour(const MQUUID& id) { return (id[6] >> 4) == 4 && (id[8] & 0xC0) == 0x80; }

} // namespace

TEST(MQUUIDTest, TextIsLowerCaseInByteOrder)
{
    MQUUID id{};
    // Byte i works out as 15 * (i + 1): 0x0F, 0x1E, 0x2D and so on to 0xF0. All sixteen differ, so
    // bytes swapped within any group of the text would show.
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<std::uint8_t>(0x10 * i + 0x0F - i);
    EXPECT_EQ(UUIDToString(id), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    EXPECT_EQ(UUIDToString(MQUUID{}), "00000000-0000-0000-0000-000000000000");
    MQUUID read{};
    ASSERT_TRUE(UUIDFromString("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", read));
    EXPECT_EQ(read, id);
    EXPECT_EQ(MQUUIDTools().ToString(id), UUIDToString(id));
}

TEST(MQUUIDTest, AThousandNewIdsDifferAndAreVersionFour)
{
    std::set<MQUUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const MQUUID id = NewUUID();
        ASSERT_TRUE(IsVersionFour(id)) << UUIDToString(id);
        seen.insert(id);
        const std::string text = UUIDToString(id);
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t at = 0; at < text.size(); ++at) {
            const bool hyphen = at == 8 || at == 13 || at == 18 || at == 23;
            ASSERT_EQ(text[at] == '-', hyphen) << text;
            if (!hyphen) {
                // The digit test runs first, so isupper is only reached for a hex digit.
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[at])) && !std::isupper(text[at])) << text;
            }
        }
        MQUUID back{};
        ASSERT_TRUE(UUIDFromString(text, back));
        ASSERT_EQ(back, id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_EQ(MQUUIDTools::RunUUID(), MQUUIDTools::RunUUID());
    EXPECT_TRUE(MQUUIDTools::IsNil(MQUUIDTools::Nil()));
}

TEST(MQUUIDTest, BadTextLeavesTheIdOrGivesTheReaderANewOne)
{
    const MQUUID kept = NewUUID();
    // The cases fail for different reasons: no text, plain words, missing hyphens, a last
    // character that is no hex digit, and one digit too few. The braced text has 36 characters
    // with hyphens in the right places, so only its braces can give it away.
    for (const char* text : {"", "not a uuid", "0f1e2d3c4b5a69788796a5b4c3d2e1f0",
                             "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f",
                             "{f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f}"}) {
        SCOPED_TRACE(text);
        MQUUID id = kept;
        EXPECT_FALSE(UUIDFromString(text, id));
        EXPECT_EQ(id, kept);
        // With false as the third argument bad text replaces the id, where the call above had to
        // leave it alone.
        UUIDFromString(text, id, false);
        EXPECT_NE(id, kept);
        EXPECT_FALSE(MQUUIDTools::IsNil(id));
        EXPECT_TRUE(IsVersionFour(id));
    }
    MQUUID good{};
    UUIDFromString("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", good, false);
    EXPECT_EQ(UUIDToString(good), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
}

TEST(MQUUIDTest, TheMapsOrderIsTheBytesUnsignedOrder)
{
    std::vector<MQUUID> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(NewUUID());
    // 0x80 against 0x7F in byte 0 tells unsigned bytes from signed ones, and the 0xFF at the end
    // of low must not outweigh byte 0.
    MQUUID high{};
    high[0] = 0x80;
    MQUUID low{};
    low[0] = 0x7F;
    low[15] = 0xFF;
    // Byte 7 is met before byte 15, so last sorts before middle; weighing the second eight bytes
    // first would turn them round.
    MQUUID last{};
    last[15] = 1;
    MQUUID middle{};
    middle[7] = 1;
    ids.insert(ids.end(), {high, low, last, middle, MQUUID{}});
    const MQUUIDLess less;
    // Both directions are compared, so an answer of true for both orders of a pair would be caught
    // too.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        ASSERT_EQ(less(ids[i], ids[i + 1]), ids[i] < ids[i + 1]) << UUIDToString(ids[i]);
        ASSERT_EQ(less(ids[i + 1], ids[i]), ids[i + 1] < ids[i]) << UUIDToString(ids[i]);
    }
    EXPECT_TRUE(less(low, high));
    EXPECT_TRUE(less(last, middle));
    EXPECT_FALSE(less(high, high));
}
