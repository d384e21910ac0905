// The sender against the real helper program, on the Qt main loop, with a
// fake quit request and a manual timer for the 2-second limit.
#include "Common/Shell/MQUsageReporting.h"
#include "Common/Shell/MQShellServices.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPreference.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "helper/MQXPCChannel.h"
#include "helper/tests/UsageStoreQuery.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UsageReporting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MCInstallFoundationServices(); }

    void SetUp() override
    {
        mHome = mFolder.Path();
        ::setenv("XDG_CONFIG_HOME", (mHome / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (mHome / "data").c_str(), 1);
        MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, MQSTATSHELPER_PATH);
        mTimers = &MQManualPeriodicActionFactory::Install();
        ResetUsageReportingForTesting();
    }
    void TearDown() override
    {
        ResetUsageReportingForTesting();
        RunLoopUntil([] { return false; }, 50);
        MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, "");
    }

    // Turns the main loop until done or the time is up (the helper is a real
    // process: its answers take real time).
    template <typename F>
    static bool RunLoopUntil(F&& done, int milliseconds = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    // Asks to quit; answers whether the quit went on at once, and makes
    // quitCalled say when a deferred one goes on.
    bool RequestQuit()
    {
        mQuitCalls = 0;
        auto answering = std::make_shared<bool>(true);
        auto atOnce = std::make_shared<bool>(false);
        MQShellServices::Get().StopUsageHelper([this, answering, atOnce] {
            if (*answering)
                *atOnce = true;
            else
                ++mQuitCalls;
        });
        *answering = false;
        return *atOnce;
    }

    fs::path Database() const { return mHome / "data" / "com.marrowquill.Marrowquill" / "Usage Events.sqlite"; }

    // The event names in session order, then event order; with the number
    // of sessions and of those still open.
    std::vector<std::string> Events(int* sessions = nullptr, int* open = nullptr) const
    {
        const std::vector<std::string> counts =
            QueryUsageStore(Database(), "SELECT COUNT(*) || ' ' || (COUNT(*) - COUNT(stopped_utc)) FROM sessions");
        if (counts.size() == 1) {
            if (sessions)
                *sessions = std::stoi(counts[0]);
            if (open)
                *open = std::stoi(counts[0].substr(counts[0].find(' ') + 1));
        }
        return QueryUsageStore(Database(), "SELECT CAST(name AS TEXT) FROM events ORDER BY session_id, id");
    }

    void StorePreference(bool on) { MQPreference().SetBool(kUsageTrackingPreference, on); }

    MQTempFolder mFolder;
    fs::path mHome;
    MQManualPeriodicActionFactory* mTimers = nullptr;
    int mQuitCalls = 0;
};

TEST_F(UsageReporting, AbsentPreferenceMeansOnAndTheQuitWaitsForTheReply)
{
    EXPECT_TRUE(IsUsageTrackingEnabled());
    MQShellServices::Get().StartUsageHelper();
    SendUsageEvent("New");
    SendUsageEvent("Subcript");
    EXPECT_FALSE(RequestQuit());
    EXPECT_EQ(mQuitCalls, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return mQuitCalls > 0; }));
    EXPECT_EQ(mQuitCalls, 1);
    EXPECT_FALSE(IsUsageHelperConnected());
    // The helper closes the session before it answers unless its store takes
    // longer than the helper's half-second limit, as on a loaded machine: then
    // the session is closed soon after.
    int sessions = 0, open = -1;
    std::vector<std::string> events;
    RunLoopUntil([&] {
        events = Events(&sessions, &open);
        return sessions == 1 && open == 0 && events.size() == 2;
    });
    EXPECT_EQ(events, (std::vector<std::string>{"New", "Subcript"}));
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(open, 0);
    // The answer came before the limit: firing the timer now changes nothing.
    RunLoopUntil([] { return false; }, 20);
    mTimers->FireAll();
    EXPECT_EQ(mQuitCalls, 1);
}

TEST_F(UsageReporting, OffSendsNothingAndTheQuitGoesOnAtOnce)
{
    StorePreference(false);
    MQShellServices::Get().StartUsageHelper();
    SendUsageEvent("New");
    EXPECT_EQ(UsageHelperConnectionCount(), 0);
    EXPECT_TRUE(RequestQuit());
    EXPECT_FALSE(fs::exists(Database()));
}

