#include "Common/XMLFormat/MQSPXMLText.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLSPParagraphNodeReader.h"
#include "Common/XMLFormat/MQXMLSPParagraphNodeWriter.h"

#include <array>
#include <string_view>

MQSPXMLText::MQSPXMLText(MQXML& xml, MQSPText& text) : MQXMLText(xml, text), mScriptText(text) {}

std::unique_ptr<MQXMLNodeReader> MQSPXMLText::CreateReader(MQXML& xml)
{
    const std::string name = xml.GetNodeName();
    if (name == "Paragraph")
        return std::make_unique<MQXMLSPParagraphNodeReader>(*this, xml, mScriptText, mAppliedFormats);
    // Script paragraphs take their tab stops from their elements. The other
    // elements of script paragraphs are read by their own sections' readers
    // once those exist; until then only what is nested in them is read.
    static constexpr std::array<std::string_view, 6> kPassedOver{"ScriptNote", "OmittedScene", "DualDialogue",
                                                                 "Alts",       "SceneProperties", "Tabstops"};
    for (const std::string_view passed : kPassedOver)
        if (name == passed)
            return std::make_unique<MQNullXMLNodeReader>(*this, xml);
    return CreatePlainReader(xml, name);
}

std::unique_ptr<MQXMLParagraphNodeWriter> MQSPXMLText::CreateParagraphWriter(const MQRange& paragraph)
{
    if (IsDynamicContent(GetXML().GetNodeName()))
        return MQXMLText::CreateParagraphWriter(paragraph);
    return std::make_unique<MQXMLSPParagraphNodeWriter>(GetXML(), mScriptText, paragraph);
}
