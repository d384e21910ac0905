/*
 * Puts the character tab on Qt widgets. One panel wraps the dynamic scene table; the other shows
 * the cast as a two-column list with add and remove buttons, a heading and an arc beat editor. In
 * the cast panel, widget signals run through Guarded into the base controller, whose overrides
 * here read and set the widgets. The list model works on its own copy of the cast, so Update
 * refills it and then selects the current character again. Renames go from the model to the
 * controller, while a drag reorders the copy first and then reports the new order.
 */
#include "Desktop/Navigator/MCCastListTab.h"

#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCReplaceCharacterDlg.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Navigator/MQCastListDynamicTableDelegate.h"
#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQScriptCast.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <QAbstractItemDelegate>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// No exception crosses the event loop: the user is told, the pane stays.
void Guarded(const std::function<void()>& work)
{
    // Steps that finished before a throw are not undone; the alert only ends the rest of the work.
    // An MQException shows its own message, other standard exceptions one fixed text.
    try {
        work();
    } catch (const MQException& failure) {
        ShowAlert(MQString(failure.GetMessage()), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr,
                  MQString(), MQString());
    } catch (const std::exception&) {
        ShowAlert(MQString("The cast could not be changed."), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0),
                  nullptr, MQString(), MQString());
    }
}

// The speaking and non-speaking icons of the dynamic table.
QPixmap SpeakingIcon(bool speaking)
{
    return MCDynamicTable::GetCellImage(speaking ? MQCastListDynamicTableDelegate::kSpeakingImage
                                                 : MQCastListDynamicTableDelegate::kNonSpeakingImage);
}

} // namespace

// ---- The scene table with character columns.

MCNavCastListNavigatorController::MCNavCastListNavigatorController() : mView(std::make_unique<QWidget>())
{
    // The unique_ptr holds the table until MQDynamic takes it over below. From then on mTable is a
    // plain pointer that lives no longer than mDynamic.
    auto table = std::make_unique<MCDynamicTable>(kTableName, new MQCastListDynamicTableDelegate);
    mTable = table.get();
    auto* layout = new QVBoxLayout(mView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable->GetView());
    mDynamic = std::make_shared<MQDynamic>(table.release());
    mTable->ApplySort();
}

MCNavCastListNavigatorController::~MCNavCastListNavigatorController()
{
    // The table's view lives in this panel's view: the binding goes first.
    mDynamic.reset();
}

void MCNavCastListNavigatorController::SetFilterText(const std::string& text)
{
    mTable->SetFilter(text);
}

// ---- The cast list's model.

MCCastListTableModel::MCCastListTableModel(MQNavCastListController* controller, bool dragAndDrop, Moved moved)
    : mController(controller), mDragAndDrop(dragAndDrop), mMoved(std::move(moved))
{
}

// The reset makes attached views drop their selection and close an open editor, and old indexes no
// longer hold. Whoever needs a selected row has to select it again afterwards.
void MCCastListTableModel::SetData(const MQCastEntryList& list)
{
    beginResetModel();
    mList = list;
    endResetModel();
}

// A row outside the list gives an empty name. That covers the -1 that GetSelectedRow returns when
// nothing is selected.
std::string MCCastListTableModel::NameAtRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= mList.size())
        return std::string();
    return CastEntryAt(mList, static_cast<std::size_t>(row)).name;
}

// The match is exact, case included, and the first of several equal names wins. -1 means not
// found, which SelectRow takes as a request to clear the selection.
int MCCastListTableModel::FindRowWithName(const std::string& name) const
{
    int row = 0;
    for (const MQCastEntry& entry : mList) {
        if (entry.name == name)
            return row;
        ++row;
    }
    return -1;
}

int MCCastListTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: Qt asks with a valid parent for the children of a cell, and there are
    // none.
    return parent.isValid() ? 0 : static_cast<int>(mList.size());
}

int MCCastListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant MCCastListTableModel::data(const QModelIndex& index, int role) const
{
    // An index taken before the list shrank may point past its end, so the row is checked as well.
    if (!index.isValid() || index.row() >= static_cast<int>(mList.size()))
        return {};
    const MQCastEntry& entry = CastEntryAt(mList, static_cast<std::size_t>(index.row()));
    if (index.column() == kNameColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
        return StringWithStdString(entry.name);
    if (index.column() == kIconColumn && role == Qt::DecorationRole)
        return SpeakingIcon(entry.speaking);
    if (index.column() == kIconColumn && role == Qt::ToolTipRole)
        return entry.speaking ? QStringLiteral("Speaking") : QStringLiteral("Non-speaking");
    return {};
}

QVariant MCCastListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == kNameColumn ? QStringLiteral("Character") : QString();
}

