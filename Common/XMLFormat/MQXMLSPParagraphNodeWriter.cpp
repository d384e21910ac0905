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
    return std::make_unique<MQXMLSPTextNodeWriter>(mXML, mText, run);
}

MQSPParagraphRun* MQXMLSPParagraphNodeWriter::GetSPParagraphRun()
{
    return mText.GetSPParagraphDataMgr().FindRun(MQTextPosition(mRange.start));
}

MQAbstractParagraphRun* MQXMLSPParagraphNodeWriter::GetParagraphRun() { return GetSPParagraphRun(); }

void MQXMLSPParagraphNodeWriter::WriteAttributes()
{
    const MQElement element = mText.GetElementAt(MQRangeSpec(mRange.start));
    // The element keeps its space before in lines, the text in points.
    MQParagraphDesc desc = GetParagraphDesc();
    desc.SetSpaceBefore(mText.GetSpaceBeforeLines(MQRangeSpec(mRange)));
    if (desc.NotEquals(MQParagraphDesc(element.GetParagraphSpec())))
        MQXMLParagraphAttributes(mXML).Write(GetParagraphDesc());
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
