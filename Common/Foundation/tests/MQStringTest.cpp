/*
 * Checks MQString, which holds text as Mac Roman bytes, mostly by comparing str() with a literal.
 * Tables of cases send many inputs through the same call, and SCOPED_TRACE names the case that
 * failed. The other tests take one string through several changes, so each expectation there rests
 * on the lines before it. Positions are byte offsets from 0, and where a call takes a range its
 * second number is the end, one past the last byte, not a count.
 */
#include "Common/Foundation/MQString.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>

namespace {

TEST(MQString, Constructors)
{
    // The first byte is the length, 3, so the text ends after 'c' and the 'd' behind it must stay
    // out of the result.
    const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd'};
    struct Case {
        const char* name;
        MQString value;
        std::string expected;
    } cases[] = {
        {"nothing", MQString(), ""},
        {"C string", MQString("abc"), "abc"},
        {"null C string", MQString(static_cast<const char*>(nullptr)), ""},
        {"bytes keep NULs", MQString("a\0b", 3), std::string("a\0b", 3)},
        {"repeated character", MQString('x', 3), "xxx"},
        {"repeated high byte", MQString(static_cast<unsigned char>(0xA5), 2), "\xA5\xA5"},
        {"decimal", MQString(255), "255"},
        {"hexadecimal", MQString(255, true), "FF"},
        {"negative decimal", MQString(-1), "-1"},
        {"negative hexadecimal shows the bits", MQString(-1, true), "FFFFFFFF"},
        {"unsigned", MQString(4294967295u), "4294967295"},
        {"unsigned hexadecimal", MQString(0xABCDu, true), "ABCD"},
        {"long", MQString(-9000000000L), "-9000000000"},
        {"Pascal string", MQString(pascal), "abc"},
        {"std::string", MQString(std::string("copy")), "copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing std::string objects counts the bytes after a NUL too, so the "a\0b" case fails
        // if the constructor stops at the NUL.
        EXPECT_EQ(c.value.str(), c.expected);
    }
}

TEST(MQString, IndexingAndAppend)
{
    MQString s("ab");
    s[0] = 'x';
    EXPECT_EQ(s.str(), "xb");
    // The index may equal the length: for "xb", position 2 reads the closing NUL, and position 3
    // is the first that throws.
    EXPECT_EQ(s[2], '\0');
    EXPECT_THROW(s[3], MQAssert);
    // Append gives back the string itself, so the chained += also lands in s: "xb" becomes "xbc",
    // then "xbcd".
    s.Append("c") += 'd';
    EXPECT_EQ(s + MQString("e"), MQString("xbcde"));
}

TEST(MQString, ToInt)
{
    struct Case {
        const char* name;
        const char* text;
        // Text without a digit after the blanks and sign gives -1, not 0. Reading stops at the
        // first byte that is no digit, so "12abc" gives 12.
        int expected;
    } cases[] = {
        {"empty", "", -1},
        {"plain", "42", 42},
        {"leading blanks", "  \t7", 7},
        {"trailing text", "12abc", 12},
        {"negative", "-15", -15},
        {"plus sign", "+3", 3},
        {"no digits", "abc", -1},
        {"sign only", "-", -1},
        {"too large saturates", "99999999999", INT_MAX},
        {"too small saturates", "-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQString(c.text).ToInt(), c.expected);
    }
}

TEST(MQString, PascalRoundTrip)
{
    const MQString shortText("hello");
    const MQPascalString p = shortText.ToPascal();
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(MQString(p.data()), shortText);

    const MQString longText('z', 300);
    const MQPascalString q = longText.ToPascal();
    // One length byte can count no further than 255, so the last 45 of the 300 bytes are dropped.
    EXPECT_EQ(q[0], 255);
    EXPECT_EQ(MQString(q.data()), MQString('z', 255));
}

TEST(MQString, FormatCutsAt999BytesAndKeepsTextOnEmptyResult)
{
    MQString s("keep");
    // An empty result leaves the old text in place, so Format cannot be used to clear a string.
    s.Format("%s", "");
    EXPECT_EQ(s.str(), "keep");

    s.Format("%d-%s", 7, "x");
    EXPECT_EQ(s.str(), "7-x");

    const std::string big(5000, 'q');
    s.Format("%s", big.c_str());
    EXPECT_EQ(s.length(), 999u);
    EXPECT_EQ(s.str(), std::string(999, 'q'));
}

TEST(MQString, CaseFollowsMacRomanTable)
{
    // e-acute 0x8E and A-ring 0x81 change case whatever the machine's locale;
    // the bullet 0xA5 is not a letter.
    MQString s("caf\x8E \x8C \xA5");
    s.MakeUpper();
    EXPECT_EQ(s.str(), "CAF\x83 \x81 \xA5");
    // The end is exclusive: bytes 0 and 1 are lowered and the 'F' at 2 stays as it is.
    s.MakeLower(0, 2);
    EXPECT_EQ(s.str(), "caF\x83 \x81 \xA5");
    // Without an end the change runs to the end of the text, here from 0x83 at position 3.
    s.MakeLower(3);
    EXPECT_EQ(s.str(), "caF\x8E \x8C \xA5");
    s.MakeUpper(50, 60); // out of range: nothing
    EXPECT_EQ(s.str(), "caF\x8E \x8C \xA5");
}

TEST(MQString, CompareIgnoringCase)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"equal but case", "Hello", "hELLO", 0},
        {"high-half case", "\x8E", "\x83", 0},
        {"less", "apple", "Banana", -1},
        {"greater", "cherry", "BANANA", 1},
        {"shorter prefix is less", "abc", "ABCD", -1},
        {"longer is greater", "abcd", "ABC", 1},
        {"empty versus text", "", "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = MQString(c.a).CompareNoCase(c.b);
        // Reduces the result to -1, 0 or 1, since the size of the number is no part of what is
        // checked: 32 and 1 both count as greater.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(MQString(c.a).EqualsNoCase(c.b), c.sign == 0);
    }
}

TEST(MQString, FindAndReverseFind)
{
    const MQString s("abcabc");
    EXPECT_EQ(s.Find("bc"), 1);
    // The search may start in the middle of a match: from 2 the "bc" at 1 is passed over and the
    // one at 4 is found.
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("bc", 5), -1);
    EXPECT_EQ(s.Find("x"), -1);
    // An empty search matches where it starts, up to and including the length, 6. A start of 7
    // lies past the end and gives -1, as it does for any other search.
    EXPECT_EQ(s.Find("", 3), 3);
    EXPECT_EQ(s.Find("", 6), 6);
    EXPECT_EQ(s.Find("", 7), -1);
    EXPECT_EQ(s.Find("a", 7), -1);
    EXPECT_EQ(s.ReverseFind("bc"), 4);
    EXPECT_EQ(s.ReverseFind(""), 6);
    EXPECT_EQ(s.ReverseFind("x"), -1);
}

