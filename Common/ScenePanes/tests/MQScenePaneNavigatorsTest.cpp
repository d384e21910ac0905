// The arrow, page, Home and End keys over ten cards four across.
#include "Common/ScenePanes/tests/ScenePaneTestSupport.h"

#include "Common/ScenePanes/MQScenePaneNavigators.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Shell/MQAppPrefs.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs navigation keys through MakeScenePaneKeyHandler against a fake card pane. Each test builds
// its scenes, sets the Word-keys preference itself, and checks the selection, the scroll position
// or both.
class MQScenePaneNavigatorsTest : public ScenePaneTest {
public:
    // The preference goes to a folder of the test's own.
    void SetUp() override
    {
        ScenePaneTest::SetUp();
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string and is read back afterwards as the real folder name.
        std::string pattern = ::testing::TempDir() + "mqpanesXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // getenv gives null for an unset variable, and a std::string can't be built from null.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty saved value means there was nothing to put back, so the variable is removed
        // rather than set to nothing.
        if (saved.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
        // The variable points away from the folder before the folder is deleted, and the base
        // fixture goes last, the reverse of SetUp.
        std::filesystem::remove_all(folder);
        ScenePaneTest::TearDown();
    }
    std::string folder;
    std::string saved;

    // One key press: the scene it starts from, the modifiers, and the expected selection. The list
    // is compared in order, so the order of the scenes matters too.
    struct Case {
        const char* name;
        std::int32_t from;
        std::uint32_t key;
        bool command;
        bool shift;
        std::vector<std::int32_t> selected;
    };
    void Run(TestCardPane& pane, const Case& c)
    {
        SCOPED_TRACE(c.name);
        // Starting from a fresh selection keeps one row's result out of the next. The scroll
        // position is not reset here.
        pane.SelectScene(c.from);
        const MQKeyEvent event(c.command, false, c.shift, 0, MQKey(c.key));
        // Handle must answer true even when the selection can't move, as with the right arrow on
        // the last scene.
        EXPECT_TRUE(MakeScenePaneKeyHandler(pane, event)->Handle());
        EXPECT_EQ(pane.selected, c.selected);
    }
};

TEST_F(MQScenePaneNavigatorsTest, KeysMoveTheSelectionOverTheGrid)
{
    // Four across, the rows are 0-3, 4-7 and 8-9, so the last row has two cards.
    Scenes(10);
    TestCardPane pane(script.get());
    MQAppPrefs::SetNavigationKeysMimicWord(true);
    // Scene 5 is row 1, column 1: up is 5 - 4 = 1, down is 5 + 4 = 9. A page is three rows, or 12
    // scenes, so 17 is clamped to 9 and -7 to 0.
    const Case cases[] = {
        {"right", 5, MQKey::kRightArrow, false, false, {6}},
        {"left", 5, MQKey::kLeftArrow, false, false, {4}},
        {"down", 5, MQKey::kDownArrow, false, false, {9}},
        {"up", 5, MQKey::kUpArrow, false, false, {1}},
        {"right wraps to the next row", 7, MQKey::kRightArrow, false, false, {8}},
        {"left wraps to the row before", 4, MQKey::kLeftArrow, false, false, {3}},
        {"home: row start", 5, MQKey::kHome, false, false, {4}},
        {"end: row end", 5, MQKey::kEnd, false, false, {7}},
        {"command-home", 5, MQKey::kHome, true, false, {0}},
        {"command-end", 5, MQKey::kEnd, true, false, {9}},
        {"shift-command-end extends", 5, MQKey::kEnd, true, true, {5, 6, 7, 8, 9}},
        {"right on the last scene", 9, MQKey::kRightArrow, false, false, {9}},
        {"down on the last row", 9, MQKey::kDownArrow, false, false, {9}},
        {"shift-down on the last row", 9, MQKey::kDownArrow, false, true, {9}},
        {"end on the short last row", 8, MQKey::kEnd, false, false, {9}},
        {"page down: three rows, clamped", 5, MQKey::kPageDown, false, false, {9}},
        {"page up: clamped to 0", 5, MQKey::kPageUp, false, false, {0}},
    };
    // 3.5 cards high: three whole rows a page.
    pane.visibleHeight = 525;
    for (const Case& c : cases)
        Run(pane, c);
    // The page keys in the table may have left the pane scrolled, and the next check measures from
    // the top.
    pane.scrollTop = 0;
    pane.SelectScene(0);
    MakeScenePaneKeyHandler(pane, MQKeyEvent(MQKey(MQKey::kPageDown)))->Handle();
    // 525 / 150 gives 3 whole rows, and the scroll moves by all three although 0 + 12 runs past
    // the last scene.
    EXPECT_EQ(pane.scrollTop, 3 * 150);
    // Lower than one card: a row a page.
    pane.visibleHeight = 100;
    pane.SelectScene(0);
    MakeScenePaneKeyHandler(pane, MQKeyEvent(MQKey(MQKey::kPageDown)))->Handle();
    // 100 / 150 is no whole row, which would leave the key without effect; the minimum of one row
    // takes scene 0 to 4.
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{4});
    // A letter is no navigator's.
    EXPECT_FALSE(MakeScenePaneKeyHandler(pane, MQKeyEvent(MQKey('a', 0)))->Handle());
}

