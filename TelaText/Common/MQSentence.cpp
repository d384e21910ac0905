// A sentence and its ranges.
#include "TelaText/Common/MQSentence.h"

// Turns a sentence's offset and text length into a range that excludes its end, whole or without
// the blanks that close it.
MQRange MQSentence::GetRange() const
{
    return MQRange{mOffset, mOffset + static_cast<std::int32_t>(mText.length())};
}

MQRange MQSentence::GetTrimmedRange() const
{
    if (mText.empty())
        return MQRange{0, 0};
    for (std::size_t i = mText.length(); i-- > 0;) {
        if (mText[i] != ' ' && mText[i] != '\r')
            return MQRange{mOffset, mOffset + static_cast<std::int32_t>(i) + 1};
    }
    // Nothing but blanks: an empty range at the offset.
    return MQRange{mOffset, mOffset};
}
