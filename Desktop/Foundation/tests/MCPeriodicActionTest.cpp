// Periodic actions and the idle timer on Qt timers: the timers made, the
// key-up flag, the input anywhere in the application, and waiting while a modal dialog or a popup is up.
#include "Common/Foundation/MQEvent.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Foundation/MCIdleTimer.h"
#include "Desktop/Foundation/MCInputWatch.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Foundation/MCNotificationRelay.h"
#include "Desktop/Foundation/MCPeriodicActionFactory.h"
#include "Desktop/Foundation/MCPeriodicActionInvoker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// An action whose urgency and failure the tests switch by hand.
class CountingAction : public MQPeriodicAction {
public:
    void DoPeriodicAction() override
    {
        // Counted before the throw, so a failing run still shows in runs.
        ++runs;
        if (fail)
            throw std::runtime_error("action failed");
    }
    bool MustRunNow() const override { return mustRunNow; }
    int runs = 0;
    bool mustRunNow = false;
    bool fail = false;
};

class MCPeriodicActionTest : public ::testing::Test {
protected:
    MCPeriodicActionTest()
    {
        MQPeriodicActionFactory::SetInstance(std::make_unique<MCPeriodicActionFactory>());
        MQEvent input; // the last input is not a key
        MCSetKeyUp(true);
    }
    ~MCPeriodicActionTest() override
    {
        // The factory and the key-up flag are shared by the whole process. Both are put back here,
        // as a test may stop with the key still marked as held.
        MQPeriodicActionFactory::DeleteInstance();
        MCSetKeyUp(true);
    }

    static MCPeriodicActionInvoker& Desktop(const std::unique_ptr<MQPeriodicActionInvoker>& invoker)
    {
        // A cast to a reference throws std::bad_cast for another class of invoker, so the test
        // fails here and not later on a null pointer.
        return dynamic_cast<MCPeriodicActionInvoker&>(*invoker);
    }

    CountingAction action;
};

// Rates turn into intervals in milliseconds: 10 a second gives 1000 / 10 = 100, and 2 a second
// gives 500. Periods and delays pass through unchanged, and the delayed action alone is
// single-shot.
TEST_F(MCPeriodicActionTest, CreatorsMakeQtTimers)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<MQPeriodicActionInvoker>()> create;
        int interval;
        bool singleShot;
    };
    MQPeriodicActionFactory& factory = MQPeriodicActionFactory::Get();
    const Case cases[] = {
        {"ten a second", [&] { return factory.CreateAtRate(&action, 10); }, 100, false},
        {"twice a second", [&] { return factory.CreateAtRateRepeating(&action, 2); }, 500, false},
        {"every second", [&] { return factory.CreateEvery(&action, 1000); }, 1000, false},
        {"once", [&] { return factory.CreateOnceAfter(&action, 300); }, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto invoker = c.create();
        // QPointer turns null when its timer is deleted, so the last check in the loop proves that
        // the invoker takes its timer with it.
        QPointer<QTimer> timer = Desktop(invoker).GetTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), c.interval);
        EXPECT_EQ(timer->isSingleShot(), c.singleShot);
        EXPECT_TRUE(timer->isActive());
        invoker.reset();
        EXPECT_EQ(timer, nullptr);
    }
}

