// The shared value syntaxes: booleans, colours, style lists, integer pairs, decimals, lengths.
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include "Common/Framework/MQFontSpec.h"

#include <gtest/gtest.h>

namespace {

// Holds the text forms of simple XML values to fixed examples in both directions: the Format
// functions to their exact output, the Parse functions to their result for good and bad text.
// Apart from the booleans, each test also runs a table, with SCOPED_TRACE naming the failing row.
// Bad text is expected to give a plain result, such as black, 0,0 or a false return, and not an
// exception.
TEST(XMLValueSyntax, Booleans)
{
    EXPECT_EQ(FormatXMLBool(true), "Yes");
    EXPECT_EQ(FormatXMLBool(false), "No");
    EXPECT_TRUE(IsXMLBoolText("No"));
    EXPECT_FALSE(IsXMLBoolText("yes"));
    // The second argument is the opposite of the expected result here, so a parser that merely
    // handed it back would fail.
    EXPECT_TRUE(ParseXMLBool("Yes", false));
    EXPECT_FALSE(ParseXMLBool("No", true));
    EXPECT_TRUE(ParseXMLBool("1", true));
    EXPECT_FALSE(ParseXMLBool("", false));
}

TEST(XMLValueSyntax, Colours)
{
    // A channel is 16 bits wide and takes four hex digits: 43981 is 0xABCD.
    EXPECT_EQ(FormatXMLColor(MQColor(65535, 0, 43981)), "#FFFF0000ABCD");
    struct Case {
        const char* name;
        const char* text;
        bool isColour;
        MQColor colour;
    };
    const Case cases[] = {
        {"yellow", "#ffff00000000", true, MQColor(65535, 0, 0)},
        {"mixed case", "#FfFf0000aBcD", true, MQColor(65535, 0, 43981)},
        {"twelve digits without a hash", "FFFF00000000", false, MQColor(0, 0, 0)},
        {"too short", "#FFFF0000000", false, MQColor(0, 0, 0)},
        {"not hex", "#GGGG00000000", false, MQColor(0, 0, 0)},
        {"empty", "", false, MQColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsXMLColorText(c.text), c.isColour);
        // Text that is no colour parses as black, just as twelve zeros would, so only
        // IsXMLColorText tells the two apart.
        EXPECT_EQ(ParseXMLColor(c.text), c.colour);
    }
}

TEST(XMLValueSyntax, IntegerPairs)
{
    EXPECT_EQ(FormatXMLIntPair(-3, 40), "-3,40");
    struct Case {
        const char* text;
        int x, y;
    };
    // One bad piece spoils the pair: 1.5,2 gives 0,0 and not 0,2. Empty pieces are skipped, so
    // 1,,2 is still a pair, while 12, has only one number and is not.
    const Case cases[] = {
        {"10, 20", 10, 20}, {"-5,3", 0, 0}, {"1.5,2", 0, 0}, {"a,b", 0, 0},
        {"1,2,3", 0, 0},    {"12,", 0, 0},  {"1,,2", 1, 2},  {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MQGenericPoint<int> pair = ParseXMLIntPair(c.text);
        EXPECT_EQ(pair.x, c.x);
        EXPECT_EQ(pair.y, c.y);
    }
}

TEST(XMLValueSyntax, DecimalsAndLengths)
{
    EXPECT_EQ(FormatXMLDouble(8.5, 2), "8.50");
    EXPECT_EQ(FormatXMLDouble(11.0, 2), "11.00");
    EXPECT_EQ(FormatXMLLength(108), "1.50");
    // 100 / 72 is 1.388..., so the last place is rounded, not cut.
    EXPECT_EQ(FormatXMLLength(100), "1.39");
    struct Case {
        const char* text;
        bool ok;
        int points;
    };
    // A number without a unit is in inches, at 72 points each, so 1.5 gives 108. The unit may
    // follow a blank, and its case does not matter.
    const Case cases[] = {
        {"2.54 cm", true, 72}, {"1.5", true, 108}, {"12pt", true, 12},
        {"1 IN", true, 72},    {"abc", false, 0},  {"3 furlongs", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so a parse that reports success without setting the value fails.
        int points = -99;
        EXPECT_EQ(ParseXMLLength(c.text, points), c.ok);
        if (c.ok) {
            EXPECT_EQ(points, c.points);
        }
    }
}

} // namespace

namespace {

TEST(XMLValueSyntax, StyleLists)
{
    EXPECT_EQ(FormatXMLStyle(0), "");
    // The fixed order, whatever the bits' values; unknown bits are left out.
    EXPECT_EQ(FormatXMLStyle(MQFontSpec::kSmallCaps | MQFontSpec::kAllCaps | MQFontSpec::kBold | 0x40),
              "Bold+AllCaps+SmallCaps");
    EXPECT_EQ(FormatXMLStyle(0x3BB87), "Bold+Italic+Underline+AllCaps+Strikeout+DottedUnderline+DoubleUnderline+"
                                       "WordUnderline+SuperScript+SubScript+AllLower+SmallCaps");
    struct Case {
        const char* name;
        const char* text;
        uint32_t bits;
    };
    // The last row lists the twelve names in the reverse of the written order and must still give
    // all twelve bits of 0x3BB87.
    const Case cases[] = {
        {"empty", "", 0},
        {"empty pieces skipped", "Bold++Italic", MQFontSpec::kBold | MQFontSpec::kItalic},
        {"unknown names passed over", "Shadow+Bold", MQFontSpec::kBold},
        {"names compare with their case", "bold+ITALIC", 0},
        {"every name", "SmallCaps+AllLower+SubScript+SuperScript+WordUnderline+DoubleUnderline+DottedUnderline+"
                       "Strikeout+AllCaps+Underline+Italic+Bold", 0x3BB87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseXMLStyle(c.text), c.bits);
    }
}

} // namespace
