// Language names and codes of the platform's locales.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

class MQLocale : public MQAbstractSingleton<MQLocale> {
public:
    ~MQLocale() override;

    // The name of that language's locale; empty when the platform has none.
    virtual MQString GetDisplayNameForCountryCode(const MQString& languageCode) = 0;
    // The code of a supported language's display name; std::domain_error
    // for any other.
    virtual MQString GetCountryCodeForDisplayName(const MQString& displayName) = 0;
};
