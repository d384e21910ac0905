// The application menu's own actions: the navigator's tabs, the story map
// toggle and the registration page, which opens only on the product's
// host over https whatever the string table says.
#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/Shell/MQAppMenuActions.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/tests/ShellTestDoubles.h"
#include "Common/Shell/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the launcher's place so that no browser opens: each address is only appended to the
// caller's vector.
class RecordingLauncher : public MQApplicationLauncher {
public:
    explicit RecordingLauncher(std::vector<std::string>& opened) : mOpened(opened) {}
    void OpenURL(const std::string& address) override { mOpened.push_back(address); }

private:
    // A reference, because SetInstance takes over the launcher while the test goes on reading the
    // vector.
    std::vector<std::string>& mOpened;
};

class StoryMapObserver : public MQObserver {
public:
    void Notify(const MQNotification&) override { ++told; }
    // Counts every notification without looking at its name. The name given to AddObserver is what
    // limits the count to story map changes.
    int told = 0;
};

class AppMenuActionsTest : public shelltest::UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        MQShellServices::SetInstance(std::make_unique<shelltest::RecordingServices>(&log));
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
        MQApplicationLauncher::SetInstance(std::make_unique<RecordingLauncher>(opened));
    }
    void TearDown() override
    {
        MQApplicationLauncher::DeleteInstance();
        MQUsageEventSender::DeleteInstance();
        MQShellServices::DeleteInstance();
        UserFixture::TearDown();
    }
    std::string log;
    std::vector<std::string> events;
    std::vector<std::string> opened;
};

TEST_F(AppMenuActionsTest, NavigatorTabsByIndex)
{
    for (int index : {0, 1, 2, 3, -1})
        MQAppMenuActions::ShowNavTabAtIndex(index);
    // Indexes 0 to 2 choose a tab. Both 3 and -1, one past each end, fall through to showing or
    // hiding the navigator, so five calls leave five entries.
    EXPECT_EQ(log, "navigator tab 0;navigator tab 1;navigator tab 2;navigator shown or hidden;"
                   "navigator shown or hidden;");
}

TEST_F(AppMenuActionsTest, TheStoryMapTogglesItsPreferenceAndTellsTheWindows)
{
    StoryMapObserver windows;
    MQNotificationCenter::GetInstance().AddObserver(&windows, MQAppMenuActions::kHidingOrShowingStoryMap);
    // Fixes the starting state, so the first toggle must hide the map. ToggleStoryMap answers the
    // new state, not the old one.
    MQAppPrefs::Get().SetStoryMapShown(true);
    EXPECT_FALSE(MQAppMenuActions::ToggleStoryMap());
    EXPECT_FALSE(MQAppPrefs::Get().GetStoryMapShown());
    EXPECT_TRUE(MQAppMenuActions::ToggleStoryMap());
    EXPECT_TRUE(MQAppPrefs::Get().GetStoryMapShown());
    EXPECT_EQ(events, (std::vector<std::string>{"HideStoryMap", "ShowStoryMap"}));
    EXPECT_EQ(windows.told, 2);
    // The observer is a local object, so it is unregistered before it goes out of scope and the
    // shared center is left with no pointer to it.
    MQNotificationCenter::GetInstance().RemoveObserverForName(&windows, MQAppMenuActions::kHidingOrShowingStoryMap);
}

TEST_F(AppMenuActionsTest, OnlyTheProductsHttpsPagesAreRegistrationPages)
{
    struct Case {
        const char* name;
        const char* address;
        bool kept;
    } cases[] = {
        {"thePage", "https://www.marrowquill.com/register", true},
        {"theHostAlone", "https://www.marrowquill.com", true},
        {"plainHttp", "http://www.marrowquill.com/register", false},
        {"anotherHost", "https://www.example.com/register", false},
        {"aLongerHost", "https://www.marrowquill.com.example.com/", false},
        {"userInfo", "https://www.marrowquill.com@example.com/", false},
        {"aFile", "file:///etc/passwd", false},
        {"aProgram", "/bin/sh", false},
        {"aSpace", "https://www.marrowquill.com/a b", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQAppMenuActions::RegistrationPageAddress(c.address), c.kept ? c.address : "");
    }
}

TEST_F(AppMenuActionsTest, RegisterScriptOpensTheShippedPage)
{
    // The shipped string table names the page.
    ASSERT_EQ(MQCoreStrings::Get(94).str(), "https://www.marrowquill.com/register");
    // A true answer goes with exactly one opened address and one usage event, both checked below.
    EXPECT_TRUE(MQAppMenuActions::RegisterScript());
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.marrowquill.com/register"});
    EXPECT_EQ(events, std::vector<std::string>{"Register script"});
}

} // namespace
