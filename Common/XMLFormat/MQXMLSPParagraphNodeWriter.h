// Writes a "Paragraph" of script text: the format only where it differs
// from the paragraph's element, the paragraph data, "Type", the runs (each
// with attributes only where its font differs from the element's) and the
// paragraph's alternates; a Scene Heading first carries its scene's
// properties, and ScriptNotes anchored to the paragraph precede its runs.
#pragma once

#include "Common/XMLFormat/MQXMLParagraphNodeWriter.h"

class MQElement;
class MQSPText;
class MQSPParagraphRun;
class MQSPXMLText;

class MQXMLSPParagraphNodeWriter : public MQXMLParagraphNodeWriter {
public:
    // The binding is the one writing the paragraph's text.
    MQXMLSPParagraphNodeWriter(MQSPXMLText& binding, const MQRange& paragraph);

    std::unique_ptr<MQXMLNodeWriter> CreateTextWriter(const MQRange& run) override;
    // Dual dialogue and omitted scenes as their elements, others as text.
    std::unique_ptr<MQXMLNodeWriter> CreateEmbeddedObjectWriter(const MQXMLTextRun& run) override;
    void WriteAttributes() override;
    MQTelaText& GetText() override;
    void WriteChildren() override;
    MQAbstractParagraphRun* GetParagraphRun() override;

private:
    MQSPParagraphRun* GetSPParagraphRun();

    MQSPXMLText& mBinding;
    MQSPText& mText;
    // The paragraph's element, found by WriteAttributes for the runs; null
    // when the paragraph has none.
    const MQElement* mElement = nullptr;
    // The paragraph's run, looked up once: attributes, children and user
    // data all ask for it.
    MQSPParagraphRun* mRun = nullptr;
    bool mRunFound = false;
};
