// The controller's reaction to each connection status: the idle warning and
// its countdown, the rejoin question, the failure and wrong-key alerts, the
// session-started notice and the statuses it does not handle. The alerts are
// the program's own, answered through the modal stack.
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQObserver.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace collabtest;
using Answer = MQCollabController::ReconnectAnswer;

class CollabStatusTest : public ControllerFixture {
protected:
    MQCollabController& MakeWithDelegate(MQCollabTimings timings = {})
    {
        MQCollabController& made = Make(timings);
        std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<RecordingDelegate>(calls);
        made.SetDelegate(delegate);
        return made;
    }
    // A dialog that is not a message box gives an empty text, so it still adds an entry and shows
    // up in the count of alerts.
    static std::string Text(QDialog& dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            return box->text().toStdString();
        return {};
    }
    // Records the alert's text, then answers it with the button.
    ScopedDialogAnswers::Answer Note(const QString& button)
    {
        // With an empty button name the text is recorded and the dialog left open, which suits a
        // warning that has to close by itself. The name is captured by value because the answer
        // runs after Note has returned.
        return [this, button](QDialog& dialog) {
            alerts.push_back(Text(dialog));
            if (!button.isEmpty())
                ClickButton(dialog, button);
        };
    }

    std::vector<std::string> alerts;
};

class Counter : public MQObserver {
public:
    // Counts whatever arrives; the choice of notification is made when the observer is added.
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

// Holds the wall time still, so that a closing time worked out from it can be compared as exact
// text.
class FixedClock : public MQClock {
public:
    explicit FixedClock(std::int64_t seconds) : mSeconds(seconds) {}
    MQTicks GetTicks() const override { return 0; }
    std::int64_t GetSeconds() const override { return mSeconds; }

private:
    std::int64_t mSeconds;
};

// Goes from local calendar time to seconds, so the expected text is the same in whatever time zone
// the tests run.
std::int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2027 is stored as 127 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    return std::int64_t(std::mktime(&local));
}

TEST_F(CollabStatusTest, TheIdleWarningNamesTheClosingTimeOnItsOwnLine)
{
    // The time passed in is already the closing time: 14:05:09 is printed unchanged, and the 60
    // appears only in the sentence.
    const std::string message = MQCollabController::MakeIdleMessage(LocalTime(2027, 3, 3, 14, 5, 9), 60);
    EXPECT_EQ(message, "Are you still working? If not your connection will close in 60 seconds \n"
                       "(Wed Mar  3 14:05:09 2027).");
}

// Status 12 comes back as 4 when the user keeps working. The promise is still fulfilled, with an
// empty answer that means no rejoin.
TEST_F(CollabStatusTest, KeepWorkingKeepsTheSessionAndAcknowledges)
{
    MakeWithDelegate();
    // The clock stands at 14:04:09, and the warning must name 14:05:09, which is the default
    // countdown of 60 seconds later.
    MQClock::SetInstance(std::make_unique<FixedClock>(LocalTime(2027, 3, 3, 14, 4, 9)));
    ScopedDialogAnswers answers({Note("Keep Working")});
    MQCollabController::ReconnectPromise promise;
    auto future = promise.get_future();
    EXPECT_EQ(Handle(12, &promise), 4);
    // Removed before the first ASSERT, which would leave the test on failure and keep the fixed
    // clock installed for the tests that follow.
    MQClock::DeleteInstance();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("(Wed Mar  3 14:05:09 2027)."), std::string::npos) << alerts[0];
    ASSERT_TRUE(future.is_ready());
    EXPECT_EQ(future.get(), Answer());
    EXPECT_EQ(calls, (std::vector<std::string>{"ConnectionTimedOut", "TimeOutContinued"}));
    const auto sent = log->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetName(), "connAck");
    // The payload is the bare version text, with no length or terminator around it.
    EXPECT_EQ(std::string(sent[0].GetPayload().begin(), sent[0].GetPayload().end()), "10.0.0");
}

