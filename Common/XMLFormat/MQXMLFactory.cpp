#include "Common/XMLFormat/MQXMLFactory.h"

#include "Common/XMLFormat/MQXercesXMLFactory.h"

MQXMLFactory& MQXMLFactory::Get()
{
    if (!GetInstance())
        SetInstance(std::make_unique<MQXercesXMLFactory>());
    return *GetInstance();
}
