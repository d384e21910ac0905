// A plain string search over one text's characters from a start offset:
// forward with a skip table, backward by direct comparison, optionally
// ignoring case, with the Windows curly quotes taken as straight ones.
#pragma once

#include <array>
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
    // searches backward from the start, any other value forward.
    std::int32_t Find(const MQString& pattern, bool matchCase, int direction);
    void BuildSkipTable(const MQString& pattern);

    std::int32_t GetStart() const { return mStart; }
    void SetStart(std::int32_t start) { mStart = start; }
    std::uint8_t GetSkip(unsigned char c) const { return mSkip[c]; }

private:
    std::int32_t FindForward(const MQString& pattern, bool matchCase);
    std::int32_t FindBackward(const MQString& pattern, bool matchCase) const;
    unsigned char TextCharAt(std::int32_t offset, bool matchCase) const;

    const MQTelaText* mText;
    std::array<std::uint8_t, 256> mSkip{};
    std::int32_t mStart;
    std::int32_t mLength;
};
