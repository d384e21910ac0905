// Binary search over a run block.
#include "TelaText/Engine/TeRun.h"

#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeMemBlock.h"

// Reads the entries together with the shift that is still waiting in the cell.
TeRunView::TeRunView(TeMemRef runs)
    : mRuns(static_cast<TeRunEntry*>(TePeekBlockData(runs, mShiftFrom, mShiftDelta))), mCount(TeBlockCount(runs))
{
}

std::int32_t TeFindRun(TeMemRef runs, std::int32_t offset)
{
    const std::int32_t n = TeBlockCount(runs);
    // Two entries are one run and its terminator, so there is nothing to search.
    if (offset <= 0 || n <= 2)
        return 0;
    const TeRunView run(runs);
    std::int32_t hi = n - 1;
    std::int32_t lo = 0;
    std::int32_t mid = hi / 2;
    // The run at lo starts at or before the offset, and hi is a later run or the terminator. With
    // starts 0, 10 and 25, offset 12 narrows to index 1.
    while (hi - lo > 1) {
        if (offset < run.Start(mid))
            hi = mid;
        else
            lo = mid;
        mid = (lo + hi) / 2;
    }
    return mid;
}

std::int32_t TeFindStyleRun(TeMemRef record, std::int32_t offset)
{
    return TeFindRun(TeRecordOf(record).style_runs, offset);
}

std::int32_t TeFindParRun(TeMemRef record, std::int32_t offset)
{
    return TeFindRun(TeRecordOf(record).par_runs, offset);
}