TEST_F(UsageReporting, OffThenOnMakesASecondConnectionAndSendsEachEventOnce)
{
    MQShellServices::Get().StartUsageHelper();
    SendUsageEvent("Before");
    SetUsageTrackingEnabled(false);
    SendUsageEvent("While off");
    EXPECT_FALSE(IsUsageTrackingEnabled());
    // On again before the first stop's reply: that reply must not take the
    // new connection with it.
    SetUsageTrackingEnabled(true);
    EXPECT_TRUE(IsUsageTrackingEnabled());
    SendUsageEvent("After");
    EXPECT_EQ(UsageHelperConnectionCount(), 2);
    SendUsageEvent("Later");
    // The quit waits for its own stop's answer, not for the first one's.
    EXPECT_FALSE(RequestQuit());
    ASSERT_TRUE(RunLoopUntil([&] { return mQuitCalls > 0; }));
    // The first session's helper writes in its own time: the quit does not
    // wait for it, and on a loaded machine it may not have started yet.
    int sessions = 0, open = -1;
    std::vector<std::string> events;
    RunLoopUntil([&] {
        events = Events(&sessions, &open);
        return sessions == 2 && open == 0 && events.size() == 5;
    });
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"After", "Before", "Later", "Tracking Off", "Tracking On"}));
    EXPECT_EQ(sessions, 2);
    EXPECT_EQ(open, 0);
}

TEST_F(UsageReporting, UntickingWithNoQuitPendingAnswersNoQuit)
{
    MQShellServices::Get().StartUsageHelper();
    SetUsageTrackingEnabled(false);
    ASSERT_TRUE(RunLoopUntil([] { return !IsUsageHelperConnected(); }));
    EXPECT_EQ(mQuitCalls, 0);
    // And a later quit has nothing to wait for.
    EXPECT_TRUE(RequestQuit());
}

TEST_F(UsageReporting, DeadHelperLetsTheQuitGoOnAtOnceWithoutSignals)
{
    struct sigaction previous {}, byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, &previous);

    MQShellServices::Get().StartUsageHelper();
    SendUsageEvent("New");
    // Wait for the helper to exist, then kill it outright.
    std::vector<std::string> events;
    ASSERT_TRUE(RunLoopUntil([&] { return Events() == std::vector<std::string>{"New"}; }));
    fs::path pidFile;
    // The helper is our only child.
    pid_t helper = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, ppid;
        if (stat >> pid >> name >> state >> ppid && ppid == std::to_string(::getpid()) &&
            name == "(MQStatsHelper)")
            helper = pid_t(std::stoi(pid));
    }
    ASSERT_GT(helper, 0);
    ASSERT_EQ(::kill(helper, SIGKILL), 0);
    for (int i = 0; i < 2000; ++i)
        SendUsageEvent("Into the void");
    EXPECT_FALSE(RequestQuit());
    // Without the timer firing.
    EXPECT_TRUE(RunLoopUntil([&] { return mQuitCalls > 0; }));
    EXPECT_EQ(mQuitCalls, 1);
    ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST_F(UsageReporting, HungHelperLetsTheQuitGoOnAfterTwoSeconds)
{
    // A helper that reads everything and never answers.
    const fs::path hung = mFolder.Write("hung-helper", "#!/bin/sh\nexec cat <&3 >/dev/null\n");
    fs::permissions(hung, fs::perms::owner_all);
    MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, hung.string());

    MQShellServices::Get().StartUsageHelper();
    SendUsageEvent("New");
    EXPECT_FALSE(RequestQuit());
    RunLoopUntil([] { return false; }, 200);
    EXPECT_EQ(mQuitCalls, 0);
    ASSERT_EQ(mTimers->GetInvokers().size(), 1u);
    EXPECT_DOUBLE_EQ(mTimers->GetInvokers()[0]->GetIntervalSeconds(), 2.0);
    EXPECT_FALSE(mTimers->GetInvokers()[0]->IsRepeating());
    mTimers->FireAll();
    EXPECT_EQ(mQuitCalls, 1);
    EXPECT_FALSE(IsUsageHelperConnected());
    RunLoopUntil([] { return false; }, 50);
    EXPECT_TRUE(mTimers->GetInvokers().empty());
}

} // namespace
