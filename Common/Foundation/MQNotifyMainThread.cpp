// The main-thread notifier's callback.
#include "Common/Foundation/MQNotifyMainThread.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQObserver.h"

// Hands the platform's callback on to the client as one Notify with an empty notification; a null
// notifier or a null client makes it a no-op.
MQNotifyMainThread::~MQNotifyMainThread() = default;

MQNotifyMainThreadFactory::~MQNotifyMainThreadFactory() = default;

void MQNotifyMainThread::RunCallback(MQNotifyMainThread* notifier)
{
    if (!notifier || !notifier->mClient)
        return;
    MQNotification empty(nullptr, nullptr);
    notifier->mClient->Notify(empty);
}
