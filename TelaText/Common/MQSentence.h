// One sentence of a text with the offset where it lies.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQSentence {
public:
    MQSentence() = default;
    MQSentence(const MQString& text, std::int32_t offset) : mText(text), mOffset(offset) {}
    virtual ~MQSentence() = default;

    const MQString& GetText() const { return mText; }
    std::int32_t GetOffset() const { return mOffset; }
    // (offset, offset + its length).
    MQRange GetRange() const;
    // Without the trailing spaces and carriage returns; (0, 0) when empty.
    MQRange GetTrimmedRange() const;

private:
    MQString mText;
    std::int32_t mOffset = -1;
};
