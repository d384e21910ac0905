// The string-resource factory singleton.
#include "Common/Foundation/MQStringResourceFactory.h"

#include "Common/Foundation/MQXMLStringResourceFactory.h"

#include <mutex>

MQStringResourceFactory::~MQStringResourceFactory() = default;

MQStringResourceFactory* MQStringResourceFactory::GetInstance()
{
    if (MQStringResourceFactory* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(new MQXMLStringResourceFactory);
    return MQAbstractSingleton::GetInstance();
}
