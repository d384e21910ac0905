// The desktop preferences factory.
#include "Desktop/Foundation/MCPreferencesFactory.h"

#include "Desktop/Foundation/MCPreference.h"

MQPreferenceImp* MCPreferencesFactory::NewPreference()
{
    // A new store on each call; the factory keeps no hold of it.
    return new MCPreference(GetApplicationId());
}

void MCPreferencesFactory::Install()
{
    // A factory already of this type stays, so calling again changes nothing.
    if (!dynamic_cast<MCPreferencesFactory*>(MQAbstractSingleton<MQPreferencesFactory>::GetInstance()))
        SetInstance(std::make_unique<MCPreferencesFactory>());
}
