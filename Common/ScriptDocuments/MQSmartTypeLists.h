// The SmartType lists of a script text: characters, extensions, scene
// intros, locations, times of day and transitions, with the two separators
// that join heading parts. The paragraph parsers read only the names.
#pragma once

#include "Common/ScriptDocuments/MQCharacter.h"

#include "Common/Foundation/MQNameObject.h"

#include <string>
#include <vector>

struct MQSmartTypeLists {
    std::vector<MQCharacter> characters;
    std::vector<MQNameObject> extensions;
    std::vector<MQNameObject> sceneIntros;
    std::vector<MQNameObject> locations;
    std::vector<MQNameObject> timesOfDay;
    std::vector<MQNameObject> transitions;
    std::string sceneIntroSeparator = ". ";
    std::string timeOfDaySeparator = " - ";
};
