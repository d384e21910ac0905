// The assign voices dialog's model.
#include "Common/Dialogs/MQAssignVoicesDialog.h"

#include "Common/Editor/MQTextToSpeechPlayer.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/WritingTools/MQDefaultActors.h"

namespace {

// Indexed by voice code, so the order is the mapping: code 0 is 20 and code 4 is 100.
constexpr double kVoiceSliderStops[] = {20.0, 40.0, 60.0, 80.0, 100.0};

} // namespace

// The saved copies are taken before any edit can happen. Characters have no working copy: the
// methods below change them in the text's own data, and mSavedCharacters is what lets Cancel undo
// that.
MQAssignVoicesDialog::MQAssignVoicesDialog(MQSPText& text)
    : MQSpeechEditNarratorPanel(text.GetElementVector(), text.GetTextData().GetActors(),
                                text.GetTextData().GetVoicePrefs()),
      mText(text), mSavedActors(text.GetTextData().GetActors()), mSavedPrefs(text.GetTextData().GetVoicePrefs()),
      mSavedCharacters(text.GetTextData().GetSmartTypeCharacters())
{
    MQNotificationCenter::GetInstance().PostNotification(kEditingVoices);
    // Called from this constructor's body, when mEntries exists and virtual calls reach the
    // overrides of this class.
    LoadElementFlags();
}

MQAssignVoicesDialog::~MQAssignVoicesDialog() = default;

// The flag is turned round, since an entry stores whether the element is read. The entry holds a
// copy of the element. An index out of range adds no entry, so an entry's row need not equal its
// element index.
void MQAssignVoicesDialog::AddNarratorElement(std::int32_t elementIndex, bool notRead)
{
    if (elementIndex < 0 || static_cast<std::size_t>(elementIndex) >= mElements.size())
        return;
    mEntries.push_back({mElements[static_cast<std::size_t>(elementIndex)], !notRead});
}

// Takes a row of mEntries, not an element index. A row out of range counts as not read.
bool MQAssignVoicesDialog::IsNarratorElement(std::int32_t entry) const
{
    return entry >= 0 && static_cast<std::size_t>(entry) < mEntries.size() && mEntries[static_cast<std::size_t>(entry)].read;
}

double MQAssignVoicesDialog::SliderValueForCode(std::int32_t code)
{
    // Code 2 gives 60. A code outside 0 to 4, such as 7 or -1, gives the last stop, 100.
    return kVoiceSliderStops[code >= 0 && code < 5 ? code : 4];
}

std::int32_t MQAssignVoicesDialog::CodeForSliderValue(double value)
{
    // Only an exact stop matches: 60 gives code 2, while 50 or 10 falls through to 4. The loop
    // leaves out 100 because the final return covers it.
    for (std::int32_t code = 0; code < 4; ++code)
        if (value == kVoiceSliderStops[code])
            return code;
    return 4;
}

bool MQAssignVoicesDialog::CharactersInCapitals() const
{
    // A list without a Character element gives null, which counts as no capitals.
    const MQElement* character = FindElementByType(mElements, MQElement::kCharacterType);
    return character != nullptr && (character->GetFontSpec().GetStyle() & MQFontSpec::kAllCaps) != 0;
}

std::int32_t MQAssignVoicesDialog::GetCharacterCount() const
{
    return static_cast<std::int32_t>(mText.GetTextData().GetSmartTypeCharacters().size());
}

std::string MQAssignVoicesDialog::GetCharacterName(std::int32_t index) const
{
    const std::vector<MQCharacter>& characters = mText.GetTextData().GetSmartTypeCharacters();
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size())
        return std::string();
    std::string name = characters[static_cast<std::size_t>(index)].GetName();
    // Only the local copy is raised to capitals; the stored name keeps its own spelling.
    if (CharactersInCapitals())
        ToUpperRange(name.begin(), name.end());
    return name;
}

// Characters refer to actors by name, so the row is found by comparing names, and the first match
// wins. The row goes stale as soon as an actor before it is deleted.
std::int32_t MQAssignVoicesDialog::GetActorRowOfCharacter(std::int32_t index) const
{
    const std::vector<MQCharacter>& characters = mText.GetTextData().GetSmartTypeCharacters();
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size())
        return -1;
    const std::string actor = characters[static_cast<std::size_t>(index)].GetActorName();
    for (std::size_t i = 0; i < mActors.size(); ++i)
        if (mActors[i].GetName() == actor)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Stores the actor's name, not its row, which is why RenameActor has to visit the characters. The
// change goes straight into the text's data, and Cancel puts the saved list back.
void MQAssignVoicesDialog::AssignActor(std::int32_t character, std::int32_t actor)
{
    std::vector<MQCharacter>& characters = mText.GetTextData().GetSmartTypeCharacters();
    if (character < 0 || static_cast<std::size_t>(character) >= characters.size() || actor < 0 ||
        static_cast<std::size_t>(actor) >= mActors.size())
        return;
    characters[static_cast<std::size_t>(character)].SetActorName(mActors[static_cast<std::size_t>(actor)].GetName());
}

