// Language names over QLocale.
#include "Desktop/Framework/MCLocale.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include <QLocale>
#include <QString>

#include <stdexcept>

namespace {
// Turns language codes into display names with QLocale and a few display names back into codes.
// The two directions differ in reach: a code may be of any language QLocale knows, while a name
// other than French or the two for English throws.
constexpr const char* kEnglish = "English";
constexpr const char* kEnglishUnitedStates = "English (United States)";
} // namespace

MCLocale::~MCLocale() = default;

void MCLocale::Install() { MQLocale::SetInstance(std::make_unique<MCLocale>()); }

MQString MCLocale::GetDisplayNameForCountryCode(const MQString& languageCode)
{
    const QLocale locale(QString::fromLatin1(languageCode.c_str()));
    // QLocale falls back to the C locale for a code it does not know, so such a code gets an empty
    // name.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    MQString name(StdString(QLocale::languageToString(locale.language())));
    if (name == MQString(kEnglish))
        return kEnglishUnitedStates;
    return name;
}

MQString MCLocale::GetCountryCodeForDisplayName(const MQString& displayName)
{
    if (displayName == MQString(kEnglish) || displayName == MQString(kEnglishUnitedStates))
        return "en";
    if (displayName == MQString("French"))
        return "french";
    throw std::domain_error("language \"" + displayName.str() +
                            "\" is not supported. Add it to MQLocale::GetCountryCodeForDisplayName");
}
