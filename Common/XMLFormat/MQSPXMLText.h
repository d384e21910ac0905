// The binding of a script text: paragraphs carry their element, paragraph
// data and alternates, and take their tab stops from their elements.
#pragma once

#include "Common/XMLFormat/MQXMLText.h"

#include "Common/XMLFormat/MQXMLSPParagraphNodeReader.h"

class MQSPText;

class MQSPXMLText : public MQXMLText {
public:
    MQSPXMLText(MQXML& xml, MQSPText& text);

    std::unique_ptr<MQXMLNodeReader> CreateReader(MQXML& xml) override;
    std::unique_ptr<MQXMLParagraphNodeWriter> CreateParagraphWriter(const MQRange& paragraph) override;

private:
    MQSPText& mScriptText;
    MQXMLSPParagraphNodeReader::AppliedFormats mAppliedFormats;
};
