#include "Common/Formats/MQRTFText.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RTFCase {
    const char* name;
    std::string rtf;
    // Mac Roman.
    std::string text;
    int unheld = 0;
};

TEST(RTFTextTest, CharactersOfTheFile)
{
    const RTFCase cases[] = {
        {"two paragraphs", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0\\fs24 Hello\\par World}", "Hello\rWorld"},
        {"three par give one mark", "{\\rtf1 A\\par\\par\\par B}", "A\rB"},
        {"line ends in the file are not text", "{\\rtf1 Hel\r\nlo}", "Hello"},
        {"ansi byte and escape", "{\\rtf1\\ansi caf\xE9 caf\\'e9}", "caf\x8E caf\x8E"},
        {"ansi quotes", "{\\rtf1\\ansi don\\'92t \\'93Hi\\'94 \\'91a\\'92}", "don\xD5t \xD2Hi\xD3 \xD4" "a\xD5"},
        {"ansi dashes and ellipsis", "{\\rtf1\\ansi a\\'96b\\'97c\\'85}", "a\xD0" "b\xD1" "c\xC9"},
        {"0xFF is a character", "{\\rtf1\\ansi \xFF\\'ff}", "\xD8\xD8"},
        {"mac bytes stay", "{\\rtf1\\mac caf\x8E}", "caf\x8E"},
        {"special words", "{\\rtf1\\ansi \\lquote x\\rquote \\ldblquote y\\rdblquote \\emdash\\endash\\bullet}",
         "\xD4x\xD5\xD2y\xD3\xD1\xD0\xA5"},
        {"tab, line and page", "{\\rtf1 a\\tab b\\line c\\page d}", "a\tb\nc\fd"},
        {"escaped braces and backslash", "{\\rtf1 \\{a\\}\\\\}", "{a}\\"},
        {"unicode held", "{\\rtf1\\uc1 \\u8217?s \\u233?}", "\xD5s \x8E"},
        {"unicode with a hex fallback", "{\\rtf1\\ansi a\\u8220\\'93b}", "a\xD2" "b"},
        {"unicode not held", "{\\rtf1 a\\u1046?b}", "a?b", 1},
        {"negative unicode", "{\\rtf1 \\u-1793?}", "\xF0"},
        {"ignorable destination", "{\\rtf1 a{\\*\\generator Word;}b}", "ab"},
        {"info group", "{\\rtf1 a{\\info{\\author Me}{\\title T}}b}", "ab"},
        {"style sheet", "{\\rtf1{\\stylesheet{\\s2 dialog;}}a}", "a"},
        {"unknown words ignored", "{\\rtf1\\noproof\\lang1033 a}", "a"},
        {"leading line ends", "\r\n{\\rtf1 a}", "a"},
        // Bounded reading of hostile input.
        {"long name is no word", "{\\rtf1 a\\par" + std::string(40, 'x') + " b}", "ab"},
        {"huge parameter", "{\\rtf1\\fs99999999999999999999999 a\\u99999999999999?b}", "a?b", 1},
        {"unterminated skip stops at the end", "{\\rtf1 a{\\info{\\author", "a"},
        {"unbalanced close", "{\\rtf1 a}}}b", "ab"},
        {"backslash at the end", "{\\rtf1 a\\", "a"},
        {"cut hex escape", "{\\rtf1\\ansi a\\'e", "a"},
    };
    for (const RTFCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MQRTFTextResult result = MQRTFText::Read(c.rtf);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.unheld, c.unheld);
    }
}

TEST(RTFTextTest, DamageIsRefused)
{
    const std::string damaged[] = {
        "",
        "plain words",
        "\r\n\\rtf1 a}",
        std::string(MQRTFText::kMaxDepth + 1, '{') + "a",
    };
    for (const std::string& rtf : damaged) {
        SCOPED_TRACE(rtf.substr(0, 20));
        EXPECT_THROW(MQRTFText::Read(rtf), MQException);
    }
    EXPECT_FALSE(MQRTFText::LooksLikeRTF("plain"));
    EXPECT_TRUE(MQRTFText::LooksLikeRTF("\n{\\rtf1}"));
    // Deep but within the limit reads.
    const std::string deep = std::string(MQRTFText::kMaxDepth, '{') + "a" + std::string(MQRTFText::kMaxDepth, '}');
    EXPECT_EQ(MQRTFText::Read(deep).text, "a");
}

} // namespace
