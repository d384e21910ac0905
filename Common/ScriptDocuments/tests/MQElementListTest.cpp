// The element table: first-of-type look-ups that follow every change, and
// the finders.
#include "Common/ScriptDocuments/MQElementList.h"

#include "TelaText/Common/MQStyleSheetID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The one sheet number fills both values of the style sheet ID, so Element("Dialogue", "5", 6)
// carries (6, 6). Look-ups with differing values, such as (0, 6), then show which of the two is
// compared.
MQElement Element(const std::string& name, const std::string& shortcut = "", std::int32_t sheet = 0)
{
    MQElement element;
    element.SetName(name);
    element.SetShortcut(shortcut);
    element.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID(sheet, sheet));
    return element;
}

// Index, shortcut and sheet run in step: the element at index i has shortcut i and sheet i + 1, so
// Dialogue is index 5, shortcut "5", sheet 6. The tests below count on these places. Lyrics is no
// standard name and stands for the user-defined type.
std::vector<MQElement> Screenplay()
{
    return {Element("General", "0", 1),  Element("Scene Heading", "1", 2), Element("Action", "2", 3),
            Element("Character", "3", 4), Element("Parenthetical", "4", 5), Element("Dialogue", "5", 6),
            Element("Transition", "6", 7), Element("Lyrics", "7", 8)};
}

} // namespace

TEST(MQElementList, EmptyTableAnswersNullAndMinusOne)
{
    const MQElementList table;
    // The range takes in code 1, the user-defined type, and 11, which belongs to no type; each
    // must give -1 like the rest.
    for (std::int32_t code = 0; code <= 12; ++code)
        EXPECT_EQ(table.FindTypeIndex(code), -1) << code;
    EXPECT_EQ(table.GetGeneralElement(), nullptr);
    EXPECT_EQ(table.GetSceneHeadingElement(), nullptr);
    EXPECT_EQ(table.GetActionElement(), nullptr);
    EXPECT_EQ(table.GetCharacterElement(), nullptr);
    EXPECT_EQ(table.GetParentheticalElement(), nullptr);
    EXPECT_EQ(table.GetDialogueElement(), nullptr);
    EXPECT_EQ(table.GetTransitionElement(), nullptr);
    // The fallback has nothing to fall back on here and is null too, so callers must test it.
    EXPECT_EQ(table.GetFallbackElement(), nullptr);
    const std::vector<MQElement>& none = table.GetItems();
    EXPECT_EQ(FindElementByType(none, 4), nullptr);
    EXPECT_EQ(FindElementByName(none, "Action"), nullptr);
    EXPECT_EQ(FindElementByLocalizedName(none, "Action"), nullptr);
    EXPECT_EQ(FindElementByShortcut(none, "2"), nullptr);
    EXPECT_EQ(FindElementByStyleSheet(none, MQStyleSheetID(3, 3)), nullptr);
    // Null is allowed and gives -1, which lets a finder's answer go straight into IndexOfElement,
    // as FindersMatchByTheirKey does.
    EXPECT_EQ(IndexOfElement(none, nullptr), -1);
}

TEST(MQElementList, TheFirstOfTwoElementsOfATypeWins)
{
    // Both Action elements have type 4 and the same name; the shortcuts "a" and "b" alone tell
    // them apart.
    MQElementList table({Element("Action", "a"), Element("Action", "b"), Element("Dialogue")});
    ASSERT_NE(table.GetActionElement(), nullptr);
    EXPECT_EQ(table.GetActionElement()->GetShortcut(), "a");
    // With an Action in the table the fallback is that same element, compared by address and not
    // by content.
    EXPECT_EQ(table.GetFallbackElement(), table.GetActionElement());
    EXPECT_EQ(FindElementByType(table.GetItems(), 4), table.GetActionElement());
    EXPECT_EQ(FindElementByName(table.GetItems(), "Action")->GetShortcut(), "a");
    EXPECT_EQ(table.GetDialogueElement(), &table.GetItems()[2]);
    // A type the table lacks answers null, also when asked again.
    EXPECT_EQ(table.GetCharacterElement(), nullptr);
    EXPECT_EQ(table.GetCharacterElement(), nullptr);
}

