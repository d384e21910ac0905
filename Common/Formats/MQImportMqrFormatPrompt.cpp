/*
 * Shows the notice for a script in the older format and remembers whether to show it again. The
 * legacy entry point takes a notice from the installed factory, or the base one, and hands it to
 * the general function, which reads the preference, shows the notice and stores the answer under
 * the same key.
 */
#include "Common/Formats/MQImportMqrFormatPrompt.h"

#include "Common/Formats/MQSaveAsFormats.h"

#include "Common/Foundation/MQPreference.h"

MQImportMqrFormatPrompt::~MQImportMqrFormatPrompt() = default;

MQImportFormatPromptFactory::~MQImportFormatPromptFactory() = default;

std::string MQImportMqrFormatPrompt::GetMessage() const
{
    return std::string(kBeforeName) + mDocumentName + kAfterName + "\r\r" + kCompatibility;
}

std::string MQImportMqrFormatPrompt::DocumentNameOf(const std::string& fileName)
{
    // "Draft.2.mqr" gives "Draft.2"; a name without a dot is kept whole.
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

MQString MQImportMqrFormatPrompt::GetPreferenceKey()
{
    return MQString(kKeyPrefix) + MQMQRFormat().GetDisplayName();
}

void ShowImportFormatPrompt(MQImportMqrFormatPrompt& prompt, const std::string& fileName)
{
    const MQString key = MQImportMqrFormatPrompt::GetPreferenceKey();
    const MQPreference preference;
    bool show = true;
    preference.GetBool(key, show);
    if (!show)
        return;
    prompt.SetDocumentName(MQImportMqrFormatPrompt::DocumentNameOf(fileName));
    prompt.Show();
    // The base notice counts as suppressed, so showing it stores false.
    preference.SetBool(key, !prompt.IsSuppressed());
}

void ShowLegacyImportPrompt(const std::string& fileName)
{
    MQImportFormatPromptFactory* factory = MQImportFormatPromptFactory::GetInstance();
    std::unique_ptr<MQImportMqrFormatPrompt> prompt =
        factory != nullptr ? factory->MakePrompt(MQMQRFormat().GetDisplayName()) : nullptr;
    if (prompt == nullptr)
        prompt = std::make_unique<MQImportMqrFormatPrompt>();
    ShowImportFormatPrompt(*prompt, fileName);
}

void ResetImportFormatPrompt()
{
    MQPreference().SetBool(MQImportMqrFormatPrompt::GetPreferenceKey(), false);
}
