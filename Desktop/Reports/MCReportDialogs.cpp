// The report dialogs' controls.
#include "Desktop/Reports/MCReportDialogs.h"

#include "Desktop/Reports/MCScriptReportDialog.h"
#include "Desktop/Reports/MCSortedReportDialogs.h"

#include "Common/Reports/MQReportFactory.h"
#include "Common/Reports/MQReports.h"
#include "Common/Reports/MQScriptNoteReport.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"


#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>

// Builds the report option dialogs from Qt controls and runs the chosen report. A command number
// is looked up in one table, which makes the controller; the controller makes its controls and
// then a logic object that reads and writes them through the controller. Showing the logic fills
// the controls, and OK leads to Confirm, which runs the report and turns its failures into an
// alert. A dialog runs either modally, owned by the caller, or as a sheet that deletes itself. The
// three combo helpers here accept a null combo, so the logic classes can pass on whatever they
// have.
void MCAddComboTitle(QComboBox* combo, const std::string& title)
{
    if (combo != nullptr)
        combo->addItem(StringWithStdString(title));
}

void MCSelectComboTitle(QComboBox* combo, const std::string& title, bool clearOnMiss)
{
    if (combo == nullptr)
        return;
    // findText gives -1 for a title no item has. With items A and B, the title C leaves the
    // current item alone, or with clearOnMiss passes -1 to setCurrentIndex, which deselects.
    const int index = combo->findText(StringWithStdString(title), Qt::MatchExactly);
    if (index >= 0 || clearOnMiss)
        combo->setCurrentIndex(index);
}

std::string MCComboTitle(const QComboBox* combo)
{
    // A null combo and one without a selection both read as the empty string, so callers cannot
    // tell the two apart.
    return combo == nullptr || combo->currentIndex() < 0 ? std::string() : StdString(combo->currentText());
}

namespace {

// The last stop of a failed report: Confirm calls this from its catch blocks, and the alert offers
// only OK, so there is no choice to hand back.
void ShowReportFailure(const std::string& message)
{
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(1), nullptr, MQString(),
              MQString());
}

} // namespace

// ---- The base controller.

