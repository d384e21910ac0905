// A key press handed to the core.
#pragma once

#include "Common/Foundation/MQEvent.h"
#include "Common/Foundation/MQKey.h"

class MQKeyEvent : public MQEvent {
public:
    MQKeyEvent(bool commandDown, bool optionDown, bool shiftDown, MQTicks ticks, const MQKey& key);
    // No modifiers, the clock now.
    explicit MQKeyEvent(const MQKey& key);
    // Stamps the last-input record like a new event.
    MQKeyEvent(const MQKeyEvent& other);
    MQKeyEvent& operator=(const MQKeyEvent&) = default;
    ~MQKeyEvent() override;

    MQKey GetKey() const { return mKey; }

private:
    MQKey mKey;
};
