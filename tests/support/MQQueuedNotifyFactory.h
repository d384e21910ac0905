// A main loop for tests and benchmarks without an event loop: workers queue
// their main-thread callbacks, and the caller runs them one at a time on its
// own thread.
#pragma once

#include "Common/Foundation/MQNotifyMainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace mqtest {

class QueuedNotifyFactory : public MQNotifyMainThreadFactory {
public:
    class Notifier : public MQNotifyMainThread {
    public:
        Notifier(MQObserver* client, QueuedNotifyFactory& factory) : MQNotifyMainThread(client), mFactory(factory) {}
        void Notify() override
        {
            {
                std::lock_guard<std::mutex> lock(mFactory.mMutex);
                mFactory.mQueue.push_back(this);
            }
            mFactory.mArrived.notify_one();
        }

    private:
        QueuedNotifyFactory& mFactory;
    };

    MQNotifyMainThread* Create(MQObserver* client) override { return new Notifier(client, *this); }

    // Runs the next callback; false when none came in time.
    bool RunNext(std::chrono::seconds wait = std::chrono::seconds(10))
    {
        MQNotifyMainThread* next = nullptr;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mArrived.wait_for(lock, wait, [this] { return !mQueue.empty(); }))
                return false;
            next = mQueue.front();
            mQueue.pop_front();
        }
        MQNotifyMainThread::RunCallback(next);
        return true;
    }

private:
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::deque<MQNotifyMainThread*> mQueue;
};

} // namespace mqtest
