// The main queue of the core shell tests: tasks wait in a list until the
// test's main thread runs them.
#pragma once

#include <chrono>
#include <functional>

// Runs the queued tasks on the calling thread (the test's main thread) until
// done answers true or the time is up; answers done().
bool PumpMainQueueUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
