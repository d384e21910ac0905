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
    // The new paragraph carries what the break gave it from the one before.
    // Its element's sheet replaces that format unless the paragraph is
    // already in the element as it stood after the last time the element
    // was applied: every change of format costs the engine a pass over the
    // whole text's runs. Bare runs get the element's font when read.
    if (!mElement.GetName().empty()) {
        const MQRangeSpec at(paragraph.start);
        const MQElement* current = mText.FindElementAt(at);
        const auto known = mApplied.find(mElement.GetName());
        const bool inElement = current && current->GetName() == mElement.GetName() && known != mApplied.end()
                               && known->second.Equals(mText.GetParagraphDesc(at));
        if (!inElement) {
            mText.GetScript()->ApplyElement(mElement, at, true, false);
            mApplied.insert_or_assign(mElement.GetName(), mText.GetParagraphDesc(at));
        }
        mCurrent = FindElementByName(mText.GetElementVector(), mElement.GetName());
    }
    SetParagraphData(mText, paragraph.start, mNumber, mBookmark, mLabel);
    MQXMLParagraphNodeReader::ApplyParagraphFormat();
}

void MQXMLSPParagraphNodeReader::SetParagraphData(MQSPText& text, std::int32_t start, const std::string& number,
                                                  const std::string& bookmark, const std::string& label)
{
    if (number.empty() && bookmark.empty() && label.empty())
        return;
    MQSPParagraphDataMgr& data = text.GetSPParagraphDataMgr();
    MQSPParagraphRun* run = data.FindRun(MQTextPosition(start));
    if (!run) {
        run = data.AddRunAt(MQTextPosition(start));
        run->SetRange(text.ParagraphRangeAt(start));
    }
    if (!number.empty())
        run->SetNumber(number);
    if (!bookmark.empty())
        run->SetBookmark(bookmark);
    if (!label.empty())
        run->SetLabel(label);
}

void MQXMLSPParagraphNodeReader::CreateParagraphRun()
{
    mText.GetSPParagraphDataMgr().SetRunAt(MQSPParagraphRun(), GetParagraphRange().start);
}
