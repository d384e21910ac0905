// Run windows for forward walks.
#include "Common/Formats/MQHeldRuns.h"

#include "TelaText/Engine/Records/TeRun.h"

#include <algorithm>

void MQHeldRuns::Find(TeMemRef runs, std::int32_t offset)
{
    // The walk goes forwards: the run is mostly the last one or one of the
    // next few in the window.
    if (mValid && offset >= From(mAt)) {
        std::size_t k = mAt;
        while (k < mIndices.size() && offset >= To(k))
            ++k;
        if (k < mIndices.size() && offset >= From(k)) {
            mAt = k;
            return;
        }
    }
    constexpr std::int32_t kWindow = 64;
    const TeRunView view(runs);
    mCount = view.Count();
    mFirst = TeFindRunNear(view, offset, mValid ? Run() : 0);
    mValid = true;
    mAt = 0;
    const std::int32_t held = std::max(1, std::min(kWindow, mCount - 1 - mFirst));
    mIndices.clear();
    mStarts.clear();
    for (std::int32_t k = 0; k <= held; ++k) {
        const std::int32_t run = mFirst + k;
        mStarts.push_back(run < mCount ? view.Start(run) : 0);
        if (k < held)
            mIndices.push_back(run < mCount ? view.Index(run) : 0);
    }
}
