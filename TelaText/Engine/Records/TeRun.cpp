// Binary search over a run block.
#include "TelaText/Engine/Records/TeRun.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

// Finds which run of a block holds a text offset, by binary search through a TeRunView that adds a
// pending shift to the starts as it reads them. TeFindRunNear first tries a guessed run and its
// successor, and the record versions only pick the block to search.
TeRunView::TeRunView(TeMemRef runs)
    : mRuns(static_cast<TeRunEntry*>(TePeekBlockData(runs, mShiftFrom, mShiftDelta))), mCount(TeBlockCount(runs))
{
}

namespace {

// The last run at or before the offset, the terminator aside.
std::int32_t Search(const TeRunView& run, std::int32_t offset)
{
    // hi starts at the terminator and is never the answer; once hi is lo + 1, mid equals lo.
    // Starts 0, 10, 20 and terminator 32 with offset 15 give run 1.
    std::int32_t hi = run.Count() - 1;
    std::int32_t lo = 0;
    std::int32_t mid = hi / 2;
    while (hi - lo > 1) {
        if (offset < run.Start(mid))
            hi = mid;
        else
            lo = mid;
        mid = (lo + hi) / 2;
    }
    return mid;
}

} // namespace

std::int32_t TeFindRun(TeMemRef runs, std::int32_t offset)
{
    const std::int32_t n = TeBlockCount(runs);
    if (offset <= 0 || n <= 2)
        return 0;
    return Search(TeRunView(runs), offset);
}

std::int32_t TeFindRunNear(const TeRunView& runs, std::int32_t offset, std::int32_t near)
{
    const std::int32_t n = runs.Count();
    if (offset <= 0 || n <= 2)
        return 0;
    const auto holds = [&](std::int32_t i) {
        return i >= 0 && i <= n - 2 && (i == 0 || runs.Start(i) <= offset)
               && (i == n - 2 || offset < runs.Start(i + 1));
    };
    if (holds(near))
        return near;
    if (holds(near + 1))
        return near + 1;
    return Search(runs, offset);
}

std::int32_t TeFindStyleRun(TeMemRef record, std::int32_t offset)
{
    return TeFindRun(TeRecordOf(record).style_runs, offset);
}

std::int32_t TeFindParRun(TeMemRef record, std::int32_t offset)
{
    return TeFindRun(TeRecordOf(record).par_runs, offset);
}
