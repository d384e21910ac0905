// Timed and idle work: time handlers and their scheduler, idle handlers,
// the idle test, the tick rule of periodic actions and incremental actions.
#include "Common/Foundation/MQEvent.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQTimeHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Puts a settable clock in place of the real one for one test; it starts at tick 1000, so a
// handler due at 1000 runs in the first pass without moving it. The time handler, idle time and
// periodic action suites are aliases of this fixture.
class ManualClockTest : public ::testing::Test {
protected:
    ManualClockTest() : clock(MQManualClock::Install(1000, 50000))
    {
        // Constructing the event is what records the input, so the clock must be installed first
        // for it to be stamped with a manual time.
        MQEvent input; // the last input is now, and not a key
    }
    ~ManualClockTest() override { MQClock::DeleteInstance(); }

    MQManualClock& clock;
};

// Logs its label first and then runs the test's hook, which may reschedule, remove or even destroy
// this handler.
class RecordingTimeHandler : public MQTimeHandler {
public:
    RecordingTimeHandler(std::string label, Log& log) : mLabel(std::move(label)), mLog(log) {}
    void HandleTime() override
    {
        mLog.push_back(mLabel);
        // Stays the last step: after a hook that destroys the handler no member may be touched.
        if (onTime)
            onTime();
    }
    std::function<void()> onTime;

private:
    std::string mLabel;
    Log& mLog;
};

using MQTimeHandlerTest = ManualClockTest;

// A late handler is called once, then its time moves on by whole periods, at least one, until it
// is not below the pass time. For a pass at 26001, 1000 + 10 * 2500 = 26000 is still below, so the
// eleventh period gives 28500; at 8500 the third period lands exactly on the pass time and is
// kept.
TEST_F(MQTimeHandlerTest, RepeatingHandlerCatchesUpToTheFirstTimeNotBelowThePass)
{
    struct Case {
        const char* name;
        MQTicks passTime;
        MQTicks expectedNext;
    };
    // Scheduled at 1000 with period 2500.
    const Case cases[] = {
        {"on time", 1000, 3500},
        {"within the first period", 3499, 3500},
        {"many periods missed", 26001, 28500},
        {"exactly on a later period", 8500, 8500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        RecordingTimeHandler h("H", log);
        clock.SetTicks(1000);
        MQEvent input;
        h.Schedule(1000, 2500, 0);
        clock.SetTicks(c.passTime);
        MQTimeHandler::ProcessTimeHandlers();
        EXPECT_EQ(log, Log{"H"});
        EXPECT_EQ(h.GetNextTime(), c.expectedNext);
    }
}

TEST_F(MQTimeHandlerTest, HandlerIsNotCalledBeforeItsTime)
{
    Log log;
    RecordingTimeHandler h("H", log);
    h.Schedule(5000, 100, 0);
    clock.SetTicks(4999);
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{});
    clock.SetTicks(5000);
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{"H"});
}

TEST_F(MQTimeHandlerTest, OneShotsAreCalledOnceAndRemoved)
{
    Log log;
    RecordingTimeHandler once("once", log);
    RecordingTimeHandler selfOnce("self", log);
    once.ScheduleOnce(1000);
    selfOnce.Schedule(1000, 500, 0);
    // The new period 0 turns the running entry into a one-shot that is spent by the call in
    // progress, so the requested 90000 does not bring another call.
    selfOnce.onTime = [&] { selfOnce.Schedule(90000, 0, 0); };
    MQTimeHandler::ProcessTimeHandlers();
    MQTimeHandler::ProcessTimeHandlers();
    clock.SetTicks(100000);
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, (Log{"once", "self"}));
    EXPECT_FALSE(once.IsScheduled());
    EXPECT_FALSE(selfOnce.IsScheduled());
}

// A request from inside the handler's own call still gets the new period on top: 7000 + 300 =
// 7300, although 7000 already lies after the pass time 1000.
TEST_F(MQTimeHandlerTest, HandlerReschedulingItselfGetsAtLeastOnePeriodAdded)
{
    Log log;
    RecordingTimeHandler h("H", log);
    h.Schedule(1000, 100, 0);
    h.onTime = [&] { h.Schedule(7000, 300, 0); };
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(h.GetNextTime(), 7300u);
}

// With time 0 the handler is long due, so only the idle delay holds it back: 7999 - 5000 = 2999 is
// too short a pause, 8000 - 5000 = 3000 is enough.
TEST_F(MQTimeHandlerTest, IdleDelayWaitsForAPauseAfterTheLastInput)
{
    Log log;
    RecordingTimeHandler h("H", log);
    clock.SetTicks(5000);
    MQEvent input;
    h.Schedule(0, 0, 3000);
    clock.SetTicks(7999);
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{});
    clock.SetTicks(8000);
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{"H"});
}

