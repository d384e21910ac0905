/*
 * Checks looking up cells by column name in an MQDynamicRow and comparing whole rows. Each test
 * runs a table of cases, with SCOPED_TRACE naming the one that fails. A lookup without a match
 * yields an empty text and the number -1 and does not throw.
 */
#include "Common/Foundation/MQDynamicColumn.h"

#include <gtest/gtest.h>

namespace {

// "Page" occurs twice, so a lookup that took the last match would give "99". "Color" has the
// number -1, the same as a missing column; only the text tells the two apart.
const MQDynamicRow kRow = {
    {"Order", "3", 3.0f},
    {"Color", "Red", -1.0f},
    {"Page", "12", 12.5f},
    {"Page", "99", 99.0f},
};

TEST(MQDynamicColumn, LookUpsTakeTheFirstExactMatch)
{
    struct Case {
        const char* name;
        MQDynamicRow row;
        const char* column;
        const char* text;
        double number;
    };
    const Case cases[] = {
        {"found", kRow, "Order", "3", 3.0},
        {"firstOfTwoWithOneName", kRow, "Page", "12", 12.5},
        {"cellWithoutNumber", kRow, "Color", "Red", -1.0},
        {"caseDiffersFindsNothing", kRow, "order", "", -1.0},
        {"missingColumn", kRow, "Scene #", "", -1.0},
        {"emptyRow", {}, "Order", "", -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCellText(c.row, c.column), c.text);
        EXPECT_EQ(GetCellNumber(c.row, c.column), c.number);
        MQDynamicColumn cell = GetCell(c.row, c.column);
        EXPECT_EQ(cell.GetText(), c.text);
        EXPECT_EQ(static_cast<double>(cell.GetNumber()), c.number);
    }
    // The cell returned for a missing column has an empty name too, not the name that was asked
    // for.
    EXPECT_EQ(GetCell(kRow, "Scene #"), MQDynamicColumn("", "", -1.0f));
}

TEST(MQDynamicColumn, RowsEqualComparesNamesAndTextsInOrder)
{
    const MQDynamicRow a = {{"Order", "1", 1.0f}, {"Color", "Red", -1.0f}};
    struct Case {
        const char* name;
        MQDynamicRow other;
        bool equal;
    };
    const Case cases[] = {
        {"same", a, true},
        {"onlyNumbersDiffer", {{"Order", "1", 7.0f}, {"Color", "Red", 2.0f}}, true},
        {"otherOrder", {{"Color", "Red", -1.0f}, {"Order", "1", 1.0f}}, false},
        {"textDiffers", {{"Order", "1", 1.0f}, {"Color", "Blue", -1.0f}}, false},
        {"nameDiffers", {{"Order", "1", 1.0f}, {"Colour", "Red", -1.0f}}, false},
        {"shorter", {{"Order", "1", 1.0f}}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowsEqual(a, c.other), c.equal);
        // Both directions are checked because a comparison that ran over the left row's cells only
        // would accept a shorter row on that side.
        EXPECT_EQ(RowsEqual(c.other, a), c.equal);
    }
    EXPECT_TRUE(RowsEqual({}, {}));
}

} // namespace
