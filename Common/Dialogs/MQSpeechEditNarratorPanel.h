// What the voices dialog knows of a script apart from the platform: its
// element table, its actors and its voice settings, and the Narrator's
// stored element set turned into one read flag per element and back.
#pragma once

#include <cstdint>
#include <vector>

class MQActor;
class MQElement;
class MQVoicePrefs;

class MQSpeechEditNarratorPanel {
public:
    // Sends the "Assign Voices" usage event.
    MQSpeechEditNarratorPanel(const std::vector<MQElement>& elements, std::vector<MQActor>& actors,
                              MQVoicePrefs& prefs);
    virtual ~MQSpeechEditNarratorPanel();

    // One entry for the element at the index, read unless notRead.
    virtual void AddNarratorElement(std::int32_t elementIndex, bool notRead) = 0;
    virtual bool IsNarratorElement(std::int32_t entry) const = 0;

    // An entry per element, in table order, read when its upper-case name
    // is in the set.
    void LoadElementFlags();
    // The set becomes the upper-case names of the entries read.
    void SaveElementFlags();

protected:
    const std::vector<MQElement>& mElements;
    std::vector<MQActor>& mActors;
    MQVoicePrefs& mPrefs;
};
