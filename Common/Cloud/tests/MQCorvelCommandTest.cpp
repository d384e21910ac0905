#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotifyMainThread.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "tests/support/MQTestCorvelService.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <sstream>

namespace {

using mqtest::TestCorvelService;
using namespace std::chrono_literals;

// The main loop of these tests: workers queue their callbacks, the test
// runs them on its own thread.
class QueuedNotifyFactory : public MQNotifyMainThreadFactory {
public:
    class Notifier : public MQNotifyMainThread {
    public:
        Notifier(MQObserver* client, QueuedNotifyFactory& factory) : MQNotifyMainThread(client), mFactory(factory) {}
        void Notify() override
        {
            {
                std::lock_guard<std::mutex> lock(mFactory.mMutex);
                mFactory.mQueue.push_back(this);
            }
            mFactory.mArrived.notify_one();
        }

    private:
        QueuedNotifyFactory& mFactory;
    };

    MQNotifyMainThread* Create(MQObserver* client) override { return new Notifier(client, *this); }

    // Runs the next callback; false when none came in time.
    bool RunNext(std::chrono::seconds wait = 10s)
    {
        MQNotifyMainThread* next = nullptr;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mArrived.wait_for(lock, wait, [this] { return !mQueue.empty(); }))
                return false;
            next = mQueue.front();
            mQueue.pop_front();
        }
        MQNotifyMainThread::RunCallback(next);
        return true;
    }

private:
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::deque<MQNotifyMainThread*> mQueue;
};

class Recorder : public MQObserver {
public:
    void Notify(const MQNotification& notification) override
    {
        seen.push_back(notification.GetName().str() + ": " + notification.GetParameter().str());
    }
    std::vector<std::string> seen;
};

class CorvelCommand : public preftest::ConfigFolderFixture {
protected:
    void SetUp() override
    {
        ConfigFolderFixture::SetUp();
        MQManualPeriodicActionFactory::Install();
        auto notify = std::make_unique<QueuedNotifyFactory>();
        mNotify = notify.get();
        MQNotifyMainThreadFactory::SetInstance(std::move(notify));
        MQCorvelSocketFactory::SetInstance(std::make_unique<MQCorvelBoostSocketFactory>());
        MQCorvelMgr::GetInstance().Reset();
        for (const char* name : {MQCorvel::kCommandSent, MQCorvel::kCommandComplete, MQCorvel::kSignedOutNotification})
            MQNotificationCenter::GetInstance().AddObserver(&mRecorder, MQString(name));
        mService.AddUser("anna", "pw");
    }
    void TearDown() override
    {
        MQCorvelSocketFactory::DeleteInstance();
        MQNotificationCenter::GetInstance().RemoveObserverForName(&mRecorder, MQString());
        MQCorvelMgr::GetInstance().Reset();
        ConfigFolderFixture::TearDown();
    }

    // Points the manager at the test service through the settings.
    void UseService(const std::string& host = "127.0.0.1")
    {
        const MQPreference preferences;
        preferences.SetString(MQString(kPrefCorvelHost), MQString(host));
        preferences.SetString(MQString(kPrefCorvelPort), MQString(mService.Port()));
        preferences.SetString(MQString(kPrefCorvelCAFile), MQString(mService.AuthorityFile()));
        MQCorvelMgr::GetInstance().LoadSettings();
    }

    void SignIn(const char* password = "pw")
    {
        MQCorvelMgr::GetInstance().SetCredentials("anna", password);
        (new MQCorvelLoginCommand)->Send();
        ASSERT_TRUE(mNotify->RunNext());
    }

    std::string PrefsText() const
    {
        std::ifstream in(PrefsPath());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestCorvelService mService;
    QueuedNotifyFactory* mNotify = nullptr;
    Recorder mRecorder;
};

TEST_F(CorvelCommand, SigningInAnnouncesTheCommandAndItsResult)
{
    UseService();
    SignIn();
    EXPECT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_TRUE(MQCorvelMgr::GetInstance().GetProjects().empty());
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{"Corvel Command Sent: Signing in",
                                                        "Corvel Command Complete: Signed in successfully"}));
    EXPECT_FALSE(MQCorvelSendCommand::HasPendingRequests());
}

