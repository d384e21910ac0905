// Reads a "Paragraph" of script text: its element from "Type" (the Action
// element when no element has that exact name), its number, bookmark and
// label, and a format only where it differs from the element's.
#pragma once

#include "Common/XMLFormat/MQXMLParagraphNodeReader.h"

#include "Common/ScriptDocuments/MQElement.h"

#include <string>

class MQSPText;

class MQXMLSPParagraphNodeReader : public MQXMLParagraphNodeReader {
public:
    MQXMLSPParagraphNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text)
        : MQXMLParagraphNodeReader(factory, xml), mText(text)
    {
    }

    void ReadAttributes() override;
    void ApplyParagraphFormat() override;
    MQTelaText& GetText() override;
    void CreateParagraphRun() override;

private:
    MQSPText& mText;
    MQElement mElement;
    std::string mNumber;
    std::string mBookmark;
    std::string mLabel;
};
