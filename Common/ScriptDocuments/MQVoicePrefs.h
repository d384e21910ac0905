// A script's reading-aloud settings: the narrator, whose actor reads every
// paragraph that is not dialogue, and the elements that are not read.
#pragma once

#include "Common/ScriptDocuments/MQCharacter.h"

#include "Common/Foundation/MQStreamObject.h"

#include <set>
#include <string>

class MQVoicePrefs : public MQStreamObject {
public:
    using ElementSet = std::set<std::string>;

    MQVoicePrefs() = default;
    MQVoicePrefs(const MQVoicePrefs&) = default;
    MQVoicePrefs& operator=(const MQVoicePrefs&) = default;
    ~MQVoicePrefs() override;

    // The skipped elements as a set of names marked removed (upper case),
    // then the narrator, each a nested object. Reading adds to the set.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    MQCharacter GetNarrator() const { return mNarrator; }
    void SetNarrator(const MQCharacter& narrator) { mNarrator = narrator; }
    ElementSet GetSkippedElements() const { return mSkipped; }
    void SetSkippedElements(const ElementSet& elements) { mSkipped = elements; }

private:
    ElementSet mSkipped;
    MQCharacter mNarrator;
};
