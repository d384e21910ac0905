// The identity interface.
#include "Common/Foundation/MQIdentityObject.h"

MQIdentityObject::~MQIdentityObject() = default;
