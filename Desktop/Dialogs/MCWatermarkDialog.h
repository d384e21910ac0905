// The watermark sheet: one field of at most 57 characters over the
// document's window.
#pragma once

#include "TelaText/Common/MQWatermarkDialog.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

class MCWatermarkDialogController : public QDialog {
public:
    MCWatermarkDialogController(MQWatermarkDialog& dialog, QWidget* parent);
    ~MCWatermarkDialogController() override;

    QLineEdit* editField() const { return mEditField; }
    QPushButton* okButton() const { return mOKButton; }
    QPushButton* cancelButton() const { return mCancelButton; }

    void ok();
    void cancel();

private:
    void controlTextDidChange();

    MQWatermarkDialog& mDialog;
    QLineEdit* mEditField;
    QPushButton* mOKButton;
    QPushButton* mCancelButton;
};

class MCWatermarkDialog : public MQWatermarkDialog {
public:
    using MQWatermarkDialog::MQWatermarkDialog;
    ~MCWatermarkDialog() override;

    // Begins the sheet and returns; the sheet ends by OK or Cancel.
    void Run() override;

    MCWatermarkDialogController* GetController() const { return mController.get(); }

private:
    std::unique_ptr<MCWatermarkDialogController> mController;
};

class MCWatermarkDialogFactory : public MQWatermarkDialogFactory {
public:
    std::unique_ptr<MQWatermarkDialog> CreateDialog(MQTelaDocument* document) override;
};
