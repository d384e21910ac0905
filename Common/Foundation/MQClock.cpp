// The system clocks behind MQClock.
#include "Common/Foundation/MQClock.h"

#include <ctime>

MQClock::~MQClock() = default;

MQTicks MQClock::CurrentTicks()
{
    if (const MQClock* clock = GetInstance())
        return clock->GetTicks();
    // clock() counts CLOCKS_PER_SEC a second; the framework counts a million.
    const std::clock_t now = std::clock();
    if constexpr (CLOCKS_PER_SEC == kMQTicksPerSecond)
        return static_cast<MQTicks>(now);
    else
        return static_cast<MQTicks>(static_cast<double>(now) * kMQTicksPerSecond / CLOCKS_PER_SEC);
}

std::int64_t MQClock::CurrentSeconds()
{
    if (const MQClock* clock = GetInstance())
        return clock->GetSeconds();
    return static_cast<std::int64_t>(std::time(nullptr));
}