TEST_F(MQTimeHandlerTest, UnscheduledDuringAPassIsSkippedAndRemovedAtItsEnd)
{
    Log log;
    RecordingTimeHandler a("A", log), b("B", log);
    a.Schedule(1000, 10, 0);
    b.Schedule(1000, 10, 0);
    a.onTime = [&] {
        b.Unschedule();
        EXPECT_FALSE(b.IsScheduled());
    };
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{"A"});
    EXPECT_FALSE(b.IsScheduled());
}

TEST_F(MQTimeHandlerTest, LastRequestOfAPassDecides)
{
    Log log;
    RecordingTimeHandler a("A", log), b("B", log), c("C", log);
    a.Schedule(1000, 10, 0);
    b.Schedule(1000, 10, 0);
    bool done = false;
    a.onTime = [&] {
        if (std::exchange(done, true))
            return;
        b.Unschedule();
        b.Schedule(60000, 10, 0); // stays, with the new values
        c.Schedule(1000, 0, 0);   // pending: not called in this pass
        c.Unschedule();           // cancels the addition
    };
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{"A"});
    EXPECT_TRUE(b.IsScheduled());
    // Exactly the requested time: B was not called in this pass, so no period is added as it is
    // for a handler that reschedules itself in its own call.
    EXPECT_EQ(b.GetNextTime(), 60000u);
    EXPECT_FALSE(c.IsScheduled());
}

// B is already due when A adds it, yet it waits for the next pass; handlers that add due handlers
// therefore cannot keep one pass going forever.
TEST_F(MQTimeHandlerTest, HandlerAddedDuringAPassRunsInTheNextPass)
{
    Log log;
    RecordingTimeHandler a("A", log), b("B", log);
    a.ScheduleOnce(1000);
    a.onTime = [&] { b.ScheduleOnce(1000); };
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{"A"});
    EXPECT_TRUE(b.IsScheduled());
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, (Log{"A", "B"}));
}

// A's hook enters the pass again while B still waits. The inner call must not reach A, whose hook
// would enter once more; B gets its one call from the outer pass.
TEST_F(MQTimeHandlerTest, NestedPassReturnsAtOnce)
{
    Log log;
    RecordingTimeHandler a("A", log), b("B", log);
    a.ScheduleOnce(1000);
    b.ScheduleOnce(1000);
    a.onTime = [&] { MQTimeHandler::ProcessTimeHandlers(); };
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, (Log{"A", "B"}));
}

// Covers both cases of destruction inside a pass: B goes before its turn, and self goes during its
// own call, after its label was logged.
TEST_F(MQTimeHandlerTest, HandlerDestroyedDuringAPassIsNeverCalled)
{
    Log log;
    RecordingTimeHandler a("A", log);
    auto b = std::make_unique<RecordingTimeHandler>("B", log);
    auto self = std::make_unique<RecordingTimeHandler>("self", log);
    a.Schedule(1000, 10, 0);
    b->Schedule(1000, 10, 0);
    self->Schedule(1000, 10, 0);
    a.onTime = [&] { b.reset(); };
    self->onTime = [&] { self.reset(); };
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, (Log{"A", "self"}));
    clock.AdvanceTicks(100);
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, (Log{"A", "self", "A"}));
}

TEST_F(MQTimeHandlerTest, SchedulingTwiceUpdatesTheOneEntry)
{
    Log log;
    RecordingTimeHandler h("H", log);
    h.Unschedule(); // not scheduled: nothing
    h.Schedule(1000, 0, 0);
    // Replaces the time 1000 instead of adding an entry, so the pass at 1000 calls nothing. The
    // single call comes at 2000, and period 0 then removes the handler before the last pass.
    h.Schedule(2000, 0, 0);
    MQTimeHandler::ProcessTimeHandlers();
    clock.SetTicks(2000);
    MQTimeHandler::ProcessTimeHandlers();
    MQTimeHandler::ProcessTimeHandlers();
    EXPECT_EQ(log, Log{"H"});
}

using MQIdleTimeTest = ManualClockTest;

// Asking changes the state, so the number of checks matters: one more or one less would shift the
// call on which the sum reaches the threshold, which lies above 300000 and at most at 400000.
TEST_F(MQIdleTimeTest, IdleOnceTheAccumulatedTimeSinceInputReachesTheThreshold)
{
    EXPECT_FALSE(IsUserIdle());
    clock.AdvanceTicks(100000);
    // Each call adds the whole 100000 again: 100000, 200000, 300000, 400000.
    EXPECT_FALSE(IsUserIdle());
    EXPECT_FALSE(IsUserIdle());
    EXPECT_FALSE(IsUserIdle());
    EXPECT_TRUE(IsUserIdle());

    MQKeyEvent key{MQKey('a', 0)}; // every input starts again
    EXPECT_FALSE(IsUserIdle());
    EXPECT_EQ(GetLastInputKind(), MQInputKind::Key);
}

