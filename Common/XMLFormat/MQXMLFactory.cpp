#include "Common/XMLFormat/MQXMLFactory.h"

#include "Common/XMLFormat/MQXMLUserDataCollection.h"
#include "Common/XMLFormat/MQXercesXMLFactory.h"

MQXMLFactory& MQXMLFactory::Get()
{
    if (!GetInstance()) {
        SetInstance(std::make_unique<MQXercesXMLFactory>());
        // From now on paragraph runs keep their user data as XML.
        MQXMLUserDataCollection::Install();
    }
    return *GetInstance();
}
