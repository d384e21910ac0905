// Reads one "Text": appends its characters at the end of the text and gives
// them the font its attributes describe. In script text the characters take
// their paragraph's element font first, so a bare "Text" reads in it.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQFontDesc.h"

class MQTelaText;

class MQXMLTextNodeReader : public MQXMLNodeReader {
public:
    MQXMLTextNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQTelaText& text)
        : MQXMLNodeReader(factory, xml), mText(text)
    {
    }

    void ReadAttributes() override;
    void ReadContent() override;
    void Apply() override;
    MQTelaText& GetText() { return mText; }

private:
    MQTelaText& mText;
    MQFontDesc mFont;
    MQString mContent;
};
