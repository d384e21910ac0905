/*
 * Pins down the strict conversion between Qt strings and the core's Mac Roman text, in both
 * directions. Towards the core, one character without a Mac Roman byte empties the whole result;
 * in both directions a NUL ends the text. Beside the single cases, a round trip over the non-NUL
 * bytes checks that the two directions undo each other.
 */
#include "Desktop/Foundation/MCCStringConversion.h"

#include "Common/Foundation/MQString.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(MCCStringConversion, PlatformStringsToCoreText)
{
    struct Case {
        const char* name;
        QString platform;
        MQString text;
    };
    // The accented letter is two bytes in UTF-8 and the one byte 8E in Mac Roman. In the ideograph
    // case the "a" before it is given up too. The NUL case passes its length, 5, so that "cd"
    // really is in the input.
    const Case cases[] = {
        {"ascii", QStringLiteral("Scene"), MQString("Scene")},
        {"accentIsOneByte", QString::fromUtf8("caf\xC3\xA9"), MQString("caf\x8E")},
        {"ideographGivesEmptyText", QString::fromUtf8("a\xE6\xBC\xA2"), MQString()},
        {"cutAtNul", QString::fromUtf8("ab\0cd", 5), MQString("ab")},
        {"empty", QString(), MQString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFStringToMQString(c.platform), c.text);
    }
}

TEST(MCCStringConversion, CoreTextToPlatformStrings)
{
    EXPECT_EQ(MQStringToCFString(MQString("caf\x8E")), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(MQStringToCFString(MQString("ab\0cd", 5)), QStringLiteral("ab"));
    // Every Mac Roman byte has a platform form and comes back as itself.
    std::string all;
    // Starts at 1 because a NUL would end the text before the other bytes were tried.
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(CFStringToMQString(MQStringToCFString(MQString(all))), MQString(all));
    // The lower half alone, which is read without the table.
    std::string ascii;
    for (int b = 1; b < 128; ++b)
        ascii.push_back(char(b));
    // Below 128 Mac Roman and Latin-1 agree, so Qt's own Latin-1 reader supplies the expected
    // value.
    EXPECT_EQ(MQStringToCFString(MQString(ascii)), QString::fromLatin1(ascii.data(), qsizetype(ascii.size())));
    EXPECT_EQ(MacRomanToQString("Undo Typing\0cd"), QStringLiteral("Undo Typing"));
    // Byte D5 is the curly apostrophe, U+2019, which takes three bytes in UTF-8.
    EXPECT_EQ(MacRomanToQString("Can\xD5t Undo"), QString::fromUtf8("Can\xE2\x80\x99t Undo"));
    EXPECT_EQ(MacRomanToQString(""), QString());
}

} // namespace
