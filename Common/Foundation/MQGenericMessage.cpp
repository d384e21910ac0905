// The message interface and the plain message.
#include "Common/Foundation/MQGenericMessage.h"

MQMessage::~MQMessage() = default;

MQGenericMessage::~MQGenericMessage() = default;
