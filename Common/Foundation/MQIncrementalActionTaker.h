// A long task run one step at a time, with a stop flag; the progress runner
// drives it under a progress dialog.
#pragma once

class MQIncrementalActionTaker {
public:
    MQIncrementalActionTaker() = default;
    MQIncrementalActionTaker(const MQIncrementalActionTaker&) = delete;
    MQIncrementalActionTaker& operator=(const MQIncrementalActionTaker&) = delete;
    virtual ~MQIncrementalActionTaker();

    // Runs one step. False once stopped; true without doing anything when
    // called from inside a running step of this taker.
    bool TakeAction(int* progress);

    bool IsStopped() const { return mStopped; }
    // Stopping also calls OnStopped; clearing the flag does not.
    void SetStopped(bool stopped);

    // Advances *progress and answers whether more work remains.
    virtual bool TakeStep(int* progress) = 0;
    // The number of steps the whole action counts.
    virtual int GetTotalSteps() = 0;
    virtual void OnStopped() = 0;

private:
    bool mStopped = false;
    int mDepth = 0;
};
