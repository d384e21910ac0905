// Context menus on QMenu; a chooser stands in for the user.
#include "Common/Framework/MQContextMenu.h"
#include "Desktop/Framework/MCContextMenuFactory.h"
#include "Desktop/Framework/MCContextMenuImp.h"
#include "Desktop/Framework/MCContextMenuItem.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

std::shared_ptr<MQContextMenuItem> Item(const std::string& title, int32_t id, bool enabled = true, bool checked = false)
{
    return std::make_shared<MQContextMenuItem>(title, id, enabled, checked, "command");
}

// Builds an item with a submenu. The children are taken by value and moved into the item's own
// list.
std::shared_ptr<MCContextMenuItem> Parent(const std::string& title, int32_t id, MQContextMenuItemList children)
{
    auto item = std::make_shared<MCContextMenuItem>(title, id, true, false, "", "");
    item->GetChildren() = std::move(children);
    return item;
}

// Titles of the menu's entries, "-" for a separator, "title>" for a submenu.
std::vector<std::string> Layout(const QMenu& menu)
{
    // Lists one level only: a submenu shows up as its title with ">", without its entries.
    std::vector<std::string> layout;
    for (QAction* action : menu.actions())
        layout.push_back(action->isSeparator() ? "-" : action->text().toStdString() + (action->menu() ? ">" : ""));
    return layout;
}

// Searches in depth and returns the first match, or null. A submenu's own title is compared before
// its entries are searched.
QAction* ActionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
        if (QMenu* submenu = action->menu()) {
            if (QAction* inner = ActionTitled(*submenu, title))
                return inner;
        }
    }
    return nullptr;
}

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override { MCContextMenuFactory::Install(); }
    void TearDown() override
    {
        // The chooser holds references to variables of the test, so it is removed before the next
        // test can open a menu.
        MCContextMenuImp::SetChooser({});
        MQContextMenuFactory::DeleteInstance();
    }

    // Pops the menu up and picks the entry of that title (none: dismiss).
    MQContextMenuItem Choose(const MQContextMenuItemList& items, const QString& title)
    {
        // Runs inside PopUp, while the menu exists, so the layout is recorded here. An empty title
        // returns null, which stands for dismissing the menu.
        MCContextMenuImp::SetChooser([&](QMenu& menu, const QPoint&) {
            mLayout = Layout(menu);
            return title.isEmpty() ? nullptr : ActionTitled(menu, title);
        });
        return MQContextMenu().PopUp(items, MQPoint(10, 10), false);
    }

    std::vector<std::string> mLayout;
};

TEST_F(ContextMenuTest, SeparatorsAreTidied)
{
    // An item counts as a separator if its title is "-" or empty, or if its id is 0, like "X". The
    // two at the start and the two at the end are dropped, and the three between Cut and Copy
    // become one.
    const MQContextMenuItemList items = {Item("-", 5),   Item("", 6),  Item("Cut", 1), Item("-", 7),
                                         Item("X", 0),   Item("", 8),  Item("Copy", 2), Item("-", 9),
                                         Item("-", 10)};
    Choose(items, "");
    EXPECT_EQ(mLayout, (std::vector<std::string>{"Cut", "-", "Copy"}));
}

TEST_F(ContextMenuTest, TheChosenItemComesBackAsAPlainCopy)
{
    const MQContextMenuItemList items = {Item("Cut", 1), Item("Copy", 2, true, true)};
    const MQContextMenuItem chosen = Choose(items, "Copy");
    EXPECT_EQ(chosen.GetTitle(), "Copy");
    EXPECT_EQ(chosen.GetCommandID(), 2);
    EXPECT_TRUE(chosen.IsChecked());
    EXPECT_EQ(chosen.GetKind(), "command");
}

TEST_F(ContextMenuTest, DismissingGivesAnEmptyItem)
{
    // The result is a default item, enabled and with id 0, so callers can tell a dismissal by the
    // id.
    const MQContextMenuItem chosen = Choose({Item("Cut", 1)}, "");
    EXPECT_EQ(chosen.GetTitle(), "");
    EXPECT_EQ(chosen.GetCommandID(), 0);
    EXPECT_TRUE(chosen.IsEnabled());
    EXPECT_FALSE(chosen.IsChecked());
    EXPECT_EQ(chosen.GetKind(), "");
}

