// The application object wired to usage reporting: its feature observer and
// its tracking switch send through the real helper program, whose store is
// read back.
#include "Common/Shell/MQFeatureObserver.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/Shell/MQUsageReporting.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Shell/tests/ShellTestMainQueue.h"
#include "Common/Shell/tests/ShellTestSupport.h"
#include "helper/MQXPCChannel.h"
#include "helper/tests/UsageStoreQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WiredApp : public MQMarrowquillApp {
public:
    WiredApp() { RegisterInstance(); }
    ~WiredApp() override { Stop(); }
    void OpenDefaultDocument() override {}
    bool OpenExistingDocument(const MQFileSpec&) override { return false; }
};

class NavigatorTable : public MQSubject, public MQUsageTable {
public:
    NavigatorTable(std::string name, std::string key) : mName(std::move(name)), mKey(std::move(key)) {}
    std::string GetUsageTableName() const override { return mName; }
    std::string GetUsageSortKey() const override { return mKey; }

private:
    std::string mName, mKey;
};

class PlainTextDocument : public MQSubject, public MQUsageTextDocument {};
class AnySubject : public MQSubject {};

class UsageWiring : public shelltest::UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        // Shipped resources of our own, with a text template in a subfolder.
        mResources = Home().Path() / "resources";
        mTemplate = mResources / "Data" / "Templates" / "Text" / "Treatment.mqxt";
        fs::create_directories(mTemplate.parent_path());
        std::ofstream(mTemplate) << "x";
        UseResources(mResources);
        MQShellServices::SetInstance(std::make_unique<MQShellServices>());
        MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, MQSTATSHELPER_PATH);
        ResetUsageReportingForTesting();
    }
    void TearDown() override
    {
        ResetUsageReportingForTesting();
        MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, "");
        MQShellServices::DeleteInstance();
        UserFixture::TearDown();
    }

    static void Post(const char* name, const std::string& parameter, MQSubject* subject)
    {
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(name, parameter, subject);
    }

    fs::path Database() const { return Data() / "com.marrowquill.Marrowquill" / "Usage Events.sqlite"; }

    fs::path mResources;
    fs::path mTemplate;
};

TEST_F(UsageWiring, TheObserverAndTheSwitchReachTheHelpersStore)
{
    NavigatorTable scenes("Scenes", "Scene #");
    PlainTextDocument text;
    AnySubject navigator;
    bool quit = false;
    {
        WiredApp app;
        ASSERT_NE(app.GetFeatureObserver(), nullptr);
        app.DidFinishStartup();
        ASSERT_TRUE(IsUsageHelperConnected());
        Post("Navigator Speaking Character Selected", "JANE", &navigator);
        Post("Table Sort Changed", "", &scenes);
        Post("document opened", "file://" + mTemplate.string(), &text);
        app.SetUsageTrackingEnabled(false);
        // Off: nothing goes out.
        Post("Navigator Non-Speaking Character Selected", "BOB", &navigator);
        app.SetUsageTrackingEnabled(true);
        Post("Table Column Added", "Character Arc", &navigator);
        MQShellServices::Get().StopUsageHelper([&] { quit = true; });
        ASSERT_TRUE(PumpMainQueueUntil([&] { return quit; }, std::chrono::seconds(20)));
    }
    // Both sessions closed; the events in the order of the Part's table of
    // composed names and the switch's own events.
    EXPECT_EQ(QueryUsageStore(Database(), "SELECT COUNT(*) || ' ' || COUNT(stopped_utc) FROM sessions"),
              std::vector<std::string>{"2 2"});
    // The helper that stopped may still be writing when the next one
    // starts its session: each session's events in their order, whichever
    // session the store numbered first.
    std::vector<std::string> sessions = QueryUsageStore(
        Database(), "SELECT group_concat(name, ',') FROM (SELECT session_id, CAST(name AS TEXT) AS name FROM events"
                    " ORDER BY id) GROUP BY session_id");
    std::sort(sessions.begin(), sessions.end());
    EXPECT_EQ(sessions, (std::vector<std::string>{"SelectSpeakChar,ScenesSortSceneNum,New Treatment,Tracking Off",
                                                  "Tracking On,Character Arc"}));
}

} // namespace