MCReportDialogController::MCReportDialogController(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    // The form is added before the font row and filled later: rows a derived constructor adds
    // through Form() still land above the font row and the buttons.
    mForm = new QFormLayout;
    layout->addLayout(mForm);
    mSelectFont = new QComboBox(this);
    mSelectFont->setObjectName(QStringLiteral("selectFont"));
    auto* fonts = new QFormLayout;
    fonts->addRow(tr("Font:"), mSelectFont);
    layout->addLayout(fonts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button box makes and owns its buttons; these pointers only give access to them.
    mOkButton = buttons->button(QDialogButtonBox::Ok);
    mCancelButton = buttons->button(QDialogButtonBox::Cancel);
    // OK only closes the dialog with Accepted. The report runs afterwards, from Run or from the
    // sheet's callback, when the dialog is no longer waiting for input.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

MCReportDialogController::~MCReportDialogController() = default;

// Answers true only when the logic's Run returned without throwing. A controller whose constructor
// never called SetDialog has nothing to run and answers false without an alert.
bool MCReportDialogController::Confirm(MQReportFactory& factory)
{
    if (mDialog == nullptr)
        return false;
    // The report's failures end here: nothing crosses the event loop.
    try {
        mDialog->Run(factory);
        return true;
    } catch (const MQException& failure) {
        ShowReportFailure(failure.GetMessage());
    } catch (const std::exception& failure) {
        ShowReportFailure(failure.what());
    }
    return false;
}

bool MCReportDialogController::Run(MQReportFactory& factory)
{
    if (mDialog == nullptr)
        return false;
    // The controls must be filled before RunModal, which does not return until the user has closed
    // the dialog.
    mDialog->Show();
    if (MCModalStack::RunModal(*this) != QDialog::Accepted)
        return false;
    // Confirm's answer is dropped on purpose of the return value: true means the user pressed OK,
    // even if the report then failed and an alert was shown.
    Confirm(factory);
    return true;
}

// The controller must live on the heap and have no other owner, because the callback ends with
// deleteLater. The call returns while the sheet is still open.
void MCReportDialogController::BeginSheet(QWidget* window)
{
    if (mDialog != nullptr)
        mDialog->Show();
    // Capturing this is sound because the controller gives itself up only at the end of this
    // callback. deleteLater waits for the event loop, so the dialog is not destroyed while its own
    // closing code is still on the stack.
    MCModalStack::BeginSheet(*this, window, [this](int code) {
        if (code == QDialog::Accepted) {
            // The factory is looked up when the sheet ends, not when it opens, so the one
            // installed at that moment is used. With none installed no report runs, but the dialog
            // still goes.
            if (MQReportFactory* factory = MQReportFactory::GetInstance())
                Confirm(*factory);
        }
        // The options store themselves when the dialog goes.
        deleteLater();
    });
}

// ---- Location report.

MCLocationReportDialogController::MCLocationReportDialogController(std::int32_t command, MQSPDocument* document,
                                                                   QWidget* parent)
    : MCReportDialogController(tr("Location Report"), parent), mSortBy(new QComboBox(this))
{
    mSortBy->setObjectName(QStringLiteral("sortBy"));
    Form()->addRow(tr("Sort by:"), mSortBy);
    // The logic keeps a plain pointer back to this controller and reaches the font and sort combos
    // through it, so it must not outlive the controller.
    mLogic = std::make_unique<MCReportDialogWithSortCombo<MQLocationReportDialog, MCLocationReportDialogController>>(
        command, document, this);
    // The base gets a plain pointer while mLogic keeps ownership. Without this call Run would
    // answer false before showing anything.
    SetDialog(mLogic.get());
}

// mLogic is a member of the derived class, so it is destroyed before the QDialog base deletes the
// child widgets. The logic can therefore still read the controls while it is going away.
MCLocationReportDialogController::~MCLocationReportDialogController() = default;

// ---- ScriptNote report.

void MCScriptNotesReportDialog::SetAuthorList(const std::vector<MQCheckListItem>& items)
{
    if (mController != nullptr)
        mController->setElementList(items);
}
std::vector<MQCheckListItem> MCScriptNotesReportDialog::GetAuthorList() const
{
    return mController != nullptr ? mController->getSelected() : std::vector<MQCheckListItem>{};
}
void MCScriptNotesReportDialog::SetFieldList(const std::vector<MQCheckListItem>& items)
{
    if (mController != nullptr)
        mController->setFieldList(items);
}
// Returns an item for every box, checked or not, in box order: seven items with the box title as
// name and its state as flag. Without a controller the list is empty.
std::vector<MQCheckListItem> MCScriptNotesReportDialog::GetFieldList() const
{
    std::vector<MQCheckListItem> items;
    if (mController == nullptr)
        return items;
    for (const QCheckBox* box : mController->fieldCheckBoxes())
        items.push_back(MQCheckListItem{StdString(box->text()), box->isChecked()});
    return items;
}
void MCScriptNotesReportDialog::SelectSortChoice(const std::string& text)
{
    // A choice the combo lacks leaves the present selection, since clearOnMiss keeps its default
    // of false; the sort pop-up of the template class clears instead.
    MCSelectComboTitle(mController != nullptr ? mController->sortScriptNotes() : nullptr, text);
}
std::string MCScriptNotesReportDialog::GetSortChoice() const
{
    return MCComboTitle(mController != nullptr ? mController->sortScriptNotes() : nullptr);
}

MCScriptNotesDialogController::MCScriptNotesDialogController(std::int32_t command, MQSPDocument* document,
                                                             QWidget* parent)
    : MCReportDialogController(tr("ScriptNote Report"), parent), mAuthors(new QTableWidget(0, 1, this)),
      mSort(new QComboBox(this))
{
    mAuthors->setObjectName(QStringLiteral("elementListTableView"));
    mAuthors->horizontalHeader()->hide();
    mAuthors->verticalHeader()->hide();
    mAuthors->horizontalHeader()->setStretchLastSection(true);
    Form()->addRow(tr("Authors:"), mAuthors);
    // The titles are the fields' names the report and its options know.
    const std::vector<std::string>& titles = MQScriptNoteReport::FieldTitles();
    // The loop is bounded by the seven boxes, not by the titles, so FieldTitles must give at least
    // seven entries.
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        mFields[i] = new QCheckBox(StringWithStdString(titles[i]), this);
        // The empty label puts the box in the field column, in line with the controls above it.
        Form()->addRow(QString(), mFields[i]);
    }
    mSort->setObjectName(QStringLiteral("sortScriptNotes"));
    // The choices are added here rather than by the logic, so that SelectSortChoice finds its text
    // among the items when the options are shown.
    for (const std::string& choice : MQScriptNoteReport::SortChoices())
        MCAddComboTitle(mSort, choice);
    Form()->addRow(tr("Sort by:"), mSort);
    mLogic = std::make_unique<MCScriptNotesReportDialog>(command, document, this);
    SetDialog(mLogic.get());
}

MCScriptNotesDialogController::~MCScriptNotesDialogController() = default;

// Replaces the whole table. Rows beyond the new count are dropped with their items, and setItem
// deletes the item it replaces, so repeated calls do not pile up authors.
void MCScriptNotesDialogController::setElementList(const std::vector<MQCheckListItem>& items)
{
    // The rows must exist first, because setItem does nothing useful for a row outside the table.
    mAuthors->setRowCount(static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = new QTableWidgetItem(StringWithStdString(items[i].name));
        // Without the editable flag a name cannot be typed over, so the text getSelected reads
        // back is the name that was set.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Setting a state, even Unchecked, is what makes the check box appear in the cell.
        row->setCheckState(items[i].on ? Qt::Checked : Qt::Unchecked);
        mAuthors->setItem(static_cast<int>(i), 0, row);
    }
}

// Returns all rows with their state, not just the ticked ones. Ann ticked and Bob unticked give
// Ann with true and Bob with false; the caller has to look at the flag.
std::vector<MQCheckListItem> MCScriptNotesDialogController::getSelected() const
{
    std::vector<MQCheckListItem> items;
    for (int i = 0; i < mAuthors->rowCount(); ++i) {
        const QTableWidgetItem* row = mAuthors->item(i, 0);
        // A cell that was never given an item yields null and is skipped.
        if (row != nullptr)
            items.push_back(MQCheckListItem{StdString(row->text()), row->checkState() == Qt::Checked});
    }
    return items;
}

// Matches by position and ignores the items' names. Three items set the first three boxes and
// leave the other four as they were; of nine items the last two are ignored.
void MCScriptNotesDialogController::setFieldList(const std::vector<MQCheckListItem>& items)
{
    // An empty list leaves all the boxes as they stand instead of clearing them.
    if (items.empty())
        return;
    for (std::size_t i = 0; i < mFields.size() && i < items.size(); ++i)
        mFields[i]->setChecked(items[i].on);
}

// ---- Character report.

void MCCharacterReportDialog::SetCharacters(const std::vector<std::string>& names, const std::string& selected)
{
    QTableWidget* table = mController->characterListTableView();
    table->setRowCount(static_cast<int>(names.size()));
    // The first row is the fallback when the wanted name is not in the list, and -1 means there is
    // no row to select. For ANN, BOB, CAL with CAL wanted the row ends as 2; with DEE wanted it
    // stays 0.
    int selectedRow = names.empty() ? -1 : 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* row = new QTableWidgetItem(StringWithStdString(names[i]));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(static_cast<int>(i), 0, row);
        // The search does not stop at a match, so with equal names the last one is selected.
        if (names[i] == selected)
            selectedRow = static_cast<int>(i);
    }
    if (selectedRow >= 0)
        table->selectRow(selectedRow);
}