TEST_F(ContextMenuTest, SubmenusKeepTheirItemsStates)
{
    const MQContextMenuItemList items = {
        Item("Cut", 1),
        Parent("Colour", 100, {Item("Red", 101), Item("Blue", 102, false), Item("Green", 103, true, true)})};
    QAction* blue = nullptr;
    QAction* green = nullptr;
    // The states are checked in here because the actions belong to the menu, which may be gone
    // once PopUp returns.
    MCContextMenuImp::SetChooser([&](QMenu& menu, const QPoint&) {
        mLayout = Layout(menu);
        blue = ActionTitled(menu, "Blue");
        green = ActionTitled(menu, "Green");
        EXPECT_FALSE(blue->isEnabled());
        EXPECT_TRUE(green->isChecked());
        return ActionTitled(menu, "Red");
    });
    // An item chosen inside a submenu comes back just like one from the top level.
    EXPECT_EQ(MQContextMenu().PopUp(items, MQPoint(), false).GetTitle(), "Red");
    EXPECT_EQ(mLayout, (std::vector<std::string>{"Cut", "Colour>"}));
    // A disabled item cannot be chosen.
    EXPECT_EQ(Choose(items, "Blue").GetCommandID(), 0);
}

TEST_F(ContextMenuTest, FindingTheChosenItem)
{
    // Tag 7 occurs three times, at the top, inside the submenu and at the top again, to show which
    // one is taken.
    const MQContextMenuItemList items = {
        Item("First", 7), Parent("More", 50, {Item("Deep", 60), Item("", 61), Item("Twin", 7)}), Item("Second", 7)};
    struct Case {
        const char* name;
        int32_t tag;
        std::string title;
    };
    const Case cases[] = {
        {"the first match wins", 7, "First"},
        {"children are searched in depth", 60, "Deep"},
        {"a child without a title does not count", 61, ""},
        {"an unknown tag", 99, ""},
        {"tag 0", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQContextMenuItem found = MCContextMenuImp::FindChosenItem(c.tag, items);
        EXPECT_EQ(found.GetTitle(), c.title);
        // The result carries the tag that was asked for even when nothing matched; only the empty
        // title tells that there was no match.
        EXPECT_EQ(found.GetCommandID(), c.tag);
    }
}

TEST_F(ContextMenuTest, EmptyMenusAnswerZero)
{
    // The chooser is still called for an empty menu, and checks that nothing was added to it.
    MCContextMenuImp::SetChooser([](QMenu& menu, const QPoint&) -> QAction* {
        EXPECT_TRUE(menu.actions().isEmpty());
        return nullptr;
    });
    MQContextMenu menu;
    EXPECT_EQ(menu.PopUpEmpty(0, MQPoint(), false), 0);
    EXPECT_EQ(menu.PopUpAt(0, MQPoint(), false), 0);
}

TEST(ContextMenuPlacement, OpensUpwardsWhenTheMenuDoesNotFitBelow)
{
    // A 400-point view: y = 250 leaves 150 below the point, y = 150 leaves 250.
    struct Case {
        const char* name;
        MQPoint point;
        int viewHeight;
        MQPoint expected;
    };
    // The menu is 200 high. At y = 250 it would end at 450, past 400, so it moves up by its height
    // to 50; at 150 it ends at 350 and stays. At 200 it would end exactly at 400, which does not
    // count as fitting, so it moves to 0. With a view height of 0 it also opens upwards. The x
    // value never changes.
    const Case cases[] = {
        {"too little room below", {20, 250}, 400, {20, 50}},
        {"room below", {20, 150}, 400, {20, 150}},
        {"exactly the menu's height below", {20, 200}, 400, {20, 0}},
        {"no view height", {20, 250}, 0, {20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MCContextMenuImp::MenuTopLeft(c.point, 200, c.viewHeight), c.expected);
    }
}

} // namespace
