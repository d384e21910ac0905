// Paragraph and word elements of a script's text.
#include "Common/Reports/MQSequenceElement.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQString.h"

#include <algorithm>

// Cuts a range of a script's text into paragraph or word elements that can be compared by their
// text. BuildSequence makes an element at an offset, continues at that element's end and stops
// once the range is used up. Elements keep a plain pointer to the script and don't own it.
MQSequenceElement::~MQSequenceElement() = default;

void MQSequenceElement::Take(std::int32_t start, std::int32_t end)
{
    SetRange(start, end);
    mText = mScript->GetText().GetText(MQRangeSpec(start, end), false, true).str();
}

MQParagraphElement::MQParagraphElement(MQScript* script, std::int32_t offset, std::int32_t side)
    : MQSequenceElement(script, side)
{
    const MQSPText& text = script->GetText();
    const MQRangeSpec caret(offset);
    // The text and the range come from different specs. For "Hi" with its return at offsets 0 to
    // 3, the text is "Hi" and the range 0 to 3, so the next element starts behind the return.
    SetText(text.GetText(MQParagraphRangeSpec(1, caret), false, true).str());
    const MQRange whole = text.ResolveRange(MQParagraphRangeSpec(0, caret));
    SetRange(whole.start, whole.end);
}

MQParagraphElement::~MQParagraphElement() = default;

MQWordElement::MQWordElement(MQScript* script, std::int32_t offset, std::int32_t side) : MQSequenceElement(script, side)
{
    const MQSPText& text = script->GetText();
    const std::int32_t length = text.GetTextLength();
    MQRange word = text.ResolveRange(MQWordRangeSpec(MQRangeSpec(offset), false));
    // A word that ends right at the offset lies behind it, so the word one character further on is
    // asked for.
    if (word.end == offset)
        word = text.ResolveRange(MQWordRangeSpec(MQRangeSpec(offset + 1), false));
    std::int32_t start = word.start;
    std::int32_t end = word.end;
    // The offset is in a gap, which becomes the element: offset 5 before a word at 6 gives 5 to 6.
    if (offset < word.start) {
        start = offset;
        end = word.start;
    }
    // Elements never overlap, so that every character reaches the output
    // once; and a word range that never reaches past the offset would leave
    // the builder where it is: the element then takes one character.
    if (start < offset)
        start = offset;
    if (end <= offset) {
        start = offset;
        end = offset + 1;
    }
    while (end < length && text.GetCharAt(end) == ' ')
        ++end;
    Take(start, end);
}

MQWordElement::~MQWordElement() = default;

namespace {

template <class Element>
void BuildSequence(MQScript& script, std::vector<Element>& sequence, std::int32_t start, std::int32_t end,
                   std::int32_t side)
{
    // Elements are appended to what the sequence holds. Past this guard at least one is added,
    // which back() below relies on.
    if (start >= end)
        return;
    for (std::int32_t at = start; at < end;) {
        sequence.emplace_back(&script, at, side);
        // Never backwards nor standing still, whatever the text's ranges say.
        at = std::max(sequence.back().GetEnd(), at + 1);
    }
    if (end == script.GetText().GetTextLength())
        sequence.back().SetEndsText(true);
}

} // namespace

void BuildParagraphSequence(MQScript& script, MQParagraphSequence& sequence, std::int32_t start, std::int32_t end,
                            std::int32_t side)
{
    BuildSequence(script, sequence, start, end, side);
}

void BuildWordSequence(MQScript& script, MQWordSequence& sequence, std::int32_t start, std::int32_t end,
                       std::int32_t side)
{
    BuildSequence(script, sequence, start, end, side);
}
