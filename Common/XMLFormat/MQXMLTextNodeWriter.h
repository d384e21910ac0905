// Writes one "Text": the font of its run as attributes, its characters as
// the element's text.
#pragma once

#include "Common/XMLFormat/MQXMLNodeWriter.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQString.h"

class MQFontDesc;

class MQXMLTextNodeWriter : public MQXMLNodeWriter {
public:
    MQXMLTextNodeWriter(MQXML& xml, const MQRange& run) : MQXMLNodeWriter(xml, "Text"), mRange(run) {}

    void Write() override;
    virtual void WriteAttributes();
    virtual void WriteContent();
    const MQRange& GetRange() const { return mRange; }
    virtual MQFontDesc GetFontDesc(const MQRange& range) const = 0;
    virtual MQString GetString(const MQRange& range) const = 0;

private:
    MQRange mRange;
};
