// Style and paragraph run entries: the start offset of a run and the index
// of its record; a run block ends in a terminator at text size + 2.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeRunEntry {
    std::int32_t start;
    std::uint16_t index;     // 0xFFFF: none
    std::uint16_t run_flags;
};
static_assert(sizeof(TeRunEntry) == 8);

using TeStyleRun = TeRunEntry;
using TeParRun = TeRunEntry;

constexpr std::uint16_t kTeNoRecord = 0xFFFF;

// A run block read without making a deferred shift of its starts (see
// TeDeferLeadingAdd): reading the runs on every key must not walk them.
// Good until the block changes.
class TeRunView {
public:
    explicit TeRunView(TeMemRef runs);

    std::int32_t Count() const { return mCount; }
    std::int32_t Start(std::int32_t i) const { return mRuns[i].start + (i >= mShiftFrom ? mShiftDelta : 0); }
    std::uint16_t Index(std::int32_t i) const { return mRuns[i].index; }
    std::uint16_t Flags(std::int32_t i) const { return mRuns[i].run_flags; }
    void SetIndex(std::int32_t i, std::uint16_t index) { mRuns[i].index = index; }
    void SetStart(std::int32_t i, std::int32_t start)
    {
        mRuns[i].start = start - (i >= mShiftFrom ? mShiftDelta : 0);
    }

private:
    std::int32_t mShiftFrom = 0;
    std::int32_t mShiftDelta = 0;
    TeRunEntry* mRuns;
    std::int32_t mCount;
};

// Index of the run holding the offset (the last whose start is at or
// before it), never the terminator.
std::int32_t TeFindRun(TeMemRef runs, std::int32_t offset);
// As TeFindRun, but asks run near and the one after it first: a reader
// going forward through the text mostly stays in a run or enters the next.
std::int32_t TeFindRunNear(const TeRunView& runs, std::int32_t offset, std::int32_t near);

// The runs of a record holding an offset (index into the run block).
std::int32_t TeFindStyleRun(TeMemRef record, std::int32_t offset);
std::int32_t TeFindParRun(TeMemRef record, std::int32_t offset);
