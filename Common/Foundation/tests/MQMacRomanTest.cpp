/*
 * Checks the conversion between Mac Roman bytes and UTF-8 in both directions, together with the
 * single-byte case and character-class tables. Bytes turned into text are compared with iconv, the
 * way back is checked by a round trip and by hand-written literals, and whole texts come from the
 * shared script text cases. On those cases the strict, the lossy and the counting conversion must
 * tell the same story: the same text, or the same verdict that something could not be held.
 */
#include "Common/Foundation/MQMacRoman.h"

#include "Common/Foundation/tests/MQScriptTextCases.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// glibc's MACINTOSH table is an independent source for every byte.
std::string IconvToUtf8(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    // iconv_open reports failure as (iconv_t)-1, not as null. The empty string returned here is
    // what lets HighHalfAgreesWithIconv notice that it has nothing to compare with.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return {};
    // iconv lowers outLeft by the bytes it writes, so a character of three UTF-8 bytes leaves 5 of
    // 8 and gives a length of 3.
    return std::string(out, sizeof out - outLeft);
}

TEST(MQMacRoman, EveryByteRoundTripsThroughUtf8)
{
    // The index is an int because an unsigned char cannot reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = MQMacRoman::ToUtf8(one);
        // Starts as false, so the check below also proves that success sets the flag;
        // UnmappableCharacters starts from true for the opposite reason.
        bool ok = false;
        EXPECT_EQ(MQMacRoman::FromUtf8Strict(utf8, &ok), one);
        EXPECT_TRUE(ok);
    }
}

TEST(MQMacRoman, HighHalfAgreesWithIconv)
{
    if (IconvToUtf8('A').empty())
        GTEST_SKIP() << "no MACINTOSH converter";
    for (int b = 0x80; b < 256; ++b) {
        // Old tables map 0xDB to the currency sign and 0xC6 to the Greek
        // capital delta, and 0xF0 has no standard character; the rest agrees.
        if (b == 0xDB || b == 0xC6 || b == 0xF0)
            continue;
        SCOPED_TRACE(b);
        EXPECT_EQ(MQMacRoman::ToUtf8(std::string(1, static_cast<char>(b))), IconvToUtf8(b));
    }
}

TEST(MQMacRoman, UnmappableCharacters)
{
    // The literal is split before the b because a hex escape takes in all hex digits that follow,
    // and b is one.
    const std::string withCjk = "a\xE4\xB8\xAD" "b"; // U+4E2D
    bool ok = true;
    // One character without a Mac Roman byte makes the strict form give up the whole text, the
    // convertible a and b included.
    EXPECT_EQ(MQMacRoman::FromUtf8Strict(withCjk, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(MQMacRoman::FromUtf8Lossy(withCjk), "a?b");
    EXPECT_EQ(MQMacRoman::FromUtf8Lossy("x\xC3"), "x?"); // truncated sequence
    // The two bytes share a single question mark; they are not replaced one by one.
    EXPECT_EQ(MQMacRoman::FromUtf8Lossy("\xC0\xAF"), "?"); // overlong form
    // The euro sign owns 0xDB here, which is why that byte is left out of the comparison with
    // iconv.
    EXPECT_EQ(MQMacRoman::FromUnicode(0x20AC), 0xDB);
    // Failure is -1, outside the range 0 to 255, so it cannot be taken for a byte.
    EXPECT_EQ(MQMacRoman::FromUnicode(0x4E2D), -1);
}

TEST(MQMacRoman, UnicodeTextBecomesScriptTextAndCountsWhatItCannotHold)
{
    for (const mqtest::ScriptTextCase& c : mqtest::ScriptTextCases()) {
        SCOPED_TRACE(c.name);
        const MQMacRoman::ScriptText shown = MQMacRoman::ToScriptText(c.utf8, '?');
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.unheld, c.unheld);
        EXPECT_EQ(shown.examples, c.examples);
        // Without a substitute the unheld characters vanish from the text, but the count must stay
        // the same.
        const MQMacRoman::ScriptText leftOut = MQMacRoman::ToScriptText(c.utf8, std::nullopt);
        EXPECT_EQ(leftOut.text, c.leftOut);
        EXPECT_EQ(leftOut.unheld, c.unheld);
        // The lossy and strict forms are the same conversion.
        EXPECT_EQ(MQMacRoman::FromUtf8Lossy(c.utf8), c.shown);
        bool ok = false;
        EXPECT_EQ(MQMacRoman::FromUtf8Strict(c.utf8, &ok), c.unheld == 0 ? c.shown : std::string());
        EXPECT_EQ(ok, c.unheld == 0);
    }
}

TEST(MQMacRoman, AppendUtf8WritesOnlyUnicodeScalarValues)
{
    struct Case {
        char32_t cp;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, ""}, // surrogates have no UTF-8 form
        {0xDFFF, ""},
        {0x110000, ""},
        {0xFFFFFFFF, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned long>(c.cp));
        // The x already in the string shows that the function appends, and that a rejected code
        // point leaves the string as it was.
        std::string out = "x";
        MQMacRoman::AppendUtf8(out, c.cp);
        EXPECT_EQ(out, std::string("x") + c.utf8);
    }
}

TEST(MQMacRoman, CaseTableIsExplicit)
{
    struct Case {
        const char* name;
        unsigned char lower;
        unsigned char upper;
    };
    const Case pairs[] = {
        {"a", 'a', 'A'},           {"a-umlaut", 0x8A, 0x80}, {"e-acute", 0x8E, 0x83},
        {"n-tilde", 0x96, 0x84},   {"ae", 0xBE, 0xAE},       {"oe", 0xCF, 0xCE},
        {"y-umlaut", 0xD8, 0xD9},  {"a-grave", 0x88, 0xCB},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQMacRoman::ToUpper(c.lower), c.upper);
        EXPECT_EQ(MQMacRoman::ToLower(c.upper), c.lower);
        EXPECT_TRUE(MQMacRoman::IsLetter(c.lower));
        EXPECT_TRUE(MQMacRoman::IsUpper(c.upper));
    }
    // Sharp s and dotless i have no single-byte partner and stay as they are.
    EXPECT_EQ(MQMacRoman::ToUpper(0xA7), 0xA7);
    EXPECT_EQ(MQMacRoman::ToUpper(0xF5), 0xF5);
    EXPECT_FALSE(MQMacRoman::IsLetter(0xD2)); // typographic quote
    EXPECT_TRUE(MQMacRoman::IsPunct(0xD2));
    EXPECT_TRUE(MQMacRoman::IsSpace(0xCA));   // no-break space
}

} // namespace
