// The export prompt.
#include "Common/Framework/MQSaveAsFormatPromptFactory.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQSaveAsFormatPrompt.h"

// Shows a format's export note until the user declines it, keeping the choice in a preference per
// format name.
MQSaveAsFormatPromptFactory::~MQSaveAsFormatPromptFactory() = default;

void ShowExportPrompt(const MQString& formatName)
{
    MQSaveAsFormatPromptFactory* factory = MQSaveAsFormatPromptFactory::GetInstance();
    std::unique_ptr<MQSaveAsFormatPrompt> prompt =
        factory ? factory->MakePrompt(formatName) : std::make_unique<MQSaveAsFormatPrompt>();
    // A factory may also return null; the base prompt then stands in, so Run has an object.
    if (!prompt)
        prompt = std::make_unique<MQSaveAsFormatPrompt>();
    const MQString key = MQString("Show Export To ") + formatName;
    const MQPreference preference;
    bool show = true;
    preference.GetBool(key, show);
    if (!show)
        return;
    prompt->Run();
    // The base prompt answers true, so false is stored and later exports in this format return
    // early.
    preference.SetBool(key, !prompt->GetDontShowAgain());
}
