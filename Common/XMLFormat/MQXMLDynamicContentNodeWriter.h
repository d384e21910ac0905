// Writes a paragraph of a plain text (a header, a footer, the watermark
// text, a text document's body): header fields become "DynamicLabel"
// elements among the paragraph's runs.
#pragma once

#include "Common/XMLFormat/MQXMLTextParagraphNodeWriter.h"

class MQXMLDynamicContentNodeWriter : public MQXMLTextParagraphNodeWriter {
public:
    using MQXMLTextParagraphNodeWriter::MQXMLTextParagraphNodeWriter;

    std::unique_ptr<MQXMLNodeWriter> CreateEmbeddedObjectWriter(const MQXMLTextRun& run) override;
};
