/*
 * Checks free functions over Mac Roman text in std::string objects and Pascal buffers: case,
 * quotes, trimming, splitting, searching, replacing, and turning numbers into text and back. The
 * range functions, the trims and ReplaceAll change the text they are given, while functions such
 * as ReplaceAllExact and ReplaceRepeatedly return a new string. FindReplacements takes the same
 * search options as ReplaceAll but hands back the edits without making them. Two tests set
 * process-wide state, the C locale and the provider of today's date, so they put it in a known
 * condition themselves.
 */
#include "Common/Foundation/MQStringUtils.h"

#include "Common/Foundation/MQString.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>

namespace {

TEST(MQStringUtils, CaseRanges)
{
    std::string s = "caf\x8E \xA5 mixed";
    ToUpperRange(s.begin(), s.end());
    EXPECT_EQ(s, "CAF\x83 \xA5 MIXED");
    // The range is half open: four bytes, "CAF" and 0x83, are lowered and " MIXED" is not reached.
    ToLowerRange(s.begin(), s.begin() + 4);
    EXPECT_EQ(s, "caf\x8E \xA5 MIXED");
    // Bytes that are not letters do not count against the text, so digits and blanks pass. One
    // lower-case letter is enough to fail, 0x8E included.
    EXPECT_TRUE(IsAllUpperCase("ABC 12 \x83"));
    EXPECT_FALSE(IsAllUpperCase("ABc"));
    EXPECT_FALSE(IsAllUpperCase("AB\x8E"));
}

TEST(MQStringUtils, TitleCase)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"apostrophe keeps the word", "o'neil-smith", "O'neil-Smith"},
        {"lowers the rest", "THE BIG dog", "The Big Dog"},
        {"digits join words", "4th of july", "4th Of July"},
        {"high-half bytes start a word", "a\x8E" "bc", "A\x8E" "Bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = c.text;
        // A letter is raised when the byte before it is no part of a word. Apostrophes and digits
        // are part of one, so "4th" keeps its 't'. A hyphen or a high-half byte is not, so the 'b'
        // after 0x8E is raised while 0x8E itself stays.
        ToTitleCaseRange(s.begin(), s.end());
        EXPECT_EQ(s, c.expected);
    }
}

TEST(MQStringUtils, Quotes)
{
    std::string s = "\"Hi,\" she said. 'It's' \"ok\"";
    // The direction depends on what stands before the mark: at the start or after a blank it
    // opens, after a letter or comma it closes. The apostrophe in "It's" therefore gets the
    // closing mark 0xD5.
    SmartenQuotesRange(s.begin(), s.end());
    EXPECT_EQ(s, "\xD2Hi,\xD3 she said. \xD4It\xD5s\xD5 \xD2ok\xD3");
    StraightenQuotesRange(s.begin(), s.end());
    EXPECT_EQ(s, "\"Hi,\" she said. 'It's' \"ok\"");
}

TEST(MQStringUtils, Trim)
{
    std::string a = "\t a b \r";
    Trim(a);
    EXPECT_EQ(a, "a b");
    std::string b = "xxaxx";
    // The second argument replaces the default blanks, and the trim goes on while it matches: both
    // leading x's go, the trailing ones wait for TrimRight.
    TrimLeft(b, "x");
    EXPECT_EQ(b, "axx");
    TrimRight(b, "x");
    EXPECT_EQ(b, "a");
    // The line feeds are no blanks here and stop the trim from both sides, so the blank between
    // them stays as well.
    std::string c = "\n \n";
    Trim(c);
    EXPECT_EQ(c, "\n \n");
    std::string d = "  ";
    Trim(d);
    EXPECT_EQ(d, "");
}

TEST(MQStringUtils, FormatString)
{
    EXPECT_EQ(FormatString("%d:%02d", 3, 7), "3:07");
    // The result is cut at 999 bytes, the same limit that MQString::Format keeps.
    EXPECT_EQ(FormatString("%s", std::string(2000, 'a').c_str()), std::string(999, 'a'));
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(LongToString(9000000000L), "9000000000");
}

