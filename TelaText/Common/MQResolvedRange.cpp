// A resolved range and its surroundings.
#include "TelaText/Common/MQResolvedRange.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQString.h"

MQResolvedRange::MQResolvedRange(const MQTextInterface* text) : MQResolvedRange(text, MQSelectionRangeSpec()) {}

MQResolvedRange::MQResolvedRange(const MQTextInterface* text, const MQRangeSpec& range) : mText(text)
{
    // Without a text the members keep their defaults, start 2147483647 and end 0, which equal
    // kUnsetRange, so GetLength is negative and the tests for a return fail.
    if (!text)
        return;
    const MQRange r = text->ResolveRange(range);
    mStart = r.start;
    mEnd = r.end;
}

MQRange MQResolvedRange::GetStartParagraph() const
{
    return mText ? mText->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(mStart))) : kUnsetRange;
}

MQRange MQResolvedRange::GetEndParagraph() const
{
    return mText ? mText->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(mEnd))) : kUnsetRange;
}

bool MQResolvedRange::IsAtTextEnd() const
{
    return mText && mEnd == mText->GetTextLength();
}

bool MQResolvedRange::IsInLastParagraph() const
{
    return mText && GetEndParagraph().end == mText->GetTextLength();
}

// The callers test mText before they come here; this reads through it without a check.
bool MQResolvedRange::IsReturnAt(std::int32_t offset) const
{
    return mText->GetCharAt(offset) == '\r';
}

bool MQResolvedRange::EndsWithReturn() const
{
    // The end is exclusive: a range from 3 to 7 looks at offset 6. The length test keeps an empty
    // range at 0 from asking for offset -1.
    return mText && GetLength() > 0 && IsReturnAt(mEnd - 1);
}

bool MQResolvedRange::StartsWithReturn() const
{
    return mText && GetLength() > 0 && IsReturnAt(mStart);
}
