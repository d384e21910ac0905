// Writes a header field as a "DynamicLabel" named by its field text; the
// collated revisions field is named "Last Revised" in files.
#pragma once

#include "Common/XMLFormat/MQXMLNodeWriter.h"

#include "TelaText/Common/MQEmbeddedRef.h"

class MQXMLEmbeddedHeaderObjectNodeWriter : public MQXMLNodeWriter {
public:
    MQXMLEmbeddedHeaderObjectNodeWriter(MQXML& xml, const MQEmbeddedHeaderObject& field)
        : MQXMLNodeWriter(xml, "DynamicLabel"), mField(field)
    {
    }

    void Write() override;

private:
    MQEmbeddedHeaderObject mField;
};

class MQXMLLastRevisedEmbeddedHeaderObjectNodeWriter : public MQXMLNodeWriter {
public:
    explicit MQXMLLastRevisedEmbeddedHeaderObjectNodeWriter(MQXML& xml) : MQXMLNodeWriter(xml, "DynamicLabel") {}

    void Write() override;
};