Qt::ItemFlags MCCastListTableModel::flags(const QModelIndex& index) const
{
    // Rows can be dragged, but only the empty root index accepts drops. Together with the view's
    // overwrite mode being off, this makes a drop land between rows and not on one.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (mDragAndDrop)
        flags |= index.isValid() ? Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled;
    // Only the scene's non-speaking characters take another name here.
    if (index.isValid() && index.column() == kNameColumn && mController
        && mController->CanEditCharacter(NameAtRow(index.row())))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The result is true even when the rename failed, because Guarded has already told the user by
// then. False means only that the cell, the role or a null controller rules out editing.
bool MCCastListTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != kNameColumn || !mController)
        return false;
    // Both names are copied before the rename, since it may reload the list and put another entry
    // at this row.
    const std::string oldName = NameAtRow(index.row());
    const std::string newName = StdString(value.toString());
    Guarded([&] {
        mController->RenameInCurrentScene(oldName, newName);
        mController->UpdateRemoveButton();
        // A list the pane does not refresh (the cast list dialog's copy)
        // takes the name the scene now has, in the scene's spelling.
        if (NameAtRow(index.row()) != oldName)
            return;
        const MQCastEntryList scene = mController->CurrentScene().GetCastList();
        const auto renamed = std::find_if(scene.begin(), scene.end(), [&newName](const MQCastEntry& entry) {
            return EqualsIgnoringCase(entry.name, newName);
        });
        // The copy changes only if the scene really took the name: the new one is there in some
        // spelling and the old one is gone. If BOB becomes "bobby" and the scene holds BOBBY, the
        // row shows BOBBY; after a refused rename BOB is still in the scene and the row stays.
        if (renamed != scene.end() && renamed->name != oldName
            && std::find(scene.begin(), scene.end(), oldName) == scene.end()) {
            std::next(mList.begin(), index.row())->name = renamed->name;
            emit dataChanged(index, index);
        }
    });
    return true;
}

Qt::DropActions MCCastListTableModel::supportedDropActions() const
{
    return mDragAndDrop ? Qt::MoveAction : Qt::IgnoreAction;
}

QStringList MCCastListTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kDragType)};
}

QMimeData* MCCastListTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (!mDragAndDrop || indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // The payload is the row number as decimal text, so row 3 travels as "3". A selected row
    // supplies an index per column, all with the same row, so the first is enough.
    data->setData(QString::fromLatin1(kDragType), QByteArray::number(indexes.front().row()));
    return data;
}

// Gives -1 for a foreign format, text that is no number, or a row the list no longer has, for
// instance because it shrank during the drag.
int MCCastListTableModel::DraggedRow(const QMimeData* data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(kDragType)))
        return -1;
    bool ok = false;
    const int row = data->data(QString::fromLatin1(kDragType)).toInt(&ok);
    return ok && row >= 0 && row < static_cast<int>(mList.size()) ? row : -1;
}

// The target row may equal the size of the list: with three entries, row 3 is the gap after the
// last one.
bool MCCastListTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                                           const QModelIndex& parent) const
{
    // Between rows only: a drop onto a row has the row as its parent.
    return mDragAndDrop && action == Qt::MoveAction && !parent.isValid() && row >= 0
           && row <= static_cast<int>(mList.size()) && DraggedRow(data) >= 0;
}

bool MCCastListTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                        const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    beginResetModel();
    // Both rows are counted in the order before the move. Dragging the first entry to the gap
    // between the third and fourth passes 0 and 3.
    MoveCastEntry(mList, DraggedRow(data), row);
    endResetModel();
    // The callback runs after the reset has ended because it reads the new order back from this
    // model. If it fails, the user is told but the list keeps the new order.
    if (mMoved)
        Guarded(mMoved);
    return true;
}

// ---- The cast list's view.

void MCCastListTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // The payload is a bare row number, so one from another list of this kind could pass the
    // model's checks and move the wrong entry. Hence only drags that began in this view go on,
    // here and in the two handlers below.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void MCCastListTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event);
}

void MCCastListTableView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dropEvent(event);
}

void MCCastListTableView::CommitEditing()
{
    if (!IsEditing())
        return;
    // The open editor is the viewport's visible line edit.
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
        if (!editor->isVisible())
            continue;
        // This calls the model's setData directly, so the rename is finished when it returns. Any
        // alert about a refused name has been shown by then too.
        commitData(editor);
        // The rename may have reloaded the list, which closed the editor.
        if (IsEditing())
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        // One editor is open at a time, and the list of children was gathered before the commit,
        // so the search stops here.
        return;
    }
}

void MCArcBeatEdit::focusOutEvent(QFocusEvent* event)
{
    // The base class finishes its own focus handling before the callback, which may replace the
    // text in this editor.
    QPlainTextEdit::focusOutEvent(event);
    if (didEndEditing)
        didEndEditing();
}

