// The preferences factory singleton.
#include "Common/Foundation/MQPreferencesFactory.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQFilePreference.h"

#include <mutex>

MQPreferencesFactory::~MQPreferencesFactory() = default;

MQPreferencesFactory* MQPreferencesFactory::GetInstance()
{
    if (MQPreferencesFactory* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQPreferencesFactory>());
    return MQAbstractSingleton::GetInstance();
}

MQPreferenceImp* MQPreferencesFactory::NewPreference()
{
    return new MQFilePreference(GetApplicationId());
}

MQString MQPreferencesFactory::GetApplicationId()
{
    static const MQString identifier = MCCBundle().GetIdentifierText();
    return identifier;
}
