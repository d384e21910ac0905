/*
 * Keeps posted work in a list guarded by one mutex: posting appends and wakes waiters, and the
 * pumping thread takes tasks out first in, first out. Synchronous work skips the list and runs on
 * the caller.
 */
#include "Common/Shell/tests/ShellTestMainQueue.h"

#include "Common/Foundation/MQMainQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

std::mutex gMutex;
std::condition_variable gPosted;
std::deque<std::function<void()>> gTasks;

} // namespace

void RunOnMainQueueAsync(const std::function<void()>& work)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gTasks.push_back(work);
    gPosted.notify_all();
}

void RunOnMainQueueSync(const std::function<void()>& work) { work(); }

void RunWhilePumpingRunLoop(const std::function<void(std::atomic<bool>* done)>& task)
{
    std::atomic<bool> done{false};
    task(&done);
}

bool PumpMainQueueUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        std::unique_lock<std::mutex> lock(gMutex);
        if (!gPosted.wait_until(lock, end, [] { return !gTasks.empty(); }))
            break;
        std::function<void()> task = std::move(gTasks.front());
        gTasks.pop_front();
        // Unlocked before the task runs: it may post more work, which locks the same non-recursive
        // mutex and would otherwise deadlock.
        lock.unlock();
        task();
    }
    return done();
}