TEST(MQElementList, CachedElementsFollowEveryChangeOfTheTable)
{
    MQElementList table(Screenplay());
    // These look-ups come before the changes so that the table already has answers that could go
    // stale.
    ASSERT_EQ(table.GetActionElement()->GetName(), "Action");
    ASSERT_EQ(table.GetTransitionElement()->GetName(), "Transition");

    // The steps build on each other and must stay in this order. After the move, Action is at
    // index 7 and Transition at 5; inserting at 0 and removing it again restores that, which is
    // why the rename addresses index 5.
    struct Step {
        const char* label;
        void (*change)(MQElementList&);
        const char* action;     // shortcut of the Action element afterwards, "" for none
        const char* transition; // the same for Transition
    } steps[] = {
        {"move Action to the end", [](MQElementList& t) { t.Move(2, t.GetCount() - 1); }, "2", "6"},
        {"insert a second Action first", [](MQElementList& t) { t.Insert(0, Element("Action", "x")); }, "x", "6"},
        {"remove it again", [](MQElementList& t) { t.Remove(0); }, "2", "6"},
        {"rename the Transition", [](MQElementList& t) { t.ModifyElementAt(5)->SetName("Segue"); }, "2", ""},
        {"append a Transition", [](MQElementList& t) { t.Append(Element("Transition", "t")); }, "2", "t"},
        {"replace the whole set", [](MQElementList& t) { t.SetItems({Element("Transition", "n")}); }, "", "n"},
        {"clear", [](MQElementList& t) { t.Clear(); }, "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.change(table);
        const MQElement* action = table.GetActionElement();
        const MQElement* transition = table.GetTransitionElement();
        // A null element is compared as "". That is unambiguous because the Action and Transition
        // elements used here all have a shortcut.
        EXPECT_EQ(action ? action->GetShortcut() : "", s.action);
        EXPECT_EQ(transition ? transition->GetShortcut() : "", s.transition);
        if (action) {
            // The type is checked too, since a stale pointer or index could land on another
            // element.
            EXPECT_EQ(action->GetType(), MQElement::kActionType);
        }
    }
}

// Both lists are asked once before the assignment, so each has something resolved. Afterwards
// Action must come from index 2 of the new items, not from index 1 where the old content had it,
// and the addresses must lie in the copy's own vector, not in the source's.
TEST(MQElementList, ACopyLooksItsElementsUpInItsOwnItems)
{
    MQElementList table(Screenplay());
    ASSERT_NE(table.GetDialogueElement(), nullptr);
    MQElementList reordered({Element("Dialogue", "d"), Element("Action", "a")});
    ASSERT_NE(reordered.GetActionElement(), nullptr);
    reordered = table;
    EXPECT_EQ(reordered.GetDialogueElement(), &reordered.GetItems()[5]);
    EXPECT_EQ(reordered.GetActionElement(), &reordered.GetItems()[2]);
    const MQElementList copy(table);
    EXPECT_EQ(copy.GetGeneralElement(), &copy.GetItems()[0]);
}

TEST(MQElementList, FindersMatchByTheirKey)
{
    const MQElementList table(Screenplay());
    const std::vector<MQElement>& items = table.GetItems();
    struct Case {
        const char* label;
        const MQElement* found;
        // Expected place in the table, with -1 for a finder that answered null.
        std::int32_t index;
    } cases[] = {
        {"type 5", FindElementByType(items, 5), 3},
        {"type 1 (user defined)", FindElementByType(items, 1), 7},
        {"type 9 (none)", FindElementByType(items, 9), -1},
        {"name", FindElementByName(items, "Parenthetical"), 4},
        {"name with a trailing blank", FindElementByName(items, "Dialogue "), -1},
        {"name in other case", FindElementByName(items, "dialogue"), -1},
        {"display name of a standard element", FindElementByLocalizedName(items, "Scene Heading"), 1},
        {"display name of a user element", FindElementByLocalizedName(items, "Lyrics"), 7},
        {"shortcut", FindElementByShortcut(items, "6"), 6},
        {"shortcut none", FindElementByShortcut(items, "9"), -1},
        {"style sheet", FindElementByStyleSheet(items, MQStyleSheetID(0, 6)), 5},
        {"style sheet marked by the engine", FindElementByStyleSheet(items, MQStyleSheetID(1, -4)), 3},
    };
    // The style sheet cases show the matching rule: (0, 6) finds Dialogue, stored as (6, 6), so
    // the first value does not count; (1, -4) finds Character, stored with 4, so the sign of the
    // second does not count either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(IndexOfElement(items, c.found), c.index);
    }
    EXPECT_EQ(table.FindTypeIndex(MQElement::kTransitionType), 6);

    // A user element named "Dialogue " is no Dialogue.
    const std::vector<MQElement> user{Element("Dialogue ")};
    EXPECT_EQ(user[0].GetType(), MQElement::kUserDefinedType);
    EXPECT_EQ(FindElementByName(user, "Dialogue"), nullptr);
    // An element that is not in the vector gets -1, the same answer as null.
    const MQElement stranger;
    EXPECT_EQ(IndexOfElement(items, &stranger), -1);
}
