// The progress runner.
#include "Common/Framework/MQProgressRunner.h"

#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/Framework/MQProgressMessages.h"

// Runs incremental actions one after the other and reports their steps through the notification
// centre, not to its own window directly. Construction adds up the steps before it opens the
// window, because the total sets the bar's range. Without a dialog factory or a dialog the actions
// still run and the notifications still go out. The action pointers are kept as given, so the
// actions must outlive Run.
MQProgressRunner::MQProgressRunner(const MQString& title, const MQString& message, MQIncrementalActionTaker* action)
    : MQProgressRunner(title, message, std::vector<MQIncrementalActionTaker*>{action})
{
}

MQProgressRunner::MQProgressRunner(const MQString& title, const MQString& message,
                                   std::vector<MQIncrementalActionTaker*> actions)
    : mActions(std::move(actions))
{
    // Nulls go first, since the sum below and Run call through every pointer left.
    std::erase(mActions, nullptr);
    for (MQIncrementalActionTaker* action : mActions)
        mTotal += action->GetTotalSteps();
    Open(title, message);
}

MQProgressRunner::~MQProgressRunner() = default;

void MQProgressRunner::Open(const MQString& title, const MQString& message)
{
    MQDialogFactory* factory = MQDialogFactory::GetInstance();
    if (!factory)
        return;
    mDialog = factory->NewProgressDialog(title, true, true);
    if (!mDialog)
        return;
    mDialog->ShowMessage(message);
    mDialog->SetMinAndCount(0, mTotal);
    mDialog->StartProgress(message, {0, mTotal});
}

int MQProgressRunner::Run()
{
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    for (MQIncrementalActionTaker* action : mActions) {
        // Each action counts from 0 again, and the message carries the difference from the step
        // before: a counter that goes 3, 5, 5 sends 3, 2 and 0.
        int counter = 0;
        int previous = 0;
        bool more = true;
        while (more) {
            more = action->TakeAction(&counter);
            // Also after a step that did not move the counter.
            const MQProgressMessages::MQIncrementProgressMessage message(counter - previous, MQString());
            centre.Dispatch(MQNotification(&message, nullptr));
            previous = counter;
        }
    }
    return 0;
}
