// A script in the native format: the sections of a text document over the
// script text (the settings sections over the document's multi-page text,
// which holds the title page), then the script's own sections.
#pragma once

#include "Common/XMLFormat/MQTextXMLDocument.h"

class MQSPDocument;

class MQSPXMLDocument : public MQTextXMLDocument {
public:
    using MQTextXMLDocument::MQTextXMLDocument;

    std::string GetDocumentType() const override { return "Script"; }

protected:
    void WriteSections() override;
    // A document whose structure no script holds is refused, with
    // MQException, before anything of the document changes.
    void ReadSections() override;
    MQTelaText& GetBodyText() const override;
    std::unique_ptr<MQXMLText> NewXMLText() const override;

private:
    MQSPDocument& GetScriptDocument() const;
};
