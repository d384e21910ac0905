#include "Common/Formats/MQTextDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GuessCase {
    const char* name;
    std::string bytes;
    MQTextEncoding encoding;
    // Mac Roman.
    std::string text;
};

const char* NameOf(MQTextEncoding encoding)
{
    switch (encoding) {
    case MQTextEncoding::kUtf8: return "UTF-8";
    case MQTextEncoding::kWindows1252: return "Windows-1252";
    case MQTextEncoding::kMacRoman: return "Mac Roman";
    }
    return "?";
}

TEST(TextDecodingTest, EvidenceDecidesTheEncodingAndTheText)
{
    // Mac Roman: 0xD5 right single quote, 0xD2/0xD3 double quotes, 0x8E e acute,
    // 0xD0/0xD1 en and em dash, 0xC9 ellipsis.
    const GuessCase cases[] = {
        {"apostrophe 1252", "don\x92t", MQTextEncoding::kWindows1252, "don\xD5t"},
        {"quotes 1252", "\x93Hi\x94", MQTextEncoding::kWindows1252, "\xD2Hi\xD3"},
        {"accent 1252", "caf\xE9", MQTextEncoding::kWindows1252, "caf\x8E"},
        {"apostrophe Mac", "don\xD5t", MQTextEncoding::kMacRoman, "don\xD5t"},
        {"quotes Mac", "\xD2Hi\xD3", MQTextEncoding::kMacRoman, "\xD2Hi\xD3"},
        {"accent Mac", "caf\x8E au lait", MQTextEncoding::kMacRoman, "caf\x8E au lait"},
        {"dashes and ellipsis 1252", "wait\x85 now \x96 then \x97 go", MQTextEncoding::kWindows1252,
         "wait\xC9 now \xD0 then \xD1 go"},
        {"capitals 1252", "CAF\xC9 NO\xCBL", MQTextEncoding::kWindows1252, "CAF\x83 NO\xE8L"},
        {"UTF-8", "caf\xC3\xA9 \xE2\x80\x9CHi\xE2\x80\x9D", MQTextEncoding::kUtf8, "caf\x8E \xD2Hi\xD3"},
        {"UTF-8 with mark", "\xEF\xBB\xBF" "don\xE2\x80\x99t", MQTextEncoding::kUtf8, "don\xD5t"},
        {"plain ASCII", "INT. HOUSE - DAY\r\n", MQTextEncoding::kUtf8, "INT. HOUSE - DAY\r\n"},
        {"empty", "", MQTextEncoding::kUtf8, ""},
        // No evidence either way: the tie goes to 1252.
        {"tie", "x \xB0 y", MQTextEncoding::kWindows1252, "x \xA1 y"},
    };
    for (const GuessCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MQDecodedText decoded = MQTextDecoding::Decode(c.bytes);
        EXPECT_STREQ(NameOf(decoded.encoding), NameOf(c.encoding));
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.unheld, 0);
    }
}

TEST(TextDecodingTest, CharactersOutsideMacRomanBecomeQuestionMarksCounted)
{
    // UTF-8: a Cyrillic letter and an emoji; 1252: S caron, which Mac Roman
    // lacks, between quotes and after an apostrophe that decide 1252.
    MQDecodedText utf8 = MQTextDecoding::Decode("a\xD0\x96 b\xF0\x9F\x98\x80 c");
    EXPECT_EQ(utf8.encoding, MQTextEncoding::kUtf8);
    EXPECT_EQ(utf8.text, "a? b? c");
    EXPECT_EQ(utf8.unheld, 2);

    MQDecodedText windows = MQTextDecoding::Decode("don\x92t say \x93\x8Akoda\x94");
    EXPECT_EQ(windows.encoding, MQTextEncoding::kWindows1252);
    EXPECT_EQ(windows.text, "don\xD5t say \xD2?koda\xD3");
    EXPECT_EQ(windows.unheld, 1);
}

TEST(TextDecodingTest, MalformedUtf8IsNotUtf8)
{
    const std::string cases[] = {
        "\xC0\xAF",          // overlong slash
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "caf\xC3",           // cut short at the end
        "\xC3(",             // a lead without its continuation
        "\x80",              // a lone continuation
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(MQTextDecoding::IsValidUtf8(bytes));
        EXPECT_NE(MQTextDecoding::Decode(bytes).encoding, MQTextEncoding::kUtf8);
    }
    EXPECT_TRUE(MQTextDecoding::IsValidUtf8("\xF4\x8F\xBF\xBF \xED\x9F\xBF \xE0\xA0\x80"));
}

} // namespace
