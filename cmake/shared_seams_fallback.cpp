// Only in developer trees built with shared libraries: a core program links
// libraries whose unused files call the main queue, which only the desktop
// or a test's own main provides. A static link leaves those files out; here
// they load, so their references need a definition. Reaching one is a fault.
#include "Common/Foundation/MQMainQueue.h"

#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void NoMainQueue(const char* what)
{
    std::fprintf(stderr, "%s: this program has no main queue\n", what);
    std::abort();
}
}  // namespace

void RunOnMainQueueAsync(const std::function<void()>&) { NoMainQueue("RunOnMainQueueAsync"); }
void RunOnMainQueueSync(const std::function<void()>&) { NoMainQueue("RunOnMainQueueSync"); }
void RunWhilePumpingRunLoop(const std::function<void(std::atomic<bool>*)>&)
{
    NoMainQueue("RunWhilePumpingRunLoop");
}
