// Writes a "Paragraph" of plain text, with its tab stops.
#pragma once

#include "Common/XMLFormat/MQXMLParagraphNodeWriter.h"

class MQXMLTextParagraphNodeWriter : public MQXMLParagraphNodeWriter {
public:
    MQXMLTextParagraphNodeWriter(MQXML& xml, MQTelaText& text, const MQRange& paragraph)
        : MQXMLParagraphNodeWriter(xml, paragraph), mText(text)
    {
    }

    MQTelaText& GetText() override { return mText; }
    // The runs and user data, then "Tabstops" when the paragraph has any.
    void WriteChildren() override;
    MQAbstractParagraphRun* GetParagraphRun() override;

private:
    MQTelaText& mText;
};
