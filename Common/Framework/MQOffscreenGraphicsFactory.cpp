// The off-screen graphics factory singleton.
#include "Common/Framework/MQOffscreenGraphicsFactory.h"

#include "Common/Foundation/MQException.h"

MQOffscreenGraphicsFactory::~MQOffscreenGraphicsFactory() = default;

MQOffscreenGraphicsFactory& MQOffscreenGraphicsFactory::Get()
{
    MQOffscreenGraphicsFactory* factory = GetInstance();
    // A reference leaves callers no null to test for, so a factory that is not there has to be
    // caught here.
    MQ_ASSERT(factory != nullptr);
    return *factory;
}