TEST_F(CorvelCommand, AWrongPasswordIsRefusedAndForgotten)
{
    UseService();
    SignIn("wrong");
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Invalid username or password");
}

TEST_F(CorvelCommand, TwoCommandsArePendingTogetherUntilBothReplied)
{
    UseService();
    mService.SetReplyDelay(300ms);
    MQCorvelMgr::GetInstance().SetCredentials("anna", "pw");
    (new MQCorvelLoginCommand)->Send();
    (new MQCorvelLoginCommand)->Send();
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 2);
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 1);
    EXPECT_TRUE(MQCorvelSendCommand::HasPendingRequests());
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 0);
}

TEST_F(CorvelCommand, AnUnreachableServiceSignsTheUserOutOnce)
{
    UseService();
    SignIn();
    ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    UseService("no-such-host.invalid");
    mRecorder.seen.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        (new MQCorvelLoginCommand)->Send();
        ASSERT_TRUE(mNotify->RunNext());
    }
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{
                                  "Corvel Command Sent: Signing in",
                                  "Forced or manual sign out of corvel: ",
                                  "Corvel Command Complete: Could not connect",
                                  "Corvel Command Sent: Signing in",
                                  "Corvel Command Complete: Could not connect",
                              }));
}

TEST_F(CorvelCommand, AnUnexpectedActionIsAConnectionError)
{
    UseService();
    mService.SetHandler([](const MQCorvelData&) {
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "open file response");
        reply.SetBody("yes");
        return reply;
    });
    SignIn();
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Connection error. Please try again.");
}

TEST_F(CorvelCommand, SettingsHaveADefaultPortAndNeverAPassword)
{
    const MQPreference preferences;
    preferences.SetString(MQString(kPrefCorvelPassword), MQString("left by an old build"));
    MQCorvelMgr::GetInstance().LoadSettings();
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetTarget().port, "59781");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetTarget().host, "");

    UseService();
    SignIn();
    ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    MQString stored;
    preferences.GetString(MQString(kPrefCorvelPassword), stored);
    EXPECT_EQ(stored.str(), "");
    ASSERT_NE(PrefsText().find("Corvel Host"), std::string::npos);
    EXPECT_EQ(PrefsText().find("left by an old build"), std::string::npos);
    EXPECT_EQ(PrefsText().find("Corvel Password"), std::string::npos);

    MQCorvelMgr::GetInstance().SignOut();
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");

    // A cleared name box forgets the name and any password with it.
    MQCorvelMgr::GetInstance().SetCredentials("", "pw");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetUserName(), "");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");
}

} // namespace

namespace {

TEST_F(CorvelCommand, ASignInTakesTheServiceListAndNoPasswordIsWrittenOut)
{
    mService.AddUser("anna", "s3cret-Passw0rd");
    mService.SetProjectList("7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond\r\nb2\t../x.mqx\t1");
    UseService();
    ::testing::internal::CaptureStderr();
    SignIn("s3cret-Passw0rd");
    UseService("no-such-host.invalid");
    (new MQCorvelLoginCommand)->Send();
    ASSERT_TRUE(mNotify->RunNext());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("s3cret"), std::string::npos);
    EXPECT_EQ(PrefsText().find("s3cret"), std::string::npos);
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
}

TEST_F(CorvelCommand, TheServiceListIsKeptAfterSigningIn)
{
    mService.SetProjectList("7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond\r\nb2\t../x.mqx\t1");
    UseService();
    SignIn();
    const std::vector<CorvelProjectInfo>& projects = MQCorvelMgr::GetInstance().GetProjects();
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].GetFileName(), "Pilot.mqx");
    EXPECT_EQ(projects[0].GetServerVersion(), 3);
}

} // namespace
