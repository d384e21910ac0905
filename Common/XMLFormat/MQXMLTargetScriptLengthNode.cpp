/*
 * Moves the page count between the caller's variable, held by reference, and the element's text.
 * Read assigns it only after the element, its text and the number pass their checks.
 */
#include "Common/XMLFormat/MQXMLTargetScriptLengthNode.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"

void MQXMLTargetScriptLengthNode::Write()
{
    MQXMLNewNode node(mXML, "TargetScriptLength");
    node.SetText(MQString(std::to_string(mPages)));
}

void MQXMLTargetScriptLengthNode::Read()
{
    MQXMLReadNode node(mXML, "TargetScriptLength");
    if (!node.Exists() || node.GetText().str().empty())
        return;
    // The script itself ignores lengths of 0 or less.
    const int pages = node.GetIntText();
    if (pages > 0)
        mPages = pages;
}
