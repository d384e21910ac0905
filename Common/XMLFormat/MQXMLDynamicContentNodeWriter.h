// Writes a paragraph of a header, a footer or the watermark text: header
// fields become "DynamicLabel" elements among the paragraph's runs.
#pragma once

#include "Common/XMLFormat/MQXMLTextParagraphNodeWriter.h"

class MQXMLDynamicContentNodeWriter : public MQXMLTextParagraphNodeWriter {
public:
    using MQXMLTextParagraphNodeWriter::MQXMLTextParagraphNodeWriter;

    std::unique_ptr<MQXMLNodeWriter> CreateEmbeddedObjectWriter(const MQXMLTextRun& run) override;
};
