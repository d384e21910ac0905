/*
 * Shows a project's saved versions in a modeless window and passes the chosen rows to the shared
 * history class. Show() names the project and brings the window up; SetVersions() fills the table
 * and has the base class keep the same list. The buttons read the selection from the table model
 * and call the inherited actions with row numbers, through a guard that logs exceptions. Selection
 * changes lead to UpdateControls(), which the base class supplies.
 */
#include "Desktop/Cloud/MCCorvelVersionHistoryDialog.h"

#include "Desktop/Cloud/MCCorvelTables.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>
#include <iostream>

namespace {

// Nothing may leave through the event loop.
template <class Work>
void GuardedHistoryWindow(const Work& work)
{
    // An exception derived from std::exception ends here as a line on stderr; the button handlers
    // return normally and the event loop goes on.
    try {
        work();
    } catch (const std::exception& error) {
        std::cerr << "Version history: " << error.what() << '\n';
    }
}

} // namespace

MCCorvelVersionHistoryDialogController::MCCorvelVersionHistoryDialogController(MCCorvelVersionHistoryDialog* dialog)
    : mDialog(dialog)
{
    setObjectName(QStringLiteral("CorvelVersionHistory"));
    setWindowTitle(QString::fromLatin1(MQCorvel::kVersionHistoryTitle));
    setModal(false);
    mTable = new QTableView;
    mTable->setObjectName(QStringLiteral("versionTable"));
    // Compare needs two rows at once, so several may be selected here; the actions on a single
    // version then have to settle on one row.
    mTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The identifiers must match the keys in the rows from MQCorvel::VersionRows(). A column whose
    // key a row lacks shows empty cells, without an error.
    mTableController = new MCMultiColumnStringTableViewController(
        {QStringLiteral("Version"), QStringLiteral("Draft"), QStringLiteral("Comment"), QStringLiteral("Saved")}, this);
    mTableController->setTableView(mTable);
    // The table model wraps this callback in its own try block, so no guard is needed.
    mTableController->setSelectionChanged([this] { mDialog->UpdateControls(); });
    mViewReadOnlyButton = new QPushButton(QStringLiteral("View Read-Only"));
    mViewReadOnlyButton->setObjectName(QStringLiteral("viewReadOnlyButton"));
    mMakeCurrentButton = new QPushButton(QStringLiteral("Make Current"));
    mMakeCurrentButton->setObjectName(QStringLiteral("makeCurrentButton"));
    mEditCommentButton = new QPushButton(QStringLiteral("Edit Comment"));
    mEditCommentButton->setObjectName(QStringLiteral("editCommentButton"));
    mCompareVersionsButton = new QPushButton(QStringLiteral("Compare"));
    mCompareVersionsButton->setObjectName(QStringLiteral("compareVersionsButton"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {mViewReadOnlyButton, mMakeCurrentButton, mEditCommentButton, mCompareVersionsButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTable, 1);
    layout->addLayout(buttons);
    resize(640, 400);
    // Off until the first update, so that nothing acts on an empty table.
    mViewReadOnlyButton->setEnabled(false);
    mMakeCurrentButton->setEnabled(false);

    connect(mViewReadOnlyButton, &QPushButton::clicked, this, [this] { viewReadOnly(); });
    connect(mMakeCurrentButton, &QPushButton::clicked, this, [this] { setVersionAsCurrent(); });
    connect(mEditCommentButton, &QPushButton::clicked, this, [this] { editComment(); });
    connect(mCompareVersionsButton, &QPushButton::clicked, this, [this] { compareVersions(); });
    // Passes the row that was clicked, not the selection, so the result does not depend on what
    // else is selected. The row number is copied into the inner lambda.
    connect(mTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            GuardedHistoryWindow([this, row = index.row()] { mDialog->ViewReadOnly(row); });
    });
}

// With several rows selected the lowest counts: rows 2 and 5 give ViewReadOnly(2). With none
// selected the row is -1. setVersionAsCurrent() and editComment() choose their row the same way.
void MCCorvelVersionHistoryDialogController::viewReadOnly()
{
    GuardedHistoryWindow([this] { mDialog->ViewReadOnly(mTableController->selectedRow()); });
}

void MCCorvelVersionHistoryDialogController::setVersionAsCurrent()
{
    GuardedHistoryWindow([this] { mDialog->SetVersionAsCurrent(mTableController->selectedRow()); });
}

void MCCorvelVersionHistoryDialogController::editComment()
{
    GuardedHistoryWindow([this] { mDialog->EditComment(mTableController->selectedRow()); });
}

void MCCorvelVersionHistoryDialogController::compareVersions()
{
    // The rows come sorted ascending, so back() is the higher one. Rows 1 and 4 become
    // CompareVersions(4, 1); one row, or three, does nothing.
    const std::vector<int> rows = mTableController->selectedRows();
    if (rows.size() != 2)
        return;
    // Capturing the list by reference works because the guard runs the lambda before this method
    // returns.
    GuardedHistoryWindow([this, &rows] {
        mDialog->CompareVersions(static_cast<std::uint32_t>(rows.back()), static_cast<std::uint32_t>(rows.front()));
    });
}

MCCorvelVersionHistoryDialog::MCCorvelVersionHistoryDialog()
    : mController(std::make_unique<MCCorvelVersionHistoryDialogController>(this))
{
}

// Hides the window before the member's destructor deletes the controller together with its widgets
// and model.
MCCorvelVersionHistoryDialog::~MCCorvelVersionHistoryDialog() { mController->close(); }

void MCCorvelVersionHistoryDialog::Show(const std::string& project)
{
    // The project is set before the window comes up. Calling Show() again for another project
    // reuses the same window and brings it to the front.
    SetProject(project);
    mController->show();
    mController->raise();
    mController->activateWindow();
}

void MCCorvelVersionHistoryDialog::SetTitle(const std::string& title)
{
    mController->setWindowTitle(StringWithStdString(title));
}

// Fills the table and hands the same list to the base class, and both must happen together: the
// buttons send row numbers of this table to the base class. Replacing the rows drops the selection
// without a signal, so UpdateControls() is not triggered from here.
void MCCorvelVersionHistoryDialog::SetVersions(const MQCorvelVersionList& versions)
{
    mController->versionListTableViewController()->setData(MQCorvel::VersionRows(versions));
    KeepVersions(versions);
}

// Counts whole rows, not cells: a selected row with four columns counts as one.
std::int32_t MCCorvelVersionHistoryDialog::GetSelectedCount() const
{
    return static_cast<std::int32_t>(mController->versionListTableViewController()->selectedRows().size());
}

void MCCorvelVersionHistoryDialog::EnableViewReadOnly(bool on) { mController->viewReadOnlyButton()->setEnabled(on); }
void MCCorvelVersionHistoryDialog::EnableVersionList(bool on) { mController->tableView()->setEnabled(on); }
void MCCorvelVersionHistoryDialog::EnableMakeCurrent(bool on) { mController->makeCurrentButton()->setEnabled(on); }
void MCCorvelVersionHistoryDialog::EnableEditComment(bool on) { mController->editCommentButton()->setEnabled(on); }
void MCCorvelVersionHistoryDialog::EnableCompare(bool on) { mController->compareVersionsButton()->setEnabled(on); }

void MCCorvelVersionHistoryDialogFactory::Install()
{
    SetInstance(std::make_unique<MCCorvelVersionHistoryDialogFactory>());
}

// The new window is returned through the shared base type and belongs to the caller.
std::unique_ptr<MQCorvelVersionHistoryDialog> MCCorvelVersionHistoryDialogFactory::NewDialog()
{
    return std::make_unique<MCCorvelVersionHistoryDialog>();
}
