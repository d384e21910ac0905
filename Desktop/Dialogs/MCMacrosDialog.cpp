// The macros sheet.
#include "Desktop/Dialogs/MCMacrosDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Foundation/MQString.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Owns the one macros sheet. The pointer is a function static, made empty on the first call, and
// the functions here reach the sheet only through this reference.
std::unique_ptr<MCMacrosDialog>& MacrosDialogSlot()
{
    static std::unique_ptr<MCMacrosDialog> slot;
    return slot;
}

} // namespace

// The base class is built before mController, and it has to be: the controller's constructor
// already calls LoadMacros() and GetElementTitles() through the reference to this dialog.
// mController is still empty while that constructor runs, so nothing called from there may use
// controller().
MCMacrosDialog::MCMacrosDialog(MQSPDocument& document)
    : MQMacrosDialog(document.GetScript().GetText()),
      mController(std::make_unique<MCMacrosDialogController>(*this, MCSheetWindowFor(&document)))
{
}

MCMacrosDialog::~MCMacrosDialog() = default;

// The slot keeps ownership and the caller only borrows the pointer, which must not be used once
// the slot is emptied or filled again. The assignment builds the new dialog first and then
// destroys one still in the slot.
MCMacrosDialog* MCMacrosDialog::RunMacrosDialog(MQSPDocument& document)
{
    SendUsageEvent(MQString("Macros"));
    MacrosDialogSlot() = std::make_unique<MCMacrosDialog>(document);
    MCMacrosDialog* dialog = MacrosDialogSlot().get();
    MCBeginSlotSheet(MacrosDialogSlot(), &MCMacrosDialog::mController);
    return dialog;
}

MCMacrosDialog* MCMacrosDialog::current() { return MacrosDialogSlot().get(); }

MCMacrosDialogController::MCMacrosDialogController(MCMacrosDialog& dialog, QWidget* window)
    : QDialog(window), mDialog(dialog)
{
    setObjectName(QStringLiteral("MacrosDialog"));
    setWindowTitle(QStringLiteral("Macros"));
    auto* layout = new QVBoxLayout(this);
    mTable = new QTableView(this);
    mTable->setObjectName(QStringLiteral("macroTable"));
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->horizontalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    // The table would handle the arrow keys itself, so the filter lets eventFilter() see them
    // first and wrap the selection at the ends.
    mTable->installEventFilter(this);
    mRows = new MCStringVectorTableViewController(this);
    mRows->setTableView(mTable);
    layout->addWidget(mTable, 1);
    auto* form = new QFormLayout;
    mTitle = new QLineEdit(this);
    mTitle->setObjectName(QStringLiteral("macroTitle"));
    mText = new QLineEdit(this);
    mText->setObjectName(QStringLiteral("macroText"));
    mElementPopUp = new QComboBox(this);
    mElementPopUp->setObjectName(QStringLiteral("macroElementPopUp"));
    mTransitionPopUp = new QComboBox(this);
    mTransitionPopUp->setObjectName(QStringLiteral("transitionElementPopUp"));
    form->addRow(QStringLiteral("Title:"), mTitle);
    form->addRow(QStringLiteral("Text:"), mText);
    form->addRow(QStringLiteral("Element:"), mElementPopUp);
    form->addRow(QStringLiteral("Then:"), mTransitionPopUp);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { MCRunGuarded([this] { cancel(); }); });
    // This must follow setTableView(): Qt gives a view a new selection model with each model set
    // on it, and the connection holds only for the selection model present now.
    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // While mShowing is set the rows are being replaced by code, and refilling the fields then
        // would overwrite what the user is typing.
        if (!mShowing)
            MCRunGuarded([this] { dataToControls(); });
    });
    // Each change goes into the working copy at once, so that moving to
    // another macro keeps it.
    connect(mTitle, &QLineEdit::textEdited, this, [this] { MCRunGuarded([this] { textDidChange(); }); });
    // textEdited, and activated for the pop-ups, come only from the user. Filling the controls in
    // dataToControls() therefore doesn't write back into the macro.
    connect(mText, &QLineEdit::textEdited, this, [this] { MCRunGuarded([this] { controlsToData(); }); });
    for (QComboBox* popUp : {mElementPopUp, mTransitionPopUp})
        connect(popUp, &QComboBox::activated, this, [this] { MCRunGuarded([this] { controlsToData(); }); });
    // Comes last because it fills and selects through all the controls made above.
    initSheet();
}

MCMacrosDialogController::~MCMacrosDialogController() = default;

// Both menus must be filled before dataToControls(), which finds the macro's elements by looking
// for their titles in them. That call is explicit so that the fields are filled even if selecting
// row 0 changes no selection and sends no signal.
void MCMacrosDialogController::initSheet()
{
    buildTable();
    buildElementsMenu(*mElementPopUp);
    buildElementsMenu(*mTransitionPopUp);
    selectRow(0);
    dataToControls();
}

// Makes one label for each macro, in list order, so a table row is also the macro's index.
// selectedMacro() and textDidChange() depend on this.
void MCMacrosDialogController::buildTable()
{
    mDialog.LoadMacros();
    std::vector<std::string> labels;
    const MQMacroList& macros = mDialog.GetMacroList();
    for (std::size_t i = 0; i < macros.size(); ++i)
        labels.push_back(MQMacrosDialog::GetRowLabel(static_cast<std::int32_t>(i), macros[i].GetName()));
    mShowing = true;
    mRows->setData(labels);
    mShowing = false;
    mTable->setFocus();
}

