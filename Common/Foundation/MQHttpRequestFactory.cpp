// Out of line so that the vtable has one home.
#include "Common/Foundation/MQHttpRequestFactory.h"

MQHttpRequestFactory::~MQHttpRequestFactory() = default;
