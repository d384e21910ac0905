// Key events of the script text.
#include "Common/ScriptDocuments/MQTextKeyEvent.h"

MQTextKeyEvent::MQTextKeyEvent(const MQKeyEvent& event, const MQElement* element, MQSPText* text)
    : MQKeyEvent(event), mElement(element), mText(text)
{
}

MQTextKeyEvent::~MQTextKeyEvent() = default;
