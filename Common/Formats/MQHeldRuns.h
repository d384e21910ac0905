// The runs of a text block (paragraph or style runs) that a walk forwards
// through the text stands in: from the one TeFindRun finds for an offset on,
// a few are copied, and the next offsets mostly fall in one of them, found
// without a look-up. Valid while the text does not change.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class MQHeldRuns {
public:
    // The run TeFindRun answers for the offset becomes the current one.
    void Find(TeMemRef runs, std::int32_t offset);

    std::int32_t Run() const { return mFirst + static_cast<std::int32_t>(mAt); }
    // The current run's record.
    std::int32_t Index() const { return mIndices[mAt]; }
    // The start of the run after it, when there is one.
    bool HasNextStart() const { return Run() + 1 < mCount; }
    std::int32_t NextStart() const { return mStarts[mAt + 1]; }

private:
    // The offsets held run k answers for: from, up to before to. The first
    // run answers every offset up to the next start (offsets up to 0 are
    // always the first's), the last every offset from its own start.
    std::int32_t From(std::size_t k) const
    {
        return mFirst + static_cast<std::int32_t>(k) == 0 ? std::numeric_limits<std::int32_t>::min()
                                                           : std::max(mStarts[k], 1);
    }
    std::int32_t To(std::size_t k) const
    {
        return mFirst + static_cast<std::int32_t>(k) >= mCount - 2 ? std::numeric_limits<std::int32_t>::max()
                                                                 : mStarts[k + 1];
    }

    bool mValid = false;
    // Runs in the block (the terminator too) and the mFirst one held.
    std::int32_t mCount = 0;
    std::int32_t mFirst = 0;
    // The run found last, in the window.
    std::size_t mAt = 0;
    // Starts of the runs held and of the one after them; their records.
    std::vector<std::int32_t> mStarts;
    std::vector<std::uint16_t> mIndices;
};
