// Key events mark the last input as a key.
#include "Common/Foundation/MQKeyEvent.h"

#include "Common/Foundation/MQIdleTime.h"

MQKeyEvent::MQKeyEvent(bool commandDown, bool optionDown, bool shiftDown, MQTicks ticks, const MQKey& key)
    : MQEvent(commandDown, optionDown, shiftDown, ticks), mKey(key)
{
    SetLastInputKind(MQInputKind::Key);
}

MQKeyEvent::MQKeyEvent(const MQKey& key) : mKey(key)
{
    SetLastInputKind(MQInputKind::Key);
}

MQKeyEvent::MQKeyEvent(const MQKeyEvent& other) : MQEvent(other), mKey(other.mKey)
{
    SetLastInputKind(MQInputKind::Key);
}

MQKeyEvent::~MQKeyEvent() = default;