// The 300 ms countdown runs out because the first answer clicks nothing. The warning closes, the
// rejoin question takes the second answer, and the promise then carries the room and the name.
TEST_F(CollabStatusTest, AnUnansweredWarningClosesItselfAndAsksToRejoin)
{
    MQCollabTimings timings;
    timings.countdown = 300ms;
    MQCollabController& made = MakeWithDelegate(timings);
    made.SetRoomID("ROOM7");
    made.SetUserName("Fay");
    made.SetState(MQCollabSessionState::Running);
    // Nobody answers the warning; the rejoin question gets "Yes".
    ScopedDialogAnswers answers({Note(QString()), Note("Yes")});
    MQCollabController::ReconnectPromise promise;
    auto future = promise.get_future();
    // Not kept (4): left to the rejoin question, which takes it for a lost
    // connection (11) once it runs.
    const int left = Handle(12, &promise);
    EXPECT_TRUE(left == 12 || left == 11) << left;
    // Handle can return before the question has been answered, so the promise is waited for.
    ASSERT_TRUE(PumpUntil([&] { return future.is_ready(); }));
    EXPECT_EQ(future.get(), Answer("ROOM7", "Fay"));
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(calls.front(), "ConnectionTimedOut");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ConnectionLost"), calls.end());
    // The session is over: the rejoin starts a new one.
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
}

TEST_F(CollabStatusTest, TheSessionStartedNoticeNeedsNoDelegate)
{
    Make();
    Counter started;
    // The centre is given the address of a local object, so the observer has to be removed again
    // before the test returns.
    MQNotificationCenter::GetInstance().AddObserver(&started, MQString("collab session started"));
    MQCollabController::ReconnectPromise promise;
    auto future = promise.get_future();
    Handle(3, &promise);
    // The promise is fulfilled by the time Handle returns, while the notice may still need the
    // event loop to run.
    EXPECT_TRUE(future.is_ready());
    EXPECT_TRUE(PumpUntil([&] { return started.count == 1; }));
    MQNotificationCenter::GetInstance().RemoveObserver(&started, MQString(), nullptr);
}

TEST_F(CollabStatusTest, AFailedConnectionWithoutChatEndsTheSessionAfterTheAlert)
{
    MQCollabController& made = Make();
    made.SetState(MQCollabSessionState::Running);
    ScopedDialogAnswers answers({Note("OK")});
    MQCollabController::ReconnectPromise promise;
    Handle(6, &promise);
    ASSERT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
    EXPECT_EQ(alerts.size(), 1u);
    // Two packets are sent as the session goes down, and their order is part of the check.
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"disconn", "status"}));
}

// Even a status the controller does not know must fulfil the promise, or a caller waiting on its
// future would never go on.
TEST_F(CollabStatusTest, UnhandledStatusesAreReportedAndAnswerNoRejoin)
{
    Make();
    for (const int code : {9, 0}) {
        SCOPED_TRACE(code);
        // A promise can be fulfilled only once, so each code gets a new one.
        MQCollabController::ReconnectPromise promise;
        auto future = promise.get_future();
        // Capturing starts just before the call, so that the whole of the captured text can be
        // compared with the one expected line.
        testing::internal::CaptureStderr();
        Handle(code, &promise);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unhandled status: " + std::to_string(code) + "\n");
        ASSERT_TRUE(future.is_ready());
        EXPECT_EQ(future.get(), Answer());
    }
}

TEST_F(CollabStatusTest, AGoneHostAnswersBeforeTheSessionEnds)
{
    MQCollabController& made = MakeWithDelegate();
    made.SetState(MQCollabSessionState::Running);
    MQCollabController::ReconnectPromise promise;
    auto future = promise.get_future();
    auto status = mq::io_service::MQPubSubStatus(15);
    made.ConnectionHandler(status, &promise);
    // Answered before the host-gone step has run on the main queue.
    ASSERT_TRUE(future.is_ready());
    EXPECT_EQ(future.get(), Answer());
    // Nothing has been pumped yet, so an empty list shows that the delegate is told only once the
    // queued step runs.
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
    EXPECT_EQ(calls, std::vector<std::string>{"WillEndSession 11"});
}

TEST_F(CollabStatusTest, AnUnansweredJoinShowsTheWrongKeyAlert)
{
    MQCollabController& made = Make();
    made.CreateChatController();
    made.SetState(MQCollabSessionState::Running);
    ScopedDialogAnswers answers({Note("OK")});
    // No promise is passed with this status: the outcome is seen in the alert and in the ended
    // session alone.
    Handle(13, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts[0], "Could not connect with the room key provided. Please double-check the room key with "
                         "your session Host and try again.");
    EXPECT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
}

} // namespace
