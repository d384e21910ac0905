// The window of an indeterminate progress dialog: a message, a busy bar and
// a Cancel button shown only when the dialog is cancellable.
#pragma once

#include "Desktop/Framework/MCWindowController.h"

class QLabel;
class QProgressBar;
class QPushButton;

class MCIndeterminateProgressDlgController : public MCWindowController {
    Q_OBJECT
public:
    MCIndeterminateProgressDlgController(const QString& title, const QString& message, bool cancellable, bool modal);
    ~MCIndeterminateProgressDlgController() override;

    // A modal dialog runs a modal loop until stopped; any other is shown.
    void Run();
    // Stops the modal run and the bar; a non-modal dialog stays on screen.
    void KillModal();

    bool IsModalDialog() const { return mModal; }
    QLabel* GetActionLabel() const { return mActionLabel; }
    QProgressBar* GetProgressBar() const { return mBar; }
    QPushButton* GetCancelButton() const { return mCancel; }

private:
    QLabel* mActionLabel;
    QProgressBar* mBar;
    QPushButton* mCancel;
    bool mModal;
};
