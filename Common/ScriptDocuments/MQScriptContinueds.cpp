// The script's MORE/CONT'D settings replaced as a whole, the automatic
// continueds of the old ones removed first.
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQMoreContinued.h"

void MQScript::SetMoreContinued(const MQMoreContinued& settings)
{
    MQMoreContinued& held = mMoreContinued;
    // The old texts go under the old settings, before the new ones apply.
    const std::string oldContinued = held.GetDialogueTop();
    if (held.AutomaticCharacterContinueds
        && (!settings.AutomaticCharacterContinueds || settings.GetDialogueTop() != oldContinued))
        mAutoContinueds->RemoveAllContinueds(oldContinued);
    for (int i = 0; i < MQMoreContinued::kBreakCount; ++i)
        held.SetBreakFlag(i, settings.GetBreakFlag(i));
    held.AutomaticCharacterContinueds = settings.AutomaticCharacterContinueds;
    held.SetContinuedNumber(settings.GetContinuedNumber());
    for (int i = 0; i < MQMoreContinued::kBreakCount; ++i)
        held.SetText(i, settings.GetText(i));
    MQFontSpec& font = held.GetFontSpec();
    const MQFontSpec& from = settings.GetFontSpec();
    font.SetBackgroundColor(from.GetBackgroundColor());
    font.SetTextColor(from.GetTextColor());
    font.SetName(from.GetName());
    font.SetSize(from.GetSize());
    font.SetStyle(from.GetStyle());
    // The reserved lines are as high as the font and follow the rules.
    mText->ResetMoreContinuedLineHeight();
    mText->RelayoutDocument();
}
