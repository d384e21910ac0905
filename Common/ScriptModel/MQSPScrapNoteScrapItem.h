// An anchored ScriptNote travelling with a piece of script on the
// clipboard: the note and where its paragraph stood in the copied range.
#pragma once

#include "Common/ScriptModel/MQScriptNote.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQNameObject.h"

#include <cstdint>

class MQSPScrapNoteScrapItem : public MQNameObject {
public:
    MQSPScrapNoteScrapItem();
    MQSPScrapNoteScrapItem(const MQScriptNote& note, std::int32_t paragraphOffset, const MQRange& paragraphRange);
    ~MQSPScrapNoteScrapItem() override;

    // The base name, the note, the paragraph offset and range.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    const MQScriptNote& GetNote() const { return mNote; }
    // Paragraphs from the start of the copied range; -1 when unknown.
    std::int32_t GetParagraphOffset() const { return mParagraphOffset; }
    const MQRange& GetParagraphRange() const { return mParagraphRange; }

private:
    std::int32_t mParagraphOffset = -1;
    MQScriptNote mNote;
    MQRange mParagraphRange{0, 0};
};
