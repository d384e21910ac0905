// Input events stamp the last-input record when they are made.
#include "Common/Foundation/MQEvent.h"

#include "Common/Foundation/MQIdleTime.h"

MQEvent::MQEvent() : mTicks(::GetTicks()) // the clock, not the member of that name
{
    StampLastInput(mTicks);
}

MQEvent::MQEvent(bool commandDown, bool optionDown, bool shiftDown, MQTicks ticks)
    : mCommandDown(commandDown), mOptionDown(optionDown), mShiftDown(shiftDown), mTicks(ticks)
{
    StampLastInput(mTicks);
}

MQEvent::MQEvent(const MQEvent& other)
    : mCommandDown(other.mCommandDown), mOptionDown(other.mOptionDown), mShiftDown(other.mShiftDown),
      mTicks(other.mTicks), mHandled(other.mHandled)
{
    StampLastInput(mTicks);
}

MQEvent::~MQEvent() = default;
