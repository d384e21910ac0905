// Reads a "Paragraph" of script text: its element from "Type" (the Action
// element when no element has that exact name), its number, bookmark and
// label, and a format only where it differs from the element's.
#pragma once

#include "Common/XMLFormat/MQXMLParagraphNodeReader.h"

#include "Common/ScriptDocuments/MQElement.h"

#include <map>
#include <string>

class MQSPText;

class MQXMLSPParagraphNodeReader : public MQXMLParagraphNodeReader {
public:
    // The format each element gave a paragraph when it was last applied,
    // kept by the binding across the paragraphs of one read.
    using AppliedFormats = std::map<std::string, MQParagraphDesc>;

    // current is the element of the paragraph being read, for the readers
    // of its runs: set once its element is applied, null again after it.
    MQXMLSPParagraphNodeReader(MQXMLReaderFactory& factory, MQXML& xml, MQSPText& text, AppliedFormats& applied,
                               const MQElement*& current)
        : MQXMLParagraphNodeReader(factory, xml), mText(text), mApplied(applied), mCurrent(current)
    {
    }
    ~MQXMLSPParagraphNodeReader() override { mCurrent = nullptr; }
    MQXMLSPParagraphNodeReader(const MQXMLSPParagraphNodeReader&) = delete;
    MQXMLSPParagraphNodeReader& operator=(const MQXMLSPParagraphNodeReader&) = delete;

    void ReadAttributes() override;
    void ApplyParagraphFormat() override;
    MQTelaText& GetText() override;
    void CreateParagraphRun() override;

    // Gives the paragraph at start the number, bookmark and label that are
    // not empty, in its own run.
    static void SetParagraphData(MQSPText& text, std::int32_t start, const std::string& number,
                                 const std::string& bookmark, const std::string& label);

private:
    MQSPText& mText;
    AppliedFormats& mApplied;
    const MQElement*& mCurrent;
    MQElement mElement;
    std::string mNumber;
    std::string mBookmark;
    std::string mLabel;
};