TEST_F(MCPeriodicActionTest, TimerRunsTheActionFromTheEventLoop)
{
    // A delay of 0 fires on a coming pass of the event loop. The loop below stops at the first run
    // and gives up after 100 passes, so a dead timer fails the test without hanging it.
    auto invoker = MQPeriodicActionFactory::Get().CreateOnceAfter(&action, 0);
    for (int i = 0; i < 100 && action.runs == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(action.runs, 1);
    // Ten more passes give a timer that wrongly repeats the chance to run the action again.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(action.runs, 1);
}

TEST_F(MCPeriodicActionTest, FailingActionDoesNotLeaveTheEventLoop)
{
    action.fail = true;
    auto invoker = MQPeriodicActionFactory::Get().CreateOnceAfter(&action, 0);
    for (int i = 0; i < 100 && action.runs == 0; ++i)
        QCoreApplication::processEvents();
    // The count shows that the action was entered and so did throw; getting this far shows that
    // the exception did not come out of processEvents.
    EXPECT_EQ(action.runs, 1);
}

TEST_F(MCPeriodicActionTest, WaitsWhileAKeyIsHeld)
{
    // The event loop is not run in this test, so the timer stays out of it and TakeAction is
    // called directly. Its answer tells whether the action ran.
    auto invoker = MQPeriodicActionFactory::Get().CreateEvery(&action, 1000);
    MCSetKeyUp(false);
    EXPECT_FALSE(Desktop(invoker).TakeAction());
    // An action that must run now goes ahead although the key is still held.
    action.mustRunNow = true;
    EXPECT_TRUE(Desktop(invoker).TakeAction());
    action.mustRunNow = false;
    MCSetKeyUp(true);
    EXPECT_TRUE(Desktop(invoker).TakeAction());
    // The forced run and the one after the key came up; the refused call must not have run the
    // action.
    EXPECT_EQ(action.runs, 2);
}

TEST_F(MCPeriodicActionTest, WaitsWhileAModalDialogOrPopupIsUp)
{
    auto invoker = MQPeriodicActionFactory::Get().CreateEvery(&action, 1000);
    {
        // Shown with show() and not exec(), which would start a nested loop and hold the test here
        // until the dialog closed.
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        // Makes sure the dialog really counts as modal, since the refusal below would otherwise be
        // tested against nothing.
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(Desktop(invoker).TakeAction());
        action.mustRunNow = true;
        EXPECT_TRUE(Desktop(invoker).TakeAction());
        action.mustRunNow = false;
        dialog.hide();
    }
    {
        QMenu menu;
        menu.addAction("Item");
        // popup() returns at once with the menu open, where exec() would wait for a choice.
        menu.popup(QPoint(10, 10));
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(Desktop(invoker).TakeAction());
        menu.close();
    }
    EXPECT_TRUE(Desktop(invoker).TakeAction());
    // One forced run under the dialog and one after the menu closed. The two refused calls add
    // nothing.
    EXPECT_EQ(action.runs, 2);
}

// The steps form one sequence on a shared flag, so their order matters. Holding a key sends
// releases and presses marked as auto-repeat; the flag goes false at the first press, stays false
// through both repeats and turns true at the real release.
TEST(MCKeyUpTest, AutoRepeatReleasesDoNotCountAsKeyUp)
{
    struct Step {
        const char* name;
        QEvent::Type type;
        bool autoRepeat;
        bool keyUpAfter;
    };
    const Step steps[] = {
        {"press", QEvent::KeyPress, false, false},
        {"auto-repeat release", QEvent::KeyRelease, true, false},
        {"auto-repeat press", QEvent::KeyPress, true, false},
        {"release", QEvent::KeyRelease, false, true},
    };
    // Starts from true, so that the first press has something to change.
    MCSetKeyUp(true);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const QKeyEvent event(s.type, Qt::Key_A, Qt::NoModifier, "a", s.autoRepeat);
        MCTrackKeyUp(event);
        EXPECT_EQ(MCIsKeyUp(), s.keyUpAfter);
    }
}

class MCIdleTimerTest : public ::testing::Test {
protected:
    // The clock is installed in the initializer list, so it is already in place when the body
    // creates the event that counts as the last input.
    MCIdleTimerTest() : clock(MQManualClock::Install(1000, 0)) { MQEvent input; }
    // Deletes the clock that the reference member names, so nothing may use the member after this.
    ~MCIdleTimerTest() override { MQClock::DeleteInstance(); }
    MQManualClock& clock;
};

TEST_F(MCIdleTimerTest, RunsTheIdlePassOnceTheUserIsIdle)
{
    int passes = 0;
    MCIdleTimer timer([&] { ++passes; });
    ASSERT_NE(timer.GetTimer(), nullptr);
    EXPECT_EQ(timer.GetTimer()->interval(), 500);
    EXPECT_FALSE(timer.GetTimer()->isSingleShot());

    EXPECT_FALSE(timer.Tick()); // right after input
    // The clock now stands far enough on for the idle pass, yet an open modal dialog still holds
    // it back. The same reading lets the pass run once the dialog is hidden.
    clock.AdvanceTicks(400000);
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        EXPECT_FALSE(timer.Tick());
        dialog.hide();
    }
    EXPECT_TRUE(timer.Tick());
    // The two refused ticks must not have run the pass.
    EXPECT_EQ(passes, 1);
}

