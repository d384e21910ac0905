// The ten elements an imported plain text gets, and their arrival in a script.
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Builds the set twice, once with digit shortcuts and once with function keys, and compares both
// with one table. The attributes are checked on the digit set, while the function-key set is
// checked for its size and shortcuts.
TEST(MQImportElementSet, TheTenElements)
{
    // One row per element, in the order the set must have. The type does not follow that order:
    // the last row has type 1. Each next name is itself a row in the table, so no element leads
    // out of the set.
    struct Row {
        const char* name;
        const char* next;
        std::int32_t type;
        std::uint32_t style;
        std::int32_t left, right, spaceBefore, spacing, alignment;
        bool newPage;
        // The digit equals the row's index, but the function keys do not run evenly: F6 is left
        // out, so "5" pairs with F7 and "9" with F11.
        const char* digit;
        const char* functionKey;
    } rows[] = {
        {"General", "General", 2, 0, 90, 522, 0, 0, 0, false, "0", "F1"},
        {"Scene Heading", "Action", 3, 0x8004, 90, 522, 1, 0, 0, false, "1", "F2"},
        {"Action", "Action", 4, 0x8000, 90, 360, 1, 0, 0, false, "2", "F3"},
        {"Character", "Dialogue", 5, 0x8000, 252, 450, 1, 0, 0, false, "3", "F4"},
        {"Parenthetical", "Dialogue", 6, 0, 198, 396, 0, 0, 0, false, "4", "F5"},
        {"Dialogue", "Action", 7, 0, 162, 432, 0, 0x20000, 0, false, "5", "F7"},
        {"Transition", "Scene Heading", 8, 0x8000, 288, 522, 1, 0, 2, false, "6", "F8"},
        {"Cast List", "Action", 12, 0, 90, 522, 0, 0, 0, false, "7", "F9"},
        {"Act", "Scene", 10, 0x8004, 90, 522, 0, 0, 1, true, "8", "F10"},
        {"Scene", "Scene Heading", 1, 0x8004, 90, 522, 1, 0, 1, false, "9", "F11"},
    };
    std::vector<MQElement> digits;
    BuildImportElementSet(digits);
    std::vector<MQElement> keys;
    BuildImportElementSet(keys, true);
    // Both sizes are asserted before the loop, which indexes the two vectors by the table's row
    // number.
    ASSERT_EQ(digits.size(), std::size(rows));
    ASSERT_EQ(keys.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const MQElement& e = digits[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(e.GetName(), r.name);
        EXPECT_EQ(e.GetNextElement(), r.next);
        EXPECT_EQ(e.GetType(), r.type);
        EXPECT_EQ(e.GetFontSpec().GetStyle(), r.style);
        EXPECT_EQ(e.GetFontSpec().GetName(), "Courier Marrowquill");
        EXPECT_EQ(e.GetFontSpec().GetSize(), 12);
        const MQParagraphSpec& f = e.GetParagraphSpec();
        EXPECT_EQ(f.GetLeftIndent(), r.left);
        EXPECT_EQ(f.GetRightIndent(), r.right);
        EXPECT_EQ(f.GetSpaceBefore(), r.spaceBefore);
        EXPECT_EQ(f.GetSpacing(), r.spacing);
        EXPECT_EQ(f.GetAlignment(), r.alignment);
        EXPECT_EQ(f.GetNewPage(), r.newPage);
        // From here to the tab name the values are the same for all ten elements, so they are not
        // columns in the table.
        EXPECT_EQ(f.GetFirstIndent(), 0);
        EXPECT_EQ(f.GetLeading(), 0);
        EXPECT_EQ(e.GetTabName(), "");
        EXPECT_EQ(e.GetShortcut(), r.digit);
        EXPECT_EQ(keys[i].GetShortcut(), r.functionKey);
    }
}

// Adds nothing to the base, but GoogleTest needs a fixture class for TEST_F and does not allow
// TEST and TEST_F to share a suite name.
class MQImportElementSetTest : public ScriptTextTest {};

TEST_F(MQImportElementSetTest, AnImportedScriptTakesTheSet)
{
    Script({{"Scene Heading", "INT. HALL"}, {"Shot", "ON THE DOOR"}, {"Dialogue", "Hi."}});
    ApplyImportElementSet(Text());
    ASSERT_EQ(script->GetElements().GetCount(), 10);
    // Shot is not in the set: its paragraph becomes the set's Action.
    EXPECT_EQ(Dump(), "Scene Heading:INT. HALL | Action:ON THE DOOR | Dialogue:Hi.");
    // 360 is the right indent in the table's Action row, so the script holds the set's own
    // formatting and not just its names.
    EXPECT_EQ(script->GetElements().GetActionElement()->GetParagraphSpec().GetRightIndent(), 360);
    // Finding Scene under "9" shows that applying the set gives the digit shortcuts, not the
    // function keys.
    EXPECT_EQ(FindElementByShortcut(script->GetElements().GetItems(), "9")->GetName(), "Scene");
}