TEST_F(MQScenePaneNavigatorsTest, WithoutWordKeysHomeScrollsAndCommandArrowsGoToEdges)
{
    Scenes(10);
    TestCardPane pane(script.get());
    MQAppPrefs::SetNavigationKeysMimicWord(false);
    pane.SelectScene(5);
    // A scroll position other than 0 lets the Home key show that it scrolled, while scene 5 stays
    // selected.
    pane.scrollTop = 300;
    EXPECT_TRUE(MakeScenePaneKeyHandler(pane, MQKeyEvent(MQKey(MQKey::kHome)))->Handle());
    EXPECT_EQ(pane.scrollTop, 0);
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{5});
    Run(pane, {"command-right: row end", 5, MQKey::kRightArrow, true, false, {7}});
    // Command-up goes to scene 0, not to scene 1 at the top of the same column.
    Run(pane, {"command-up: first scene", 5, MQKey::kUpArrow, true, false, {0}});
    // The preference is set through a static call and outlives the pane, so it is switched back
    // on.
    MQAppPrefs::SetNavigationKeysMimicWord(true);
}

} // namespace

namespace {

TEST_F(MQScenePaneNavigatorsTest, PageUpScrollsBackByWholeRowsAndShiftExtends)
{
    Scenes(20);
    TestCardPane pane(script.get());
    MQAppPrefs::SetNavigationKeysMimicWord(true);
    // 340 high holds two whole rows; the 40 left over doesn't count. A page is therefore 8 scenes,
    // and 17 - 8 = 9.
    pane.visibleHeight = 2 * 150 + 40;
    pane.SelectScene(17);
    pane.scrollTop = 600;
    EXPECT_TRUE(MakeScenePaneKeyHandler(pane, MQKeyEvent(MQKey(MQKey::kPageUp)))->Handle());
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{9});
    EXPECT_EQ(pane.scrollTop, 600 - 2 * 150);
    // Shift extends from the anchor instead.
    MakeScenePaneKeyHandler(pane, MQKeyEvent(false, false, true, 0, MQKey(MQKey::kPageUp)))->Handle();
    // 9 - 8 = 1 is the new end of the selection. It stands last in the list, after the other
    // scenes in ascending order, because the last entry is the one later moves start from.
    EXPECT_EQ(pane.selected, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 1}));
    EXPECT_EQ(pane.scrollTop, 0);
    // Without Word's keys the page keys only scroll.
    MQAppPrefs::SetNavigationKeysMimicWord(false);
    pane.SelectScene(9);
    MakeScenePaneKeyHandler(pane, MQKeyEvent(MQKey(MQKey::kPageDown)))->Handle();
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{9});
    // Scene 9 stays selected while the view moves two rows down from 0.
    EXPECT_EQ(pane.scrollTop, 2 * 150);
    MQAppPrefs::SetNavigationKeysMimicWord(true);
}

} // namespace
