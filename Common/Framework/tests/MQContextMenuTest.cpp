// Context menus in the core: check-item lists and the hand-over to the
// platform menu.
#include "Common/Framework/MQContextMenu.h"
#include "Common/Framework/MQContextMenuFactory.h"
#include "Common/Framework/MQContextMenuImp.h"

#include <gtest/gtest.h>

namespace {

TEST(ContextMenu, MakeCheckItems)
{
    struct Case {
        const char* name;
        std::vector<bool> flags;
        std::vector<bool> expected;
    };
    // Flags count only when there are exactly as many as titles. With three titles, two or four
    // flags are dropped as a whole, not applied as far as they reach.
    const Case cases[] = {
        {"one flag per title", {true, false, true}, {true, false, true}},
        {"fewer flags than titles: all unchecked", {true, true}, {false, false, false}},
        {"more flags than titles: all unchecked", {true, true, true, true}, {false, false, false}},
    };
    const std::vector<std::string> titles = {"Scene", "Page", "Length"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQContextMenuItemList items = MQContextMenu::MakeCheckItems(titles, c.flags);
        // Stops the case on a wrong size, since the loop indexes titles and expected, both three
        // long, by the item's position.
        ASSERT_EQ(items.size(), 3u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->GetTitle(), titles[i]);
            // Identifiers count down from -2, so the three items get -2, -3 and -4.
            EXPECT_EQ(items[i]->GetCommandID(), -2 - int32_t(i));
            EXPECT_TRUE(items[i]->IsEnabled());
            EXPECT_EQ(items[i]->IsChecked(), c.expected[i]);
            EXPECT_EQ(items[i]->GetKind(), "");
        }
    }
}

// Records which operation was asked for.
class RecordingMenu : public MQContextMenuImp {
public:
    explicit RecordingMenu(std::vector<std::string>& log) : mLog(log) {}
    // The fixed answers 11 and 12 differ, so the returned number alone tells which operation ran.
    int32_t PopUpEmptyAt(int32_t, const MQPoint&) override { return Log("at", 11); }
    int32_t PopUpEmpty(int32_t, const MQPoint&) override { return Log("empty", 12); }
    MQContextMenuItem PopUpItemsWithCode(int32_t code, const MQPoint&, const MQContextMenuItemList&, bool) override
    {
        return MQContextMenuItem("with code", Log("with code", code), true, false, "");
    }
    // Answers with the point's x as the command, which shows that the caller's point arrived: (7,
    // 8) comes back as 7.
    MQContextMenuItem PopUp(const MQPoint& point, const MQContextMenuItemList&, bool) override
    {
        return MQContextMenuItem("plain", Log("plain", point.x), true, false, "");
    }

private:
    // Returns the answer it is given, so that an override can record and reply in one expression.
    int32_t Log(const std::string& what, int32_t answer)
    {
        mLog.push_back(what);
        return answer;
    }
    // Refers to the factory's list, so entries outlast the menu, but the factory must outlive any
    // menu that still logs.
    std::vector<std::string>& mLog;
};

class RecordingFactory : public MQContextMenuFactory {
public:
    std::unique_ptr<MQContextMenuImp> NewContextMenuImp() override { return std::make_unique<RecordingMenu>(mLog); }
    std::vector<std::string> mLog;
};

TEST(ContextMenu, ForwardsToThePlatformMenu)
{
    auto factory = std::make_unique<RecordingFactory>();
    // Bound before the move, since the factory then belongs to SetInstance. It is valid until
    // DeleteInstance.
    RecordingFactory& recorder = *factory;
    MQContextMenuFactory::SetInstance(std::move(factory));
    MQContextMenu menu;
    const MQContextMenuItemList items;
    EXPECT_EQ(menu.PopUp(items, MQPoint(7, 8), false).GetCommandID(), 7);
    EXPECT_EQ(menu.PopUpAt(0, MQPoint(), false), 11);
    EXPECT_EQ(menu.PopUpEmpty(0, MQPoint(), false), 12);
    // A code of 0 takes the plain pop-up.
    EXPECT_EQ(menu.PopUpItems(0, MQPoint(9, 0), items, false).GetCommandID(), 9);
    // With a nonzero code the answer is the code, 5, and not the point's x, 9, so the two paths
    // can't be confused.
    EXPECT_EQ(menu.PopUpItems(5, MQPoint(9, 0), items, false).GetCommandID(), 5);
    EXPECT_EQ(recorder.mLog, (std::vector<std::string>{"plain", "at", "empty", "plain", "with code"}));
    // Comes after the log comparison because the recorder and its log end with the factory.
    MQContextMenuFactory::DeleteInstance();
}

TEST(ContextMenu, WithoutAPlatformMenuEveryPopUpIsDismissed)
{
    MQContextMenuFactory::DeleteInstance();
    MQContextMenu menu;
    const MQContextMenuItemList items = MQContextMenu::MakeCheckItems({"A"}, {true});
    const MQContextMenuItem chosen = menu.PopUp(items, MQPoint(), false);
    EXPECT_EQ(chosen.GetTitle(), "");
    // Command 0 means that nothing was chosen. It can't clash with check items, whose identifiers
    // are -2 and below.
    EXPECT_EQ(chosen.GetCommandID(), 0);
    EXPECT_EQ(menu.PopUpEmpty(0, MQPoint(), false), 0);
}

} // namespace
