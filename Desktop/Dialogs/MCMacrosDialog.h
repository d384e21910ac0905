// The macros sheet of a script window: the twenty option-key macros in a
// table, the selected one's title, text, element and transition; nothing
// reaches the script before OK.
#pragma once

#include "Common/Dialogs/MQMacrosDialog.h"

#include <QDialog>

#include <memory>

class MCMacrosDialogController;
class MCStringVectorTableViewController;
class MQSPDocument;
class QComboBox;
class QLineEdit;
class QTableView;

class MCMacrosDialog : public MQMacrosDialog {
public:
    // Sends "Macros" and shows the sheet on the document's window; it
    // deletes itself when it ends.
    static MCMacrosDialog* RunMacrosDialog(MQSPDocument& document);
    // The sheet open now, null with none.
    static MCMacrosDialog* current();

    explicit MCMacrosDialog(MQSPDocument& document);
    ~MCMacrosDialog() override;

    MCMacrosDialogController& controller() const { return *mController; }

private:
    std::unique_ptr<MCMacrosDialogController> mController;
};

class MCMacrosDialogController : public QDialog {
public:
    MCMacrosDialogController(MCMacrosDialog& dialog, QWidget* window);
    ~MCMacrosDialogController() override;

    void initSheet();
    void buildTable();
    void buildElementsMenu(QComboBox& popUp);
    void dataToControls();
    void controlsToData();
    void editTextToCell();
    void textDidChange();
    // Up on the first row selects the last, Down on the last the first;
    // true when it did.
    bool keyUp(int key);
    void ok();
    void cancel();

    int selectedRow() const;
    void selectRow(int row);
    QStringList rowLabels() const;

    QTableView* macroTable() const { return mTable; }
    QLineEdit* macroTitle() const { return mTitle; }
    QLineEdit* macroText() const { return mText; }
    QComboBox* macroElementPopUp() const { return mElementPopUp; }
    QComboBox* transitionElementPopUp() const { return mTransitionPopUp; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MQMacroObject* selectedMacro();
    void selectTitle(QComboBox& popUp, const std::string& stored);

    MCMacrosDialog& mDialog;
    MCStringVectorTableViewController* mRows = nullptr;
    QTableView* mTable = nullptr;
    QLineEdit* mTitle = nullptr;
    QLineEdit* mText = nullptr;
    QComboBox* mElementPopUp = nullptr;
    QComboBox* mTransitionPopUp = nullptr;
    bool mShowing = false;
};