// Ticks and seconds are separate counters: 9500 - 7000 = 2500 and 64 - 60 = 4. Moving the last
// input to 9000 leaves 9500 - 9000 = 500.
TEST_F(MQIdleTimeTest, TimeSinceTheLastInput)
{
    clock.SetTicks(7000);
    clock.SetSeconds(60);
    MQEvent input;
    clock.AdvanceTicks(2500);
    clock.AdvanceSeconds(4);
    EXPECT_EQ(GetLastInputTicks(), 7000u);
    EXPECT_EQ(GetTicksSinceLastInput(), 2500u);
    EXPECT_EQ(GetSecondsSinceLastInput(), 4);
    SetLastInputTicks(9000);
    EXPECT_EQ(GetTicksSinceLastInput(), 500u);
}

class CountingAction : public MQPeriodicAction {
public:
    void DoPeriodicAction() override { ++runs; }
    bool MustRunNow() const override { return mustRunNow; }
    int runs = 0;
    bool mustRunNow = false;
};

using MQPeriodicActionTest = ManualClockTest;

// An action is held back while a key is down, however long ago the input was, and for a while
// after a key input. Input other than a key does not delay it, and MustRunNow overrides both
// reasons.
TEST_F(MQPeriodicActionTest, TickRuleSkipsWhileTypingOrAKeyIsHeld)
{
    struct Case {
        const char* name;
        bool mustRunNow;
        bool keyUp;
        bool lastInputWasKey;
        MQTicks ticksSinceInput;
        bool runs;
    };
    const Case cases[] = {
        {"quiet", false, true, false, 0, true},
        {"key held", false, false, false, 1000000, false},
        {"typing", false, true, true, 0, false},
        {"pause after typing", false, true, true, 400000, true},
        {"must run now while typing with a key held", true, false, true, 0, true},
    };
    MQManualPeriodicActionFactory& factory = MQManualPeriodicActionFactory::Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingAction action;
        action.mustRunNow = c.mustRunNow;
        // Must be kept for the whole case, since the factory no longer finds an invoker that was
        // destroyed.
        auto invoker = factory.CreateAtRate(&action, 10);
        if (c.lastInputWasKey) {
            MQKeyEvent key{MQKey('a', 0)};
        } else {
            MQEvent input;
        }
        // Moves on only after the event, which took the present tick as the time of the last
        // input.
        clock.AdvanceTicks(c.ticksSinceInput);
        EXPECT_EQ(factory.FindInvoker(&action)->Fire(c.keyUp), c.runs);
        EXPECT_EQ(action.runs, c.runs ? 1 : 0);
    }
    MQPeriodicActionFactory::DeleteInstance();
}

TEST_F(MQPeriodicActionTest, CreatorsCheckTheirArguments)
{
    MQManualPeriodicActionFactory& factory = MQManualPeriodicActionFactory::Install();
    CountingAction action;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<MQPeriodicActionInvoker>()> create;
        double seconds; // 0: refused
        bool repeating;
    };
    // Rates are calls per second and intervals are milliseconds: rate 10 gives 1 / 10 = 0.1 s,
    // delay 250 gives 0.25 s. NaN has a case of its own because it compares false with every
    // number, so a plain test for rate <= 0 would let it through.
    const Case cases[] = {
        {"rate", [&] { return factory.CreateAtRate(&action, 10); }, 0.1, true},
        {"repeating rate", [&] { return factory.CreateAtRateRepeating(&action, 2); }, 0.5, true},
        {"every", [&] { return factory.CreateEvery(&action, 1000); }, 1.0, true},
        {"once", [&] { return factory.CreateOnceAfter(&action, 250); }, 0.25, false},
        {"once at once", [&] { return factory.CreateOnceAfter(&action, 0); }, 0.0, false},
        {"zero rate", [&] { return factory.CreateAtRate(&action, 0); }, -1, true},
        {"negative rate", [&] { return factory.CreateAtRateRepeating(&action, -4); }, -1, true},
        {"no rate", [&] { return factory.CreateAtRate(&action, std::nan("")); }, -1, true},
        {"zero interval", [&] { return factory.CreateEvery(&action, 0); }, -1, true},
        {"negative delay", [&] { return factory.CreateOnceAfter(&action, -1); }, -1, false},
        {"no action", [&] { return factory.CreateEvery(nullptr, 500); }, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Negative seconds mark a refusal; 0.0 is a real interval, that of a one-shot without
        // delay.
        if (c.seconds < 0) {
            EXPECT_THROW(c.create(), MQException);
            continue;
        }
        auto invoker = c.create();
        auto* manual = factory.FindInvoker(&action);
        ASSERT_NE(manual, nullptr);
        EXPECT_DOUBLE_EQ(manual->GetIntervalSeconds(), c.seconds);
        EXPECT_EQ(manual->IsRepeating(), c.repeating);
        invoker.reset();
        EXPECT_EQ(factory.FindInvoker(&action), nullptr);
    }
    MQPeriodicActionFactory::DeleteInstance();
    EXPECT_THROW(MQPeriodicActionFactory::Get(), MQException);
}