// The table has one column and allows one selected row, so the list holds at most one item and its
// front is the answer. No selection gives the empty string.
std::string MCCharacterReportDialog::GetSelectedCharacter() const
{
    const QTableWidget* table = mController->characterListTableView();
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    return selected.isEmpty() ? std::string() : StdString(selected.front()->text());
}

void MCCharacterReportDialog::SetFlags(bool headings, bool dialogue, bool arcBeats)
{
    // The members follow the boxes on writing here and on reading in GetFlags.
    mSceneHeadings = headings;
    mDialogue = dialogue;
    mArcBeats = arcBeats;
    mController->includeHeadings()->setChecked(headings);
    mController->includeDialogue()->setChecked(dialogue);
    mController->includeArcBeats()->setChecked(arcBeats);
}

// Although const, this also records what it read; that is why the three members are mutable.
void MCCharacterReportDialog::GetFlags(bool& headings, bool& dialogue, bool& arcBeats) const
{
    mSceneHeadings = headings = mController->includeHeadings()->isChecked();
    mDialogue = dialogue = mController->includeDialogue()->isChecked();
    mArcBeats = arcBeats = mController->includeArcBeats()->isChecked();
}

MCCharacterReportDialogController::MCCharacterReportDialogController(std::int32_t command, MQSPDocument* document,
                                                                     QWidget* parent)
    : MCReportDialogController(tr("Character Report"), parent), mCharacters(new QTableWidget(0, 1, this))
{
    mCharacters->setObjectName(QStringLiteral("characterListTableView"));
    mCharacters->horizontalHeader()->hide();
    mCharacters->verticalHeader()->hide();
    mCharacters->horizontalHeader()->setStretchLastSection(true);
    // GetSelectedCharacter takes the first selected item and relies on there being no second.
    mCharacters->setSelectionMode(QAbstractItemView::SingleSelection);
    mCharacters->setSelectionBehavior(QAbstractItemView::SelectRows);
    Form()->addRow(tr("Character:"), mCharacters);
    const QString titles[] = {tr("Scene Headings"), tr("Dialogue"), tr("Arc Beats")};
    const char* names[] = {"includeHeadings", "includeDialogue", "includeArcBeats"};
    // titles, names and mFlags run in parallel, and includeHeadings, includeDialogue and
    // includeArcBeats return entries 0, 1 and 2. A change of order must be made in all of them.
    for (std::size_t i = 0; i < mFlags.size(); ++i) {
        mFlags[i] = new QCheckBox(titles[i], this);
        mFlags[i]->setObjectName(QString::fromLatin1(names[i]));
        Form()->addRow(QString(), mFlags[i]);
    }
    mLogic = std::make_unique<MCCharacterReportDialog>(command, document, this);
    SetDialog(mLogic.get());
}

