#include "Common/Foundation/MQFourCharCode.h"

#include <gtest/gtest.h>

namespace {

TEST(MQFourCharCode, PacksTextBigEndianPaddedWithBlanks)
{
    struct Case {
        const char* name;
        std::string text;
        std::string storedText;
        std::uint32_t code;
    } cases[] = {
        {"four letters", "TEXT", "TEXT", 0x54455854},
        {"short text padded", "ab", "ab", 0x61622020},
        {"long text cut", "MQXTextra", "MQXT", 0x4D515854},
        {"high bytes unsigned", "\xC5\xC5\xC5\xC5", "\xC5\xC5\xC5\xC5", 0xC5C5C5C5},
        {"empty text", "", "", 0x20202020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQFourCharCode value = MQFourCharCode::FromText(c.text);
        EXPECT_EQ(value.GetCode(), c.code);
        EXPECT_EQ(value.GetText(), c.storedText.empty() ? std::to_string(c.code) : c.storedText);
    }
}

TEST(MQFourCharCode, FromNumber)
{
    const MQFourCharCode value(26);
    EXPECT_EQ(value.GetCode(), 26u);
    EXPECT_EQ(value.GetText(), "26");
    EXPECT_EQ(MQFourCharCode().GetText(), "0");
}

TEST(MQFourCharCode, EqualityUsesTextAndOrderUsesCode)
{
    const MQFourCharCode shortText = MQFourCharCode::FromText("ab");
    const MQFourCharCode padded = MQFourCharCode::FromText("ab  ");
    EXPECT_FALSE(shortText == padded);
    EXPECT_FALSE(shortText < padded);
    EXPECT_FALSE(padded < shortText);

    EXPECT_EQ(MQFourCharCode::FromText("TEXT"), MQFourCharCode::FromText("TEXT"));
    EXPECT_FALSE(MQFourCharCode::FromText("TEXT") == MQFourCharCode(0x54455854));
    EXPECT_LT(MQFourCharCode::FromText("AAAA"), MQFourCharCode::FromText("AAAB"));
}

} // namespace
