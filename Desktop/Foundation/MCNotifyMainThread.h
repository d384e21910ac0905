// The desktop notifier: each Notify queues one callback on the Qt event
// loop. Callbacks still queued when the notifier is deleted on the main
// thread are dropped with it.
#pragma once

#include "Common/Foundation/MQNotifyMainThread.h"

#include <memory>

class QObject;

class MCNotifyMainThread : public MQNotifyMainThread {
public:
    explicit MCNotifyMainThread(MQObserver* client);
    ~MCNotifyMainThread() override;

    void Notify() override;

private:
    // Lives on the main thread; queued callbacks die with it.
    std::unique_ptr<QObject> mController;
};

class MCNotifyMainThreadFactory : public MQNotifyMainThreadFactory {
public:
    MQNotifyMainThread* Create(MQObserver* client) override;

    // Installs a desktop factory as the process-wide one.
    static void Install();
};
