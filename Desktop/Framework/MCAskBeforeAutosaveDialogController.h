// The window of the autosave question: the message, the do-not-ask and
// turn-autosave-off check boxes, and the Don't Save and Save buttons.
#pragma once

#include "Desktop/Framework/MCWindowController.h"

class QCheckBox;
class QLabel;
class QPushButton;

class MCAskBeforeAutosaveDialogController : public MCWindowController {
    Q_OBJECT
public:
    explicit MCAskBeforeAutosaveDialogController(QWidget* parent = nullptr);
    ~MCAskBeforeAutosaveDialogController() override;

    QLabel* GetMessageField() const { return mMessage; }
    QCheckBox* GetDoNotAskCheckBox() const { return mDoNotAsk; }
    QCheckBox* GetTurnOffCheckBox() const { return mTurnOff; }
    QPushButton* GetDoNotSaveButton() const { return mDoNotSave; }
    QPushButton* GetSaveButton() const { return mSave; }

private:
    QLabel* mMessage;
    QCheckBox* mDoNotAsk;
    QCheckBox* mTurnOff;
    QPushButton* mDoNotSave;
    QPushButton* mSave;
};
