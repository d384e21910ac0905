/*
 * Gives the cloud windows a read-only table model and finds the window that belongs to a document.
 * The model keeps a list of identifiers and rows that map an identifier to its text, and resolves
 * each cell through that map when the view asks. setTableView() ties it to a view and reports
 * selection changes to one callback; the selection itself stays in the view and is read from there
 * each time.
 */
#include "Desktop/Cloud/MCCorvelTables.h"

#include "Common/Framework/MQDocument.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCWindow.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <exception>
#include <iostream>

// Walks from the document to its platform document, then to its window and the widget. A missing
// link or a platform document of another type gives null, so callers must test the result.
QWidget* MCCorvelWindowFor(MQDocument* document)
{
    if (document == nullptr)
        return nullptr;
    auto* platform = dynamic_cast<MCDocument*>(document->GetPlatformDocument());
    MCWindow* window = platform != nullptr ? platform->GetMCWindow() : nullptr;
    return window != nullptr ? window->GetNSWindow() : nullptr;
}

MCMultiColumnStringTableViewController::MCMultiColumnStringTableViewController(QStringList identifiers,
                                                                               QObject* parent)
    : QAbstractTableModel(parent), mIdentifiers(std::move(identifiers))
{
}

void MCMultiColumnStringTableViewController::setTableView(QTableView* view)
{
    mTableView = view;
    // Has to come before the connect below: setModel() gives the view a new selection model, and a
    // connection to an earlier one would report nothing.
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The callback is looked up when the signal arrives, so it may be set or replaced after
        // the view is attached.
        if (!mSelectionChanged)
            return;
        // Nothing may leave through the event loop.
        try {
            mSelectionChanged();
        } catch (const std::exception& error) {
            std::cerr << "Cloud table: " << error.what() << '\n';
        }
    });
}

// Views must not read rows while they change, hence the reset around the copy. The reset clears
// the selection without emitting selectionChanged, so the callback stays silent.
void MCMultiColumnStringTableViewController::setData(const std::vector<Row>& rows)
{
    beginResetModel();
    if (&rows != &mData)
        mData = rows;
    endResetModel();
}

void MCMultiColumnStringTableViewController::setData(std::vector<Row>&& rows)
{
    beginResetModel();
    mData = std::move(rows);
    endResetModel();
}

std::vector<int> MCMultiColumnStringTableViewController::selectedRows() const
{
    std::vector<int> rows;
    // The view pointer turns null when Qt deletes the view, and the answer is then an empty list.
    if (mTableView == nullptr || mTableView->selectionModel() == nullptr)
        return rows;
    for (const QModelIndex& index : mTableView->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt gives the rows in no promised order. Rows picked as 4 and then 1 come out as 1, 4, and
    // selectedRow() answers 1.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int MCMultiColumnStringTableViewController::selectedRow() const
{
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? -1 : rows.front();
}

int MCMultiColumnStringTableViewController::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(mData.size());
}

int MCMultiColumnStringTableViewController::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mIdentifiers.size());
}

QVariant MCMultiColumnStringTableViewController::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Row& row = mData[static_cast<std::size_t>(index.row())];
    const auto cell = row.find(StdString(mIdentifiers[index.column()]));
    return cell == row.end() ? QString() : StringWithStdString(cell->second);
}

QVariant MCMultiColumnStringTableViewController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= mIdentifiers.size())
        return {};
    return mIdentifiers[section];
}
