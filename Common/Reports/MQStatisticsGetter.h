// Counts what the statistics and character reports print, one step of at
// most 100 paragraphs at a time under the report's progress window: words
// and paragraphs of the script and of each element, per character the
// cues, dialogue words, partners, scenes and long speeches, per scene its
// words, characters and the other scenes at its location, and the use of
// a fixed list of profane words. It never changes the text.
#pragma once

#include "Common/Foundation/MQIncrementalActionTaker.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class MQElement;
class MQSPText;

struct MQCharacterSceneEntry {
    std::string heading;
    std::int32_t pageIndex = 0;
    // Cues in the scene, plus 1 when the character is in its cast without
    // speaking.
    std::int32_t count = 0;
};

struct MQCharacterStatistics {
    std::string name;
    std::int32_t nonSpeakingScenes = 0;
    std::int32_t dialogueWords = 0;
    std::int32_t cues = 0;
    // Percent of all cues, and of the words of every "Dialogue" paragraph.
    std::int32_t cueShare = 0;
    std::int32_t dialogueShare = 0;
    std::vector<MQCharacterSceneEntry> scenes;
    // Pages of speeches past 100 words, repeats kept.
    std::vector<std::int32_t> longSpeechPages;
    // Most often next to it in consecutive cues; empty when none.
    std::string partner;
};

struct MQSceneStatistics {
    std::string heading;
    std::int32_t words = 0;
    std::vector<std::string> characters;
    std::int32_t pageIndex = 0;
    // "<heading> <entry> <page label>" of every other scene at the same
    // location.
    std::vector<std::string> sameLocation;
};

struct MQProfanityStatistics {
    std::string word;
    std::int32_t uses = 0;
    std::set<std::string> speakers;
    std::set<std::int32_t> pages;
};

struct MQStatisticsResults {
    std::int32_t totalWords = 0;
    std::int32_t totalParagraphs = 0;
    // One per element definition, in the script's element order.
    std::vector<std::int32_t> elementParagraphs;
    std::vector<std::int32_t> elementWordShares;
    std::vector<MQCharacterStatistics> characters;
    std::vector<MQSceneStatistics> scenes;
    std::vector<MQProfanityStatistics> profanities;
};

class MQStatisticsGetter : public MQIncrementalActionTaker {
public:
    static constexpr int kParagraphsPerStep = 100;
    // Dialogue words since the cue past which a speech is long.
    static constexpr std::int32_t kLongSpeechWords = 100;

    // The text stays the caller's.
    explicit MQStatisticsGetter(MQSPText* text);
    ~MQStatisticsGetter() override;

    // The step value is the text offset reached; the count the text length.
    bool DoStep(int& step);
    int GetStepCount() const;
    bool TakeStep(int* progress) final { return DoStep(*progress); }
    int GetTotalSteps() final { return GetStepCount(); }
    void OnStopped() override {}

    // Meaningful once a step answered false.
    MQStatisticsResults GetResults() const { return mResults; }

    // The words the profanity count knows, in the order they are tried.
    static const std::vector<std::string>& ProfanityTable();

private:
    struct Paragraph {
        std::int32_t start = 2147483647;
        std::int32_t end = 0;
        const MQElement* element = nullptr;
        std::int32_t type = 0;
        std::vector<std::string> words;
        std::string previousSpeaker;
        std::string speaker;
        bool inSpeech = false;
        std::int32_t pageIndex = 0;
        std::int32_t speechWords = 0;
        bool IsEmpty() const { return end == 0 && start == 2147483647; }
    };
    struct SceneTally {
        std::string number;
        std::string heading;
        std::int32_t words = 0;
        std::int32_t pageIndex = 0;
    };
    struct CharacterTally {
        std::int32_t cues = 0;
        std::int32_t nonSpeakingScenes = 0;
        std::int32_t dialogueWords = 0;
        std::map<std::int32_t, std::int32_t> perScene;
        std::map<std::string, std::int32_t> partners;
        std::vector<std::int32_t> longSpeechPages;
    };
    struct ProfanityTally {
        std::int32_t uses = 0;
        std::set<std::string> speakers;
        std::set<std::int32_t> pages;
    };

    Paragraph ReadParagraph() const;
    void CountParagraphs(int& step);
    void Finish();

    MQStatisticsResults mResults;
    std::int32_t mWords = 0;
    std::int32_t mParagraphs = 0;
    std::int32_t mCues = 0;
    std::vector<SceneTally> mScenes;
    std::map<std::string, CharacterTally> mCharacters;
    std::map<std::string, std::int32_t> mElementParagraphs;
    std::map<std::string, std::int32_t> mElementWords;
    std::map<std::string, ProfanityTally> mProfanities;
    Paragraph mParagraph;
    MQSPText* mText;
    std::int32_t mSceneIndex = -1;
};
