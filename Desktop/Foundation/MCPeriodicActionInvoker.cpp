// Periodic actions on QTimer.
#include "Desktop/Foundation/MCPeriodicActionInvoker.h"

#include "Common/Foundation/MQPeriodicAction.h"
#include "Desktop/Foundation/MCApplicationTimer.h"
#include "Desktop/Foundation/MCKeyUp.h"
#include "Desktop/Foundation/MCModalState.h"

#include <QTimer>

#include <cmath>

MCPeriodicActionInvoker::MCPeriodicActionInvoker(MQPeriodicAction& action, double seconds, bool repeating)
    : mAction(action)
{
    // Seconds become whole milliseconds, rounded to the nearest: 0.0166 gives 17, and anything
    // below 0.0005 gives 0. The second argument asks for a single shot, hence the negation.
    mTimer = MCStartApplicationTimer(static_cast<int>(std::lround(seconds * 1000.0)), !repeating,
                                     [this] { TakeAction(); }, "Periodic action");
}

MCPeriodicActionInvoker::~MCPeriodicActionInvoker()
{
    // The pointer reads null once the application object has deleted the timer, and deleting null
    // does nothing, so either may go first.
    delete mTimer.data();
}

bool MCPeriodicActionInvoker::TakeAction()
{
    if (MCIsModalOrPopupActive() && !mAction.MustRunNow())
        return false;
    return MQPeriodicActionInvoker::TakeAction(mAction, MCIsKeyUp());
}

QTimer* MCPeriodicActionInvoker::GetTimer() const
{
    return mTimer.data();
}
