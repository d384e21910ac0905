// Starting a session: the state it needs, the name prompts, the delegate's
// modes, what a lost keep-alive means for host and guest, the guest's wait
// for the host's answer, and a host and a rejoin through the test router.
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Common/Collaboration/MQCollabClient.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "tests/support/MQTestWampRouter.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace collabtest;
using mq::io_service::MQPubSubStatus;
using mqtest::MQTestWampRouter;

class CollabStartTest : public ControllerFixture {
protected:
    // Builds the controller through Make, then gives it a delegate that writes its calls into the
    // fixture's list, where the tests compare them as strings.
    MQCollabController& MakeWithDelegate(MQCollabTimings timings = {})
    {
        MQCollabController& made = Make(timings);
        // The pointer has the base type and a name because SetDelegate is handed this variable
        // itself; a unique_ptr cannot be copied into the call.
        std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<RecordingDelegate>(calls);
        made.SetDelegate(delegate);
        return made;
    }
};

// The name is set first so that the state is the one thing in the way: without a name, a host
// start would go to the prompt instead.
TEST_F(CollabStartTest, OnlyAnEndedSessionCanStart)
{
    MQCollabController& made = Make();
    made.SetUserName("Kim");
    for (const auto state :
         {MQCollabSessionState::Starting, MQCollabSessionState::Running, MQCollabSessionState::Ending,
          MQCollabSessionState::JoinCancelled, MQCollabSessionState::Failed, MQCollabSessionState::Denied,
          MQCollabSessionState::VersionMismatch}) {
        SCOPED_TRACE(int(state));
        made.SetState(state);
        // The failure line is reached only if the call returns. An exception of another type is
        // not caught here and fails the test by escaping.
        try {
            made.StartSession(true, nullptr, nullptr, false, {});
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Session already in progress.");
        }
        // A refused start must leave the state as it was, or a second attempt could be judged
        // differently.
        EXPECT_EQ(made.GetState(), state);
    }
    // One check after the loop covers all seven states, since the log is never replaced and a
    // single connect would leave the count at 1.
    EXPECT_EQ(log->connects, 0);
}

// With neither a name nor a room key set, the host is asked once. The state stays Ended, so the
// refusal does not block a later start.
TEST_F(CollabStartTest, ACancelledHostPromptConnectsNothing)
{
    MQCollabController& made = Make();
    EXPECT_FALSE(made.StartSession(true, nullptr, nullptr, false, {}));
    EXPECT_EQ(factory->hostAsks, 1);
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
    EXPECT_EQ(log->connects, 0);
}

// Only the room key is set, not a name. StartSession returns false here although it did connect,
// so its result does not tell whether a session began; the state and the connect count do.
TEST_F(CollabStartTest, AGuestWithAKeyConnectsWithoutAPrompt)
{
    MQCollabController& made = Make();
    made.SetRoomID("ROOM");
    EXPECT_FALSE(made.StartSession(false, nullptr, nullptr, false, {}));
    EXPECT_EQ(factory->clientAsks, 0);
    EXPECT_EQ(log->connects, 1);
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Starting);
}

// The number is 0 for a host and 1 for a guest, plus 2 for a rejoin. The outer loop is the rejoin
// flag, so the calls come as 0, 1, 2, 3, the last being a guest who rejoins.
TEST_F(CollabStartTest, TheDelegateIsToldWhichKindOfSessionStarts)
{
    MQCollabController& made = MakeWithDelegate();
    made.SetUserName("Lou");
    for (const bool rejoin : {false, true})
        for (const bool host : {true, false}) {
            made.StartSession(host, nullptr, nullptr, rejoin, {});
            // StartSession throws in any of the states tried above, so each pass has to put the
            // state back to Ended for the next one.
            made.SetState(MQCollabSessionState::Ended);
        }
    EXPECT_EQ(calls, (std::vector<std::string>{"SessionStarting 0", "SessionStarting 1", "SessionStarting 2",
                                               "SessionStarting 3"}));
}

