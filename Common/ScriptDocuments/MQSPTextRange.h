// A range of a script text and what it touches: the elements of the
// paragraphs at its ends and after it, whether it holds a scene heading or
// dialogue, and the adjustment a selection gets before it is deleted so
// that parentheses and the break between a cue and its speech survive.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <vector>

class MQElement;
class MQRangeSpec;
class MQSPText;

// Character, Parenthetical and Dialogue: the parts of a speech.
bool IsSpeechPart(std::int32_t type);

class MQSPTextRange {
public:
    // Over the text's selection.
    explicit MQSPTextRange(MQSPText& text);
    MQSPTextRange(MQSPText& text, const MQRangeSpec& range);

    MQSPText& GetText() const { return *mText; }
    std::int32_t GetStart() const { return mStart; }
    std::int32_t GetEnd() const { return mEnd; }
    MQRange GetRange() const { return MQRange{mStart, mEnd}; }

    // Element types; -1 where no element governs the paragraph (or, for
    // the next one, when the range's last paragraph ends the text).
    std::int32_t FirstElementType() const;
    std::int32_t LastElementType() const;
    std::int32_t NextElementType() const;
    bool ContainsSceneHeading() const;
    bool ContainsDialogue() const;
    bool StartsWithReturn() const;
    bool EndsWithReturn() const;

    // Narrows the range (and may add ranges to delete with it) so that a
    // delete keeps a parenthetical's parentheses and the cue's paragraph.
    void SmartAdjustForDelete();
    // Ranges beyond the adjusted one that the same delete removes; each
    // lies after the adjusted range.
    const std::vector<MQRange>& GetExtraDeletions() const { return mExtra; }

private:
    struct Para {
        std::int32_t first = 0;
        std::int32_t end = 0; // after the closing return (one past the text for the last)
    };
    Para ParaAt(std::int32_t offset) const;
    Para StartPara() const { return ParaAt(mStart); }
    Para EndPara() const { return ParaAt(mEnd); }
    std::int32_t TypeAt(std::int32_t offset) const;
    bool Contains(std::int32_t type) const;
    unsigned char CharAt(std::int32_t offset) const;
    bool ExtendsForward() const;
    void AdjustParenthetical(int depth);
    void AdjustCueAndDialogue(int depth);

    MQSPText* mText;
    std::int32_t mStart = 0;
    std::int32_t mEnd = 0;
    std::vector<MQRange> mExtra;
};
