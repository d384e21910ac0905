// The desktop progress updater.
#include "Desktop/Framework/MCProgressUpdater.h"

#include "Desktop/Framework/MCProgressDialog.h"

// Turns the running totals it is given into the steps a progress dialog takes, by remembering the
// last total. Messages and values that come while no dialog is open are ignored.
MCProgressUpdater::MCProgressUpdater() = default;

MCProgressUpdater::~MCProgressUpdater() = default;

void MCProgressUpdater::Open(const MQString& text, bool, std::int32_t total, bool)
{
    mDialog = std::make_unique<MCProgressDialog>(false, std::function<void()>());
    mLastReported = 0;
    mDialog->StartProgress(text, {0, total});
}

void MCProgressUpdater::Close() { mDialog.reset(); }

void MCProgressUpdater::ShowMessage(const MQString& text)
{
    if (mDialog)
        mDialog->ShowMessage(text);
}

void MCProgressUpdater::SetValue(std::int32_t value)
{
    if (!mDialog)
        return;
    // Going from 30 to 45 adds 15 steps.
    mDialog->Increment(value - mLastReported);
    mLastReported = value;
}
