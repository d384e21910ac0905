// String resources over the string tables.
#include "Common/Foundation/MQXMLStringResourceFactory.h"

#include "Common/Foundation/MQXMLStringResource.h"

MQStringResourceImp* MQXMLStringResourceFactory::CreateStringResource(int32_t id) { return new MQXMLStringResource(id); }
