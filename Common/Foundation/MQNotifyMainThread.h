// A worker's way back to its client on the main thread: the worker calls
// Notify, and later the client's observer entry is called there with an
// empty notification, after which it fetches the result from its own state.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

class MQObserver;

class MQNotifyMainThread {
public:
    explicit MQNotifyMainThread(MQObserver* client) : mClient(client) {}
    MQNotifyMainThread(const MQNotifyMainThread&) = delete;
    MQNotifyMainThread& operator=(const MQNotifyMainThread&) = delete;
    // Leaves the client alone.
    virtual ~MQNotifyMainThread();

    // Schedules one callback; callable from any thread, returns at once.
    virtual void Notify() = 0;

    // Called on the main thread by the platform: the client receives an
    // empty notification (no message, no subject, no payload).
    static void RunCallback(MQNotifyMainThread* notifier);

    MQObserver* GetClient() const { return mClient; }

private:
    MQObserver* mClient;
};

class MQNotifyMainThreadFactory : public MQAbstractSingleton<MQNotifyMainThreadFactory> {
public:
    ~MQNotifyMainThreadFactory() override;

    // A new notifier for the client, owned by the caller.
    virtual MQNotifyMainThread* Create(MQObserver* client) = 0;
};
