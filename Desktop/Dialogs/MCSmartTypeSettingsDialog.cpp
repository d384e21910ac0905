// The SmartType settings sheet.
#include "Desktop/Dialogs/MCSmartTypeSettingsDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQWaitCursor.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Owns the one current dialog object, and through it the sheet.
std::unique_ptr<MCSmartTypeSettingsDialog>& SmartTypeSettingsSlot()
{
    static std::unique_ptr<MCSmartTypeSettingsDialog> slot;
    return slot;
}

// The position in the pop-up is handed straight to ChangeList, so the titles must stand in the
// order of the dialog's list positions.
const char* const kSmartTypeListTitles[] = {"Characters", "Extensions", "Scene Intros",
                                            "Locations",  "Times of Day", "Transitions"};

// Null when the current manager is not an MQSmartTypeMgrImp. Both users of it then leave the
// options alone.
MQSmartTypeMgrImp* SmartTypeSettingsManager() { return dynamic_cast<MQSmartTypeMgrImp*>(&MQSmartTypeMgr::Get()); }

} // namespace

// ---- The rows.

MCSmartTypeRowsModel::MCSmartTypeRowsModel(MQSmartTypeSettingsDialog& dialog, QObject* parent)
    : QAbstractListModel(parent), mDialog(dialog)
{
}

// The list is flat, so a valid parent has no children. The count comes from the dialog each time;
// no copy of the rows is kept in this method or in data.
int MCSmartTypeRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mDialog.GetRowCount();
}

QVariant MCSmartTypeRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return StringWithStdString(mDialog.GetRow(index.row()));
}

// Rows can be dragged but not dropped on. Only the invalid index, the space between and below the
// rows, takes a drop, so a drag inserts and does not overwrite.
Qt::ItemFlags MCSmartTypeRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList MCSmartTypeRowsModel::mimeTypes() const { return {QString::fromLatin1(kDragType)}; }

// Writes the model's address, then the sorted row numbers; DraggedRow reads them back in that
// order, so the two must change together. The caller takes over the returned object.
QMimeData* MCSmartTypeRowsModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The model's address only tells its own drags from others'.
    stream << quint64(reinterpret_cast<quintptr>(this)) << rows;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kDragType), bytes);
    return data;
}

// Answers the row being dragged, or -1 for missing data, another format, a damaged stream, another
// model's drag, an empty list or a row that no longer exists. Only the first row counts, which
// fits the table's single selection.
int MCSmartTypeRowsModel::DraggedRow(const QMimeData* data) const
{
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kDragType)))
        return -1;
    QByteArray bytes = data->data(QString::fromLatin1(kDragType));
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    quint64 source = 0;
    QList<int> rows;
    stream >> source >> rows;
    if (stream.status() != QDataStream::Ok || source != quint64(reinterpret_cast<quintptr>(this)) || rows.isEmpty())
        return -1;
    const int first = rows.front();
    return first >= 0 && first < rowCount() ? first : -1;
}

bool MCSmartTypeRowsModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                           const QModelIndex&) const
{
    return action == Qt::MoveAction && DraggedRow(data) >= 0;
}

bool MCSmartTypeRowsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int from = DraggedRow(data);
    int to = row;
    // Qt passes row -1 when the drop is not between two rows. It then goes before the parent row
    // if there is one, otherwise to the end.
    if (to < 0)
        to = parent.isValid() ? parent.row() : rowCount();
    // A refused move leaves the rows and the remembered drop row as they were.
    if (!mDialog.MoveRow(from, to))
        return false;
    // The target is a gap counted before the move. Taking row 1 to gap 4 closes the hole above it,
    // so the row ends at 3; taking row 3 to gap 1 leaves it at 1. It must be set before Reload,
    // whose modelReset handler reads it to select the row.
    mLastDropRow = from < to ? to - 1 : to;
    Reload();
    return true;
}

// Tells the views to read everything afresh. A reset also drops the table's selection, so callers
// have to select a row again or refresh the controls.
void MCSmartTypeRowsModel::Reload()
{
    beginResetModel();
    endResetModel();
}

