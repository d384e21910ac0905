// A navigator list on the desktop: the dynamic table's rows in a table view
// over a model that asks the table for each cell. Header clicks sort (one
// direction kept per column, since the view shows one sort indicator), the
// header's context menu opens the column menu, and a column drag stores the
// layout.
#pragma once

#include "Common/Navigator/MQDynamicTable.h"

#include <QPixmap>

#include <map>
#include <memory>
#include <string>
#include <vector>

class MCDynamicTableModel;
class MCDynamicTableView;
class QTableView;

class MCDynamicTable : public MQDynamicTable {
public:
    // The image of an image column's cell number: 0 none, 1-7 the scene
    // colours, 8 a check mark, 9 and 10 the speaking and non-speaking
    // character icons. -1 and numbers outside give none.
    static constexpr int kImageCount = 11;
    static QPixmap GetCellImage(float number);
    static int ImageIndexForNumber(float number);

    // Takes the delegate; builds the view and its columns.
    MCDynamicTable(std::string name, MQDynamicTableDelegate* delegate);
    ~MCDynamicTable() override;

    // Owned by the table until a layout takes it.
    QTableView* GetView() const;

    std::vector<MQDynamicColumnInfo> GetColumns() const override;
    std::string GetSortColumn() const override;
    bool IsSortAscending() const override;
    void SetSort(const std::string& column, bool ascending) override;
    bool IsVisible() const override;
    int GetSelectedRow() const override;
    void SelectRow(int row) override;
    void ScrollRowToVisible(int row) override;
    void ScrollToLastColumn() override;
    void DeselectAll() override;
    void SetColumnWidth(const std::string& column, std::int32_t width) override;
    std::int32_t GetColumnWidth(const std::string& column) const override;
    int GetColumnIndex(const std::string& column) const override;
    void SetRowCount(int count) override;
    MQRange GetVisibleRowRange() const override;
    void ReloadRow(int row) override;
    void AddViewColumn(const MQDynamicColumnInfo& info) override;
    void RemoveViewColumn(const std::string& column) override;
    void RemoveAllViewColumns() override;
    void Resort() override;

    // What the header does on a click: the same column flips, another
    // sorts in the direction it last had (ascending at first).
    void HeaderClicked(int logicalColumn);
    // A cell's row and display column, as the model and the view see them.
    int DisplayColumnOf(int logicalColumn) const;
    const std::vector<MQDynamicColumnInfo>& GetViewColumns() const { return mColumns; }
    int GetViewRowCount() const { return mRowCount; }
    // The cells the view has painted so far.
    long GetCellsPainted() const { return mCellsPainted; }
    void CellPainted() const { ++mCellsPainted; }

private:
    int LogicalIndexOf(const std::string& column) const;
    void ShowSortIndicator();

    std::unique_ptr<MCDynamicTableView> mView;
    MCDynamicTableModel* mModel = nullptr;
    // In the order they were added (the model's columns); the header keeps
    // the display order.
    std::vector<MQDynamicColumnInfo> mColumns;
    std::map<std::string, bool> mDirections;
    std::string mSortColumn = MQDynamicColumns::kOrder;
    bool mAscending = true;
    int mRowCount = 0;
    mutable long mCellsPainted = 0;
};
