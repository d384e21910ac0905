// Paragraph walks over a text interface.
#include "TelaText/Common/MQParagraphIterator.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextInterface.h"

namespace {

// Mode 0 keeps the carriage return in the range, so a paragraph's end is also the offset where the
// following one starts; Next relies on that to move on.
MQRange ParagraphAround(const MQTextInterface& text, const MQRangeSpec& caret)
{
    return text.ResolveRange(MQParagraphRangeSpec(0, caret));
}

} // namespace

// Without a text the state keeps its unset range (2147483647, 0).
MQParagraphIterator::MQParagraphIterator(MQTextInterface* text, const MQTextPosition* position, bool atEnd)
    : mState(std::make_shared<MQParagraphIteratorImp>())
{
    mState->text = text;
    mState->atEnd = atEnd;
    if (text) {
        const MQRange paragraph = ParagraphAround(*text, MQRangeSpec(position));
        mState->start = paragraph.start;
        mState->end = paragraph.end;
    }
}

MQParagraphIterator::MQParagraphIterator(std::shared_ptr<MQParagraphIteratorImp> state) : mState(std::move(state)) {}

MQParagraphIterator MQParagraphIterator::Begin(MQTextInterface* text, const MQTextPosition* position)
{
    return MQParagraphIterator(text, position, false);
}

MQParagraphIterator MQParagraphIterator::End(MQTextInterface* text)
{
    const MQTextPosition start(0);
    // Offset 0 only gives the state a paragraph to hold; Equals does not look at the range of an
    // at-end iterator.
    return MQParagraphIterator(text, &start, true);
}

MQParagraphIterator& MQParagraphIterator::Next()
{
    MQParagraphIteratorImp& state = *mState;
    if (!state.text) {
        state.atEnd = true;
        return *this;
    }
    // Tested before the move, while end still belongs to the paragraph being left. With paragraphs
    // 0 to 3 and 3 to 5, the first step compares 3 with 5 and goes on; the second compares 5 with
    // 5 and sets atEnd.
    if (state.end == state.text->ResolveRange(MQDocumentRangeSpec()).end)
        state.atEnd = true;
    const MQRange paragraph = ParagraphAround(*state.text, MQRangeSpec(state.end));
    state.start = paragraph.start;
    state.end = paragraph.end;
    return *this;
}

MQParagraphIterator MQParagraphIterator::PostIncrement()
{
    // The state itself is duplicated because a plain copy of the iterator shares it, and Next
    // would move both.
    MQParagraphIterator copy(std::make_shared<MQParagraphIteratorImp>(*mState));
    Next();
    return copy;
}

bool MQParagraphIterator::Equals(const MQParagraphIterator& other) const
{
    if (mState->atEnd)
        return other.mState->atEnd;
    if (other.mState->atEnd)
        return false;
    return mState->start == other.mState->start && mState->end == other.mState->end;
}

MQRange GetParagraphRangeByIndex(MQTextInterface* text, std::int32_t index)
{
    if (!text || index < 0)
        return kUnsetRange;
    const MQTextPosition start(0);
    const MQParagraphIterator end = MQParagraphIterator::End(text);
    std::int32_t i = 0;
    // Begin does not start at end, so index 0 yields a paragraph even for an empty text. Every
    // call walks from offset 0.
    for (MQParagraphIterator it = MQParagraphIterator::Begin(text, &start); it.NotEquals(end); it.Next(), ++i) {
        if (i == index)
            return it.Get().GetRange();
    }
    return kUnsetRange;
}