// Reports a single changed row. Unlike a reset this keeps the selection, so the user can go on
// typing a name.
void MCSmartTypeRowsModel::RowChanged(int row)
{
    const QModelIndex at = index(row, 0);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

// ---- The dialog object.

MCSmartTypeSettingsDialog::MCSmartTypeSettingsDialog(MQSPDocument& document)
    : MQSmartTypeSettingsDialog(document.GetScript().GetText()), mDocument(document),
      mController(std::make_unique<MCSmartTypeSettingsDialogController>(*this, MCSheetWindowFor(&document)))
{
}

MCSmartTypeSettingsDialog::~MCSmartTypeSettingsDialog() = default;

MCSmartTypeSettingsDialog* MCSmartTypeSettingsDialog::editSmartType(MQSPDocument& document)
{
    // The slot must be filled first, because MCBeginSlotSheet works on the slot and finds the
    // window through its mController. An earlier dialog object is destroyed here.
    SmartTypeSettingsSlot() = std::make_unique<MCSmartTypeSettingsDialog>(document);
    MCSmartTypeSettingsDialog* dialog = SmartTypeSettingsSlot().get();
    MCBeginSlotSheet(SmartTypeSettingsSlot(), &MCSmartTypeSettingsDialog::mController);
    return dialog;
}

MCSmartTypeSettingsDialog* MCSmartTypeSettingsDialog::current() { return SmartTypeSettingsSlot().get(); }

// ---- The sheet.

MCSmartTypeSettingsDialogController::MCSmartTypeSettingsDialogController(MCSmartTypeSettingsDialog& dialog,
                                                                         QWidget* window)
    : QDialog(window), mDialog(dialog)
{
    setObjectName(QStringLiteral("SmartTypeSettingsDialog"));
    setWindowTitle(QStringLiteral("SmartType"));
    auto* layout = new QVBoxLayout(this);
    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("multiPanelView"));
    layout->addWidget(mTabs);

    auto* listPanel = new QWidget;
    listPanel->setObjectName(QStringLiteral("Lists"));
    auto* lists = new QGridLayout(listPanel);
    mListPopUp = new QComboBox(listPanel);
    mListPopUp->setObjectName(QStringLiteral("listPopUp"));
    for (const char* title : kSmartTypeListTitles)
        mListPopUp->addItem(QString::fromLatin1(title));
    lists->addWidget(mListPopUp, 0, 0, 1, 2);
    mModel = new MCSmartTypeRowsModel(mDialog, this);
    // The model is set before the signals are connected further down, since setModel gives the
    // table a new selection model.
    mTable = new QTableView(listPanel);
    mTable->setObjectName(QStringLiteral("listTable"));
    mTable->setModel(mModel);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; a name is changed through mEditText and RenameRow.
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setDragDropMode(QAbstractItemView::InternalMove);
    mTable->setDefaultDropAction(Qt::MoveAction);
    mTable->setDragDropOverwriteMode(false);
    mTable->horizontalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    lists->addWidget(mTable, 1, 0);
    auto* buttons = new QVBoxLayout;
    mNew = new QPushButton(QStringLiteral("New"), listPanel);
    mNew->setObjectName(QStringLiteral("newButton"));
    mDelete = new QPushButton(QStringLiteral("Delete"), listPanel);
    mDelete->setObjectName(QStringLiteral("deleteButton"));
    mRebuild = new QPushButton(QStringLiteral("Rebuild"), listPanel);
    mRebuild->setObjectName(QStringLiteral("reBuildButton"));
    mAlphabetize = new QPushButton(QStringLiteral("Alphabetize"), listPanel);
    mAlphabetize->setObjectName(QStringLiteral("alphabetizeButton"));
    for (QPushButton* button : {mNew, mDelete, mRebuild, mAlphabetize}) {
        // Keeps Return in one of the edit fields from clicking a list button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    lists->addLayout(buttons, 1, 1);
    mEditText = new QLineEdit(listPanel);
    mEditText->setObjectName(QStringLiteral("editText"));
    lists->addWidget(mEditText, 2, 0, 1, 2);
    mSeparatorContainer = new QWidget(listPanel);
    mSeparatorContainer->setObjectName(QStringLiteral("seperatorContainer"));
    auto* separator = new QHBoxLayout(mSeparatorContainer);
    separator->setContentsMargins(0, 0, 0, 0);
    separator->addWidget(new QLabel(QStringLiteral("Separator:"), mSeparatorContainer));
    mSeparatorText = new QLineEdit(mSeparatorContainer);
    mSeparatorText->setObjectName(QStringLiteral("editSeparatorText"));
    separator->addWidget(mSeparatorText, 1);
    lists->addWidget(mSeparatorContainer, 3, 0, 1, 2);

    auto* optionsPanel = new QWidget;
    optionsPanel->setObjectName(QStringLiteral("Options"));
    auto* options = new QVBoxLayout(optionsPanel);
    // The order here is shared with the arrays in initSmartTypeOption and saveSmartTypeOption:
    // index 5, alphabetizeCheck, is settings.alphabetize in both. A new option needs an entry in
    // the same place in all three, and room in mChecks.
    const char* const checks[][2] = {{"smartTypeCharCheck", "Character names"},
                                     {"smartTypeSlugCheck", "Scene headings"},
                                     {"smartTypeTransCheck", "Transitions"},
                                     {"guessCharacterCheck", "Guess the next character"},
                                     {"tabToCharacterExtCheck", "Tab to character extension"},
                                     {"alphabetizeCheck", "Keep lists alphabetized"},
                                     {"autoPositionWindowCheck", "Position the list at the text"},
                                     {"useSmartTypeWindowCheck", "Show the list in a window"}};
    for (std::size_t i = 0; i < std::size(mChecks); ++i) {
        mChecks[i] = new QCheckBox(QString::fromLatin1(checks[i][1]), optionsPanel);
        mChecks[i]->setObjectName(QString::fromLatin1(checks[i][0]));
        options->addWidget(mChecks[i]);
    }
    auto* colour = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("Suggestion colour:"), optionsPanel);
    colourLabel->setObjectName(QStringLiteral("colorPickerLabel"));
    mColorPicker = new MCColorWell(optionsPanel);
    mColorPicker->setObjectName(QStringLiteral("colorPicker"));
    colour->addWidget(colourLabel);
    colour->addWidget(mColorPicker);
    colour->addStretch(1);
    options->addLayout(colour);
    options->addStretch(1);

    mTabs->addTab(optionsPanel, QStringLiteral("Options"));
    mTabs->addTab(listPanel, QStringLiteral("Lists"));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { MCRunGuarded([this] { cancel(); }); });
    // Connected after the titles were added, because adding the first item to an empty combo box
    // already changes its index and would build the list too early.
    connect(mListPopUp, &QComboBox::currentIndexChanged, this,
            [this](int position) { MCRunGuarded([this, position] { buildPopUp(position); }); });
    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { MCRunGuarded([this] { dataToControl(); }); });
    // The signal comes from typing, not from setText, so showing a row does not rename it. Without
    // a selected row there is nothing to rename and the text is ignored.
    connect(mEditText, &QLineEdit::textEdited, this, [this] {
        if (selectedRow() >= 0)
            MCRunGuarded([this] { editTextToCell(); });
    });
    connect(mSeparatorText, &QLineEdit::textEdited, this, [this] { MCRunGuarded([this] { editSeperatorTextValue(); }); });
    connect(mNew, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doNewButton(); }); });
    connect(mDelete, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doDelete(); }); });
    connect(mRebuild, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doRebuildButton(); }); });
    connect(mAlphabetize, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { doAlphabetizeButton(); }); });
    // Turning to the Lists tab stores the options at once, without waiting for OK. The tab is
    // recognised by its object name, not its position.
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (mTabs->widget(index) != nullptr && mTabs->widget(index)->objectName() == QLatin1String("Lists"))
            MCRunGuarded([this] { saveSmartTypeOption(); });
    });
    // The methods of this class set mShowing around their own resets, so what gets through is the
    // reset after a drop. Without the flag, a reset after New or Delete would select the row of
    // some earlier drop.
    connect(mModel, &QAbstractItemModel::modelReset, this, [this] {
        // A drop moved the rows: the moved row stays selected.
        if (mModel->lastDropRow() >= 0 && !mShowing)
            selectRow(mModel->lastDropRow());
    });

    // This still runs inside the constructor of MCSmartTypeSettingsDialog: its base class is
    // complete, but its mController is not set yet, so nothing called from here may use that.
    buildPopUp(0);
    initSmartTypeOption();
}

