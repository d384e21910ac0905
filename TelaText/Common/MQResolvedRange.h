// A range resolved once against a text, with questions about where it
// stands: how pasted text joins its neighbours is decided from them.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>

class MQRangeSpec;
class MQTextInterface;

class MQResolvedRange {
public:
    // The text's selection.
    explicit MQResolvedRange(const MQTextInterface* text);
    MQResolvedRange(const MQTextInterface* text, const MQRangeSpec& range);

    std::int32_t GetStart() const { return mStart; }
    std::int32_t GetEnd() const { return mEnd; }
    MQRange GetRange() const { return MQRange{mStart, mEnd}; }
    std::int32_t GetLength() const { return mEnd - mStart; }
    // The whole paragraph (with its carriage return) at the start or the end.
    MQRange GetStartParagraph() const;
    MQRange GetEndParagraph() const;
    bool IsAtTextStart() const { return mStart == 0; }
    bool IsAtTextEnd() const;
    bool IsInLastParagraph() const;
    // False for an empty range whatever stands before or after it.
    bool EndsWithReturn() const;
    bool StartsWithReturn() const;

private:
    bool IsReturnAt(std::int32_t offset) const;

    std::int32_t mStart = 2147483647;
    std::int32_t mEnd = 0;
    const MQTextInterface* mText;
};
