// Spelling data and how it follows edits.
#include "TelaText/Common/MQSpellCheckDocData.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <algorithm>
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
    mIgnoredWords.insert(words.begin(), words.end());
}

void MQSpellCheckDocData::Write(MQOStream& stream) const
{
    stream.WriteObject(mIgnoredRanges);
    stream.WriteStringVector(std::vector<std::string>(mIgnoredWords.begin(), mIgnoredWords.end()));
}

void MQSpellCheckDocData::AdjustForEdit(std::int32_t position, std::int32_t length)
{
    for (MQGenericRange<int>& range : mIgnoredRanges) {
        if (length >= 0) {
            if (position > range.end)
                continue;
            if (position >= range.start)
                range.end = range.start; // an edit inside the word: its ignoring no longer holds
            else {
                range.start += length;
                range.end += length;
            }
        } else {
            const std::int32_t from = position + length;
            if (from >= range.end)
                continue;
            if (position <= range.start) {
                range.start += length;
                range.end += length;
            } else {
                range.end = range.start;
            }
        }
    }
    mIgnoredRanges.RemoveEmptyRanges();
}
