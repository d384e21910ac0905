// The application's side of usage-event reporting: one connection to the
// helper program MQStatsHelper, the start, event and stop messages, and the
// preference that turns reporting on and off.
//
// Everything but SendUsageEvent runs on the main thread; replies arrive
// there too (through the main queue).
#pragma once

#include "Common/Framework/MQUsageEventSender.h"

#include <functional>
#include <string>

inline constexpr const char* kUsageHelperServiceName = "com.marrowquill.MQStatsHelper";
inline constexpr const char* kUsageTrackingPreference = "Metrona logging enable";
// How long a quit waits for the helper's answer to the stop event.
inline constexpr int kUsageStopTimeoutMilliseconds = 2000;

// When tracking is on: a new connection replaces the held one and the start
// event goes out. Called once launching is over. The first call installs
// the framework's usage-event sender: from then on SendUsageEvent sends one
// message holding the name when a connection is held and tracking is on.
// SendUsageEvent is callable from any thread: off the main thread a copy of
// the name is handed to the main thread and sent from there. It never
// blocks.
void StartUsageHelper();

// Sends the stop event asking for a reply. The reply, an error (the helper
// has gone) or the timeout releases the connection the stop went out on,
// and answers a pending quit.
void StopUsageHelper();

// The preference; on when absent.
bool IsUsageTrackingEnabled();
// Off to on: stores on, starts, sends "Tracking On". On to off: sends
// "Tracking Off", stops, stores off.
void SetUsageTrackingEnabled(bool on);

// The quit decision. False: nothing to wait for, quit at once. True: the
// stop goes out (behind the events already handed to the main thread), and
// replyToApplicationShouldTerminate runs once on the main thread when it
// and every earlier stop still open have been answered, have failed (the
// helper has gone) or have waited kUsageStopTimeoutMilliseconds.
bool StopUsageHelperForQuit(std::function<void()> replyToApplicationShouldTerminate);

// For tests: whether a connection is held, and the number of connections
// made so far.
bool IsUsageHelperConnected();
int UsageHelperConnectionCount();
// Drops all state without messages, as at program start.
void ResetUsageReportingForTesting();
