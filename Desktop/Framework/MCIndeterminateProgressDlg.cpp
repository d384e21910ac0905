// The desktop indeterminate progress dialog.
#include "Desktop/Framework/MCIndeterminateProgressDlg.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCIndeterminateProgressDlgController.h"

// Puts a progress window behind the dialog interface that shared code uses. Both factories end in
// one constructor and differ in the modal flag, which the window keeps and which decides what Run
// and Close do there. The dialog holds the window by a plain pointer and gives it up in its
// destructor, so a pointer from GetController must not be used once the dialog is gone.
std::unique_ptr<MCIndeterminateProgressDlg> MCIndeterminateProgressDlg::Create(const MQString& title,
                                                                               const MQString& message,
                                                                               bool cancellable)
{
    return std::make_unique<MCIndeterminateProgressDlg>(title, message, cancellable, true);
}

std::unique_ptr<MCIndeterminateProgressDlg> MCIndeterminateProgressDlg::CreateNonModal(const MQString& title,
                                                                                       const MQString& message,
                                                                                       bool cancellable)
{
    return std::make_unique<MCIndeterminateProgressDlg>(title, message, cancellable, false);
}

MCIndeterminateProgressDlg::MCIndeterminateProgressDlg(const MQString& title, const MQString& message,
                                                       bool cancellable, bool modal)
    : MQIndeterminateProgressDlg(title, message, cancellable),
      mController(new MCIndeterminateProgressDlgController(StringWithMQString(title), StringWithMQString(message),
                                                           cancellable, modal))
{
}

MCIndeterminateProgressDlg::~MCIndeterminateProgressDlg()
{
    // Hidden first, because deleteLater leaves the window alive until an event loop gets round to
    // deleting it.
    mController->hide();
    // The window may be inside its own Cancel handler.
    mController->deleteLater();
}

void MCIndeterminateProgressDlg::Run() { mController->Run(); }

void MCIndeterminateProgressDlg::Close() { mController->KillModal(); }
