// Writes a "Text" run of a text object.
#pragma once

#include "Common/XMLFormat/MQXMLTextNodeWriter.h"

class MQTelaText;

class MQXMLTelaTextNodeWriter : public MQXMLTextNodeWriter {
public:
    MQXMLTelaTextNodeWriter(MQXML& xml, const MQTelaText& text, const MQRange& run)
        : MQXMLTextNodeWriter(xml, run), mText(text)
    {
    }

    MQFontDesc GetFontDesc(const MQRange& range) const override;
    // The characters as stored (no case forms), embedded objects' placeholders left out.
    MQString GetString(const MQRange& range) const override;

protected:
    const MQTelaText& mText;
};
