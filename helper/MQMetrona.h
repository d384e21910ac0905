// The helper's facade over its usage-analytics client, which here is the
// local event store: nothing goes over the network.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

class MQEventSpool;

class MQMetrona {
public:
    MQMetrona() = delete;

    static constexpr const char* kEventNameKey = "UAEventNameKey";
    // XCP, not XPC: the name the application has always sent.
    static constexpr const char* kUAXPCStartEvent = "UAXCPStartEvent";
    static constexpr const char* kUAXPCStopEvent = "UAXPCStopEvent";
    static constexpr const char* kAppIdentifier = "5704931126";
    // Kept as the client's configuration; no request is ever made to it.
    static constexpr const char* kHomeURL = "https://usage.marrowquill.invalid/";
    static constexpr const char* kAppVersion = "10.0.0";
    static constexpr const char* kAppBuild = "38";

    // 1 from a start until the following stop; written by the completion
    // handlers and read by Stop.
    static std::atomic<unsigned char> sTracking;

    // How long a stop waits for the store to take what has queued up: well
    // inside the application's limit for the answer to its quit.
    static constexpr std::chrono::milliseconds kStopWait{500};

    // Where events go on their way to the store; null keeps them nowhere.
    // Not owned.
    static void SetSpool(MQEventSpool* spool);

    // Opens a session (closing an open one); a second start starts again.
    static void Start();
    // When tracking: closes the session. Returns once everything before is
    // in the store, or after kStopWait with it still queued.
    static void Stop();
    // One event under name up to its first zero byte, value 0, whether or
    // not tracking.
    static void TrackEvent(const std::string& name);

private:
    static void MetronaStartCompletionHandler(bool succeeded);
    static void MetronaStoppedCompletionHandler(bool succeeded);
    static void MetronaEventTrackCompletionHandler(bool succeeded);
};
