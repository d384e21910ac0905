// The desktop preferences factory: makes desktop stores for the application id.
#pragma once

#include "Common/Foundation/MQPreferencesFactory.h"

class MCPreferencesFactory : public MQPreferencesFactory {
public:
    MQPreferenceImp* NewPreference() override;

    // Installs a desktop factory as the process-wide one.
    static void Install();
};
