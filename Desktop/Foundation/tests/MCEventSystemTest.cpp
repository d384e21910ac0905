// The event-system queries answered by Qt.
#include "Common/Foundation/MQEventSystem.h"
#include "Desktop/Foundation/MCEventSystem.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>

namespace {

TEST(MCEventSystemTest, CtrlPlaysTheRoleOfCommand)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t flags;
    };
    // The two control-like keys cross over: Ctrl sets the command flag, while Meta sets the
    // control flag. The last case shows that flags of keys held together are combined.
    const Case cases[] = {
        {"none", Qt::NoModifier, 0},
        {"Ctrl", Qt::ControlModifier, MQEventSystem::kCommandFlag},
        {"Alt", Qt::AltModifier, MQEventSystem::kOptionFlag},
        {"Shift", Qt::ShiftModifier, MQEventSystem::kShiftFlag},
        {"Meta", Qt::MetaModifier, MQEventSystem::kControlFlag},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier,
         MQEventSystem::kCommandFlag | MQEventSystem::kShiftFlag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MCEventSystem::ToModifierFlags(c.modifiers), c.flags);
    }
}

TEST(MCEventSystemTest, DoubleClickIntervalFromTheStyleHints)
{
    // Installed before the queries and deleted at the end, so that later tests do not meet this
    // instance.
    MCEventSystem::Install();
    // The style hints belong to the whole application, so the old interval is kept and put back
    // below; a failed EXPECT does not leave the test, so the restoring line is still reached.
    const int saved = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
    // 300 milliseconds are expected as 300000, so one tick is a microsecond.
    EXPECT_EQ(GetDoubleClickTicks(), 300000u);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved);
    EXPECT_FALSE(IsModifierKeyDown(0x37)); // nothing is held in the test
    MQEventSystem::DeleteInstance();
}

} // namespace
