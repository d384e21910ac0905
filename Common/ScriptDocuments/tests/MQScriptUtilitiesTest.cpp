// Page eighths and the default element table.
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/ScriptDocuments/MQElementList.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MQScriptUtilities, FormatPageEighths)
{
    // An eighth is the height divided by 8, so 90 for 720, and a part of an eighth counts as a
    // whole one: 90 gives "1/8", 91 gives "2/8", and 631 reaches the eighth eighth and becomes
    // "1". Fractions are not reduced. A negative length rounds toward zero, so -91 is still
    // "-1/8", and both parts carry the sign: -900 is ten eighths, "-1 -2/8".
    struct Case {
        std::int32_t length;
        std::int32_t height;
        const char* text;
    } cases[] = {
        {0, 720, "0"},      {1, 720, "1/8"},     {90, 720, "1/8"},   {91, 720, "2/8"},
        {630, 720, "7/8"},  {631, 720, "1"},     {720, 720, "1"},    {765, 720, "1 1/8"},
        {1440, 720, "2"},   {1890, 720, "2 5/8"}, {-90, 720, "-1/8"}, {-91, 720, "-1/8"},
        {-900, 720, "-1 -2/8"},
        // A page under 8 units has no eighths.
        {100, 7, "0"},      {100, 0, "0"},       {100, -720, "0"},   {5, 8, "5/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " in " << c.height);
        EXPECT_EQ(FormatPageEighths(c.length, c.height), c.text);
    }
}

TEST(MQScriptUtilities, ParsePageEighths)
{
    // Whole pages and eighths are read separately, and a part that is no number counts as 0, so "2
    // x/8" still gives 2. Eighths are exact in a double.
    struct Case {
        const char* text;
        double pages;
    } cases[] = {
        {"1 1/8", 1.125}, {"2 3/8", 2.375}, {"5/8", 0.625}, {"3", 3.0},  {"0", 0.0},
        {"12", 12.0},     {"", 0.0},        {" 3/8", 0.375}, {"x/8", 0.0}, {"2 x/8", 2.0},
        {"/8", 0.0},      {"10 7/8", 10.875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParsePageEighths(c.text), c.pages);
    }
    // The way there and back may only round up, and by less than one eighth: 765 becomes "1 1/8",
    // which is 1.125 * 720 = 810, or 45 more. A length of 1 comes back as 90, the largest gap here
    // at 89.
    for (std::int32_t length : {1, 90, 720, 765, 1890, 7200}) {
        SCOPED_TRACE(length);
        const double pages = ParsePageEighths(FormatPageEighths(length, 720));
        EXPECT_GE(pages * 720, length);
        EXPECT_LT(pages * 720 - length, 90);
    }
}

TEST(MQScriptUtilities, DefaultElementTable)
{
    // The shortcuts do not follow from a row's position: "Cast List" has "8" but "F9", while
    // "General" has "0" and "F8".
    struct Row {
        const char* name;
        const char* next;
        std::int32_t paginateAsType;
        std::int32_t left, right, spaceBefore;
        bool allCaps;
        const char* digit;
        const char* functionKey;
    } rows[] = {
        {"General", "General", 2, 108, 540, 0, false, "0", "F8"},
        {"Scene Heading", "Action", 3, 108, 540, 2, true, "1", "F1"},
        {"Action", "Action", 4, 108, 540, 1, false, "2", "F2"},
        {"Character", "Dialogue", 5, 252, 522, 1, true, "3", "F3"},
        {"Parenthetical", "Dialogue", 6, 216, 396, 0, false, "4", "F4"},
        {"Dialogue", "Action", 7, 180, 432, 0, false, "5", "F5"},
        {"Transition", "Scene Heading", 8, 396, 511, 1, true, "6", "F6"},
        {"Shot", "Action", 3, 108, 540, 1, true, "7", "F7"},
        {"Cast List", "Action", 4, 108, 540, 0, true, "8", "F9"},
    };
    std::vector<MQElement> digits;
    BuildElementTable(digits);
    std::vector<MQElement> keys;
    BuildElementTable(keys, true);
    // Both sizes are asserted first because the loop indexes the two tables by the same row
    // number.
    ASSERT_EQ(digits.size(), std::size(rows));
    ASSERT_EQ(keys.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const MQElement& e = digits[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(e.GetName(), r.name);
        EXPECT_EQ(e.GetNextElement(), r.next);
        EXPECT_EQ(e.GetPaginateAsType(), r.paginateAsType);
        EXPECT_EQ(e.GetParagraphSpec().GetLeftIndent(), r.left);
        EXPECT_EQ(e.GetParagraphSpec().GetRightIndent(), r.right);
        EXPECT_EQ(e.GetParagraphSpec().GetSpaceBefore(), r.spaceBefore);
        EXPECT_EQ(e.GetParagraphSpec().GetFirstIndent(), 0);
        EXPECT_EQ(e.GetParagraphSpec().GetSpacing(), 0);
        EXPECT_FALSE(e.GetParagraphSpec().GetNewPage());
        EXPECT_EQ(e.GetFontSpec().GetStyle(), r.allCaps ? MQFontSpec::kAllCaps : 0u);
        EXPECT_EQ(e.GetFontSpec().GetName(), "Courier Marrowquill");
        EXPECT_EQ(e.GetFontSpec().GetSize(), 12);
        EXPECT_EQ(e.GetShortcut(), r.digit);
        EXPECT_EQ(keys[i].GetShortcut(), r.functionKey);
        // The first seven rows are the basic elements; "Shot" and "Cast List" must be refused.
        EXPECT_TRUE(IsBasicElementName(r.name) == (i < 7));
    }
    // The vector is appended to, not cleared.
    BuildElementTable(digits);
    // Nine rows added to the nine already there. A caller who wants a fresh table has to pass an
    // empty vector.
    EXPECT_EQ(digits.size(), 18u);

    const MQElementList table(keys);
    EXPECT_EQ(FindElementByShortcut(table.GetItems(), "F9")->GetName(), "Cast List");
    EXPECT_EQ(table.GetTransitionElement()->GetShortcut(), "F6");
    // Names are matched with their case, so the lower-case form of "General" is not one.
    EXPECT_FALSE(IsBasicElementName("general"));
    EXPECT_FALSE(IsBasicElementName("Shot"));
}
