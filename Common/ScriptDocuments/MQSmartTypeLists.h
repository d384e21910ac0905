// A view of a script text's SmartType lists (its text data holds them):
// characters, extensions, scene intros, locations, times of day and
// transitions, with the two separators that join heading parts. The
// paragraph parsers read only the names.
#pragma once

#include "Common/ScriptDocuments/MQCharacter.h"

#include "Common/Foundation/MQNameObject.h"

#include <string>
#include <vector>

struct MQSmartTypeLists {
    const std::vector<MQCharacter>& characters;
    const std::vector<MQNameObject>& extensions;
    const std::vector<MQNameObject>& sceneIntros;
    const std::vector<MQNameObject>& locations;
    const std::vector<MQNameObject>& timesOfDay;
    const std::vector<MQNameObject>& transitions;
    const std::string& sceneIntroSeparator;
    const std::string& timeOfDaySeparator;

    // Empty lists with the default separators.
    static const MQSmartTypeLists& None();
};
