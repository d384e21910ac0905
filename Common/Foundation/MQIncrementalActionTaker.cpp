// Step-by-step running of a long task.
#include "Common/Foundation/MQIncrementalActionTaker.h"

MQIncrementalActionTaker::~MQIncrementalActionTaker() = default;

bool MQIncrementalActionTaker::TakeAction(int* progress)
{
    if (mStopped)
        return false;
    if (mDepth != 0)
        return true;
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(mDepth);
    return TakeStep(progress);
}

void MQIncrementalActionTaker::SetStopped(bool stopped)
{
    mStopped = stopped;
    if (stopped)
        OnStopped();
}
