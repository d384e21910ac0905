#include "Common/XMLFormat/MQXMLSPParagraphNodeWriter.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLSPTextNodeWriter.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <string>

MQTelaText& MQXMLSPParagraphNodeWriter::GetText() { return mText; }

std::unique_ptr<MQXMLNodeWriter> MQXMLSPParagraphNodeWriter::CreateTextWriter(const MQRange& run)
{
    return std::make_unique<MQXMLSPTextNodeWriter>(mXML, mText, run, mElement);
}

MQSPParagraphRun* MQXMLSPParagraphNodeWriter::GetSPParagraphRun()
{
    if (!mRunFound) {
        mRun = mText.GetSPParagraphDataMgr().FindRun(MQTextPosition(mRange.start));
        mRunFound = true;
    }
    return mRun;
}

MQAbstractParagraphRun* MQXMLSPParagraphNodeWriter::GetParagraphRun() { return GetSPParagraphRun(); }

void MQXMLSPParagraphNodeWriter::WriteAttributes()
{
    const MQElement* found = mText.FindElementAt(MQRangeSpec(mRange.start));
    const MQElement& element = found ? *found : MQElement::DefaultElement();
    // The element keeps its space before in lines, the text in points:
    // the other values are compared first, and the lines (a further look
    // at the paragraph) only when they all agree.
    const MQParagraphDesc desc = GetParagraphDesc();
    const MQParagraphDesc ofElement(element.GetParagraphSpec());
    MQParagraphDesc compared = desc;
    compared.SetSpaceBefore(ofElement.GetSpaceBefore());
    bool differs = compared.NotEquals(ofElement);
    if (!differs)
        differs = mText.GetSpaceBeforeLines(MQRangeSpec(mRange)) != ofElement.GetSpaceBefore();
    if (differs)
        MQXMLParagraphAttributes(mXML).Write(desc);
    if (const MQSPParagraphRun* run = GetSPParagraphRun()) {
        const auto setGiven = [this](const char* name, const std::string& value) {
            if (!value.empty())
                mXML.SetAttribute(name, MQString(value));
        };
        setGiven("Number", run->GetNumber());
        setGiven("Bookmark", run->GetBookmark());
        setGiven("Label", run->GetLabel());
    }
    mXML.SetAttribute("Type", MQString(element.GetName()));
    mElement = found;
}

void MQXMLSPParagraphNodeWriter::WriteChildren()
{
    MQXMLParagraphNodeWriter::WriteChildren();
    const MQSPParagraphRun* run = GetSPParagraphRun();
    if (!run || run->GetAlts().empty())
        return;
    MQXMLNewNode alts(mXML, "Alts");
    alts.SetIntAttribute("Current", run->GetCurrentAlt());
    for (const std::int32_t id : run->GetAlts()) {
        MQXMLNewNode altId(mXML, "AltId");
        altId.SetText(MQString(std::to_string(id)));
    }
}
