// The last-input record that every input event stamps, and the idle test
// that keeps background work away from typing.
#pragma once

#include "Common/Foundation/MQClock.h"

#include <cstdint>

enum class MQInputKind : int {
    Plain = 0,
    Mouse = 1,
    Key = 2,
};

// The user counts as idle once the accumulator of IsUserIdle reaches this.
inline constexpr double kMQIdleThreshold = 333333.0;

// The processor clock now.
MQTicks GetTicks();

MQTicks GetLastInputTicks();
void SetLastInputTicks(MQTicks ticks);
MQTicks GetTicksSinceLastInput();
// Wall-clock seconds since the last input event.
std::int64_t GetSecondsSinceLastInput();
MQInputKind GetLastInputKind();

// Adds the processor time since the last input to an accumulator that every
// input event resets, and answers whether it has reached the threshold. The
// sum grows by the whole time since the input on every call, so frequent
// callers and a busy process become idle sooner.
bool IsUserIdle();

// What the input-event constructors do: kind Plain, accumulator 0, last
// input ticks from the event and last input time from the wall clock now.
void StampLastInput(MQTicks eventTicks);
void SetLastInputKind(MQInputKind kind);
