// The Qt timer behind one periodic action.
#pragma once

#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <QPointer>

class QTimer;

class MCPeriodicActionInvoker : public MQPeriodicActionInvoker {
public:
    // Starts the timer on the main thread's event loop; the application
    // object owns it, so it goes when the application does. MQException
    // when there is no application object.
    MCPeriodicActionInvoker(MQPeriodicAction& action, double seconds, bool repeating);
    // Stops the timer.
    ~MCPeriodicActionInvoker() override;

    // One firing: skipped while a modal dialog or popup is up unless the
    // action must run now, otherwise the tick rule decides. Returns whether
    // the action ran.
    bool TakeAction();

    // Null once the application object is gone.
    QTimer* GetTimer() const;

private:
    MQPeriodicAction& mAction;
    QPointer<QTimer> mTimer;
};
