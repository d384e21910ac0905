// Which handler each navigation key gets with its modifiers, in both layouts
// of "Navigation Keys Mimic Word", and the scroller of the second layout.
#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQTextPane.h"

#include "Common/Framework/MQFrameworkPrefKeys.h"

#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// A pane without a text that records its scroll requests.
class ScrollRecordingPane : public MQTextPane {
public:
    // Without a text, the handlers run here are the scroller and the null navigator; the others
    // are created and compared by type, never handled.
    MQTextInterface* GetTextInterface() const override { return nullptr; }
    MQScrollable* GetScrollable() const override { return nullptr; }
    void ScrollSelectionIntoView() override {}
    // Keeps each request as a pair of horizontal and vertical, in call order, so a test sees both
    // the values and how many calls were made.
    void Scroll(int horizontal, int vertical) override { scrolls.emplace_back(horizontal, vertical); }
    std::vector<std::pair<int, int>> scrolls;
};

class NavigationKeysTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time out of each other's settings.
        // TearDown removes the directory with all that was written there.
        mHome = std::filesystem::temp_directory_path() / ("mq-editor-keys-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mHome);
        ::setenv("XDG_CONFIG_HOME", mHome.c_str(), 1);
        // Once: the timers made so far belong to the first factory.
        static const bool installed = (MQManualPeriodicActionFactory::Install(), true);
        (void)installed;
        pane = std::make_unique<ScrollRecordingPane>();
    }
    void TearDown() override
    {
        pane.reset();
        std::filesystem::remove_all(mHome);
    }
    // Writes through a short-lived MQPreference object. The factory is not told, as it looks the
    // setting up again when it is next asked.
    void SetMimicsWord(bool on) { MQPreference().SetBool(MQString(MQFrameworkPrefKeys::kNavigationKeysMimicWord), on); }
    // The modifiers are three bools in the order command, option, shift, the same as in Row;
    // swapping two would still compile and test the wrong key. The caller owns the handler, which
    // was made on the fixture's pane and should not outlive it.
    std::unique_ptr<MQKeyHandler> HandlerFor(std::uint32_t code, bool cmd, bool opt, bool shift)
    {
        return factory.CreateHandler(*pane, MQKeyEvent(cmd, opt, shift, 0, MQKey(code)));
    }

    MCNavigationKeyHandlerFactory factory;
    std::unique_ptr<ScrollRecordingPane> pane;

private:
    std::filesystem::path mHome;
};

// One key press and the handler class expected for it in each layout: "on" while the preference
// mimics Word, "off" while it does not. The classes are held as type_index because a type_info
// cannot be copied into a table.
struct Row {
    const char* name;
    std::uint32_t key;
    bool cmd, opt, shift;
    std::type_index on;
    std::type_index off;
};

template <class T>
std::type_index T_()
{
    // Names exactly the class T, so a row matches that class and not one derived from it.
    return std::type_index(typeid(T));
}

