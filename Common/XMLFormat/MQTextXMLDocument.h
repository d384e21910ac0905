// A plain text document in the native format: the body, the settings of
// its multi-page text and the state around it, eight sections in all.
#pragma once

#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLPageLayoutNode.h"

#include <memory>

class MQMultiPageText;
class MQTelaText;
class MQXMLText;

class MQTextXMLDocument : public MQXMLDocument {
public:
    using MQXMLDocument::MQXMLDocument;

    std::string GetDocumentType() const override { return "Text"; }

protected:
    // "Content", "Watermarking", "HeaderAndFooter", "SpellCheckIgnoreLists",
    // "PageLayout", "WindowState", "TextState", the "UserDocumentData".
    void WriteSections() override;
    // "PageLayout", "HeaderAndFooter", "Content", "Watermarking",
    // "SpellCheckIgnoreLists", "WindowState", "TextState", "UserDocumentData".
    void ReadSections() override;

    // The text whose body and settings are the document's: the multi-page
    // text here, the script text for scripts.
    virtual MQMultiPageText& GetText() const;
    // The text whose body, selection and zoom are the document's: the
    // multi-page text here, the script text for scripts.
    virtual MQTelaText& GetBodyText() const;
    bool IsScriptDocument() const { return GetDocumentType() == "Script"; }
    // The binding of the body: plain text here, script text for scripts.
    virtual std::unique_ptr<MQXMLText> NewXMLText() const;

    void WriteContent();
    void ReadContent();
    void WriteHeaderAndFooter();
    void ReadHeaderAndFooter();
    void WriteWatermarking();
    void ReadWatermarking() { ReadWatermarkingInto(GetText()); }
    void ReadWatermarkingInto(MQMultiPageText& text);
    void WriteSpellCheckIgnoreLists();
    void ReadSpellCheckIgnoreLists();
    void WritePageLayout();
    // Gives what was read, applied to the text already.
    MQXMLPageLayoutSettings ReadPageLayout();
    // The section's settings as the text holds them; scripts add their own.
    virtual MQXMLPageLayoutSettings GetPageLayout() const;
    void WriteUserData();
    void ReadUserData();
};
