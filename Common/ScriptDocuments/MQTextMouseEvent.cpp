// Mouse events of the script text.
#include "Common/ScriptDocuments/MQTextMouseEvent.h"

MQTextMouseEvent::MQTextMouseEvent(const MQMouseEvent& event, std::int32_t elementType, MQSPText* text)
    : MQMouseEvent(event), mElementType(elementType), mText(text)
{
}

MQTextMouseEvent::~MQTextMouseEvent() = default;
