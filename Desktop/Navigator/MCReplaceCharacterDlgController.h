// The Replace Character window: the script's characters in a pop-up, the
// new name in a field, a warning line; OK renames throughout the script
// and ends the modal run with 1, Cancel with 0. A duplicate name whose
// warning is cancelled keeps the window up.
#pragma once

#include "Common/Navigator/MQReplaceCharacterDlg.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MCReplaceCharacterDlgController : public QDialog {
public:
    // The dialog object (not owned) holds the script.
    explicit MCReplaceCharacterDlgController(MQReplaceCharacterDlg& replaceCharacterDlg, QWidget* parent = nullptr);
    ~MCReplaceCharacterDlgController() override;

    QComboBox* GetCastListPopUp() const { return mCastList; }
    QLineEdit* GetNewNameField() const { return mNewName; }
    QPushButton* GetOKButton() const { return mOK; }
    QLabel* GetWarningLabel() const { return mWarning; }

    // OK: closes unless a rename into an existing name was not confirmed.
    void OK();
    void Cancel();

private:
    MQReplaceCharacterDlg& mDialog;
    QComboBox* mCastList = nullptr;
    QLineEdit* mNewName = nullptr;
    QLabel* mWarning = nullptr;
    QPushButton* mOK = nullptr;
};
