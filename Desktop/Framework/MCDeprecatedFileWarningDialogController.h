// The window of the deprecated-file warning: the message, a don't-ask-again
// box and an OK button.
#pragma once

#include "Desktop/Framework/MCWindowController.h"

class QCheckBox;
class QLabel;
class QPushButton;

class MCDeprecatedFileWarningDialogController : public MCWindowController {
    Q_OBJECT
public:
    explicit MCDeprecatedFileWarningDialogController(QWidget* parent = nullptr);
    ~MCDeprecatedFileWarningDialogController() override;

    QLabel* GetMessageField() const { return mMessage; }
    QCheckBox* GetDontAskAgainCheckBox() const { return mDontAskAgain; }
    QPushButton* GetOKButton() const { return mOK; }

private:
    QLabel* mMessage;
    QCheckBox* mDontAskAgain;
    QPushButton* mOK;
};