TEST(MQString, MidEraseReplace)
{
    const MQString s("hello world");
    EXPECT_EQ(s.Mid(6).str(), "world");
    EXPECT_EQ(s.Mid(0, 5).str(), "hello");
    // Shows that the second number is an end: 2 lies before 4, so the result is empty. As a count
    // it would give "o ".
    EXPECT_EQ(s.Mid(4, 2).str(), "");
    EXPECT_EQ(s.Mid(20).str(), "");
    // Mid ends at the first NUL even when asked for the whole text, so three of the five bytes are
    // lost.
    EXPECT_EQ(MQString("ab\0cd", 5).Mid(0).str(), "ab");

    MQString e(s);
    e.Erase(5);
    EXPECT_EQ(e.str(), "hello");
    e.Erase(0, 1);
    EXPECT_EQ(e.str(), "ello");

    MQString r(s);
    r.Replace(0, 5, "goodbye");
    EXPECT_EQ(r.str(), "goodbye world");
    // An end of -1 means the end of the text. Position 8 is the 'w' of "goodbye world", so "world"
    // is replaced whole.
    r.Replace(8, -1, "moon");
    EXPECT_EQ(r.str(), "goodbye moon");
}

TEST(MQString, StraightenQuotes)
{
    // 0xD5 is both the closing single quote and the apostrophe, and both become the same straight
    // mark.
    MQString s("\xD2Hi,\xD3 she\xD5s \xD4ok\xD5");
    s.StraightenQuotes();
    EXPECT_EQ(s.str(), "\"Hi,\" she's 'ok'");
}

TEST(MQString, TrimWhitespace)
{
    struct Case {
        const char* name;
        std::string text;
        std::string leading;
        std::string trailing;
    } cases[] = {
        {"blanks and tabs", " \t\rab c \t", "ab c \t", " \t\rab c"},
        {"only white space", "   ", "", ""},
        {"line feed is not white space", " a \t\n", "a \t\n", " a \t\n"},
        {"nothing to trim", "x", "x", "x"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each side is trimmed on its own fresh copy, so one trim cannot hide a mistake in the
        // other. A line feed stops a trim: in " a \t\n" the tab before it stays.
        MQString lead(c.text);
        lead.TrimLeadingWhitespace();
        EXPECT_EQ(lead.str(), c.leading);
        MQString trail(c.text);
        trail.TrimTrailingWhitespace();
        EXPECT_EQ(trail.str(), c.trailing);
    }
}

TEST(MQString, GetWordRange)
{
    struct Case {
        const char* name;
        const char* text;
        int position;
        // When true, a dot joins its neighbours: "file.mqx" is one word, 0 to 8, instead of
        // "file", 0 to 4.
        bool dots;
        int start;
        int end;
    } cases[] = {
        {"inside a word", "hello big world", 6, false, 6, 9},
        {"end of a word", "hello big world", 9, false, 6, 9},
        {"right after a blank", "hello big world", 7, false, 6, 9},
        {"first word", "hello big world", 3, false, 0, 5},
        {"start of text", "hello", 0, false, 0, 5},
        {"leading punctuation skipped", "(abc) x", 3, false, 1, 4},
        {"dots split words", "file.mqx", 3, false, 0, 4},
        {"dots joined", "file.mqx", 3, true, 0, 8},
        {"high-half letters are word bytes", "caf\x8E ok", 2, false, 0, 4},
        {"position past the end", "abc", 10, false, 0, 3},
        {"empty", "", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A position at the end of a word still belongs to it: 9 is the blank after "big", yet the
        // range is 6 to 9. A position past the end counts as the end, so 10 in "abc" gives 0 to 3.
        const auto [start, end] = MQString(c.text).GetWordRange(c.position, c.dots);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(MQString, OrderingAndHash)
{
    EXPECT_LT(MQString("a"), MQString("b"));
    EXPECT_EQ(MQString("a"), "a");
    // Two equal strings must have equal hashes, or the set could keep both "x" entries and hold
    // three.
    std::unordered_set<MQString> set{MQString("x"), MQString("x"), MQString("y")};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
