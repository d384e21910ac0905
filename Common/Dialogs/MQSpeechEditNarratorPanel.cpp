// The voices dialog's element flags.
#include "Common/Dialogs/MQSpeechEditNarratorPanel.h"

#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQVoicePrefs.h"

namespace {

std::string NarratorPanelUpper(std::string name)
{
    ToUpperRange(name.begin(), name.end());
    return name;
}

} // namespace

MQSpeechEditNarratorPanel::MQSpeechEditNarratorPanel(const std::vector<MQElement>& elements,
                                                     std::vector<MQActor>& actors, MQVoicePrefs& prefs)
    : mElements(elements), mActors(actors), mPrefs(prefs)
{
    SendUsageEvent(MQString("Assign Voices"));
}

MQSpeechEditNarratorPanel::~MQSpeechEditNarratorPanel() = default;

void MQSpeechEditNarratorPanel::LoadElementFlags()
{
    const MQVoicePrefs::ElementSet read = mPrefs.GetSkippedElements();
    for (std::size_t i = 0; i < mElements.size(); ++i)
        AddNarratorElement(static_cast<std::int32_t>(i),
                           read.find(NarratorPanelUpper(mElements[i].GetName())) == read.end());
}

void MQSpeechEditNarratorPanel::SaveElementFlags()
{
    MQVoicePrefs::ElementSet read;
    for (std::size_t i = 0; i < mElements.size(); ++i)
        if (IsNarratorElement(static_cast<std::int32_t>(i)))
            read.insert(NarratorPanelUpper(mElements[i].GetName()));
    mPrefs.SetSkippedElements(read);
}
