// The Replace Character dialog: the script's characters in a pop-up, the
// new name in a field, a warning line; OK renames throughout the script.
#pragma once

#include "Common/Navigator/MQReplaceCharacterCommand.h"
#include "Common/Navigator/MQReplaceCharacterDlg.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MCReplaceCharacterDlg : public QDialog {
public:
    // The document (may be null) gives the title page.
    MCReplaceCharacterDlg(MQScript& script, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCReplaceCharacterDlg() override;

    QComboBox* GetCastListPopUp() const { return mCastList; }
    QLineEdit* GetNewNameField() const { return mNewName; }
    QPushButton* GetOKButton() const { return mOK; }
    QLabel* GetWarningLabel() const { return mWarning; }

    // OK: closes unless a rename into an existing name was not confirmed.
    void OK();

private:
    std::unique_ptr<MQReplaceCharacterDlg> mDialog;
    QComboBox* mCastList = nullptr;
    QLineEdit* mNewName = nullptr;
    QLabel* mWarning = nullptr;
    QPushButton* mOK = nullptr;
};

class MCReplaceCharacterDlgFactory : public MQReplaceCharacterDlgFactory {
public:
    void RunReplaceCharacterDialog(MQScript& script) override;
};
