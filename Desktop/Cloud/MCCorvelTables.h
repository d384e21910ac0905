// What the cloud windows share on the desktop: the table model over rows of
// cells keyed by column identifier, and the window a document's sheets go on.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <map>
#include <string>
#include <vector>

class MQDocument;
class QWidget;

// The document's window; null when it has none.
QWidget* MCCorvelWindowFor(MQDocument* document);

class MCMultiColumnStringTableViewController : public QAbstractTableModel {
public:
    // A row: a column identifier's cell text, core text both.
    using Row = std::map<std::string, std::string>;
    // Taken over.
    void setData(std::vector<Row>&& rows);

    // The columns' identifiers, in order; they are the headers too.
    explicit MCMultiColumnStringTableViewController(QStringList identifiers, QObject* parent = nullptr);

    // Shows this model in the view; changes of its selection are told.
    void setTableView(QTableView* view);
    QTableView* tableView() const { return mTableView; }
    void setSelectionChanged(std::function<void()> changed) { mSelectionChanged = std::move(changed); }

    void setData(const std::vector<Row>& rows);
    std::vector<Row> data() const { return mData; }
    // -1 with none; the lowest when several are selected.
    int selectedRow() const;
    // Ascending.
    std::vector<int> selectedRows() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // A cell whose identifier the row lacks is empty.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList mIdentifiers;
    std::vector<Row> mData;
    QPointer<QTableView> mTableView;
    std::function<void()> mSelectionChanged;
};
