// The cloud tests' main loop, a recorder of notifications, and a fixture
// with the test service and a manager pointed at it.
#pragma once

#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotifyMainThread.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "tests/support/MQQueuedNotifyFactory.h"
#include "tests/support/MQTestCorvelService.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <sstream>

namespace corveltest {

using mqtest::TestCorvelService;
using namespace std::chrono_literals;

// The main loop of these tests.
using QueuedNotifyFactory = mqtest::QueuedNotifyFactory;

// Keeps notifications as text in the order they came, so a test can compare a whole sequence at
// once.
class Recorder : public MQObserver {
public:
    void Notify(const MQNotification& notification) override
    {
        // The name and parameter are joined as "name: parameter"; without a parameter the colon
        // and blank remain.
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
        // The factory takes ownership on the next line; this borrowed pointer lets tests run the
        // queued calls themselves.
        mNotify = notify.get();
        MQNotifyMainThreadFactory::SetInstance(std::move(notify));
        MQCorvelSocketFactory::SetInstance(std::make_unique<MQCorvelBoostSocketFactory>());
        MQCorvelMgr::GetInstance().Reset();
        // Registered after the Reset, so anything the reset announces is not recorded.
        for (const char* name : {MQCorvel::kCommandSent, MQCorvel::kCommandComplete, MQCorvel::kSignedOutNotification})
            MQNotificationCenter::GetInstance().AddObserver(&mRecorder, MQString(name));
        // The same name and password that SignIn uses by default.
        mService.AddUser("anna", "pw");
    }
    void TearDown() override
    {
        MQCorvelSocketFactory::DeleteInstance();
        // Comes before the Reset, for the same reason as in SetUp, and before mRecorder is
        // destroyed with the fixture.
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
        // The settings are loaded only once all three are written, so the manager doesn't combine
        // a new host with an old port.
        MQCorvelMgr::GetInstance().LoadSettings();
    }

    // Start only sends the request; the reply is handled when the queued main-loop call runs. The
    // check is that such a call ran, not that sign-in succeeded, so a test can pass a wrong
    // password and look at the refusal.
    void SignIn(const char* password = "pw")
    {
        MQCorvelSignInCommand::Start("anna", password);
        ASSERT_TRUE(mNotify->RunNext());
    }

    // Reads the file afresh on each call, so a test sees what has really been written; a missing
    // file gives an empty text.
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

} // namespace corveltest
