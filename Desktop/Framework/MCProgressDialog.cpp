// The desktop determinate progress dialog.
#include "Desktop/Framework/MCProgressDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCProgressDialogController.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QThread>

namespace {

// Pumps events and sleeps 10 ms in turn, so the window keeps painting without a busy loop. The
// wait can overrun the delay by one round.
void WaitPumping(std::chrono::milliseconds delay)
{
    const QDeadlineTimer deadline(delay);
    while (!deadline.hasExpired()) {
        MCProgressDialog::PumpEvents();
        QThread::msleep(10);
    }
}

// One wait shared by all dialogs, returned by reference so that SetFinishWait can replace it.
MCProgressDialog::Wait& FinishWait()
{
    static MCProgressDialog::Wait wait = WaitPumping;
    return wait;
}

} // namespace

MCProgressDialog::MCProgressDialog(bool indeterminate, std::function<void()> cancelAction)
    : mIndeterminate(indeterminate), mCancelAction(std::move(cancelAction))
{
}

MCProgressDialog::~MCProgressDialog()
{
    // The controller is released only after the wait, so the window can stay visible during it.
    if (FinishWait())
        FinishWait()(kFinishDelay);
    mCancelAction = nullptr;
    ReleaseController();
}

void MCProgressDialog::PumpEvents()
{
    // Held-back clicks and keys are not lost; Qt delivers them when events are next processed
    // without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// An empty function brings the pumping wait back.
void MCProgressDialog::SetFinishWait(Wait wait) { FinishWait() = wait ? std::move(wait) : Wait(WaitPumping); }

void MCProgressDialog::ReleaseController()
{
    if (!mController)
        return;
    // The null receiver drops every connection of the signal. The window lives on until its
    // deferred deletion, and its handler holds a pointer to this dialog, which may be gone by
    // then.
    QObject::disconnect(mController, &MCProgressDialogController::cancelPressed, nullptr, nullptr);
    mController->hide();
    // The window may be inside its own Cancel handler.
    mController->deleteLater();
    mController = nullptr;
}

void MCProgressDialog::SetRange(const MQProgressRange& range)
{
    ReleaseController();
    // The window gets no parent, so ReleaseController is what disposes of it.
    mController = new MCProgressDialogController(bool(mCancelAction));
    QObject::connect(mController, &MCProgressDialogController::cancelPressed, mController, [this] { Cancel(); });
    // The controller takes a count, not an end: a range of 5 to 25 is passed as 5 and 20.
    mController->SetProgressMinAndMax(range.minimum, range.maximum - range.minimum);
    if (mIndeterminate)
        mController->SetIndeterminate();
    PumpEvents();
}

void MCProgressDialog::SetMessage(const MQString& text)
{
    if (!mController)
        return;
    mController->SetCaption(StringWithMQString(text));
    mController->show();
    mController->raise();
    // Paints at once, since the caller may not return to the event loop for a while.
    mController->repaint();
    PumpEvents();
}

void MCProgressDialog::Increment(std::int32_t steps)
{
    if (!mController)
        return;
    mController->IncrementProgress(steps);
    PumpEvents();
}

void MCProgressDialog::SetPercent(std::int32_t percent)
{
    if (!mController)
        return;
    // Multiplied in 64 bits, as percent times a large maximum can pass 32. On a bar from 200 to
    // 400, 75 percent gives 300, while 25 percent gives 100 and is held at 200.
    mController->SetProgressValue(std::int64_t(percent) * mController->GetProgressIndicator()->maximum() / 100);
    PumpEvents();
}

void MCProgressDialog::SetMinAndCount(std::int32_t minimum, std::int32_t count)
{
    if (mController)
        mController->SetProgressMinAndMax(minimum, count);
}

// The press is recorded before the action runs, and the action runs from a local copy, so deleting
// the dialog inside it does not destroy the function being executed. Nothing may touch a member
// after that call.
void MCProgressDialog::Cancel()
{
    MCModalStack::StopModal(0);
    if (mController)
        mController->hide();
    // Callers that poll between steps learn of the press as well.
    mCancelled = true;
    // The action may delete this dialog.
    if (const std::function<void()> action = mCancelAction)
        action();
}
