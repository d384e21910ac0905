// The preference handle and the feature switches.
#include "Common/Foundation/MQPreference.h"

#include "Common/Foundation/MQPreferencesFactory.h"

// Gives each new handle its store from the factory and looks up feature words in a stored text.
MQPreferenceImp::~MQPreferenceImp() = default;

MQPreference::MQPreference() : mImp(MQPreferencesFactory::GetInstance()->NewPreference()) {}

bool HasFeatureSwitch(const char* word)
{
    if (!word || !*word)
        return true;
    MQString switches;
    MQPreference().GetString("FuS", switches);
    // A plain substring search: "ab" is also found inside "cabin".
    return switches.str().find(word) != std::string::npos;
}
