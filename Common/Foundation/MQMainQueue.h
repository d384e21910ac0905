// Hand-off between worker threads and the main thread, where documents,
// models and views live. The desktop layer implements these over its event
// loop; core code only calls them.
#pragma once

#include <atomic>
#include <functional>

// Runs a copy of work on the main thread later, also when called there;
// returns at once. Callable from any thread. What work raises is reported,
// never let into the event loop.
void RunOnMainQueueAsync(const std::function<void()>& work);

// Runs work on the main thread and returns when it has run, raising again
// whatever it raised. Called on the main thread itself, it runs work at once
// rather than waiting on itself.
void RunOnMainQueueSync(const std::function<void()>& work);

// Starts task on a new thread and keeps the main event loop turning, so the
// interface stays live, until the task sets the flag or ends; then waits for
// the task and raises again whatever it raised. The flag is set for the task
// when it ends however it ends, so a failing task cannot hang the caller.
// Runs a nested event loop; call it on the main thread.
void RunWhilePumpingRunLoop(const std::function<void(std::atomic<bool>* done)>& task);
