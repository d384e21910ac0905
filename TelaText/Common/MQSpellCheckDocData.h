// A text's spelling data: the occurrences ignored one by one, the words
// ignored in the whole document and the document's spell tag (not stored).
// Ignored occurrences follow the text's edits; an edit at or inside one
// drops it.
#pragma once

#include "TelaText/Common/MQRangeRegion.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <set>
#include <string>

class MQSpellCheckDocData : public MQStreamObject {
public:
    MQSpellCheckDocData();

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // As the engine reports an edit: length >= 0, length characters
    // inserted at the position; below 0, -length characters deleted from it.
    void AdjustForEdit(std::int32_t position, std::int32_t length);

    const MQSmartRanges<MQGenericRange<int>>& GetIgnoredRanges() const { return mIgnoredRanges; }
    void AddIgnoredRange(const MQGenericRange<int>& range) { mIgnoredRanges.AddRange(range); }
    const std::set<std::string>& GetIgnoredWords() const { return mIgnoredWords; }
    void AddIgnoredWord(const std::string& word) { mIgnoredWords.insert(word); }
    std::int32_t GetTag() const { return mTag; }
    void SetTag(std::int32_t tag) { mTag = tag; }

    friend bool operator==(const MQSpellCheckDocData& a, const MQSpellCheckDocData& b)
    {
        return static_cast<const std::vector<MQGenericRange<int>>&>(a.mIgnoredRanges)
                   == static_cast<const std::vector<MQGenericRange<int>>&>(b.mIgnoredRanges)
            && a.mIgnoredWords == b.mIgnoredWords;
    }

private:
    MQRangeRegion mIgnoredRanges;
    std::set<std::string> mIgnoredWords;
    std::int32_t mTag = 0;
};
