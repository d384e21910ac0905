/*
 * Tests the desktop application object: its life as the registered instance, the alert text made
 * from a failing startup function, and the repeating timer behind idle work. The idle test puts a
 * manual clock in place of the real one, so idle time passes only when the test advances it, and
 * it deletes that clock at the end. Its timer comes from the desktop object, but the work lands in
 * the test application's log and in the recorded handlers.
 */
#include "Common/Foundation/MQEvent.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Desktop/Foundation/MCIdleTimer.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Framework/MCApp.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

namespace {

TEST(MCApp, InstanceIsRegisteredAndDeleted)
{
    // Cleared first, so that the check below shows that constructing the app sets the flag.
    MCSetKeyUp(false);
    // The pointer is dropped on purpose: the object registers itself, and is reached and deleted
    // through the class.
    new MCApp;
    ASSERT_NE(MCApp::Instance(), nullptr);
    EXPECT_TRUE(MCIsKeyUp());
    EXPECT_FALSE(MCApp::Instance()->IsStartingUp());
    EXPECT_EQ(MCApp::Instance()->GetActiveDocument(), nullptr);
    MCApp::DeleteInstance();
    EXPECT_EQ(MCApp::Instance(), nullptr);
    // Deleting again with no instance left must do nothing.
    MCApp::DeleteInstance();
}

TEST(MCApp, StartupFailureIsReportedNotRaised)
{
    struct Case {
        const char* name;
        std::function<void()> startup;
        bool ok;
        const char* alert;
    };
    // Only an MQException has its text put into the alert. The runtime_error's "bad_alloc" is
    // withheld, and a thrown int, which has no text, gives the same general message.
    const Case cases[] = {
        {"fine", [] {}, true, ""},
        {"core failure", [] { throw MQException("Caf\x8E missing", 3); }, false,
         "A problem was encountered while starting Marrowquill: Caf\x8E missing"},
        {"library failure", [] { throw std::runtime_error("bad_alloc"); }, false,
         "An unknown problem was encountered while starting Marrowquill."},
        {"anything else", [] { throw 42; }, false, "An unknown problem was encountered while starting Marrowquill."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQString shown;
        bool ok = MCApp::RunStartup(c.startup, [&shown](const MQString& message) { shown = message; });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(shown, MQString(c.alert));
    }
}

// The half-second timer runs the application object's idle pass, time
// handlers first, once the user has been idle long enough.
TEST(MCApp, IdleTimerRunsIdleTimeWhenTheUserIsIdle)
{
    MQManualClock& clock = MQManualClock::Install(1000, 100);
    MQEvent input;  // the last input is now
    apptest::IdleWork work;

    apptest::TestApp app;
    MCApp desktop;
    desktop.StartIdleTimer();
    MCIdleTimer* timer = desktop.GetIdleTimer();
    // A second start must keep the first timer, so the pointer taken above stays valid.
    desktop.StartIdleTimer();
    ASSERT_EQ(desktop.GetIdleTimer(), timer);
    EXPECT_EQ(timer->GetTimer()->interval(), 500);
    EXPECT_FALSE(timer->GetTimer()->isSingleShot());
    EXPECT_TRUE(timer->GetTimer()->isActive());

    EXPECT_FALSE(timer->Tick());  // just typed
    EXPECT_EQ(app.log, "");
    // Moves time on without waiting: the same Tick that has just answered false now runs the idle
    // pass.
    clock.AdvanceTicks(400000);
    EXPECT_TRUE(timer->Tick());
    EXPECT_EQ(app.log, "idle;");
    EXPECT_EQ(work.order, "time;idle;");
    MQClock::DeleteInstance();
}

} // namespace
