// The graphics factory singleton.
#include "Common/Framework/MQGraphicsFactory.h"

#include "Common/Foundation/MQException.h"

MQGraphicsFactory::~MQGraphicsFactory() = default;

MQGraphicsFactory& MQGraphicsFactory::Get()
{
    MQGraphicsFactory* factory = GetInstance();
    // The instance is a pointer that can be null, so it is checked before being dereferenced.
    MQ_ASSERT(factory != nullptr);
    return *factory;
}
