// The script part of a script pane: the scenes of the selection, the
// "selected scene changed" notice, the display modes and the header timer.
#include "Common/Editor/MQScriptPaneCommandFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Editor/tests/ScriptDisplayTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "TelaText/Common/MQHeaderMgr.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A SmartType popup that is open and counts how often it is closed.
class OpenSmartType : public MQSmartTypeMgr {
public:
    // The answer 1 is what makes the popup count as open, so a display mode that takes effect has
    // something to close.
    std::int32_t GetMode() const override { return 1; }
    void HideAndReset() override { ++closed; }
    // The tests read this count to tell whether SetDisplayMode did its work or returned early,
    // since the reported mode looks the same in both cases.
    int closed = 0;
};

// Fixture for a pane over a real script of two scenes, the house from 0 and the yard from 30, 53
// characters in all. The offsets in the tests are counted by hand from these four paragraphs, so
// changing a word here shifts them.
class ScriptDisplayTest : public EditorTest {
public:
    // Two scenes: "INT. HOUSE - DAY\rIn the hall.\r" and the yard.
    void SetUp() override
    {
        EditorTest::SetUp();
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "In the hall."},
                {"Scene Heading", "EXT. YARD - NIGHT"},
                {"Action", "Rain."}});
        // The scene list is built before the pane exists, so the pane's first look at the
        // selection already finds both headings.
        script->RebuildSceneList();
        pane = std::make_unique<MQTestScriptDisplay>(&Text());
        pane->RegisterNotifications();
    }
    void TearDown() override
    {
        // The pane was made with a pointer to the fixture's text, so it has to go before the base
        // class takes the text down.
        pane.reset();
        EditorTest::TearDown();
    }
    // Reduces scenes to their start offsets in list order, so that a result can be compared with a
    // plain list such as {0, 30}.
    static std::vector<std::int32_t> Offsets(const MQScript::SceneList& scenes)
    {
        std::vector<std::int32_t> out;
        for (const MQSceneRef& scene : scenes)
            out.push_back(scene.GetOffset());
        return out;
    }

    // 16 characters of heading and its break make 17; 12 of action and its break make 13; 17 + 13
    // = 30.
    static constexpr std::int32_t kYard = 30; // where the second heading starts
    std::unique_ptr<MQTestScriptDisplay> pane;
};

// Scene ranges are half open: the house covers 0 to 30 and owns the break at 29. Selecting 0 to 30
// therefore gives the house alone, while 0 to 31 takes in the E of EXT. and gives both. The
// current scene of that longer range is the yard, and a caret at 30 is in the yard too although it
// selects no scene.
TEST_F(ScriptDisplayTest, ASceneSelectedWithItsClosingBreakCountsOnce)
{
    struct Case {
        const char* name;
        std::int32_t anchor, moving;
        std::vector<std::int32_t> scenes;
        std::int32_t current;
    };
    const std::vector<Case> cases{
        {"the first scene with its closing break", 0, kYard, {0}, 0},
        {"the same, selected backwards", kYard, 0, {0}, 0},
        {"one character into the yard", 0, kYard + 1, {0, kYard}, kYard},
        {"a caret touches no scene's range", kYard, kYard, {}, kYard},
        {"the yard's heading with its break", kYard, kYard + 18, {kYard}, kYard},
    };
    // Guards the table below: if the fixture's text changes length, this stops the test before the
    // rows fail for a misleading reason.
    ASSERT_EQ(Text().CharAt(kYard - 1), '\r');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor may lie after the moving end. Both directions over the same characters must
        // give the same scenes, as the first two rows show.
        SelectFrom(c.anchor, c.moving);
        pane->CheckSelection();
        EXPECT_EQ(Offsets(pane->GetSelectedScenes()), c.scenes);
        EXPECT_EQ(pane->GetCurrentScene().GetOffset(), c.current);
    }
    EXPECT_EQ(pane->GetScript(), script.get());
}

