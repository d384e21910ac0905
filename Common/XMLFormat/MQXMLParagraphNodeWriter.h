// Writes one "Paragraph": its format attributes, one element per style run
// and the paragraph's user data. The range is the paragraph without its
// closing return.
#pragma once

#include "Common/XMLFormat/MQXMLNodeWriter.h"
#include "Common/XMLFormat/MQXMLTextRuns.h"

#include "Common/Foundation/MQGenericRange.h"

#include <memory>

class MQAbstractParagraphRun;
class MQParagraphDesc;
class MQTelaText;

class MQXMLParagraphNodeWriter : public MQXMLNodeWriter {
public:
    MQXMLParagraphNodeWriter(MQXML& xml, const MQRange& paragraph) : MQXMLNodeWriter(xml, "Paragraph"), mRange(paragraph) {}

    // Attributes, then children.
    void Write() override;
    // The writer of a run of plain characters.
    virtual std::unique_ptr<MQXMLNodeWriter> CreateTextWriter(const MQRange& run);
    // The writer of a run holding an embedded object: here a "Text" too.
    virtual std::unique_ptr<MQXMLNodeWriter> CreateEmbeddedObjectWriter(const MQXMLTextRun& run);
    virtual MQParagraphDesc GetParagraphDesc();
    virtual void WriteAttributes();
    virtual MQTelaText& GetText() = 0;
    // One element per style run (an empty paragraph has one empty "Text"),
    // then the user data.
    virtual void WriteChildren();
    // The paragraph's run in the text's paragraph data, or null.
    virtual MQAbstractParagraphRun* GetParagraphRun() = 0;

    const MQRange& GetRange() const { return mRange; }

protected:
    MQRange mRange;

private:
    void WriteUserData(const std::vector<MQXMLTextRun>& runs);
};