TEST(MQStringUtils, CompareIgnoringCase)
{
    EXPECT_EQ(CompareIgnoringCase("Hello", "hELLO"), 0);
    EXPECT_LT(CompareIgnoringCase("abc", "ABCD"), 0);
    EXPECT_GT(CompareIgnoringCase("abd", "ABC"), 0);
    EXPECT_TRUE(EqualsIgnoringCase("\x8E\x8C", "\x83\x81"));
    EXPECT_FALSE(EqualsIgnoringCase("abc", "abcd"));
}

TEST(MQStringUtils, FindText)
{
    struct Case {
        const char* name;
        const char* text;
        const char* search;
        bool ignoreCase;
        int expected;
    } cases[] = {
        {"exact", "Hello World", "World", false, 6},
        {"exact misses other case", "Hello World", "world", false, -1},
        {"ignoring case", "Hello World", "wORLD", true, 6},
        {"high half ignoring case", "x caf\x8E", "CAF\x83", true, 2},
        {"search longer than text", "ab", "abc", true, -1},
        {"empty search", "abc", "", false, 0},
        {"empty search ignoring case", "abc", "", true, 0},
        {"empty search in empty text", "", "", false, 0},
        {"empty search in empty text ignoring case", "", "", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is a byte offset: in "x caf\x8E" the match starts at 2, after the 'x' and the
        // blank.
        EXPECT_EQ(FindText(c.text, c.search, c.ignoreCase), c.expected);
    }
}

TEST(MQStringUtils, PascalStrings)
{
    unsigned char buffer[256];
    // The text is cut to 255 bytes, which with the length byte fill the 256-byte buffer exactly.
    // One byte more would run past its end.
    CopyToPascal(std::string(400, 'k'), buffer);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(PascalToString(buffer), std::string(255, 'k'));

    const unsigned char withNul[] = {4, 'a', 'b', 0, 'c'};
    // The length byte says 4, but the conversion ends at the NUL, so the 'c' behind it is lost.
    EXPECT_EQ(PascalToString(withNul), "ab");

    MQPascalString copy{};
    // The target comes first here, while CopyToPascal takes it last. The copy goes by the length
    // byte alone, so the NUL and the 'c' after it come across.
    PascalStringCopy(copy, withNul);
    EXPECT_EQ(copy[0], 4);
    EXPECT_EQ(copy[4], 'c');
}

TEST(MQStringUtils, SplitString)
{
    struct Case {
        const char* name;
        std::string text;
        // A separator works only if it is one byte long. "--" is passed over, so "a--b" comes back
        // as one piece.
        std::vector<std::string> separators;
        std::vector<std::string> expected;
    } cases[] = {
        {"empty pieces dropped", "a,,b", {","}, {"a", "b"}},
        {"several separators", "a;b c", {";", " "}, {"a", "b", "c"}},
        {"long separators never split", "a--b", {"--"}, {"a--b"}},
        {"trailing separator", "a,b,", {","}, {"a", "b"}},
        {"only separators", ",,,", {","}, {}},
        {"empty text", "", {","}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty pieces are left out, so a text of separators alone gives an empty list, not a list
        // of empty strings.
        EXPECT_EQ(SplitString(c.text, c.separators), c.expected);
    }
}

TEST(MQStringUtils, LineEndsAndRemovals)
{
    EXPECT_EQ(ConvertLineEndingsToCRLF("a\rb\nc\r\n"), "a\r\nb\r\nc\r\n");
    // A CR LF pair counts as one line end. The input reads as LF, CR, CR LF, LF and gives four
    // line ends, not five.
    EXPECT_EQ(ConvertLineEndingsToCRLF("\n\r\r\n\n"), "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(RemoveLineFeeds("a\nb\r\n"), "ab\r");
    // Both signs of "&&" go, none is kept as a literal ampersand, and the two blanks around them
    // end up side by side.
    EXPECT_EQ(RemoveAmpersands("&Save && Close"), "Save  Close");
    EXPECT_EQ(RemoveChar("a  b", ' '), "ab");
}

TEST(MQStringUtils, ReplaceAllExact)
{
    EXPECT_EQ(ReplaceAllExact("abcabc", "b", "bb"), "abbcabbc");
    // The scan goes on behind the text it has put in: two pairs of "aa" become two a's, which are
    // not joined into a new match.
    EXPECT_EQ(ReplaceAllExact("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAllExact("Cat cat", "cat", "dog"), "Cat dog");
    EXPECT_EQ(ReplaceAllExact("abc", "", "x"), "abc");
}

TEST(MQStringUtils, ReplaceAll)
{
    struct Case {
        const char* name;
        std::string text;
        const char* search;
        const char* replacement;
        // Puts the replacement in capitals if the text found has at least two of them. "CAT" gives
        // "DOG", "Cat" gives "dog", and a search of one byte can never reach two.
        bool keepCapitals;
        // Accepts a match only if no word byte touches it on either side. Letters, apostrophes,
        // underscores and high-half bytes are word bytes, so "cat" in "a_cat" or "cats" is left
        // alone.
        bool wholeWords;
        std::string expected;
    } cases[] = {
        {"ignores case", "Cat cat CAT", "cat", "dog", false, false, "dog dog dog"},
        {"keep capitals needs two capitals", "Cat cat CAT", "cat", "dog", true, false, "dog dog DOG"},
        {"whole words", "cats cat", "cat", "dog", false, true, "cats dog"},
        {"empty replacement, whole words", "concatenate cat", "cat", "", false, true, "concatenate "},
        {"does not look inside the replacement", "a a", "a", "aa", false, false, "aa aa"},
        {"empty search", "abc", "", "x", false, false, "abc"},
        {"high-half letters ignore case", "CAF\x83 caf\x8E", "caf\x8E", "tea", false, false, "tea tea"},
        {"apostrophe is inside a word", "don't don", "don", "do", false, true, "don't do"},
        {"underscore is inside a word", "a_cat cat", "cat", "dog", false, true, "a_cat dog"},
        {"punctuation ends a word", "(cat), cat.", "cat", "dog", false, true, "(dog), dog."},
        {"high-half bytes are inside a word", "\x8E" "cat cat", "cat", "dog", false, true, "\x8E" "cat dog"},
        // A long replacement after an occurrence that is not a whole word
        // must not make the search skip the next one.
        {"long replacement after a part word", "cats cat", "cat", "elephant", false, true, "cats elephant"},
        {"keep capitals, one-byte search", "A a", "a", "b", true, false, "b b"},
        {"longer replacement, several capitals", "CAT cat Cat CAT", "cat", "lion", true, false, "LION lion lion LION"},
        {"removing whole words one after another", "cat cat", "cat", "", false, true, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        ReplaceAll(text, c.search, c.replacement, c.keepCapitals, c.wholeWords);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(MQStringUtils, FindReplacementsGivesRangesOfTheUnchangedText)
{
    const std::vector<MQReplacement> found = FindReplacements("CAT cats cat", "cat", "lion", true, true);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].offset, 0u);
    EXPECT_EQ(found[0].length, 3u);
    EXPECT_EQ(found[0].text, "LION");
    // Offsets count in the original text. Putting "LION" in for "CAT" would move the last word to
    // 10, but it is reported at 9, so edits made from front to back must allow for the change in
    // length.
    EXPECT_EQ(found[1].offset, 9u);
    EXPECT_EQ(found[1].text, "lion");
    EXPECT_TRUE(FindReplacements("cats", "cat", "dog", false, true).empty());
    EXPECT_TRUE(FindReplacements("cat", "", "dog", false, false).empty());
}

TEST(MQStringUtils, ReplaceRepeatedly)
{
    EXPECT_EQ(ReplaceRepeatedly("a    b", "  ", " "), "a b");
    // Goes round again over its own result: "xaabb" becomes "xab", then "x". A single pass would
    // stop at "xab".
    EXPECT_EQ(ReplaceRepeatedly("xaabb", "ab", ""), "x");
    EXPECT_EQ(ReplaceRepeatedly("same", "a", "a"), "same");
    EXPECT_EQ(ReplaceRepeatedly("abc", "", "x"), "abc");
    // A replacement that holds the search cannot be repeated to an end.
    EXPECT_EQ(ReplaceRepeatedly("a.b", ".", ".."), "a..b");
}

TEST(MQStringUtils, NumberReading)
{
    // The two readers differ when there is no number: StringToInt gives -1 and StringToLong gives
    // 0.
    EXPECT_EQ(StringToInt(""), -1);
    EXPECT_EQ(StringToInt("12abc"), 12);
    EXPECT_EQ(StringToInt(" -8"), -8);
    EXPECT_EQ(StringToInt("x1"), -1);
    EXPECT_EQ(StringToLong(""), 0);
    EXPECT_EQ(StringToLong("123456789012"), 123456789012L);
    EXPECT_EQ(StringToLong("junk"), 0);
    EXPECT_FLOAT_EQ(StringToFloat("1.5"), 1.5);
    EXPECT_FLOAT_EQ(StringToFloat(" -2.25pt"), -2.25);
    EXPECT_FLOAT_EQ(StringToFloat("+.5"), 0.5);
    EXPECT_EQ(StringToFloat("pt"), 0);
    EXPECT_EQ(StringToFloat(""), 0);
    EXPECT_EQ(StringToFloat("--1"), 0);
    // Stored at float precision.
    EXPECT_EQ(StringToFloat("0.1"), double(0.1f));
    EXPECT_NEAR(StringToRoundedDouble("1.256", 2), 1.26, 1e-6);
    EXPECT_NEAR(StringToRoundedDouble("7.5", 0), 8, 1e-9);
}

TEST(MQStringUtils, RoundToInt)
{
    // Halves go up, towards positive infinity: 2.5 gives 3, but -2.5 gives -2. Values outside the
    // int range stop at its ends, and NaN gives 0.
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {0.49, 0}, {0.5, 1}, {2.5, 3}, {-0.5, 0}, {-0.51, -1}, {-2.5, -2}, {-2.6, -3}, {-3.0, -3},
        {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToInt(c.value), c.expected);
    }
}

TEST(MQStringUtils, NumberText)
{
    EXPECT_EQ(PointsToInchesText(72), "1.00");
    // An inch has 72 points: 90 / 72 = 1.25, shown with two decimals.
    EXPECT_EQ(PointsToInchesText(90), "1.25");
    EXPECT_EQ(FormatNumberWithGrouping(1234567, ","), "1,234,567");
    // The sign is no digit for the grouping. Counting it would make two groups of three behind it
    // and put a separator right after the minus.
    EXPECT_EQ(FormatNumberWithGrouping(-123456, ","), "-123,456");
    EXPECT_EQ(FormatNumberWithGrouping(999, ","), "999");
    EXPECT_EQ(FormatNumberWithGrouping(-1000, "."), "-1.000");
    // INT_MIN has no positive counterpart in int, so the digits cannot be had by simply negating
    // the value as an int.
    EXPECT_EQ(FormatNumberWithGrouping(INT_MIN, ","), "-2,147,483,648");
    // The C locale has no thousands separator.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(FormatNumberWithGrouping(1234567), "1234567");
    EXPECT_EQ(FormatNumberWithGrouping(-123456), "-123456");
}

TEST(MQStringUtils, TodayDateTextComesFromThePlatform)
{
    // Holds only while no provider is set. The provider outlives the test, so it is taken away
    // again below, or a repeated run would fail here.
    EXPECT_EQ(GetTodayDateText(), "");
    SetTodayDateTextProvider([] { return std::string("1/5/15"); });
    EXPECT_EQ(GetTodayDateText(), "1/5/15");
    SetTodayDateTextProvider(nullptr);
    EXPECT_EQ(GetTodayDateText(), "");
}

TEST(MQStringUtils, GetExtensionText)
{
    // The text after the last dot counts, so "a.b.mqx" gives "mqx" and not "b.mqx".
    EXPECT_EQ(GetExtensionText("a.b.mqx"), "mqx");
    EXPECT_EQ(GetExtensionText("name."), "");
    EXPECT_EQ(GetExtensionText("name"), "");
}

} // namespace
