// The periodic action, its invoker and the tick rule they share.
#include "Common/Foundation/MQPeriodicAction.h"

#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

MQPeriodicAction::~MQPeriodicAction() = default;

MQPeriodicActionInvoker::~MQPeriodicActionInvoker() = default;

bool MQPeriodicActionInvoker::TakeAction(MQPeriodicAction& action, bool keyUp)
{
    // The idle test runs only after a key, and advances its accumulator.
    const bool typing = GetLastInputKind() == MQInputKind::Key && !IsUserIdle();
    if (action.MustRunNow() || (!typing && keyUp)) {
        action.DoPeriodicAction();
        return true;
    }
    return false;
}
