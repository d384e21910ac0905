// Text events.
#include "Common/Foundation/MQTextEvent.h"

MQTextEvent::MQTextEvent(std::uint32_t flags) : mFlags(flags) {}

MQTextEvent::~MQTextEvent() = default;
