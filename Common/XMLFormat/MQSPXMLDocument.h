// A script in the native format: the sections of a text document over the
// script text, then the script's own sections. The title page keeps its
// own header, footer and paragraphs in "TitlePage" and prints on the
// script's paper, margins and watermark.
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
    MQMultiPageText& GetText() const override;
    MQTelaText& GetBodyText() const override;
    std::unique_ptr<MQXMLText> NewXMLText() const override;
    MQXMLPageLayoutSettings GetPageLayout() const override;

private:
    MQSPDocument& GetScriptDocument() const;
};
