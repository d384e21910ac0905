// The names database window: modeless, one for the whole application,
// hidden rather than closed, and cleared when shown again after hiding.
#pragma once

#include "Common/Dialogs/MQCharacterNamesDialog.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <memory>

class MCNamesDatabaseDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class MCNamesDatabaseDialogController : public QDialog {
public:
    explicit MCNamesDatabaseDialogController(MCNamesDatabaseDialog& dialog);
    ~MCNamesDatabaseDialogController() override;

    void resetAllFields();
    void doLookUp();
    void doAddCharacterButton();
    void buildTable();
    void enableButtons();

    QLineEdit* nameTextField() const { return mNameText; }
    QPushButton* lookUpButton() const { return mLookUp; }
    QPushButton* addToSmartTypeButton() const { return mAdd; }
    QLabel* numberOfItemsLabel() const { return mCount; }
    QTableView* lookUpTable() const { return mTable; }

private:
    MCNamesDatabaseDialog& mDialog;
    QAbstractTableModel* mModel = nullptr;
    QLineEdit* mNameText = nullptr;
    QPushButton* mLookUp = nullptr;
    QPushButton* mAdd = nullptr;
    QLabel* mCount = nullptr;
    QTableView* mTable = nullptr;
};

class MCNamesDatabaseDialog : public MQCharacterNamesDialog {
public:
    using MQCharacterNamesDialog::MQCharacterNamesDialog;
    ~MCNamesDatabaseDialog() override;

    MCNamesDatabaseDialogController& GetController();

    // The command's entry: made on first use; cleared when it was hidden;
    // brought to the front as the key window.
    static MCNamesDatabaseDialog& ShowNamesDatabaseDialog();
    // Null before the first show.
    static MCNamesDatabaseDialog* GetInstance();
    // Drops the one window (tests; the application keeps it to the end).
    static void DeleteInstance();
    // The database the window is made over; empty: the application's.
    static void SetDatabaseFile(std::filesystem::path file);

private:
    std::unique_ptr<MCNamesDatabaseDialogController> mController;
};
