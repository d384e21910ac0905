// A numbered string resource looked up by its decimal key.
#include "Common/Foundation/MQXMLStringResource.h"

#include "Common/Foundation/MQXMLStringMgr.h"

std::string MQXMLStringResource::GetString() const { return MQXMLStringMgr::GetInstance()->GetStringForId(GetId()); }
