// A forward walk over the paragraphs of a text through its interface, with
// an explicit at-end state, and the range of the n-th paragraph.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <memory>

class MQTextInterface;
class MQTextPosition;

// The state one or more iterators share.
struct MQParagraphIteratorImp {
    std::int32_t start = 2147483647;
    // After the paragraph's carriage return.
    std::int32_t end = 0;
    MQTextInterface* text = nullptr;
    bool atEnd = false;

    MQRange GetRange() const { return MQRange{start, end}; }
};

class MQParagraphIterator {
public:
    // Stands on the paragraph that holds the position.
    MQParagraphIterator(MQTextInterface* text, const MQTextPosition* position, bool atEnd);
    explicit MQParagraphIterator(std::shared_ptr<MQParagraphIteratorImp> state);

    static MQParagraphIterator Begin(MQTextInterface* text, const MQTextPosition* position);
    // The current paragraph of an at-end iterator means nothing.
    static MQParagraphIterator End(MQTextInterface* text);

    const MQParagraphIteratorImp& Get() const { return *mState; }
    // Advances the shared state; past the last paragraph the iterator is at end.
    MQParagraphIterator& Next();
    // An independent copy of the state before advancing.
    MQParagraphIterator PostIncrement();
    // At-end iterators are equal to each other whatever paragraph they hold.
    bool Equals(const MQParagraphIterator& other) const;
    bool NotEquals(const MQParagraphIterator& other) const { return !Equals(other); }

    MQParagraphIterator& operator++() { return Next(); }
    bool operator==(const MQParagraphIterator& other) const { return Equals(other); }

private:
    std::shared_ptr<MQParagraphIteratorImp> mState;
};

// The paragraph with the zero-based index, its end after its carriage
// return; the unset range (2147483647, 0) when there is none.
MQRange GetParagraphRangeByIndex(MQTextInterface* text, std::int32_t index);