MCSmartTypeSettingsDialogController::~MCSmartTypeSettingsDialogController() = default;

// Answers -1 when nothing is selected; the other methods rely on that value.
int MCSmartTypeSettingsDialogController::selectedRow() const
{
    const QModelIndexList rows = mTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// A row out of range clears the selection, as selectRow(0) does on an empty list. The controls are
// then refreshed by hand, because clearing an empty selection sends no signal. For a valid row the
// selection signal does it.
void MCSmartTypeSettingsDialogController::selectRow(int row)
{
    if (row < 0 || row >= mModel->rowCount()) {
        mTable->clearSelection();
        dataToControl();
        return;
    }
    mTable->selectRow(row);
    mTable->scrollTo(mModel->index(row, 0));
}

// Switches the dialog to another list, then lets buildTable make its rows. The model is reset in
// between as well, so the table does not go on showing the former list's rows.
void MCSmartTypeSettingsDialogController::buildPopUp(int position)
{
    mDialog.ChangeList(position);
    mShowing = true;
    mModel->Reload();
    mShowing = false;
    buildTable();
}

// The rows are built before the reset, since the model reads them from the dialog. dataToControl
// is called in any case, so the separator field follows the list even when it has no rows.
void MCSmartTypeSettingsDialogController::buildTable()
{
    mDialog.BuildRows();
    mShowing = true;
    mModel->Reload();
    mShowing = false;
    selectRow(0);
    mTable->setFocus();
    dataToControl();
}

// Brings the controls in line with the selected row and the current list. The separator depends on
// the list alone: a null pointer means the list has none, and the field is hidden.
void MCSmartTypeSettingsDialogController::dataToControl()
{
    const int row = selectedRow();
    if (row < 0) {
        mEditText->clear();
        mDelete->setEnabled(false);
    } else {
        mEditText->setText(StringWithStdString(mDialog.GetRow(row)));
        mDelete->setEnabled(true);
    }
    const std::string* separator = mDialog.GetSeparator(mDialog.GetPosition());
    mSeparatorContainer->setVisible(separator != nullptr);
    if (separator != nullptr)
        mSeparatorText->setText(StringWithStdString(*separator));
}

void MCSmartTypeSettingsDialogController::editTextToCell()
{
    const int row = selectedRow();
    // The cell is redrawn only if the dialog accepted the new name.
    if (mDialog.RenameRow(row, StdString(mEditText->text())))
        mModel->RowChanged(row);
}

// The field is hidden for lists without a separator, so the alert answers a call that comes in
// spite of that.
void MCSmartTypeSettingsDialogController::editSeperatorTextValue()
{
    if (!mDialog.SetSeparator(mDialog.GetPosition(), StdString(mSeparatorText->text())))
        ShowAlert(MQString("This SmartType list does not have a separator"), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString());
}

void MCSmartTypeSettingsDialogController::doNewButton()
{
    const int row = mDialog.NewEntry(MCSmartTypeSettingsDialog::kNewEntryName);
    // Holds back the modelReset handler, so that the row returned by NewEntry is selected and not
    // that of an earlier drop.
    mShowing = true;
    mModel->Reload();
    mShowing = false;
    selectRow(row);
    mEditText->setFocus();
    // With the placeholder name selected, the first key typed replaces it.
    mEditText->selectAll();
}

// No row is selected afterwards: the reset drops the selection without a selection signal. The
// explicit dataToControl then empties the edit field and disables Delete until another row is
// chosen.
void MCSmartTypeSettingsDialogController::doDelete()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    mDialog.DeleteRow(row);
    mShowing = true;
    mModel->Reload();
    mShowing = false;
    dataToControl();
}

