// What a copy knew about the edges of the copied range, so that a paste
// can add or drop blanks and paragraph breaks (smart copy and paste).
#pragma once

#include "Common/Foundation/MQStreamObject.h"

class MQRangeSpec;
class MQTelaText;

class MQSmartCopyPasteState : public MQStreamObject {
public:
    // Every flag false.
    MQSmartCopyPasteState() = default;
    MQSmartCopyPasteState(const MQTelaText& text, const MQRangeSpec& range);

    // The seven flags, in the order startsParagraph, endsParagraph,
    // blankBefore, blankAfter, wholeSentences, startsWithReturn, endsWithReturn.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    friend bool operator==(const MQSmartCopyPasteState& a, const MQSmartCopyPasteState& b)
    {
        return a.startsParagraph == b.startsParagraph && a.endsParagraph == b.endsParagraph
            && a.blankBefore == b.blankBefore && a.blankAfter == b.blankAfter
            && a.startsWithReturn == b.startsWithReturn && a.endsWithReturn == b.endsWithReturn
            && a.wholeSentences == b.wholeSentences;
    }

    // The range began at the start of its paragraph.
    bool startsParagraph = false;
    // It ended at the end of its paragraph, with or without the break.
    bool endsParagraph = false;
    // A blank or the text's start before it; a blank or the text's end after it.
    bool blankBefore = false;
    bool blankAfter = false;
    bool startsWithReturn = false;
    bool endsWithReturn = false;
    // The range held whole sentences.
    bool wholeSentences = false;
};
