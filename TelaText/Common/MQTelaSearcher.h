// A plain string search over one text's characters from a start offset:
// forward with a skip table, backward by direct comparison, optionally
// ignoring case, with the typographic quotes taken as straight ones: the
// search of find and replace (MQSearchPattern) over a text object.
#pragma once

#include "TelaText/Common/MQSearchPattern.h"

#include <cstdint>

class MQString;
class MQTelaText;

class MQTelaSearcher {
public:
    static constexpr int kBackward = 1;

    // The text is not owned and must outlive the searcher.
    MQTelaSearcher(const MQTelaText* text, std::int32_t start);
    virtual ~MQTelaSearcher() = default;

    // The offset where the match starts, or -1. Direction kBackward
    // searches backward from the start (the match ending at or before
    // it), any other value forward.
    std::int32_t Find(const MQString& pattern, bool matchCase, int direction);
    // The table of a pattern with its case kept, as a forward search builds it.
    void BuildSkipTable(const MQString& pattern);

    std::int32_t GetStart() const { return mStart; }
    void SetStart(std::int32_t start) { mStart = start; }
    std::uint8_t GetSkip(unsigned char c) const { return mPattern.Skip(c); }

private:
    const MQTelaText* mText;
    MQSearchPattern mPattern;
    std::int32_t mStart;
    std::int32_t mLength;
};
