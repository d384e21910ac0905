// The engine's monotonic time source, replaceable so that caret blinking,
// auto-scroll pacing and typing times can be driven by tests.
#pragma once

#include <cstdint>

class TeClock {
public:
    virtual ~TeClock();
    // Milliseconds from an arbitrary start; never goes backwards.
    virtual std::int64_t Milliseconds() const = 0;

    // The clock in use: the steady system clock unless one was installed.
    static const TeClock& Current();
    // Installs a clock (none: the system clock again); answers the previous.
    static const TeClock* Install(const TeClock* clock);
};

// Sixtieths of a second, the unit of caret blinking.
std::uint32_t TeTickCount();
// Milliseconds, the unit of auto-scroll pacing and typing times.
std::int64_t TeMilliseconds();
