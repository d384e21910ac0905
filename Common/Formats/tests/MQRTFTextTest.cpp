/*
 * Feeds small RTF strings to MQRTFText::Read and compares the Mac Roman text, the count of
 * characters that could not be held, and the format runs that come back. The checks go from plain
 * characters to fonts, sizes and style bits, then to style sheet names turned into element
 * numbers, and end with input that Read refuses by throwing. A helper turns the list of runs into
 * the format at one text offset, so the tests can state formats by position. One test also changes
 * the list of installed fonts, which is shared state, and puts it back.
 */
#include "Common/Formats/MQRTFText.h"

#include "Common/Framework/MQFontTable.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RTFCase {
    const char* name;
    std::string rtf;
    // Mac Roman.
    std::string text;
    // Characters Mac Roman cannot hold, each of which stands as a question mark in the text. Rows
    // that leave this out expect none.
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
        // Names the row in a failure message, since the rows share the same two expectations.
        SCOPED_TRACE(c.name);
        const MQRTFTextResult result = MQRTFText::Read(c.rtf);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.unheld, c.unheld);
    }
}

// The format at an offset of the text.
MQRTFRun FormatAt(const MQRTFTextResult& result, std::int32_t offset)
{
    // Stays a default run if no run starts at or before the offset.
    MQRTFRun found;
    // There is no early exit, so the last run that starts at or before the offset wins. This
    // relies on the runs being in ascending order of start.
    for (const MQRTFRun& run : result.runs)
        if (run.start <= offset)
            found = run;
    return found;
}

TEST(RTFTextTest, FontSizeAndStyleBits)
{
    const MQRTFTextResult hello =
        MQRTFText::Read("{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier;}{\\f1 NoSuchFontAnywhere;}}\\f0\\fs24 Hello\\par World}");
    EXPECT_EQ(hello.text, "Hello\rWorld");
    // The paragraph mark and World keep the format of Hello, so no second run begins. The
    // assertion stops the test before runs[0] is read from an empty list.
    ASSERT_EQ(hello.runs.size(), 1u);
    EXPECT_EQ(hello.runs[0].start, 0);
    // The table says Courier, but the run carries the name of the program's own face.
    EXPECT_EQ(hello.runs[0].fontName, "Courier Marrowquill");
    // \fs counts half points, so 24 gives 12.
    EXPECT_EQ(hello.runs[0].size, 12);

    const MQRTFTextResult styled = MQRTFText::Read(
        "{\\rtf1\\fs36\\b\\caps one \\b0 two \\caps0 three {\\i\\ul four} five \\ulw six \\ulnone seven \\qc\\strike x}");
    EXPECT_EQ(styled.text, "one two three four five six seven x");
    const struct {
        std::int32_t offset;
        std::int32_t style;
    } expected[] = {{0, 0x8001}, {4, 0x8000}, {8, 0}, {14, 0x6}, {19, 0}, {24, 0x104}, {28, 0}, {34, 0x800}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.offset);
        EXPECT_EQ(FormatAt(styled, e.offset).style, e.style);
        EXPECT_EQ(FormatAt(styled, e.offset).size, 18);
    }
    // \qc stands just before the x, so only the last word is centred.
    EXPECT_EQ(FormatAt(styled, 34).alignment, 1);
    EXPECT_EQ(FormatAt(styled, 28).alignment, 0);
    // As plain text, the capitals show; e acute has its capital in Mac Roman.
    EXPECT_EQ(styled.PlainText(), "ONE TWO three four five six seven x");
    EXPECT_EQ(MQRTFText::Read("{\\rtf1\\ansi a{\\caps caf\\'e9} b}").PlainText(), "aCAF\x83 b");

    // Indents are given in twentieths of a point: -360 / 20 is -18, 720 / 20 is 36 and 1440 / 20
    // is 72.
    const MQRTFTextResult indents = MQRTFText::Read("{\\rtf1\\fi-360\\li720\\ri1440 a\\pard b\\plain\\f5 c}");
    EXPECT_EQ(FormatAt(indents, 0).firstIndent, -18);
    EXPECT_EQ(FormatAt(indents, 0).leftIndent, 36);
    EXPECT_EQ(FormatAt(indents, 0).rightIndent, 72);
    // \pard takes the left indent to -1, which is not the same as an indent of 0.
    EXPECT_EQ(FormatAt(indents, 1).leftIndent, -1);
    // There is no font table here, so \f5 names nothing and the default font stays.
    EXPECT_EQ(FormatAt(indents, 2).fontName, "Courier Marrowquill");
}

