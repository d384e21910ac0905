// Anchors the stream-object vtable.
#include "Common/Foundation/MQStreamObject.h"

MQStreamObject::~MQStreamObject() = default;
