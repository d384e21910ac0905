// The desktop locale service over QLocale.
#pragma once

#include "Common/Framework/MQLocale.h"

class MCLocale : public MQLocale {
public:
    ~MCLocale() override;

    static void Install();

    // "English" is answered as "English (United States)".
    MQString GetDisplayNameForCountryCode(const MQString& languageCode) override;
    // English (either name) and French only.
    MQString GetCountryCodeForDisplayName(const MQString& displayName) override;
};