TEST_F(ScriptDisplayTest, CrossingIntoTheNextScenePostsTheNoticeOnce)
{
    NotificationLog log{MQNotificationNames::kSelectedSceneChanged};
    // Puts the pane in the house first and then empties the log, so a notice caused by this
    // starting move is not counted below.
    pane->SetSelection(MQRangeSpec(2, 2), false);
    log.Clear();

    // Carets and ranges within the house.
    pane->SetSelection(MQRangeSpec(20, 20), false);
    pane->SetSelection(MQRangeSpec(5, 9), false);
    // The whole house with its closing break ends at 30, where the yard starts, and still must not
    // count as a move into the yard.
    pane->SetSelection(MQRangeSpec(0, kYard), false);
    pane->SetSelection(MQRangeSpec(kYard - 1, kYard - 1), false);
    EXPECT_TRUE(log.posted.empty());

    pane->SetSelection(MQRangeSpec(kYard + 3, kYard + 3), false);
    EXPECT_EQ(log.posted.size(), 1U);
    // The sender is compared as the pane's MQDisplayPane address, hence the cast; an observer that
    // registers for this pane has to use the same base pointer.
    EXPECT_EQ(log.Count(MQNotificationNames::kSelectedSceneChanged, static_cast<MQDisplayPane*>(pane.get())), 1);
    pane->SetSelection(MQRangeSpec(kYard + 5, kYard + 9), false);
    EXPECT_EQ(log.posted.size(), 1U);

    // A range over both scenes is a different list from the yard alone.
    pane->SetSelection(MQRangeSpec(3, kYard + 3), false);
    EXPECT_EQ(log.posted.size(), 2U);
}

TEST_F(ScriptDisplayTest, LockedPagesRefuseSpeedViewOnly)
{
    EXPECT_TRUE(pane->CanSetDisplayMode(MQScriptDisplay::kSpeedView));
    Text().GetLockedPageMgr().LockPages();
    ASSERT_TRUE(Text().GetLockedPageMgr().HasLockedPages());
    EXPECT_FALSE(pane->CanSetDisplayMode(MQScriptDisplay::kSpeedView));
    // Asks again through the base class, so that callers holding a plain MQDisplayPane get the
    // same refusal.
    EXPECT_FALSE(static_cast<MQDisplayPane&>(*pane).CanSetDisplayMode(MQScriptDisplay::kSpeedView));
    EXPECT_TRUE(pane->CanSetDisplayMode(MQScriptDisplay::kPageView));
    EXPECT_TRUE(pane->CanSetDisplayMode(MQScriptDisplay::kNormalView));
}

TEST_F(ScriptDisplayTest, PlugSetUpInstallsTheScriptPaneFactories)
{
    pane->InstallScriptPaneFactories(*pane, std::make_unique<MQNavigationKeyHandlerFactory>(), false);
    // The navigation factory is handed over with its ownership, but the pane must end up with the
    // script pane's factory and not the bare one passed in.
    EXPECT_NE(dynamic_cast<MQScriptPaneKeyHandlerFactory*>(pane->GetKeyHandlerFactory()), nullptr);

    // Return inside the heading is swallowed by the script pane's rules.
    Select(3, 3);
    MQKeyEvent key = Key(MQKey::kEnter);
    pane->DispatchKeyEvent(key);
    // The fixture's 53 characters are still 53; a typed Return would have made them 54.
    EXPECT_EQ(Text().GetTextLength(), 53);
}

// Display modes on a text laid out on pages.
class ScriptDisplayModeTest : public PagedDisplayTest {
public:
    void SetUp() override
    {
        PagedDisplayTest::SetUp();
        ShowPaged("Page one.");
    }
};

// The rows run on one pane, so their order matters. Mode 1 comes before 7 because it turns page
// layout off, and 7 then has to turn it on again. Values outside 0 to 2, here 7 and -1, are
// reported as 2.
TEST_F(ScriptDisplayModeTest, ModesSetTheTextAndAnyOtherModeIsNormalView)
{
    struct Case {
        int mode;
        int reported;
        bool pageLayout;
        bool sheets;
    };
    const std::vector<Case> cases{
        {1, 1, false, false}, {0, 0, true, true}, {2, 2, true, false},
        {1, 1, false, false}, {7, 2, true, false}, {-1, 2, true, false}, {0, 0, true, true},
    };
    EXPECT_FALSE(pane->IsDisplayModeApplied());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        static_cast<MQDisplayPane&>(*pane).SetDisplayMode(c.mode);
        EXPECT_EQ(static_cast<MQDisplayPane&>(*pane).GetDisplayMode(), c.reported);
        EXPECT_EQ(paged->IsPageView(), c.pageLayout);
        EXPECT_EQ(paged->ArePagesShownAsSheets(), c.sheets);
    }
    EXPECT_TRUE(pane->IsDisplayModeApplied());
}