MCCharacterReportDialogController::~MCCharacterReportDialogController() = default;

// ---- Statistics report.

void MCStatReportSheet::SetFlags(bool characters, bool scenes, bool profanity)
{
    mController->character()->setChecked(characters);
    mController->scene()->setChecked(scenes);
    mController->profanity()->setChecked(profanity);
}

// Reads the boxes directly and keeps no copy, unlike the character dialog's GetFlags.
void MCStatReportSheet::GetFlags(bool& characters, bool& scenes, bool& profanity) const
{
    characters = mController->character()->isChecked();
    scenes = mController->scene()->isChecked();
    profanity = mController->profanity()->isChecked();
}

MCStatReportSheetController::MCStatReportSheetController(std::int32_t command, MQSPDocument* document,
                                                         QWidget* parent)
    : MCReportDialogController(tr("Statistics Report"), parent)
{
    const QString titles[] = {tr("Character Statistics"), tr("Scene Statistics"), tr("Profanity Statistics")};
    const char* names[] = {"character", "scene", "profanity"};
    // The index ties the title and object name to the accessors: 0 is character, 1 scene, 2
    // profanity.
    for (std::size_t i = 0; i < mFlags.size(); ++i) {
        mFlags[i] = new QCheckBox(titles[i], this);
        mFlags[i]->setObjectName(QString::fromLatin1(names[i]));
        Form()->addRow(QString(), mFlags[i]);
    }
    mLogic = std::make_unique<MCStatReportSheet>(command, document, this);
    SetDialog(mLogic.get());
}

