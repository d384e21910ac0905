/*
 * Shows the user's projects in a modeless Qt window and turns clicks into calls on the shared
 * dialog class. MCCorvelDialog is the side the core talks to; it owns the controller, a QDialog
 * that holds the widgets and points back to it. Data goes in through SetProjects(), which makes a
 * row of cells per project for the table model, and comes back as a selected row or name. Clicks
 * and selection changes travel the other way, through the controller to the inherited Open(),
 * DeleteSelected(), ViewHistory() and UpdateControls().
 */
#include "Desktop/Cloud/MCCorvelDialog.h"

#include "Desktop/Cloud/MCCorvelTables.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>
#include <iostream>

namespace {

// Nothing may leave through the event loop.
template <class Work>
void GuardedProjectWindow(const Work& work)
{
    // The work runs at once, inside the click. An exception derived from std::exception becomes a
    // line on stderr and goes no further, so the caller gets no sign of the failure.
    try {
        work();
    } catch (const std::exception& error) {
        std::cerr << "Project window: " << error.what() << '\n';
    }
}

} // namespace

MCCorvelDialogController::MCCorvelDialogController(MCCorvelDialog* dialog) : mDialog(dialog)
{
    setObjectName(QStringLiteral("CorvelProjects"));
    setWindowTitle(QStringLiteral("Marrowquill Connect"));
    setModal(false);
    mTable = new QTableView;
    mTable->setObjectName(QStringLiteral("projectTable"));
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The identifiers are headers and cell keys at once. GetSelectedProjectName() looks up
    // "Projects" literally, so renaming that column means changing both places.
    mTableController = new MCMultiColumnStringTableViewController(
        {QStringLiteral("Projects"), QStringLiteral("Last Saved"), QStringLiteral("Draft")}, this);
    mTableController->setTableView(mTable);
    // Not wrapped in GuardedProjectWindow() because the table model catches exceptions around this
    // callback itself.
    mTableController->setSelectionChanged([this] { mDialog->UpdateControls(); });
    mInfoLabel = new QLabel;
    mInfoLabel->setObjectName(QStringLiteral("infoLabel"));
    mOpenButton = new QPushButton(QStringLiteral("Open"));
    mOpenButton->setObjectName(QStringLiteral("openButton"));
    mDeleteButton = new QPushButton(QStringLiteral("Delete"));
    mDeleteButton->setObjectName(QStringLiteral("deleteButton"));
    mViewHistoryButton = new QPushButton(QStringLiteral("View History"));
    mViewHistoryButton->setObjectName(QStringLiteral("viewHistoryButton"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them, Delete
    // included, while the table has the focus.
    for (QPushButton* button : {mOpenButton, mDeleteButton, mViewHistoryButton})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mInfoLabel, 1);
    buttons->addWidget(mDeleteButton);
    buttons->addWidget(mViewHistoryButton);
    buttons->addWidget(mOpenButton);
    // The widgets were made without a parent; installing the layout on this window makes them its
    // children, and Qt deletes them with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTable, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(mOpenButton, &QPushButton::clicked, this, [this] { GuardedProjectWindow([this] { mDialog->Open(); }); });
    connect(mDeleteButton, &QPushButton::clicked, this,
            [this] { GuardedProjectWindow([this] { mDialog->DeleteSelected(); }); });
    connect(mViewHistoryButton, &QPushButton::clicked, this,
            [this] { GuardedProjectWindow([this] { mDialog->ViewHistory(); }); });
    // A double click on a row opens it; below the last row there is no
    // index and nothing happens.
    connect(mTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            GuardedProjectWindow([this] { mDialog->Open(); });
    });
}

MCCorvelDialog::MCCorvelDialog() : mController(std::make_unique<MCCorvelDialogController>(this)) {}

// close() takes the window off the screen while this object is still whole; the controller itself
// is deleted afterwards, with the member.
MCCorvelDialog::~MCCorvelDialog() { mController->close(); }

void MCCorvelDialog::Show()
{
    // The buttons get their state before the window appears. raise() and activateWindow() matter
    // when it is already open behind others, where show() alone changes nothing.
    UpdateControls();
    mController->show();
    mController->raise();
    mController->activateWindow();
}

void MCCorvelDialog::Hide()
{
    UpdateControls();
    mController->close();
}

bool MCCorvelDialog::IsVisible() const { return mController->isVisible(); }
void MCCorvelDialog::MakeKey() { mController->activateWindow(); }
void MCCorvelDialog::SetTitle(const std::string& title) { mController->setWindowTitle(StringWithStdString(title)); }
void MCCorvelDialog::SetInfoText(const std::string& text) { mController->infoLabel()->setText(StringWithStdString(text)); }
void MCCorvelDialog::EnableOpen(bool on) { mController->openButton()->setEnabled(on); }
void MCCorvelDialog::EnableDelete(bool on) { mController->deleteButton()->setEnabled(on); }
void MCCorvelDialog::EnableViewHistory(bool on) { mController->viewHistoryButton()->setEnabled(on); }
void MCCorvelDialog::EnableProjectList(bool on) { mController->tableView()->setEnabled(on); }

// Builds the rows by asking the model for its own headers, so each cell is stored under exactly
// the key the model later looks up. With the three columns set above, a project gives a row with
// the keys "Projects", "Last Saved" and "Draft". An empty list empties the table.
void MCCorvelDialog::SetProjects(const std::vector<CorvelProjectInfo>& projects)
{
    std::vector<MCMultiColumnStringTableViewController::Row> rows;
    rows.reserve(projects.size());
    const int columns = mController->fileListTableViewController()->columnCount();
    for (const CorvelProjectInfo& project : projects) {
        MCMultiColumnStringTableViewController::Row row;
        for (int column = 0; column < columns; ++column) {
            const std::string identifier =
                StdString(mController->fileListTableViewController()->headerData(column, Qt::Horizontal).toString());
            row[identifier] = MQCorvel::ProjectColumnValue(identifier, project);
        }
        rows.push_back(std::move(row));
    }
    // The model resets, which drops the selection without a selectionChanged signal, so
    // UpdateControls() does not run by itself here.
    mController->fileListTableViewController()->setData(rows);
}

std::string MCCorvelDialog::GetSelectedProjectName() const
{
    // data() returns a copy, and it needs this name: the iterator found below points into it until
    // the text has been copied out.
    const std::vector<MCMultiColumnStringTableViewController::Row> rows =
        mController->fileListTableViewController()->data();
    const int selected = GetSelectedRow();
    // The row is -1 with no selection. The sign is tested first, since -1 cast to size_t would be
    // a huge number. The answer is then an empty name.
    if (selected < 0 || static_cast<std::size_t>(selected) >= rows.size())
        return {};
    const auto cell = rows[static_cast<std::size_t>(selected)].find("Projects");
    return cell == rows[static_cast<std::size_t>(selected)].end() ? std::string() : cell->second;
}

std::int32_t MCCorvelDialog::GetSelectedRow() const { return mController->fileListTableViewController()->selectedRow(); }

void MCCorvelDialogFactory::Install() { SetInstance(std::make_unique<MCCorvelDialogFactory>()); }

std::unique_ptr<MQCorvelDialog> MCCorvelDialogFactory::NewDialog() { return std::make_unique<MCCorvelDialog>(); }
