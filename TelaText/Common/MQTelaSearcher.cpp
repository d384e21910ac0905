// The text searcher over the shared search.
#include "TelaText/Common/MQTelaSearcher.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQString.h"

#include <algorithm>

MQTelaSearcher::MQTelaSearcher(const MQTelaText* text, std::int32_t start)
    : mText(text), mStart(start), mLength(text ? text->GetTextLength() : 0)
{
}

void MQTelaSearcher::BuildSkipTable(const MQString& pattern)
{
    mPattern = MQSearchPattern(pattern, true);
}

std::int32_t MQTelaSearcher::Find(const MQString& pattern, bool matchCase, int direction)
{
    if (!mText)
        return -1;
    mPattern = MQSearchPattern(pattern, matchCase);
    // The text as it is when searching, not when the searcher was made.
    mLength = mText->GetTextLength();
    const auto at = [this](std::int32_t offset) { return static_cast<unsigned char>(mText->GetCharAt(offset)); };
    if (direction == kBackward)
        return mPattern.Backward(at, std::min(mStart, mLength));
    return mPattern.Forward(at, mStart, mLength);
}
