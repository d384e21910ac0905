// Reads a "DynamicLabel": inserts the header field its "Type" names at the
// end of the text; a name that is no field inserts nothing.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include <string>

class MQTelaText;

class MQXMLDynamicLabelNodeReader : public MQNullXMLNodeReader {
public:
    MQXMLDynamicLabelNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQTelaText& text)
        : MQNullXMLNodeReader(factory, xml), mText(text)
    {
    }

    void ReadAttributes() override;
    void Apply() override;

private:
    MQTelaText& mText;
    std::string mType;
};