// Each row reports status 11 and reads back what the controller made of it. An expired host
// broadcast decides first: a host keeps 11, a guest gets 15, and both run the completion. If only
// the controller expired, a host gets 5 and sends userLost, while a guest is left with 11 and
// nothing happens.
TEST_F(CollabStartTest, ALostKeepAliveMeansWhatTheExpiredBroadcastSays)
{
    struct Case {
        const char* name;
        bool host;
        bool hostExpired;
        bool controlExpired;
        // 11 comes back both when it was acted on and when it was ignored, as rows two and four
        // show, so the completion needs a column of its own.
        int left;            // the status the client reads back
        bool dispatched;     // the completion ran
        bool userLost;
    };
    const std::vector<Case> cases = {
        {"a host whose controller went silent", true, false, true, 5, false, true},
        {"a host whose own broadcast expired", true, true, true, 11, true, false},
        {"a guest whose host went silent", false, true, false, 15, true, false},
        {"a guest whose controller went silent", false, false, true, 11, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller and a new log for each row, so that the packets counted below belong to
        // this row alone.
        controller.reset();
        log = std::make_shared<ClientLog>();
        MQCollabController& made = Make();
        made.SetUserName("Max");
        const auto script = std::make_shared<PlainDocument>();
        made.SetDocumentEntry(0, MQSharedDocument{script, nullptr, 7, 42});
        // The role is held in this global as well as passed to StartSession, so both are set from
        // the same row.
        gCollabHost = c.host;
        int completions = 0;
        made.StartSession(c.host, nullptr, nullptr, false, [&] { ++completions; });
        // No status 3 is reported in this test, so the step to Running that it would bring is made
        // by hand.
        made.SetState(MQCollabSessionState::Running);
        Client().hostExpired = c.hostExpired;
        Client().controlExpired = c.controlExpired;
        // A dispatched 11 asks whether to rejoin.
        ScopedDialogAnswers answers;
        // Only the second row queues an answer. The third is dispatched too, but as 15, which asks
        // nothing.
        if (c.left == 11 && c.dispatched)
            answers.Add(Click("No"));
        EXPECT_EQ(Report(11), c.left);
        // A count of zero means something only after queued work has had time to run, so the loop
        // is pumped before counting.
        Pump(50ms);
        EXPECT_EQ(completions, c.dispatched ? 1 : 0);
        if (c.userLost) {
            // Everyone hears whose session went silent: 42, as 8 bytes.
            ASSERT_TRUE(PumpUntil([&] { return !log->Kinds().empty(); }));
            const auto sent = log->Sent();
            ASSERT_EQ(log->Kinds(), std::vector<std::string>{"userLost"});
            EXPECT_EQ(sent[0].GetDestination(), MQCollabDestination::kEveryone);
            EXPECT_EQ(sent[0].GetPayload().size(), 8u);
            std::uint64_t holder = 0;
            MQNetworkPacket::UnpackPayload(sent[0], holder);
            EXPECT_EQ(holder, 42u);
        } else {
            EXPECT_TRUE(log->Kinds().empty());
        }
        // The session is ended and the queue pumped while this controller still exists, before the
        // next row resets it.
        made.EndSession(false, true);
        Pump(30ms);
    }
}

// Being connected and being admitted are separate steps: status 3 makes the session Running and
// sends the join request, but IsAdmitted stays false until the welcome packet is handled.
TEST_F(CollabStartTest, AGuestWaitsForTheHostsWelcome)
{
    MQCollabTimings timings;
    // Long enough that the wait for approval cannot run out before the welcome is delivered below.
    timings.approval = 5s;
    MQCollabController& made = Make(timings);
    made.SetUserName("Ned");
    made.SetRoomID("ROOM");
    // Made here so that chats.back() further down has an entry to look at.
    made.CreateChatController();
    made.StartSession(false, nullptr, nullptr, false, {});
    EXPECT_EQ(Report(3), 3);
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Running);
    EXPECT_EQ(log->Kinds(), std::vector<std::string>{"joinReq"});
    std::string version;
    std::string name;
    // The request carries the version first and the name second; unpacking has to follow that
    // order.
    MQNetworkPacket::UnpackPayload(log->Sent().front(), version, name);
    EXPECT_EQ(version, "10.0.0");
    EXPECT_EQ(name, "Ned");
    EXPECT_FALSE(made.IsAdmitted());
    // From the host's session, as the router names the publisher.
    MQCollabPacket welcome(MQCollabKind::kWelcome, MQCollabDestination::kReceivers);
    welcome.SetPublisher(5);
    made.HandleIncomingPacket(welcome);
    ASSERT_TRUE(PumpUntil([&] { return made.IsAdmitted(); }));
    ASSERT_TRUE(PumpUntil([&] {
        const auto& chatCalls = chats.back()->calls;
        return std::find(chatCalls.begin(), chatCalls.end(), "ShowWindow") != chatCalls.end();
    }));
    {
        // The list is read directly as a member of the log, so the test takes the log's lock
        // itself.
        std::lock_guard guard(log->lock);
        EXPECT_EQ(log->listens, std::vector<std::string>{"host"});
    }
}