TEST_F(NavigationKeysTest, BothLayoutsGiveEachKeyItsHandler)
{
    // Arrows without Command or Option, with or without Shift, go to this handler in both layouts.
    const auto engine = T_<MQTelaKeyHandler>();
    const auto scroller = T_<MCDocScroller>();
    // Each row reads name, key, command, option, shift, then the class with the Word layout and
    // the class without. Command-Right, for example, goes to the next word start in the first and
    // to the line end in the second. Rows such as Option-Left give the same class twice on
    // purpose: the preference must not change them.
    const std::vector<Row> rows{
        {"Shift-Command-Right", MQKey::kRightArrow, true, false, true, T_<MQNextWordStartSelectionExtender>(),
         T_<MQEndOfLineSelectionExtender>()},
        {"Shift-Option-Right", MQKey::kRightArrow, false, true, true, T_<MQNextWordStartSelectionExtender>(),
         T_<MQNextWordEndSelectionExtender>()},
        {"Command-Right", MQKey::kRightArrow, true, false, false, T_<MQNextWordStartNavigator>(),
         T_<MQLineEndNavigator>()},
        {"Option-Right", MQKey::kRightArrow, false, true, false, T_<MQNextWordStartNavigator>(),
         T_<MQNextWordEndNavigator>()},
        {"Right", MQKey::kRightArrow, false, false, false, engine, engine},
        {"Shift-Right", MQKey::kRightArrow, false, false, true, engine, engine},
        {"Shift-Command-Left", MQKey::kLeftArrow, true, false, true, T_<MQPreviousWordSelectionExtender>(),
         T_<MQStartOfLineSelectionExtender>()},
        {"Shift-Option-Left", MQKey::kLeftArrow, false, true, true, T_<MQPreviousWordSelectionExtender>(),
         T_<MQPreviousWordSelectionExtender>()},
        {"Command-Left", MQKey::kLeftArrow, true, false, false, T_<MQPreviousWordNavigator>(),
         T_<MQLineStartNavigator>()},
        {"Option-Left", MQKey::kLeftArrow, false, true, false, T_<MQPreviousWordNavigator>(),
         T_<MQPreviousWordNavigator>()},
        {"Left", MQKey::kLeftArrow, false, false, false, engine, engine},
        {"Shift-Command-Up", MQKey::kUpArrow, true, false, true, T_<MQPreviousParagraphSelectionExtender>(),
         T_<MQDocStartSelectionExtender>()},
        {"Shift-Option-Up", MQKey::kUpArrow, false, true, true, T_<MQPreviousParagraphSelectionExtender>(),
         T_<MQPreviousParagraphSelectionExtender>()},
        {"Command-Up", MQKey::kUpArrow, true, false, false, T_<MQPreviousParagraphNavigator>(),
         T_<MQDocStartNavigator>()},
        {"Option-Up", MQKey::kUpArrow, false, true, false, T_<MQPreviousParagraphNavigator>(),
         T_<MQPreviousParagraphNavigator>()},
        {"Shift-Up", MQKey::kUpArrow, false, false, true, engine, engine},
        {"Shift-Command-Down", MQKey::kDownArrow, true, false, true, T_<MQNextParagraphSelectionExtender>(),
         T_<MQDocEndSelectionExtender>()},
        {"Shift-Option-Down", MQKey::kDownArrow, false, true, true, T_<MQNextParagraphEndSelectionExtender>(),
         T_<MQNextParagraphEndSelectionExtender>()},
        {"Command-Down", MQKey::kDownArrow, true, false, false, T_<MQNextParagraphNavigator>(),
         T_<MQDocEndNavigator>()},
        {"Option-Down", MQKey::kDownArrow, false, true, false, T_<MQNextParagraphEndNavigator>(),
         T_<MQNextParagraphEndNavigator>()},
        {"Down", MQKey::kDownArrow, false, false, false, engine, engine},
        {"Shift-Command-Home", MQKey::kHome, true, false, true, T_<MQDocStartSelectionExtender>(),
         T_<MQNullNavigator>()},
        {"Command-Home", MQKey::kHome, true, false, false, T_<MQDocStartNavigator>(), T_<MQNullNavigator>()},
        {"Shift-Home", MQKey::kHome, false, false, true, T_<MQStartOfLineSelectionExtender>(),
         T_<MQDocStartSelectionExtender>()},
        {"Home", MQKey::kHome, false, false, false, T_<MQLineStartNavigator>(), scroller},
        {"Shift-Command-End", MQKey::kEnd, true, false, true, T_<MQDocEndSelectionExtender>(), T_<MQNullNavigator>()},
        {"Command-End", MQKey::kEnd, true, false, false, T_<MQDocEndNavigator>(), T_<MQNullNavigator>()},
        {"Shift-End", MQKey::kEnd, false, false, true, T_<MQEndOfLineSelectionExtender>(),
         T_<MQDocEndSelectionExtender>()},
        {"End", MQKey::kEnd, false, false, false, T_<MQLineEndNavigator>(), scroller},
        {"Shift-PageUp", MQKey::kPageUp, false, false, true, T_<MQPreviousPageSelectionExtender>(), scroller},
        {"PageUp", MQKey::kPageUp, false, false, false, T_<MQPreviousPageNavigator>(), scroller},
        {"Shift-PageDown", MQKey::kPageDown, false, false, true, T_<MQNextPageSelectionExtender>(), scroller},
        {"PageDown", MQKey::kPageDown, false, false, false, T_<MQNextPageNavigator>(), scroller},
        {"Tab is no navigation key", MQKey::kTab, false, false, false, T_<MQNullNavigator>(), T_<MQNullNavigator>()},
    };
    // The whole table runs once per setting, and the trace names both the key and the layout,
    // since a row can fail in just one of them.
    for (bool on : {true, false}) {
        SetMimicsWord(on);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (on ? " (mimics Word)" : " (does not)"));
            const auto handler = HandlerFor(row.key, row.cmd, row.opt, row.shift);
            // The handler comes back as a base pointer, and typeid of the object gives its actual
            // class. A key that is not for navigation still gets an object, the null navigator, so
            // there is something to dereference.
            EXPECT_EQ(std::type_index(typeid(*handler)), on ? row.on : row.off);
        }
    }
}

TEST_F(NavigationKeysTest, WithoutTheWordLayoutHomeEndAndPageKeysScrollOnly)
{
    SetMimicsWord(false);
    struct Case {
        std::uint32_t key;
        int code;
    };
    // The code is the vertical value expected from Scroll, with the horizontal one at 0: PageDown
    // has to record the single pair (0, 3).
    const std::vector<Case> cases{{MQKey::kPageDown, 3}, {MQKey::kPageUp, 4}, {MQKey::kHome, 5}, {MQKey::kEnd, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Emptied for each key, so that comparing the whole list also proves that one press
        // scrolls once.
        pane->scrolls.clear();
        // The handler is a temporary that is gone after this statement; its effect stays in the
        // pane. True says the key was dealt with, in contrast to Command-Home below.
        EXPECT_TRUE(HandlerFor(c.key, false, false, false)->Handle());
        EXPECT_EQ(pane->scrolls, (std::vector<std::pair<int, int>>{{0, c.code}}));
    }
    // Command-Home does nothing at all.
    pane->scrolls.clear();
    EXPECT_FALSE(HandlerFor(MQKey::kHome, true, false, false)->Handle());
    EXPECT_TRUE(pane->scrolls.empty());
}

TEST_F(NavigationKeysTest, ThePreferenceIsReadForEveryKey)
{
    // Nothing has been written in this test yet, so this is the default: the Word layout is on.
    EXPECT_TRUE(factory.MimicsWord());
    SetMimicsWord(false);
    EXPECT_FALSE(factory.MimicsWord());
    SetMimicsWord(true);
    // The same factory object has now seen the setting off and on again, so a value cached at its
    // first use would fail here. Home serves as the probe because its class differs between the
    // layouts: the scroller when off.
    EXPECT_EQ(std::type_index(typeid(*HandlerFor(MQKey::kHome, false, false, false))), T_<MQLineStartNavigator>());
}

} // namespace
