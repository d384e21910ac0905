/*
 * Puts a caret at the stored offset first, since the toggle command is given only the text and no
 * position.
 */
#include "Common/ScriptDocuments/MQExpandDualDialogueAction.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"

#include "TelaText/Common/MQRangeSpec.h"

void MQExpandDualDialogueAction::Perform()
{
    if (!mText)
        return;
    mText->SetSelection(MQRangeSpec(mOffset), 0);
    MQToggleDualDialogueCommand command(mText);
    command.Execute();
}
