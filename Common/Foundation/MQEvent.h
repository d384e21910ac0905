// The base of the input events the platform views hand to the core. Making
// one, copies included, stamps the last-input record that the idle test reads.
#pragma once

#include "Common/Foundation/MQClock.h"

class MQEvent {
public:
    // No modifiers, the processor clock now.
    MQEvent();
    MQEvent(bool commandDown, bool optionDown, bool shiftDown, MQTicks ticks);
    MQEvent(const MQEvent& other);
    MQEvent& operator=(const MQEvent&) = default;
    virtual ~MQEvent();

    bool IsCommandDown() const { return mCommandDown; }
    bool IsOptionDown() const { return mOptionDown; }
    bool IsShiftDown() const { return mShiftDown; }
    MQTicks GetTicks() const { return mTicks; }
    bool WasHandled() const { return mHandled; }
    // There is no way back to unhandled.
    void SetHandled() { mHandled = true; }

private:
    bool mCommandDown = false;
    bool mOptionDown = false;
    bool mShiftDown = false;
    MQTicks mTicks = 0;
    bool mHandled = false;
};