TEST(RTFTextTest, StyleSheetGivesElements)
{
    // Normal has no number and answers to \s0. Neither \s9 nor \s299 is declared: the first gives
    // 4, as Normal does, while the second gives 3, the element of Slug, which is declared as
    // \s900.
    const MQRTFTextResult result = MQRTFText::Read(
        "{\\rtf1{\\stylesheet{Normal;}{\\s2\\b dialog;}{\\s3 Heading 1;}{\\s4 Scene Heading;}"
        "{\\s5 CHARACTER;}{\\s6 Parenthetical;}{\\s7 Transition;}{\\s900 Slug;}}"
        "\\s2 a\\par\\s3 b\\par\\s4 c\\par\\s5 d\\par\\s6 e\\par\\s7 f\\par\\s9 g\\par\\s299 h\\par\\s0 i}");
    EXPECT_EQ(result.text, "a\rb\rc\rd\re\rf\rg\rh\ri");
    const int elements[] = {7, 2, 3, 5, 6, 8, 4, 3, 4};
    // Each letter is followed by one paragraph mark, so letter i stands at offset 2 * i.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FormatAt(result, 2 * i).element, elements[i]);
    }
    // The style sheet's own format words stay in it.
    EXPECT_EQ(FormatAt(result, 0).style, 0);

    // Case does not matter and short forms count, so "paren" and "Parenthetical" both give 6.
    // "Heading 1" is 2 and not the 3 of a scene heading, and an empty name gives 0.
    const struct {
        const char* name;
        int element;
    } names[] = {{"Action", 4},      {"Dialogue", 7},   {"paren", 6}, {"Trans", 8}, {"slug line", 3},
                 {"Character", 5},   {"General", 2},    {"Heading 1", 2}, {"", 0}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(MQRTFText::ElementOfStyleName(n.name), n.element);
    }
}

TEST(RTFTextTest, InstalledFontsAndLongNames)
{
    const std::string cut(32, 'Z');
    // The lambda holds its own copy of the cut name, so the list does not depend on the local
    // string.
    MQFontTable::SetFamilySource([cut] { return std::vector<std::string>{"Helvetica", cut}; });
    const MQRTFTextResult result = MQRTFText::Read("{\\rtf1{\\fonttbl{\\f0 Helvetica;}{\\f3 " + std::string(40, 'Z') +
                                                   ";}{\\f4 Courier;}}\\f0 a\\f3 b\\f9 c\\f4 d}");
    // The source is static and would outlast this test. The runs hold their font names by now, so
    // the checks below no longer need it.
    MQFontTable::SetFamilySource(nullptr);
    EXPECT_EQ(result.text, "abcd");
    EXPECT_EQ(FormatAt(result, 0).fontName, "Helvetica");
    // The name is cut to 32 characters, which names an installed font.
    EXPECT_EQ(FormatAt(result, 1).fontName, cut);
    // A number without a table entry leaves the font.
    EXPECT_EQ(FormatAt(result, 2).fontName, cut);
    // Courier, installed or not, is the program's own Courier.
    EXPECT_EQ(FormatAt(result, 3).fontName, "Courier Marrowquill");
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
        // The last row is a long string of braces, so only its start goes into the message.
        SCOPED_TRACE(rtf.substr(0, 20));
        EXPECT_THROW(MQRTFText::Read(rtf), MQException);
    }
    EXPECT_FALSE(MQRTFText::LooksLikeRTF("plain"));
    EXPECT_TRUE(MQRTFText::LooksLikeRTF("\n{\\rtf1}"));
    // Deep but within the limit reads.
    const std::string deep = std::string(MQRTFText::kMaxDepth, '{') + "a" + std::string(MQRTFText::kMaxDepth, '}');
    // Exactly kMaxDepth open groups are accepted, one more is refused above. This input has no
    // \rtf word, so Read does not insist on one.
    EXPECT_EQ(MQRTFText::Read(deep).text, "a");
}

} // namespace
