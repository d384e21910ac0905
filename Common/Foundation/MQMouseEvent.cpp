// Mouse events mark the last input as a mouse action.
#include "Common/Foundation/MQMouseEvent.h"

#include "Common/Foundation/MQIdleTime.h"

// Each constructor, the copying one included, records the mouse as the last kind of input, so
// merely making an event has that effect.
MQMouseEvent::MQMouseEvent()
{
    SetLastInputKind(MQInputKind::Mouse);
}

MQMouseEvent::MQMouseEvent(bool commandDown, bool optionDown, bool shiftDown, MQTicks ticks,
                           std::int32_t clickCount, const MQGenericPoint<int>& point, bool secondaryButton)
    : MQEvent(commandDown, optionDown, shiftDown, ticks), mClickCount(clickCount), mPoint(point),
      mSecondaryButton(secondaryButton)
{
    SetLastInputKind(MQInputKind::Mouse);
}

MQMouseEvent::MQMouseEvent(const MQMouseEvent& other)
    : MQEvent(other), mClickCount(other.mClickCount), mPoint(other.mPoint), mSecondaryButton(other.mSecondaryButton)
{
    // A defaulted copy constructor would leave this call out; since it is written by hand, a new
    // field must be added to its initializer list too.
    SetLastInputKind(MQInputKind::Mouse);
}

MQMouseEvent::~MQMouseEvent() = default;
