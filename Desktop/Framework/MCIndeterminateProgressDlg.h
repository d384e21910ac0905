// The desktop indeterminate progress dialog, modal or not.
#pragma once

#include "Common/Framework/MQIndeterminateProgressDlg.h"

#include <memory>

class MCIndeterminateProgressDlgController;

class MCIndeterminateProgressDlg : public MQIndeterminateProgressDlg {
public:
    // The caller owns the dialog.
    static std::unique_ptr<MCIndeterminateProgressDlg> Create(const MQString& title, const MQString& message,
                                                              bool cancellable);
    static std::unique_ptr<MCIndeterminateProgressDlg> CreateNonModal(const MQString& title, const MQString& message,
                                                                      bool cancellable);

    MCIndeterminateProgressDlg(const MQString& title, const MQString& message, bool cancellable, bool modal);
    // The window goes with the dialog.
    ~MCIndeterminateProgressDlg() override;

    // Modal: runs a modal loop until Close or Cancel. Otherwise shows the
    // window centred in front.
    void Run() override;
    // Modal: stops the running loop. Otherwise nothing.
    void Close() override;

    MCIndeterminateProgressDlgController* GetController() const { return mController; }

private:
    MCIndeterminateProgressDlgController* mController;
};
