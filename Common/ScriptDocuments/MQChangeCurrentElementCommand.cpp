/*
 * Applies one element of a script's table to the paragraphs at the selection, inside an undo
 * group. Both constructors reduce their input to an index, and Execute looks that index up when it
 * runs, so the table counts as it stands then.
 */
#include "Common/ScriptDocuments/MQChangeCurrentElementCommand.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Foundation/MQString.h"

MQChangeCurrentElementCommand::MQChangeCurrentElementCommand(MQScript* script, std::int32_t elementIndex)
    : mScript(script), mElementIndex(elementIndex)
{
}

MQChangeCurrentElementCommand::MQChangeCurrentElementCommand(MQScript* script, const std::string& elementName)
    : mScript(script), mElementIndex(-1)
{
    if (mScript) {
        const std::vector<MQElement>& items = mScript->GetElements().GetItems();
        mElementIndex = IndexOfElement(items, FindElementByName(items, elementName));
    }
}

bool MQChangeCurrentElementCommand::Execute()
{
    if (!mScript)
        return false;
    // Sent before the index is checked, so a command that then finds no element is still reported.
    SendUsageEvent(MQString("Change Element To"));
    MQSPText& text = mScript->GetText();
    const MQElement* element = mScript->GetElements().GetElementAt(mElementIndex);
    // An unknown name arrives here as -1 and ends before the undo group is opened.
    if (mElementIndex < 0 || element == nullptr)
        return false;
    MQUndoGroup group(&text, kMQUndoElementChange, false);
    text.ChangeElement(*element, MQSelectionRangeSpec(), false, true);
    text.OfferSmartTypeAfterElementChange();
    return true;
}
