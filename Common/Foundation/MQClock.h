// The clocks that timed and idle work read: processor ticks and wall-clock
// seconds, replaceable as a whole so that tests control time.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

// Processor-clock ticks: 1,000,000 a second, unsigned 32-bit, compared
// unsigned (so they wrap).
using MQTicks = std::uint32_t;

inline constexpr MQTicks kMQTicksPerSecond = 1000000;

// Without an installed clock the system's clocks are read: clock() for the
// ticks and time() for the seconds.
class MQClock : public MQAbstractSingleton<MQClock> {
public:
    ~MQClock() override;

    virtual MQTicks GetTicks() const = 0;
    virtual std::int64_t GetSeconds() const = 0;

    // Through the installed clock, or the system's when none is installed.
    static MQTicks CurrentTicks();
    static std::int64_t CurrentSeconds();
};