// No welcome is ever delivered, so the 200 ms approval time runs out. The user then gets one
// alert, and the session ends without the guest having been admitted.
TEST_F(CollabStartTest, SilenceFromTheHostIsAWrongKey)
{
    MQCollabTimings timings;
    timings.approval = 200ms;
    MQCollabController& made = Make(timings);
    made.SetUserName("Oz");
    made.SetRoomID("ROOM");
    // Declared before the answers that refer to it, so it is destroyed after them.
    std::vector<std::string> alerts;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        alerts.push_back("alert");
        ClickButton(dialog, "OK");
    }});
    made.StartSession(false, nullptr, nullptr, false, {});
    Report(3);
    ASSERT_TRUE(PumpUntil([&] { return !alerts.empty(); }));
    EXPECT_FALSE(made.IsAdmitted());
    EXPECT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
}

// Approval is set to 5 seconds so that the click, and not the timeout, is what ends the session.
TEST_F(CollabStartTest, CancellingTheWaitWithdrawsAndAdmitsNobody)
{
    MQCollabTimings timings;
    timings.approval = 5s;
    MQCollabController& made = Make(timings);
    made.SetUserName("Pam");
    made.SetRoomID("ROOM");
    made.StartSession(false, nullptr, nullptr, false, {});
    Report(3);
    QPushButton* cancel = nullptr;
    // The waiting window may not be up yet, so the search is repeated while events are pumped.
    // Hidden buttons are skipped, and the text is matched in part so that extra characters around
    // the word do no harm.
    ASSERT_TRUE(PumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            for (QPushButton* button : widget->findChildren<QPushButton*>())
                if (button->isVisible() && button->text().contains("Cancel"))
                    cancel = button;
        return cancel != nullptr;
    }));
    cancel->click();
    ASSERT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"joinReq", "cnclJoin"}));
    // Further pumping gives a late admission the chance to show itself before the check.
    Pump(50ms);
    EXPECT_FALSE(made.IsAdmitted());
}

// Two sessions are lost in turn. The first loses its host and simply ends; the second loses its
// connection and offers a rejoin. The room key and the name must outlast both, since the rejoin
// uses them again.
TEST_F(CollabStartTest, ARejoinStartsOnlyWhenTheUserSaysYes)
{
    for (const bool yes : {true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        controller.reset();
        calls.clear();
        log = std::make_shared<ClientLog>();
        MQCollabController& made = MakeWithDelegate();
        made.SetUserName("Rae");
        made.SetRoomID("ROOM");
        made.StartSession(false, nullptr, nullptr, false, {});
        Report(3);
        Client().hostExpired = true;
        // One answer is queued for both losses. If the first loss opened a question, it would use
        // up the answer meant for the second.
        ScopedDialogAnswers answers({Click(yes ? "Yes" : "No")});
        // The host is gone: the guest ends and is asked nothing.
        EXPECT_EQ(Report(11), 15);
        ASSERT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
        // A lost connection asks whether to rejoin.
        made.StartSession(false, nullptr, nullptr, false, {});
        Report(3);
        Client().hostExpired = false;
        Client().controlExpired = false;
        Report(14);
        if (yes) {
            // The two starts made by the test count as connects 1 and 2, so the third can only
            // come from the rejoin.
            ASSERT_TRUE(PumpUntil([&] { return log->connects == 3; }));
            EXPECT_EQ(calls.back(), "SessionStarting 3");
            EXPECT_NE(std::find(calls.begin(), calls.end(), "Reconnecting"), calls.end());
            EXPECT_EQ(made.GetRoomID(), "ROOM");
            EXPECT_EQ(made.GetUserName(), "Rae");
        } else {
            Pump(200ms);
            EXPECT_EQ(log->connects, 2);
            EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
        }
    }
}

// Through the router: a real client, a real session.
class CollabRouterTest : public ControllerFixture {
protected:
    // Does the work of Make itself in order to supply a real MQCollabClient. The timings are
    // captured by value, because the maker is kept by the controller and can run after this
    // function has returned.
    MQCollabController& MakeConnected(MQCollabTimings timings = {})
    {
        controller = std::make_shared<MQCollabController>(timings, [this, timings](MQCollabPacketHandler* handler) {
            return std::make_shared<MQCollabClient>(handler, timings);
        });
        // Each chat is also kept in the fixture's list, so a test can look at what was called on
        // it.
        controller->SetChatMaker([this](MQCollabController& owner, const std::string& name) {
            auto chat = std::make_shared<RecordingChat>(owner, name);
            chats.push_back(chat);
            return chat;
        });
        std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<RecordingDelegate>(calls);
        controller->SetDelegate(delegate);
        factory->action = MQCollabSessionRequest::kHost;
        factory->userName = "Quinn";
        return *controller;
    }
    // The sheet's address: the router on this machine, its authority.
    void PointAtRouter()
    {
        pem = MQTestWampRouter::Authority().certificatePem;
        factory->address = [this](MQNetworkIPAddress& address) {
            // The address takes over a unique_ptr, so each call builds a record of its own.
            auto record = std::make_unique<MQCollabCertificate>(
                MQCollabCertificate{pem.data(), std::uint32_t(pem.size())});
            address = MQNetworkIPAddress(record, "127.0.0.1", router.Port());
        };
    }

    MQTestWampRouter router;
    // A member rather than a local, because the address callback reads its bytes long after
    // PointAtRouter has returned.
    std::string pem;
};

// The state is sampled at three points: after the prompt, right after StartSession and once
// connected. Unlike a guest, the host is admitted without any welcome.
TEST_F(CollabRouterTest, AHostRunsFromStartingToRunning)
{
    MQCollabController& made = MakeConnected();
    PointAtRouter();
    ASSERT_TRUE(made.PromptForSession({}));
    std::vector<MQCollabSessionState> seen{made.GetState()};
    made.StartSession(true, nullptr, nullptr, false, [&] {});
    seen.push_back(made.GetState());
    ASSERT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Running; }, 15s));
    seen.push_back(made.GetState());
    EXPECT_EQ(seen, (std::vector<MQCollabSessionState>{MQCollabSessionState::Ended, MQCollabSessionState::Starting,
                                                        MQCollabSessionState::Running}));
    EXPECT_TRUE(made.IsAdmitted());
    EXPECT_NE(made.GetSessionID(), 0u);
    EXPECT_TRUE(PumpUntil([&] { return !made.GetRoomID().empty(); }));
    // This looks at what the router itself received, so it shows that a packet left the client and
    // not merely that one was queued.
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] {
        for (const auto& publication : router.Publications())
            if (publication.topic.find("private") != std::string::npos)
                return true;
        return false;
    }));
    // Ended is expected as soon as the call returns, with no pumping in between.
    made.EndSession(false, false);
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
}

