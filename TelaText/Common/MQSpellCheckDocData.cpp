// Spelling data and how it follows edits.
#include "TelaText/Common/MQSpellCheckDocData.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <vector>

MQSpellCheckDocData::MQSpellCheckDocData()
{
    mIgnoredRanges.SetSetFlag(true);
}

void MQSpellCheckDocData::Read(MQIStream& stream)
{
    stream.ReadObject(mIgnoredRanges);
    std::vector<std::string> words;
    stream.ReadStringVector(words);
    mIgnoredWords.clear();
    // The stored words replace the current ones, and the set drops repeats. The tag keeps its
    // value, as it is not in the stream.
    mIgnoredWords.insert(words.begin(), words.end());
}

void MQSpellCheckDocData::Write(MQOStream& stream) const
{
    stream.WriteObject(mIgnoredRanges);
    stream.WriteStringVector(std::vector<std::string>(mIgnoredWords.begin(), mIgnoredWords.end()));
}

void MQSpellCheckDocData::AdjustForEdit(std::int32_t position, std::int32_t length)
{
    // Subtracting a negative length adds it: position 10 with length -3 deletes the range from 10
    // to 13.
    if (length >= 0)
        mIgnoredRanges.AdjustForInsertion(position, length);
    else
        mIgnoredRanges.AdjustForDeletion(MQRange{position, position - length});
}