// Index 0 is the no-element entry, 1 the separator, and the element titles start at 2.
// controlsToData() passes these indexes to GetStoredElement(), so a change of the layout here must
// be matched there.
void MCMacrosDialogController::buildElementsMenu(QComboBox& popUp)
{
    popUp.clear();
    popUp.addItem(QString::fromLatin1(MQMacrosDialog::kNoElement));
    popUp.insertSeparator(1);
    for (const std::string& title : mDialog.GetElementTitles())
        popUp.addItem(StringWithStdString(title));
}

int MCMacrosDialogController::selectedRow() const { return mRows->selectedRow(); }

void MCMacrosDialogController::selectRow(int row)
{
    mRows->selectRow(row);
}

QStringList MCMacrosDialogController::rowLabels() const
{
    QStringList labels;
    for (const std::string& label : mRows->strings())
        labels << StringWithStdString(label);
    return labels;
}

// Points into the dialog's working list, so setters called on the result change the working copy
// directly. Null when no row is selected (-1) or the row lies past the list; the callers then do
// nothing.
MQMacroObject* MCMacrosDialogController::selectedMacro()
{
    const int row = selectedRow();
    MQMacroList& macros = mDialog.GetMacroList();
    return row >= 0 && static_cast<std::size_t>(row) < macros.size() ? &macros[static_cast<std::size_t>(row)]
                                                                     : nullptr;
}

// findText() gives -1 for a title the menu lacks, which leaves the pop-up blank. controlsToData()
// takes that -1 as a sign to leave the stored element alone.
void MCMacrosDialogController::selectTitle(QComboBox& popUp, const std::string& stored)
{
    popUp.setCurrentIndex(popUp.findText(StringWithStdString(mDialog.GetElementTitle(stored)), Qt::MatchExactly));
}

// Copies the selected macro into the controls, the reverse of controlsToData(). With no macro
// selected the controls keep what they show.
void MCMacrosDialogController::dataToControls()
{
    const MQMacroObject* macro = selectedMacro();
    if (macro == nullptr)
        return;
    mTitle->setText(StringWithStdString(macro->GetName()));
    mText->setText(StringWithStdString(macro->GetText()));
    selectTitle(*mElementPopUp, macro->GetElement());
    selectTitle(*mTransitionPopUp, macro->GetTransition());
}

void MCMacrosDialogController::editTextToCell()
{
    MQMacroObject* macro = selectedMacro();
    if (macro == nullptr)
        return;
    macro->SetText(StdString(mText->text()));
    const std::string title = StdString(mTitle->text());
    if (title != macro->GetName())
        macro->SetName(title);
}

// Writes all the controls into the selected macro, whichever of them changed. The pop-up index
// goes along with the title, so GetStoredElement() is given the position as well as the text.
void MCMacrosDialogController::controlsToData()
{
    MQMacroObject* macro = selectedMacro();
    if (macro == nullptr)
        return;
    editTextToCell();
    // An element the script no longer has stays stored until its pop-up
    // is changed.
    if (mElementPopUp->currentIndex() >= 0)
        macro->SetElement(mDialog.GetStoredElement(mElementPopUp->currentIndex(), StdString(mElementPopUp->currentText())));
    if (mTransitionPopUp->currentIndex() >= 0)
        macro->SetTransition(
            mDialog.GetStoredElement(mTransitionPopUp->currentIndex(), StdString(mTransitionPopUp->currentText())));
}

// Updates the row label as the title is typed. This has to come before controlsToData(), which
// stores the new name: after it the comparison would find no difference and the label would stay
// old.
void MCMacrosDialogController::textDidChange()
{
    const int row = selectedRow();
    MQMacroObject* macro = selectedMacro();
    if (macro == nullptr)
        return;
    const std::string title = StdString(mTitle->text());
    if (title != macro->GetName()) {
        std::vector<std::string> labels = mRows->strings();
        // A macro was found, so row is not negative and lies within the macro list, for which
        // buildTable() made one label each.
        labels[static_cast<std::size_t>(row)] = MQMacrosDialog::GetRowLabel(row, title);
        // The macro still has its old name here. If selecting the row again ran dataToControls(),
        // the title field would go back to that name and lose the typed character.
        mShowing = true;
        mRows->setData(labels);
        mRows->selectRow(row);
        mShowing = false;
    }
    controlsToData();
}

// With twenty rows last is 19: Up on row 0 goes to 19, Down on row 19 to 0. Any other key or row
// gives false and is left to the table, as is an empty table. mShowing is not set, so the fields
// follow the new selection.
bool MCMacrosDialogController::keyUp(int key)
{
    const int last = mRows->rowCount() - 1;
    const int row = selectedRow();
    if (last < 0)
        return false;
    if (key == Qt::Key_Up && row == 0) {
        selectRow(last);
        return true;
    }
    if (key == Qt::Key_Down && row == last) {
        selectRow(0);
        return true;
    }
    return false;
}

bool MCMacrosDialogController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // On macOS arrow keys carry the keypad modifier, so it is accepted like no modifier.
        // Shift, Control and other combinations go on to the table.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            bool used = false;
            MCRunGuarded([&] { used = keyUp(key->key()); });
            if (used)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the controls a last time, then applies the working copy to the script. done() ends the
// sheet and so comes after everything that uses the dialog.
void MCMacrosDialogController::ok()
{
    controlsToData();
    mDialog.Apply();
    done(QDialog::Accepted);
}

// Apply() is not called, so the changes stay in the working copy and go away with it.
void MCMacrosDialogController::cancel() { done(QDialog::Rejected); }
