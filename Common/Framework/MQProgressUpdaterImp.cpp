// Nesting and throttling of progress updaters.
#include "Common/Framework/MQProgressUpdaterImp.h"

MQProgressUpdaterImp::~MQProgressUpdaterImp() = default;

void MQProgressUpdaterImp::Begin(const MQString& text, bool first, std::int32_t total, bool second)
{
    if (mDepth++ != 0)
        return;
    mLastValue = 0;
    mTotal = total;
    Open(MQString(text), first, total, second);
}

void MQProgressUpdaterImp::End()
{
    if (mDepth == 0)
        return;
    if (--mDepth == 0)
        Close();
}

void MQProgressUpdaterImp::SetProgress(std::int32_t value)
{
    // An empty stream has a total of 0: there is no share to throttle by.
    if (mTotal > 0) {
        const double share = (double(value) - double(mLastValue)) / double(mTotal);
        if (share <= 0.01)
            return;
        if (value > mTotal)
            value = mTotal;
    }
    SetValue(value);
    mLastValue = value;
}
