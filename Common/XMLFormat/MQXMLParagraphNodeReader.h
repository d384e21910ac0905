// Reads one "Paragraph": its format attributes, a paragraph break before it
// (unless it is the first), its children, then its user data. The reader
// always appends at the end of the text, so the paragraph read is the last.
#pragma once

#include "Common/XMLFormat/MQXMLNodeReader.h"

#include "Common/Foundation/MQGenericRange.h"
#include "TelaText/Common/MQParagraphDesc.h"

class MQAbstractParagraphRun;
class MQTelaText;

class MQXMLParagraphNodeReader : public MQXMLNodeReader {
public:
    using MQXMLNodeReader::MQXMLNodeReader;

    // The framework's steps, then the "UserParagraphData" children.
    void Read() override;
    void ReadAttributes() override;
    void ReadContent() override {}
    // The break, the format, and the tab stops inherited from the paragraph
    // before taken off.
    void Apply() override;

    virtual void InsertParagraphBreak();
    virtual void ApplyParagraphFormat();
    virtual MQTelaText& GetText() = 0;
    // Gives the paragraph an empty run of the text's kind.
    virtual void CreateParagraphRun() = 0;
    // The run at the paragraph's start; null when the text keeps none.
    MQAbstractParagraphRun* GetParagraphRun();
    MQAbstractParagraphRun* GetOrCreateParagraphRun();

protected:
    // The last paragraph of the text, without a return.
    MQRange GetParagraphRange();

    MQParagraphDesc mDesc;

private:
    void ReadUserData();
};
