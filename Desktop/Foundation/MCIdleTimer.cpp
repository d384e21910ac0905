// The idle timer of the application.
#include "Desktop/Foundation/MCIdleTimer.h"

#include "Common/Foundation/MQIdleTime.h"
#include "Desktop/Foundation/MCApplicationTimer.h"
#include "Desktop/Foundation/MCModalState.h"

#include <QTimer>

// Runs the idle pass from a repeating application timer, skipping ticks while a dialog or popup is
// up or the user is busy.
MCIdleTimer::MCIdleTimer(std::function<void()> idlePass) : mIdlePass(std::move(idlePass))
{
    mTimer = MCStartApplicationTimer(kIntervalMilliseconds, false, [this] { Tick(); }, "Idle time");
}

MCIdleTimer::~MCIdleTimer()
{
    // The tick captures this object, so the timer must go with it. If the application deleted it
    // first, the QPointer is null and nothing happens.
    delete mTimer.data();
}

bool MCIdleTimer::Tick()
{
    if (MCIsModalOrPopupActive() || !IsUserIdle())
        return false;
    if (mIdlePass)
        mIdlePass();
    return true;
}

QTimer* MCIdleTimer::GetTimer() const
{
    return mTimer.data();
}