TEST_F(ScriptDisplayModeTest, TheFirstModeAlwaysAppliesAndTheSameModeLaterDoesNothing)
{
    auto smart = std::make_unique<OpenSmartType>();
    // SetInstance takes the ownership, so this plain pointer is kept to read the count and is good
    // for as long as the popup stays installed.
    OpenSmartType* popup = smart.get();
    MQSmartTypeMgr::SetInstance(std::move(smart));

    paged->ShowPageBreaks();
    ASSERT_EQ(pane->GetDisplayMode(), MQScriptDisplay::kNormalView);
    // The pane already reports normal view but has never applied a mode. An early return that
    // compared the modes alone would skip this first call and leave the popup open.
    pane->SetDisplayMode(MQScriptDisplay::kNormalView);
    EXPECT_EQ(popup->closed, 1);
    EXPECT_TRUE(pane->IsDisplayModeApplied());

    pane->SetDisplayMode(MQScriptDisplay::kNormalView);
    EXPECT_EQ(popup->closed, 1);
    pane->SetDisplayMode(MQScriptDisplay::kPageView);
    EXPECT_EQ(popup->closed, 2);
}

TEST_F(ScriptDisplayModeTest, TheHeaderRefreshRunsOnlyForHeaderContentOnOneTimer)
{
    // The cast is unchecked, so the installed factory must be the manual one. The invokers are
    // counted from here, because set-up may have made some already.
    auto& timers = static_cast<MQManualPeriodicActionFactory&>(MQPeriodicActionFactory::Get());
    const std::size_t before = timers.GetInvokers().size();
    const auto textChanged = [&] {
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kTextChanged,
                                                             static_cast<MQTextInterface*>(paged.get()));
    };

    // Two changes in a row must share one pending refresh, so the number of invokers grows by one
    // and not by two.
    textChanged();
    textChanged();
    ASSERT_TRUE(pane->IsHeaderRefreshPending());
    ASSERT_EQ(timers.GetInvokers().size(), before + 1);
    MQManualPeriodicActionInvoker* timer = timers.GetInvokers().back();
    EXPECT_EQ(timer->GetIntervalSeconds(), 0.5);

    // It waits while the user types, then refreshes; typing on through
    // more periods, with pauses, refreshes on the same timer.
    EXPECT_FALSE(timer->Fire(false));
    EXPECT_TRUE(pane->IsHeaderRefreshPending());
    timers.FireAll(true);
    EXPECT_FALSE(pane->IsHeaderRefreshPending());
    for (int period = 0; period < 4; ++period) {
        SCOPED_TRACE(period);
        textChanged();
        EXPECT_TRUE(pane->IsHeaderRefreshPending());
        ASSERT_EQ(timers.GetInvokers().size(), before + 1);
        ASSERT_EQ(timers.GetInvokers().back(), timer);
        EXPECT_FALSE(timer->Fire(false));
        // A change that arrives while a refresh is pending must neither make a second timer nor
        // stop the next idle period from refreshing.
        textChanged();
        EXPECT_TRUE(timer->Fire(true));
        EXPECT_FALSE(pane->IsHeaderRefreshPending());
    }

    // Not for another pane's text, not while another pane has the keys,
    // and not without header content.
    pane->firstResponder = false;
    textChanged();
    EXPECT_FALSE(pane->IsHeaderRefreshPending());
    // Gives the keys back, so that the hidden header is the one reason left for the next change to
    // be passed over.
    pane->firstResponder = true;
    paged->GetHeaderMgr().SetHeaderVisible(false);
    textChanged();
    EXPECT_FALSE(pane->IsHeaderRefreshPending());
}

// The text here is laid out on pages but is not a script text, so the script questions answer null
// or empty, and speed view is allowed because there are no locked pages to ask about.
TEST_F(ScriptDisplayModeTest, APaneWithoutAScriptAnswersNoScenes)
{
    EXPECT_EQ(pane->GetScriptText(), nullptr);
    EXPECT_EQ(pane->GetScript(), nullptr);
    EXPECT_TRUE(pane->GetSelectedScenes().empty());
    EXPECT_TRUE(pane->GetCurrentScene().IsEmpty());
    EXPECT_TRUE(pane->CanSetDisplayMode(MQScriptDisplay::kSpeedView));
    // Without a script text the factories stay as they were.
    pane->InstallScriptPaneFactories(*pane, std::make_unique<MQNavigationKeyHandlerFactory>(), true);
    EXPECT_EQ(pane->GetKeyHandlerFactory(), nullptr);
}

} // namespace
