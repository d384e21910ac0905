// Reads one "Text": appends its characters at the end of the text and gives
// them the font its attributes describe. In script text the characters take
// their paragraph's element font first, so a bare "Text" reads in it.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQFontDesc.h"

class MQElement;
class MQTelaText;

class MQXMLTextNodeReader : public MQXMLNodeReader {
public:
    MQXMLTextNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQTelaText& text)
        : MQXMLNodeReader(factory, xml), mText(text)
    {
    }
    // In a script paragraph whose element the paragraph's reader already
    // knows: it is not looked up again from the text.
    MQXMLTextNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQTelaText& text, const MQElement* element)
        : MQXMLNodeReader(factory, xml), mText(text), mElement(element)
    {
    }

    void ReadAttributes() override;
    void ReadContent() override;
    void Apply() override;
    MQTelaText& GetText() { return mText; }

private:
    MQTelaText& mText;
    const MQElement* mElement = nullptr;
    MQFontDesc mFont;
    MQString mContent;
};