TEST_F(MQPeriodicActionTest, OneShotFiresOnce)
{
    MQManualPeriodicActionFactory& factory = MQManualPeriodicActionFactory::Install();
    CountingAction action;
    auto invoker = factory.CreateOnceAfter(&action, 10);
    factory.FireAll();
    factory.FireAll();
    EXPECT_EQ(action.runs, 1);
    MQPeriodicActionFactory::DeleteInstance();
}

// Needs no scheduling call: construction puts the handler in the idle list and destruction takes
// it out.
class RecordingIdleHandler : public MQIdleHandler {
public:
    RecordingIdleHandler(std::string label, Log& log) : mLabel(std::move(label)), mLog(log) {}
    void DoIdle() override
    {
        mLog.push_back(mLabel);
        if (onIdle)
            onIdle();
    }
    bool NeedsIdle() override { return needsIdle; }
    std::function<void()> onIdle;
    bool needsIdle = false;

private:
    std::string mLabel;
    Log& mLog;
};

TEST(MQIdleHandlerTest, CalledInOrderOfCreation)
{
    Log log;
    RecordingIdleHandler a("A", log), b("B", log);
    auto c = std::make_unique<RecordingIdleHandler>("C", log);
    EXPECT_FALSE(MQIdleHandler::AnyNeedsIdle());
    b.needsIdle = true;
    EXPECT_TRUE(MQIdleHandler::AnyNeedsIdle());
    // Calls A and C as well, though only B reports a need: NeedsIdle feeds the query and does not
    // select who is called.
    MQIdleHandler::ProcessIdleHandlers();
    c.reset();
    MQIdleHandler::ProcessIdleHandlers();
    EXPECT_EQ(log, (Log{"A", "B", "C", "A", "B"}));
}

// Unlike a time handler, an idle handler created during a pass still gets its turn in that pass.
TEST(MQIdleHandlerTest, ChangesDuringAPass)
{
    Log log;
    RecordingIdleHandler a("A", log);
    auto b = std::make_unique<RecordingIdleHandler>("B", log);
    std::unique_ptr<RecordingIdleHandler> added;
    bool done = false;
    a.onIdle = [&] {
        if (std::exchange(done, true))
            return;
        b.reset();                                                // not called
        added = std::make_unique<RecordingIdleHandler>("new", log); // called in this pass
    };
    MQIdleHandler::ProcessIdleHandlers();
    EXPECT_EQ(log, (Log{"A", "new"}));
    log.clear();
    MQIdleHandler::ProcessIdleHandlers();
    EXPECT_EQ(log, (Log{"A", "new"}));
}

class StepTaker : public MQIncrementalActionTaker {
public:
    bool TakeStep(int* progress) override
    {
        ++steps;
        ++*progress;
        // The nested call must answer true without a step; if it stepped, it would come back here
        // and recurse without end.
        if (reenter) {
            EXPECT_TRUE(TakeAction(progress));
        }
        return *progress < 3;
    }
    int GetTotalSteps() override { return 3; }
    void OnStopped() override { ++stoppedCalls; }
    int steps = 0;
    int stoppedCalls = 0;
    bool reenter = false;
};

TEST(MQIncrementalActionTakerTest, StepsUntilDoneOrStopped)
{
    StepTaker taker;
    int progress = 0;
    EXPECT_TRUE(taker.TakeAction(&progress));
    taker.reenter = true; // the nested call does nothing
    EXPECT_TRUE(taker.TakeAction(&progress));
    EXPECT_EQ(taker.steps, 2);
    taker.reenter = false;
    EXPECT_FALSE(taker.TakeAction(&progress));
    EXPECT_EQ(progress, 3);

    taker.SetStopped(true);
    EXPECT_TRUE(taker.IsStopped());
    EXPECT_EQ(taker.stoppedCalls, 1);
    // While stopped the answer is false and no step is taken, so steps stays at 3.
    EXPECT_FALSE(taker.TakeAction(&progress));
    EXPECT_EQ(taker.steps, 3);
    taker.SetStopped(false);
    EXPECT_EQ(taker.stoppedCalls, 1);
    taker.TakeAction(&progress);
    EXPECT_EQ(taker.steps, 4);
}

} // namespace
