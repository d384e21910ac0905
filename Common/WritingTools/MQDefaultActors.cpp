/*
 * Builds the starting list of actors from a fixed table: for each row the names are looked up, a
 * voice key is found, and both go into an MQActor. The voice search tries the name first and then
 * gender and age, so a row can still get a key when its named voice is not installed.
 */
#include "Common/WritingTools/MQDefaultActors.h"

#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <cstdlib>

namespace {

constexpr const char* kStrings = "Additional Strings";
constexpr std::int32_t kMale = 1;
constexpr std::int32_t kFemale = 2;
constexpr const char* kMike = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\MSMike";
constexpr const char* kSam = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\MSSam";
constexpr const char* kMary = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\MSMary";

// name and voiceName are entry numbers in kStrings, not text. The first row is named by entry 1
// and asks for the voice named by entry 12, else for a male voice near 36.
struct DefaultActor {
    std::int32_t name;
    std::int32_t voiceName;
    std::int32_t gender;
    std::int32_t age;
    const char* windowsVoice;
    std::int32_t rate;
    std::int32_t pitch;
};

constexpr DefaultActor kActors[] = {
    {1, 12, kMale, 36, kMike, 2, 3},   {2, 13, kMale, 36, kSam, 2, 2},    {3, 11, kFemale, 36, kMary, 2, 2},
    {4, 17, kFemale, 36, kMary, 2, 2}, {5, 15, kMale, 6, kMike, 2, 3},    {6, 18, kMale, 6, kMary, 2, 1},
    {7, 18, kFemale, 6, kMary, 2, 2},  {8, 18, kFemale, 6, kMary, 2, 3},  {9, 14, kMale, 66, kSam, 2, 2},
    {10, 16, kFemale, 66, kMary, 1, 2},
};

} // namespace

std::string FindVoiceKeyFor(const std::string& name, std::int32_t gender, std::int32_t age)
{
    MQTextToSpeechEngine* engine = MQTextToSpeechEngine::GetInstance();
    if (engine == nullptr)
        return std::string();
    const std::string named = engine->FindVoice(name);
    if (!named.empty())
        return named;
    const std::vector<MQTextToSpeechEngineImp::Voice>& voices = engine->GetImp().GetVoices();
    if (voices.empty())
        return std::string();
    // The first voice is only where the search starts: one of the right gender replaces one of
    // another at any age, then a strictly smaller age difference wins. For male and 36, with
    // female 30, male 60 and male 30, the choice moves to 60 (24 off) and then to 30 (6 off). With
    // no voice of that gender the first one stays.
    const MQTextToSpeechEngineImp::Voice* best = &voices.front();
    for (const MQTextToSpeechEngineImp::Voice& voice : voices) {
        if (voice.gender == gender
            && (best->gender != gender || std::abs(voice.age - age) < std::abs(best->age - age)))
            best = &voice;
    }
    return best->key;
}

void MakeDefaultActors(std::vector<MQActor>& actors)
{
    actors.clear();
    if (!MQTextToSpeechEngine::IsAvailable())
        return;
    for (const DefaultActor& actor : kActors) {
        const std::string name = MQStringResourceMgr::LookUp(MQNamedId(kStrings, actor.name));
        const std::string voiceName = MQStringResourceMgr::LookUp(MQNamedId(kStrings, actor.voiceName));
        const MQVoiceSpec voice(FindVoiceKeyFor(voiceName, actor.gender, actor.age), actor.windowsVoice, actor.rate,
                                actor.pitch, 0, 2);
        actors.emplace_back(name, voice);
    }
}
