// Where the desktop application meets usage reporting: the start once
// launching is over, and the quit that waits for the helper's answer.
#pragma once

#include <functional>

class MCUsageTermination {
public:
    MCUsageTermination() = delete;

    // Launching is over: starts the helper when tracking is on.
    static void DidFinishLaunching();

    // The answer to a quit request: true lets the application quit now.
    // False defers it: quitNow then runs once on the main thread when the
    // helper has answered the stop event, has gone, or after 2 seconds.
    static bool ApplicationShouldTerminate(std::function<void()> quitNow);
};