MCStatReportSheetController::~MCStatReportSheetController() = default;

// ---- By command.

namespace {

using ReportDialogMaker = std::unique_ptr<MCReportDialogController> (*)(std::int32_t, MQSPDocument&, QWidget*);

// Each instantiation is a plain function with the same signature, so controllers of different
// classes fit one table of function pointers. Taking the document by reference means the
// controllers made this way get a non-null pointer.
template <class Controller>
std::unique_ptr<MCReportDialogController> MakeReportDialogOf(std::int32_t command, MQSPDocument& document,
                                                              QWidget* parent)
{
    return std::make_unique<Controller>(command, &document, parent);
}

// Pairs a command with its maker. A new dialog needs a row here and a larger array size; the
// lookup, the sheet, the modal run and MCHasReportDialog then all know it.
struct ReportDialogKind {
    std::int32_t command;
    ReportDialogMaker make;
};

// In the order the commands are tested.
const std::array<ReportDialogKind, 7> kReportDialogKinds{{
    {MQReportCommands::kCastReport, &MakeReportDialogOf<MCCastReportDialogController>},
    {MQReportCommands::kLocationReport, &MakeReportDialogOf<MCLocationReportDialogController>},
    {MQReportCommands::kSceneReport, &MakeReportDialogOf<MCSceneReportDialogController>},
    {MQReportCommands::kCharacterReport, &MakeReportDialogOf<MCCharacterReportDialogController>},
    {MQReportCommands::kScriptReport, &MakeReportDialogOf<MCScriptReportDialogController>},
    {MQReportCommands::kScriptNoteReport, &MakeReportDialogOf<MCScriptNotesDialogController>},
    {MQReportCommands::kStatisticsReport, &MakeReportDialogOf<MCStatReportSheetController>},
}};

} // namespace

std::unique_ptr<MCReportDialogController> MCMakeReportDialog(std::int32_t command, MQSPDocument& document,
                                                             QWidget* parent)
{
    // The first row with the command wins, and no controller is built for the rows passed over.
    for (const ReportDialogKind& kind : kReportDialogKinds)
        if (kind.command == command)
            return kind.make(command, document, parent);
    return nullptr;
}

bool MCShowReportSheet(std::int32_t command, QWidget* window, MQSPDocument& document)
{
    // Tested before the dialog is made, so a refused window costs no construction.
    if (window == nullptr || MCDocumentWindowController::ForWindow(window) == nullptr)
        return false;
    std::unique_ptr<MCReportDialogController> dialog = MCMakeReportDialog(command, document, window);
    if (dialog == nullptr)
        return false;
    // From here the dialog owns itself. If the unique_ptr kept it, returning from this function
    // would destroy it while the sheet is open.
    dialog.release()->BeginSheet(window);
    return true;
}

// The dialog is owned here and destroyed on return, after the report has run. False covers both a
// command without a dialog and a cancelled one; MCHasReportDialog tells them apart.
bool MCRunReportDialog(std::int32_t command, MQSPDocument& document, MQReportFactory& factory, QWidget* parent)
{
    std::unique_ptr<MCReportDialogController> dialog = MCMakeReportDialog(command, document, parent);
    return dialog != nullptr && dialog->Run(factory);
}

bool MCHasReportDialog(std::int32_t command)
{
    return std::any_of(kReportDialogKinds.begin(), kReportDialogKinds.end(),
                       [command](const ReportDialogKind& kind) { return kind.command == command; });
}
