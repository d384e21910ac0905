// The string-resource factory singleton.
#include "Common/Foundation/MQStringResourceFactory.h"

#include "Common/Foundation/MQXMLStringResourceFactory.h"

#include <memory>
#include <mutex>

// Hands out the installed factory, first installing a default one when there is none.
MQStringResourceFactory::~MQStringResourceFactory() = default;

MQStringResourceFactory* MQStringResourceFactory::GetInstance()
{
    if (MQStringResourceFactory* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Asked again under the lock, since another thread may have installed a factory meanwhile, and
    // replacing it could invalidate a pointer already handed out.
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQXMLStringResourceFactory>());
    return MQAbstractSingleton::GetInstance();
}
