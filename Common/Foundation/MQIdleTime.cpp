// The process-wide last-input record.
#include "Common/Foundation/MQIdleTime.h"

namespace {

struct LastInputRecord {
    MQTicks ticks = 0;
    std::int64_t time = 0;
    std::uint32_t accumulator = 0;
    MQInputKind kind = MQInputKind::Plain;
};

// Main thread only, like every reader of it.
LastInputRecord gLastInput;

} // namespace

MQTicks GetTicks()
{
    return MQClock::CurrentTicks();
}

MQTicks GetLastInputTicks()
{
    return gLastInput.ticks;
}

void SetLastInputTicks(MQTicks ticks)
{
    gLastInput.ticks = ticks;
}

MQTicks GetTicksSinceLastInput()
{
    return GetTicks() - gLastInput.ticks;
}

std::int64_t GetSecondsSinceLastInput()
{
    return MQClock::CurrentSeconds() - gLastInput.time;
}

MQInputKind GetLastInputKind()
{
    return gLastInput.kind;
}

bool IsUserIdle()
{
    const MQTicks now = GetTicks();
    gLastInput.accumulator += now - gLastInput.ticks;
    return static_cast<double>(gLastInput.accumulator) >= kMQIdleThreshold;
}

void StampLastInput(MQTicks eventTicks)
{
    gLastInput.kind = MQInputKind::Plain;
    gLastInput.accumulator = 0;
    gLastInput.ticks = eventTicks;
    gLastInput.time = MQClock::CurrentSeconds();
}

void SetLastInputKind(MQInputKind kind)
{
    gLastInput.kind = kind;
}
