// Setting the process locale from the string tables.
#include "Common/Shell/MQAppLocale.h"

#include "Common/Foundation/MQXMLStringMgr.h"

#include <clocale>

// Offers the C library one locale name after another and answers the name that setlocale reports
// for the first it accepts.
std::string SetAppLocale()
{
    std::string name;
    if (MQXMLStringMgr* strings = MQXMLStringMgr::GetInstance())
        name = strings->GetString(kAppLocaleKey);
    for (const std::string& candidate : {name, std::string(kFallbackLocale), std::string("C")}) {
        // To setlocale an empty name means the environment's locale, so it must be skipped.
        if (candidate.empty())
            continue;
        if (const char* set = std::setlocale(LC_ALL, candidate.c_str()))
            return set;
    }
    return "C";
}
