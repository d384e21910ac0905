// Reads a "Paragraph" of plain text.
#pragma once

#include "Common/XMLFormat/MQXMLParagraphNodeReader.h"

// Supplies the base paragraph reader with the text to read into and with the paragraph run; the
// text is held by reference and must outlive the reader.
class MQXMLTextParagraphNodeReader : public MQXMLParagraphNodeReader {
public:
    MQXMLTextParagraphNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQTelaText& text)
        : MQXMLParagraphNodeReader(factory, xml), mText(text)
    {
    }

    MQTelaText& GetText() override { return mText; }
    void CreateParagraphRun() override;

private:
    MQTelaText& mText;
};
