// The voices dialog's element flags.
#include "Common/Dialogs/MQSpeechEditNarratorPanel.h"

#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQVoicePrefs.h"

namespace {

// Works on its own copy, so the element's name is unchanged. Loading and saving both use this
// form, which makes the match independent of case.
std::string NarratorPanelUpper(std::string name)
{
    ToUpperRange(name.begin(), name.end());
    return name;
}

} // namespace

// No flags are read here; LoadElementFlags is a separate call.
MQSpeechEditNarratorPanel::MQSpeechEditNarratorPanel(const std::vector<MQElement>& elements,
                                                     std::vector<MQActor>& actors, MQVoicePrefs& prefs)
    : mElements(elements), mActors(actors), mPrefs(prefs)
{
    SendUsageEvent(MQString("Assign Voices"));
}

// Nothing is saved on destruction, so flags not passed through SaveElementFlags are lost.
MQSpeechEditNarratorPanel::~MQSpeechEditNarratorPanel() = default;

void MQSpeechEditNarratorPanel::LoadElementFlags()
{
    // The stored set is of the elements not read: the one the player skips.
    const MQVoicePrefs::ElementSet skipped = mPrefs.GetSkippedElements();
    // The element's position in mElements identifies its flag, and SaveElementFlags asks by the
    // same number, so the order must not change in between.
    for (std::size_t i = 0; i < mElements.size(); ++i)
        AddNarratorElement(static_cast<std::int32_t>(i),
                           skipped.find(NarratorPanelUpper(mElements[i].GetName())) != skipped.end());
}

void MQSpeechEditNarratorPanel::SaveElementFlags()
{
    // Starts empty and replaces the stored set, so names of elements no longer present drop out.
    // Names differing only in case share one entry.
    MQVoicePrefs::ElementSet skipped;
    for (std::size_t i = 0; i < mElements.size(); ++i)
        if (!IsNarratorElement(static_cast<std::int32_t>(i)))
            skipped.insert(NarratorPanelUpper(mElements[i].GetName()));
    mPrefs.SetSkippedElements(skipped);
}
