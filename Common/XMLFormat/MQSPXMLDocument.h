// A script in the native format: the sections of a text document, then
// those of the script beside its text.
#pragma once

#include "Common/XMLFormat/MQTextXMLDocument.h"

class MQSPXMLDocument : public MQTextXMLDocument {
public:
    using MQTextXMLDocument::MQTextXMLDocument;

    std::string GetDocumentType() const override { return "Script"; }
};