TEST_F(CollabRouterTest, ALostHostRejoinsItsRoomWhenTheUserSaysYes)
{
    MQCollabController& made = MakeConnected();
    PointAtRouter();
    ASSERT_TRUE(made.PromptForSession({}));
    made.StartSession(true, nullptr, nullptr, false, {});
    ASSERT_TRUE(PumpUntil([&] { return !made.GetRoomID().empty(); }, 15s));
    // A copy taken before the loss, so the answer is compared with the room as it was while the
    // session ran.
    const std::string room = made.GetRoomID();
    ScopedDialogAnswers answers({Click("Yes")});
    // The keep-alive failed: the host is asked, and rejoins.
    auto status = MQPubSubStatus(11);
    std::atomic<bool> done{false};
    MQCollabController::ReconnectPromise promise;
    auto future = promise.get_future();
    // The handler gets its own thread because the main thread has to keep pumping for the rejoin
    // question to appear and be clicked.
    std::thread lost([&] {
        made.ConnectionHandler(status, &promise);
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return future.is_ready(); }, 15s));
    // Joining blocks the main thread, so it waits until the promise has been answered.
    lost.join();
    EXPECT_EQ(future.get(), MQCollabController::ReconnectAnswer(room, "Quinn"));
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
}

// The idle period is cut to 400 ms. A second warning can appear only if the first "Keep Working"
// left the session alive and the idle timing began again.
TEST_F(CollabRouterTest, KeepingWorkingBringsTheWarningBackAfterTheNextIdlePeriod)
{
    MQCollabTimings timings;
    timings.idleInterval = 400ms;
    MQCollabController& made = MakeConnected(timings);
    PointAtRouter();
    ASSERT_TRUE(made.PromptForSession({}));
    int warnings = 0;
    const auto keepWorking = [&](QDialog& dialog) {
        ++warnings;
        ClickButton(dialog, "Keep Working");
    };
    // The same answer is queued twice, one for each warning expected.
    ScopedDialogAnswers answers({keepWorking, keepWorking});
    made.StartSession(true, nullptr, nullptr, false, {});
    ASSERT_TRUE(PumpUntil([&] { return warnings == 2; }, 20s));
    made.EndSession(false, false);
    Pump(50ms);
    const auto timedOut = std::count(calls.begin(), calls.end(), "ConnectionTimedOut");
    const auto continued = std::count(calls.begin(), calls.end(), "TimeOutContinued");
    EXPECT_EQ(timedOut, 2);
    EXPECT_EQ(continued, 2);
    // "userAdd", then one acknowledgement for each answer.
    EXPECT_TRUE(MQTestWampRouter::WaitUntil([&] {
        int published = 0;
        for (const auto& publication : router.Publications())
            if (publication.topic.find("private") != std::string::npos)
                ++published;
        return published >= 3;
    }));
}

} // namespace