// ---- The cast pane.

MCNavCastListController::MCNavCastListController() : mView(std::make_unique<QWidget>())
{
    auto* layout = new QVBoxLayout(mView.get());
    layout->setContentsMargins(4, 4, 4, 4);
    mHeading = new QLineEdit(mView.get());
    mHeading->setReadOnly(true);
    mHeading->setFrame(false);
    layout->addWidget(mHeading);

    mTable = new MCCastListTableView(mView.get());
    mModel = new MCCastListTableModel(this, true, [this] {
        // The new order is the script's when it keeps a custom one.
        if (MQScriptPaneInterface* pane = GetActiveScriptPane(); pane && pane->GetScript())
            pane->GetScript()->UpdateCustomCastOrder(mModel->GetCastList());
        // The document is marked as modified whether or not a script was there to take the order.
        const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        if (MQTelaDocument* document = displays ? displays->GetFrontDocument() : nullptr)
            document->MarkModified();
    });
    // setModel does not take ownership, so the table becomes the parent and deletes the model
    // along with itself.
    mModel->setParent(mTable);
    mTable->setModel(mModel);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    mTable->setDragEnabled(true);
    mTable->setAcceptDrops(true);
    mTable->setDropIndicatorShown(true);
    mTable->setDragDropOverwriteMode(false);
    mTable->setDragDropMode(QAbstractItemView::DragDrop);
    mTable->setDefaultDropAction(Qt::MoveAction);
    mTable->verticalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(false);
    mTable->horizontalHeader()->setSectionResizeMode(MCCastListTableModel::kNameColumn, QHeaderView::Stretch);
    mTable->horizontalHeader()->setSectionResizeMode(MCCastListTableModel::kIconColumn,
                                                     QHeaderView::ResizeToContents);
    layout->addWidget(mTable, 2);

    auto* buttons = new QHBoxLayout;
    mAdd = new QPushButton(QStringLiteral("+"), mView.get());
    mAdd->setToolTip(QStringLiteral("Add a non-speaking character"));
    mRemove = new QPushButton(QStringLiteral("\u2212"), mView.get());
    mRemove->setToolTip(QStringLiteral("Remove the non-speaking character"));
    buttons->addWidget(mAdd);
    buttons->addWidget(mRemove);
    buttons->addStretch();
    layout->addLayout(buttons);

    mBeat = new MCArcBeatEdit(mView.get());
    mBeat->setPlaceholderText(QStringLiteral("Arc beat"));
    layout->addWidget(mBeat, 1);

    QObject::connect(mAdd, &QPushButton::clicked, mView.get(), [this] {
        Guarded([this] {
            // A name being typed is taken first.
            mTable->CommitEditing();
            AddClicked();
        });
    });
    QObject::connect(mRemove, &QPushButton::clicked, mView.get(), [this] { Guarded([this] { RemoveClicked(); }); });
    // The click arrives on mouse release. If the beat editor had the focus, the press has already
    // taken it away and run Commit. Update may replace the beat text, so the focus moves there
    // last, and only if the editor is enabled.
    QObject::connect(mTable, &QTableView::clicked, mView.get(), [this] {
        Guarded([this] {
            SelectionChanged();
            Update();
            FocusArcBeat();
        });
    });
    // Moving through the rows by keyboard raises no click, so it comes this way and refreshes only
    // the remove button. Changes signalled while SetCastList refills the model are skipped.
    QObject::connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, mView.get(), [this] {
        if (!mSettingList)
            Guarded([this] { UpdateRemoveButton(); });
    });
    mBeat->didEndEditing = [this] { Guarded([this] { Commit(); }); };
    // This has to come last: the update reaches the table, buttons, heading and beat editor
    // through the overrides, so they must all exist.
    Update();
}

MCNavCastListController::~MCNavCastListController()
{
    // Destroying the widgets can take the focus from the beat editor, and its callback would then
    // run Commit on a controller that is already being torn down.
    mBeat->didEndEditing = nullptr;
}

void MCNavCastListController::MakeFirstResponderIn(QWidget* /*window*/)
{
    mTable->setFocus();
}

void MCNavCastListController::SetCastList()
{
    mSettingList = true;
    mModel->SetData(RefreshCastList());
    mSettingList = false;
}

void MCNavCastListController::Update()
{
    // The view's rows first: selecting looks at them.
    SetCastList();
    // The first load lets the base class select by row, since SelectRow checks against the model's
    // row count. The second picks up anything the base update changed, but its reset drops the
    // selection, so the current character is selected once more at the end.
    MQNavCastListController::Update();
    SetCastList();
    SelectCharacter(GetCurrentCharacter());
}