// Goes through buildTable, as doAlphabetizeButton does, so the first row is selected afterwards
// and not the one selected before.
void MCSmartTypeSettingsDialogController::doRebuildButton()
{
    mDialog.Rebuild();
    buildTable();
}

void MCSmartTypeSettingsDialogController::doAlphabetizeButton()
{
    mDialog.Alphabetize();
    buildTable();
}

void MCSmartTypeSettingsDialogController::initSmartTypeOption()
{
    const MQSmartTypeMgrImp* manager = SmartTypeSettingsManager();
    // The check boxes and the colour then keep the state they were created with.
    if (manager == nullptr)
        return;
    const MQSmartTypeSettings& settings = manager->GetSettings();
    const bool values[] = {settings.characters,     settings.sceneHeadings, settings.transitions,
                           settings.guessCharacters, settings.tabToExtension, settings.alphabetize,
                           settings.autoPosition,    settings.useWindow};
    for (std::size_t i = 0; i < std::size(mChecks); ++i)
        mChecks[i]->setChecked(values[i]);
    mColorPicker->setMQColor(settings.color);
}

void MCSmartTypeSettingsDialogController::saveSmartTypeOption()
{
    MQSmartTypeMgrImp* manager = SmartTypeSettingsManager();
    if (manager == nullptr)
        return;
    MQSmartTypeSettings& settings = manager->GetSettings();
    // Pointers in the order of mChecks, so one loop writes back what initSmartTypeOption read.
    bool* fields[] = {&settings.characters,     &settings.sceneHeadings, &settings.transitions,
                      &settings.guessCharacters, &settings.tabToExtension, &settings.alphabetize,
                      &settings.autoPosition,    &settings.useWindow};
    for (std::size_t i = 0; i < std::size(mChecks); ++i)
        *fields[i] = mChecks[i]->isChecked();
    settings.color = mColorPicker->mqValue();
    // Saved once, after the eight options and the colour have been copied.
    manager->SavePreferences();
}

// The list changes are taken over first, then the options are read from the controls, which must
// happen while the sheet still exists.
void MCSmartTypeSettingsDialogController::ok()
{
    mDialog.Ok();
    saveSmartTypeOption();
    MCColorWell::hideSharedColorPanel();
    done(QDialog::Accepted);
}

// The options are not read from the controls here; just the dialog object is told to cancel its
// list changes.
void MCSmartTypeSettingsDialogController::cancel()
{
    mDialog.Cancel();
    MCColorWell::hideSharedColorPanel();
    done(QDialog::Rejected);
}
