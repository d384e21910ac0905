// A clock that tests set by hand.
#include "Common/Foundation/MQManualClock.h"

MQManualClock::~MQManualClock() = default;

MQManualClock& MQManualClock::Install(MQTicks ticks, std::int64_t seconds)
{
    auto clock = std::make_unique<MQManualClock>(ticks, seconds);
    MQManualClock& result = *clock;
    MQClock::SetInstance(std::move(clock));
    return result;
}