void MCNavCastListController::EnableCastTable()
{
    mTable->setEnabled(true);
}

void MCNavCastListController::DisableCastTable()
{
    mTable->setEnabled(false);
}

// A name that is not in the list opens no editor, yet the remove button is still switched off.
void MCNavCastListController::EditCharacter(const std::string& name)
{
    // After a rename the list is the scene's again.
    SetCastList();
    const int row = mModel->FindRowWithName(name);
    if (row >= 0) {
        SelectRow(row);
        const QModelIndex index = mModel->index(row, MCCastListTableModel::kNameColumn);
        // An editor closing (a refused name) lets the new one open after it.
        if (mTable->IsEditing())
            QTimer::singleShot(0, mTable, [this, index] { mTable->edit(index); });
        else
            mTable->edit(index);
    }
    // Selecting the row above signals a selection change, which updates the remove button.
    // Switching it off earlier could therefore be overruled.
    SetRemoveEnabled(false);
}

int MCNavCastListController::GetSelectedRow() const
{
    const QModelIndexList rows = mTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

std::string MCNavCastListController::GetNameAtRow(int row) const
{
    return mModel->NameAtRow(row);
}

void MCNavCastListController::SelectRow(int row)
{
    if (row < 0 || row >= mModel->rowCount(QModelIndex())) {
        mTable->clearSelection();
        return;
    }
    mTable->selectRow(row);
}

void MCNavCastListController::SetCastTableEnabled(bool enabled)
{
    mTable->setEnabled(enabled);
}

void MCNavCastListController::SetAddEnabled(bool enabled)
{
    mAdd->setEnabled(enabled);
}

void MCNavCastListController::SetRemoveEnabled(bool enabled)
{
    mRemove->setEnabled(enabled);
}

void MCNavCastListController::EnableArcBeat()
{
    mBeat->setEnabled(true);
}

void MCNavCastListController::DisableArcBeat()
{
    mBeat->setEnabled(false);
}

void MCNavCastListController::DeselectAll()
{
    mTable->clearSelection();
}

void MCNavCastListController::SetArcBeatText(const std::string& text)
{
    // Lines end in returns in the script, in line feeds in the editor.
    std::string lines = text;
    for (char& c : lines)
        if (c == '\r')
            c = '\n';
    const QString shown = StringWithStdString(lines);
    // Kept before the early return: two texts that differ only in their line ends look the same in
    // the editor, and GetArcBeatText must hand back the latest one.
    mShownBeat = text;
    // The caret stays where the user left it when the text is the same.
    if (mBeat->toPlainText() == shown)
        return;
    // Replacing the text also clears the editor's undo history, another reason to leave an
    // unchanged text alone.
    mBeat->setPlainText(shown);
    mBeat->moveCursor(QTextCursor::Start);
}

std::string MCNavCastListController::GetArcBeatText() const
{
    // Untouched, the beat is what was shown, whatever its line ends.
    std::string shown = mShownBeat;
    for (char& c : shown)
        if (c == '\r')
            c = '\n';
    std::string text = StdString(mBeat->toPlainText());
    // The comparison ignores the kind of line end. A beat stored as A, line feed, B comes back
    // exactly so if untouched; once a C is typed after the B, it comes back as A, return, BC.
    if (text == shown)
        return mShownBeat;
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

void MCNavCastListController::FocusArcBeat()
{
    if (mBeat->isEnabled())
        mBeat->setFocus();
}

void MCNavCastListController::SetHeadingEnabled(bool enabled)
{
    mHeading->setEnabled(enabled);
}

std::string MCNavCastListController::GetHeadingText() const
{
    return StdString(mHeading->text());
}

void MCNavCastListController::SetHeadingText(const std::string& text)
{
    mHeading->setText(StringWithStdString(text));
    // The tooltip repeats the heading so that it can be read in full when the pane is too narrow
    // for it.
    mHeading->setToolTip(mHeading->text());
}

// The caller owns the panel and gets null for any other kind of tab, so the result has to be
// checked. The top panel is the scene table, the other one the cast list.
std::unique_ptr<MCNavPanelController> MCMakeCharacterTabPanel(MQNavigatorTabs::Kind kind, bool top)
{
    if (kind != MQNavigatorTabs::kCharacterTab)
        return nullptr;
    if (top)
        return std::make_unique<MCNavCastListNavigatorController>();
    return std::make_unique<MCNavCastListController>();
}

// Must run before shared code asks the factory for the replace dialog. The factory object is
// handed over and not kept here.
void MCInstallCharacterTools()
{
    MQReplaceCharacterDlgFactory::SetInstance(std::make_unique<MCReplaceCharacterDlgFactory>());
}
