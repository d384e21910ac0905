// The names of the usage events: the protocol's own entries and every
// feature name, sent exactly as they stand (misspellings and odd capitals
// included: "Subcript", "tOGGLE cASE").
#pragma once

#include <array>

// The analytics service's product identifier; the helper's configuration
// uses it, the application does not.
inline constexpr const char* kUsageAppIdentifier = "5704931126";
// Kept as a setting; nothing is ever sent there.
inline constexpr const char* kUsageHomeURL = "https://usage.marrowquill.invalid/";
inline constexpr const char* kUsageEventNameKey = "UAEventNameKey";
// XCP, not XPC: the helper knows the start event by this spelling.
inline constexpr const char* kUsageStartEvent = "UAXCPStartEvent";
inline constexpr const char* kUsageStopEvent = "UAXPCStopEvent";
inline constexpr const char* kUsageTrackingOn = "Tracking On";
inline constexpr const char* kUsageTrackingOff = "Tracking Off";

// Every feature name, in table order.
extern const std::array<const char*, 225> kUsageEventNames;
