// Makes the preference stores and names their domain, the application id.
// The base factory makes file stores; a platform layer may install its own.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

class MQPreferenceImp;

class MQPreferencesFactory : public MQAbstractSingleton<MQPreferencesFactory> {
public:
    MQPreferencesFactory() = default;
    ~MQPreferencesFactory() override;

    // The installed factory; the base one is installed on first use.
    static MQPreferencesFactory* GetInstance();

    // A new store for the application id, owned by the caller.
    virtual MQPreferenceImp* NewPreference();
    // The main bundle's identifier; empty without a bundle.
    virtual MQString GetApplicationId();
};
