#include "Common/XMLFormat/MQXMLSPParagraphNodeReader.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXML.h"
#include "TelaText/Common/MQRangeSpec.h"

MQTelaText& MQXMLSPParagraphNodeReader::GetText() { return mText; }

void MQXMLSPParagraphNodeReader::ReadAttributes()
{
    const std::string type = mXML.GetAttribute("Type").str();
    if (const MQElement* element = FindElementByName(mText.GetElementVector(), type))
        mElement = *element;
    else if (const MQElement* action = mText.GetScript()->GetElements().GetActionElement())
        mElement = *action;
    mNumber = mXML.GetAttribute("Number").str();
    mBookmark = mXML.GetAttribute("Bookmark").str();
    mLabel = mXML.GetAttribute("Label").str();
    MQXMLParagraphNodeReader::ReadAttributes();
}

void MQXMLSPParagraphNodeReader::ApplyParagraphFormat()
{
    const MQRange paragraph = GetParagraphRange();
    if (paragraph.start == paragraph.end)
        mText.ClearFormatting(MQRangeSpec(paragraph));
    // Without an element table holding Action the paragraph keeps the
    // element it inherited.
    if (!mElement.GetName().empty())
        mText.GetScript()->ApplyElement(mElement, MQRangeSpec(paragraph.start), true, false);
    if (paragraph.start != paragraph.end)
        mText.ReselectCaret();
    if (!mNumber.empty() || !mBookmark.empty() || !mLabel.empty()) {
        MQSPParagraphDataMgr& data = mText.GetSPParagraphDataMgr();
        MQSPParagraphRun* run = data.FindRun(MQTextPosition(paragraph.start));
        if (!run) {
            run = data.AddRunAt(MQTextPosition(paragraph.start));
            run->SetRange(mText.ParagraphRangeAt(paragraph.start));
        }
        if (!mNumber.empty())
            run->SetNumber(mNumber);
        if (!mBookmark.empty())
            run->SetBookmark(mBookmark);
        if (!mLabel.empty())
            run->SetLabel(mLabel);
    }
    MQXMLParagraphNodeReader::ApplyParagraphFormat();
}

void MQXMLSPParagraphNodeReader::CreateParagraphRun()
{
    mText.GetSPParagraphDataMgr().SetRunAt(MQSPParagraphRun(), GetParagraphRange().start);
}