// Input outside a script counts too: a shortcut such as Ctrl+S, which no
// key press follows, a click in a panel or a menu, a wheel turn. The
// autosave question waited for a pause in typing alone, and came up over
// the writer's Ctrl+S.
TEST(MCInputWatchTest, EveryKeyAndClickInAnyWindowStampsTheLastInput)
{
    MCWatchApplicationInput();
    MCWatchApplicationInput(); // once only
    MQManualClock& clock = MQManualClock::Install(1000000, 1000);
    // The time of the last input is shared state and is about to be set from this test's own
    // clock, so it is kept here and restored at the end.
    const MQTicks savedLastInput = GetLastInputTicks();
    QWidget panel;
    const QPointF at(5, 5);
    // keyUpBefore is set by hand ahead of the event; stamps, kind and keyUpAfter are what must
    // hold after it. An event that does not stamp leaves the earlier time and the kind Plain.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QEvent>()> event;
        bool keyUpBefore;
        bool stamps;
        MQInputKind kind;
        bool keyUpAfter;
    };
    const Case cases[] = {
        // Its release, which a shortcut's key has too, is stamped.
        {"a shortcut's key", [] { return std::make_unique<QKeyEvent>(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier); },
         true, false, MQInputKind::Plain, false},
        {"a shortcut's key released",
         [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier); }, false, true,
         MQInputKind::Key, true},
        {"a key press", [] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"); }, true,
         true, MQInputKind::Key, false},
        {"a key release", [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"); },
         false, true, MQInputKind::Key, true},
        {"a click",
         [&] {
             // Begins with a key marked as held and expects it up afterwards: a click sets the
             // key-up flag as well as the time.
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton,
                                                  Qt::NoModifier);
         },
         false, true, MQInputKind::Mouse, true},
        {"a wheel turn",
         [&] {
             return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                  Qt::NoScrollPhase, false);
         },
         true, true, MQInputKind::Mouse, true},
        {"a mouse move",
         [&] {
             // Moving the mouse is not input in this sense: neither the time nor the kind changes.
             return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::NoButton,
                                                  Qt::NoModifier);
         },
         true, false, MQInputKind::Plain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh start. Rows that stamp nothing expect to find the kind Plain,
        // even after a row that left Key or Mouse.
        StampLastInput(clock.GetTicks());
        // Ticks and seconds are advanced separately, and both by ten seconds, because both
        // readings are checked. A stamping event brings them to 0; after any other they read 10
        // seconds and 10 * kMQTicksPerSecond ticks.
        clock.AdvanceTicks(10 * kMQTicksPerSecond);
        clock.AdvanceSeconds(10);
        MCSetKeyUp(c.keyUpBefore);
        const std::unique_ptr<QEvent> event = c.event();
        // sendEvent delivers at once, through the application's event filters, so the results can
        // be read on the next line. It does not take the event, which the unique_ptr still
        // deletes.
        QApplication::sendEvent(&panel, event.get());
        EXPECT_EQ(GetSecondsSinceLastInput(), c.stamps ? 0 : 10);
        EXPECT_EQ(GetTicksSinceLastInput(), c.stamps ? 0u : 10u * kMQTicksPerSecond);
        EXPECT_EQ(GetLastInputKind(), c.kind);
        EXPECT_EQ(MCIsKeyUp(), c.keyUpAfter);
    }
    MCSetKeyUp(true);
    SetLastInputTicks(savedLastInput);
    MQClock::DeleteInstance();
}

TEST(MCFoundationServicesTest, StartUpInstallsTheFactoryCentreAndRelay)
{
    // Removing the factory and marking a key as held first means that the checks on them below can
    // pass only through the install call.
    MQPeriodicActionFactory::DeleteInstance();
    MCSetKeyUp(false);
    MCInstallFoundationServices();
    EXPECT_NE(dynamic_cast<MCPeriodicActionFactory*>(MQPeriodicActionFactory::GetInstance()), nullptr);
    EXPECT_EQ(MQNotificationCenter::GetInstance().GetMirror(), &MCNotificationRelay::GetInstance());
    EXPECT_TRUE(MCIsKeyUp());
}

} // namespace
