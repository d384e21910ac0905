// The steady clock and the installed replacement.
#include "TelaText/Engine/Base/TeClock.h"

#include <chrono>

namespace {

// Time comes through one installed pointer, with a steady clock built on first use as fallback.
// The helpers look the clock up on each call, so an installed replacement takes effect at once.
class SteadyClock : public TeClock {
public:
    std::int64_t Milliseconds() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

const SteadyClock& Steady()
{
    static const SteadyClock clock;
    return clock;
}

const TeClock* gInstalled = nullptr;

} // namespace

TeClock::~TeClock() = default;

const TeClock& TeClock::Current()
{
    return gInstalled != nullptr ? *gInstalled : Steady();
}

const TeClock* TeClock::Install(const TeClock* clock)
{
    const TeClock* previous = gInstalled;
    // Only the pointer is kept, so the clock must outlive its installation.
    gInstalled = clock;
    return previous;
}

std::uint32_t TeTickCount()
{
    // Multiplying first keeps the fraction: 50 ms gives 3000 / 1000 = 3 ticks.
    return static_cast<std::uint32_t>(TeClock::Current().Milliseconds() * 60 / 1000);
}

std::int64_t TeMilliseconds()
{
    return TeClock::Current().Milliseconds();
}
