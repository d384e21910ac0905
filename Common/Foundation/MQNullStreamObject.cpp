// Anchors the null stream object's vtable.
#include "Common/Foundation/MQNullStreamObject.h"

MQNullStreamObject::~MQNullStreamObject() = default;