std::string MQAssignVoicesDialog::GetNaratorName(std::int32_t entry) const
{
    if (entry < 0 || static_cast<std::size_t>(entry) >= mEntries.size())
        return std::string();
    return mEntries[static_cast<std::size_t>(entry)].element.GetLocalizedName();
}

void MQAssignVoicesDialog::ToggleRead(std::int32_t entry)
{
    // Flips the flag in mEntries alone; Ok is the step that saves the flags.
    if (entry >= 0 && static_cast<std::size_t>(entry) < mEntries.size())
        mEntries[static_cast<std::size_t>(entry)].read = !mEntries[static_cast<std::size_t>(entry)].read;
}

std::int32_t MQAssignVoicesDialog::GetNarratorActorRow() const
{
    const std::string actor = mPrefs.GetNarrator().GetActorName();
    for (std::size_t i = 0; i < mActors.size(); ++i)
        if (mActors[i].GetName() == actor)
            return static_cast<std::int32_t>(i);
    return -1;
}

// The index is a row of actors, not of characters. Ok relies on the empty result for a row of -1
// to leave the Narrator without an actor.
std::string MQAssignVoicesDialog::GetCharacterActorName(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mActors.size() ? mActors[static_cast<std::size_t>(index)].GetName()
                                                                          : std::string();
}

// With actors A and B and row 0 selected, "A" is accepted when checkAll is false, since an actor
// may keep its own name, and refused when it is true. "B" is refused either way.
bool MQAssignVoicesDialog::ValidNewActorName(const std::string& name, std::int32_t selected, bool checkAll) const
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < mActors.size(); ++i) {
        if (!checkAll && static_cast<std::int32_t>(i) == selected)
            continue;
        if (mActors[i].GetName() == name)
            return false;
    }
    return true;
}

std::string MQAssignVoicesDialog::NewActorName() const
{
    // With three actors the first try is "Actor 3"; if that is taken, "Actor 4" follows. The loop
    // ends because a finite list can block only so many numbers.
    std::size_t number = mActors.size();
    std::string name = kNewActorBaseName + std::to_string(number);
    while (!ValidNewActorName(name, -1, true))
        name = kNewActorBaseName + std::to_string(++number);
    return name;
}

std::int32_t MQAssignVoicesDialog::NewActor()
{
    std::vector<MQActor> defaults;
    MakeDefaultActors(defaults);
    MQActor actor(NewActorName());
    // With no default actors, the new one keeps the voice it was constructed with.
    if (!defaults.empty())
        actor.SetVoiceSpec(defaults.front().GetVoiceSpec());
    mActors.push_back(actor);
    return static_cast<std::int32_t>(mActors.size()) - 1;
}

bool MQAssignVoicesDialog::RenameActor(std::int32_t index, const std::string& name)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mActors.size())
        return false;
    MQActor& actor = mActors[static_cast<std::size_t>(index)];
    // A copy, because SetName below replaces the actor's name while the old one is still needed to
    // find who used it.
    const std::string old = actor.GetName();
    if (name == old || !ValidNewActorName(name, index, false))
        return false;
    actor.SetName(name);
    // Who spoke with the actor keeps speaking with it under its new name.
    for (MQCharacter& character : mText.GetTextData().GetSmartTypeCharacters())
        if (character.GetActorName() == old)
            character.SetActorName(name);
    // The Narrator is changed as a copy and handed back through SetNarrator, and only when it used
    // the old name.
    MQCharacter narrator = mPrefs.GetNarrator();
    if (narrator.GetActorName() == old) {
        narrator.SetActorName(name);
        mPrefs.SetNarrator(narrator);
    }
    return true;
}

// Characters and the Narrator keep the deleted actor's name, so their row lookups answer -1 while
// no other actor has it. Rows after the deleted one move up by one.
void MQAssignVoicesDialog::DeleteActor(std::int32_t index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mActors.size())
        mActors.erase(mActors.begin() + index);
}

void MQAssignVoicesDialog::SetActorVoice(std::int32_t index, const MQVoiceSpec& voice)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mActors.size())
        mActors[static_cast<std::size_t>(index)].SetVoiceSpec(voice);
}

void MQAssignVoicesDialog::Ok(std::int32_t narratorActorRow)
{
    // Built anew on each Ok, so nothing of the earlier Narrator carries over but the fixed name. A
    // row of -1 gives an empty actor name.
    MQCharacter narrator(kNarratorName);
    narrator.SetActorName(GetCharacterActorName(narratorActorRow));
    mPrefs.SetNarrator(narrator);
    SaveElementFlags();
}

void MQAssignVoicesDialog::Cancel()
{
    mActors = mSavedActors;
    mPrefs = mSavedPrefs;
    // Writes the saved characters back into the text itself, as AssignActor and RenameActor
    // changed them there. The read flags need no undoing, since toggling them touched only
    // mEntries.
    mText.GetTextData().GetSmartTypeCharacters() = mSavedCharacters;
}
