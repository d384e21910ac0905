// What differs between the navigator's lists: their columns, their rows,
// how rows compare and which row fits a notification. The table asks it for
// everything; concrete delegates supply the lists.
#pragma once

#include "Common/Foundation/MQDynamicColumn.h"
#include "Common/Foundation/MQDynamicColumnInfo.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class MQDynamicTable;
class MQNotification;
class MQScript;
class MQScriptPaneInterface;

// One entry of a table's ordered rows.
struct MQDynamicSortedRow {
    MQDynamicRow row;
    MQDynamicTable* table = nullptr;
    class MQDynamicTableDelegate* delegate = nullptr;
};

// A before B when the delegate orders B after A on the table's sort column,
// read at each comparison.
struct MQDynamicSortedRowLess {
    bool operator()(const MQDynamicSortedRow& a, const MQDynamicSortedRow& b) const;
};

// Unique entries: a row equivalent to one present is not added.
using MQDynamicRowSet = std::set<MQDynamicSortedRow, MQDynamicSortedRowLess>;

namespace MQDynamicColumns {
inline constexpr const char* kOrder = "Order";
inline constexpr const char* kColor = "Color";
inline constexpr const char* kUniqueId = "UniqueId";
// A delegate answers this name for a column it refuses.
inline constexpr const char* kRefused = "DO NOT ADD THIS COLUMN";
inline constexpr std::int32_t kDefaultWidth = 50;
} // namespace MQDynamicColumns

class MQDynamicTableDelegate {
public:
    // What UpdateRowForMessage and GetRowToSelect answer besides a row.
    static constexpr int kReloadAll = -1;
    static constexpr int kLeaveAlone = -2;

    MQDynamicTableDelegate() = default;
    MQDynamicTableDelegate(const MQDynamicTableDelegate&) = delete;
    MQDynamicTableDelegate& operator=(const MQDynamicTableDelegate&) = delete;
    virtual ~MQDynamicTableDelegate();

    // True: columns and stored sort again at each change of the active
    // document.
    virtual bool RebuildOnDocumentChange() const { return false; }
    virtual void StoreSort(MQScript* script, const std::string& column, bool ascending) = 0;
    virtual std::string GetSortColumn(MQScript* script) const = 0;
    virtual bool GetSortAscending(MQScript* script) const = 0;
    // 0 left, 1 centre, 2 right, 3 justified.
    virtual std::int32_t GetColumnAlignment(const std::string& column) const;
    virtual std::int32_t IsNumberColumn(const std::string& column) const;
    virtual bool IsImageColumn(const std::string& column) const;
    virtual MQDynamicColumnInfo GetColumnInfo(const std::string& column) const;
    // Just before the user hides the column.
    virtual void ColumnRemoved(const std::string& /*column*/) {}
    virtual void StoreColumns(MQScript* script, const std::vector<MQDynamicColumnInfo>& columns) = 0;
    // Empty when none are stored.
    virtual std::vector<MQDynamicColumnInfo> GetStoredColumns(MQScript* script) const = 0;
    virtual std::int32_t GetColumnWidth(const std::string& column) const;
    // The display row to redraw after a change message, kReloadAll or
    // kLeaveAlone. The base handles "scene properties changed", whose
    // parameter is the scene heading's paragraph index.
    virtual int UpdateRowForMessage(const std::string& name, MQDynamicRowSet& rows, const std::string& parameter,
                                    MQScript* script, MQDynamicTable* table);
    // Every column the table can show, in the column menu's order.
    virtual std::vector<MQDynamicColumnInfo> GetAllColumns() const = 0;
    virtual std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript* script) const = 0;
    // First after second in ascending order of the column. Two different
    // rows must never be equivalent: of two that are, the first one stays.
    virtual bool SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second, const std::string& column) const = 0;
    virtual int GetRowCount(MQScript* script) const = 0;
    // Empty when the candidate is filtered out (MQDynamicTable::GetFilter).
    virtual MQDynamicRow MakeRow(int index, MQScript* script, MQDynamicTable* table) = 0;
    virtual void CellDoubleClicked(const MQDynamicRow& /*row*/, const MQDynamicColumnInfo& /*info*/) {}
    // A single click, and a selection moved by keys.
    virtual void CellClicked(const MQDynamicRow& /*row*/, const MQDynamicColumnInfo& /*info*/) {}
    // The display row for a notification from a pane: a row, -1 to clear
    // the selection, kLeaveAlone to leave it.
    virtual int GetRowToSelect(const MQDynamicRowSet& /*rows*/, const MQNotification& /*notification*/,
                               MQScriptPaneInterface* /*pane*/, MQDynamicTable* /*table*/)
    {
        return kLeaveAlone;
    }

    // The sort of last resort, which cannot be hidden.
    std::string GetDefaultSortColumn() const { return MQDynamicColumns::kOrder; }
    MQDynamicRowSet BuildRows(MQScript* script, MQDynamicTable* table);
    void AddRow(MQDynamicRowSet& rows, int index, MQScript* script, MQDynamicTable* table);
    static std::string GetCellText(const MQDynamicRow& row, const std::string& column)
    {
        return ::GetCellText(row, column);
    }
};
