// The assign voices dialog's model: the script's actors and their voices,
// which actor speaks for each character, the Narrator's actor and the
// elements it reads; copies of all of it for Cancel.
#pragma once

#include "Common/Dialogs/MQSpeechEditNarratorPanel.h"

#include "Common/ScriptDocuments/MQActor.h"
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQVoicePrefs.h"

#include <cstdint>
#include <string>
#include <vector>

class MQSPText;

// One element definition and whether the Narrator reads it.
struct MQElementPrefs {
    MQElement element;
    bool read = false;
};

class MQAssignVoicesDialog : public MQSpeechEditNarratorPanel {
public:
    static constexpr const char* kNarratorName = "Narrator";
    // The base of a new actor's name, a number after it.
    static constexpr const char* kNewActorBaseName = "Actor ";
    static constexpr const char* kPreviewPhrase = "Hello, my name is ";

    // Takes the copies, posts "Editing Voices" (a reading player stops)
    // and loads the element flags.
    explicit MQAssignVoicesDialog(MQSPText& text);
    ~MQAssignVoicesDialog() override;

    void AddNarratorElement(std::int32_t elementIndex, bool notRead) override;
    bool IsNarratorElement(std::int32_t entry) const override;

    MQSPText& GetText() const { return mText; }

    // The slider stops 20, 40, 60, 80 and 100 are the codes 0 to 4; any
    // value between them is code 4.
    static double SliderValueForCode(std::int32_t code);
    static std::int32_t CodeForSliderValue(double value);

    // ---- Characters.
    std::int32_t GetCharacterCount() const;
    // In capitals when the Character element has them; empty outside.
    std::string GetCharacterName(std::int32_t index) const;
    // The row of the character's actor, -1 when no actor has its name.
    std::int32_t GetActorRowOfCharacter(std::int32_t index) const;
    void AssignActor(std::int32_t character, std::int32_t actor);

    // ---- Narrator.
    const std::vector<MQElementPrefs>& GetElementEntries() const { return mEntries; }
    // The element's display name; empty outside.
    std::string GetNaratorName(std::int32_t entry) const;
    void ToggleRead(std::int32_t entry);
    // The row of the Narrator's actor, -1 when no actor has its name.
    std::int32_t GetNarratorActorRow() const;

    // ---- Actors.
    const std::vector<MQActor>& GetActors() const { return mActors; }
    // Empty outside.
    std::string GetCharacterActorName(std::int32_t index) const;
    // Refused: an empty name, or one equal byte for byte to another actor's
    // (with checkAll, to the selected one's too).
    bool ValidNewActorName(const std::string& name, std::int32_t selected, bool checkAll) const;
    // The base name with the number of actors, counted up until no actor
    // has the name.
    std::string NewActorName() const;
    // That name and the first default actor's voice, at the end; answers
    // its row.
    std::int32_t NewActor();
    // The actor and every character and the Narrator that it speaks for
    // take the new name; false (nothing changes) when the name is refused
    // or is the actor's already.
    bool RenameActor(std::int32_t index, const std::string& name);
    void DeleteActor(std::int32_t index);
    void SetActorVoice(std::int32_t index, const MQVoiceSpec& voice);

    // The Narrator speaks with the actor at the row (none: no actor), the
    // read flags are stored.
    void Ok(std::int32_t narratorActorRow);
    // Actors, voice settings and characters as they were.
    void Cancel();

private:
    bool CharactersInCapitals() const;

    MQSPText& mText;
    std::vector<MQElementPrefs> mEntries;
    std::vector<MQActor> mSavedActors;
    MQVoicePrefs mSavedPrefs;
    std::vector<MQCharacter> mSavedCharacters;
};
