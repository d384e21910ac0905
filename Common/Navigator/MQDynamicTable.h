// The model under each navigator list (scenes, ScriptNotes, characters):
// rows kept sorted on the current sort column, filtered by the delegate,
// answered by display row and column name. The platform table draws them
// and implements the view operations.
#pragma once

#include "Common/Navigator/MQDynamicTableDelegate.h"

#include "Common/Shell/MQFeatureObserver.h"

#include "Common/Framework/MQContextMenuItem.h"

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"

#include <memory>
#include <string>
#include <vector>

class MQNotification;
class MQScript;
class MQScriptPaneInterface;

class MQDynamicTable : public MQSubject, public MQObserver, public MQUsageTable {
public:
    // Takes the delegate; follows "Active Document Changed".
    MQDynamicTable(std::string name, MQDynamicTableDelegate* delegate);
    MQDynamicTable(const MQDynamicTable&) = delete;
    MQDynamicTable& operator=(const MQDynamicTable&) = delete;
    ~MQDynamicTable() override;

    void Notify(const MQNotification& notification) override;

    // ---- What the platform table implements over its view.
    // The shown columns in display order, with their current widths.
    virtual std::vector<MQDynamicColumnInfo> GetColumns() const = 0;
    virtual std::string GetSortColumn() const = 0;
    virtual bool IsSortAscending() const = 0;
    // The view reacts with Reload, then Resort: the rows compare on the
    // current sort column, so nothing may be inserted between the two.
    virtual void SetSort(const std::string& column, bool ascending) = 0;
    virtual bool IsVisible() const = 0;
    virtual int GetSelectedRow() const = 0;
    virtual void SelectRow(int row) = 0;
    virtual void ScrollRowToVisible(int row) = 0;
    virtual void ScrollToLastColumn() = 0;
    virtual void DeselectAll() = 0;
    virtual void SetColumnWidth(const std::string& column, std::int32_t width) = 0;
    virtual std::int32_t GetColumnWidth(const std::string& column) const = 0;
    // -1 when the column is not shown.
    virtual int GetColumnIndex(const std::string& column) const = 0;
    virtual void SetRowCount(int count) = 0;
    // The display rows in view, [start, end).
    virtual MQRange GetVisibleRowRange() const = 0;
    // The display row again; the model does nothing.
    virtual void ReloadRow(int /*row*/) {}
    // The view's columns, at the right-hand end.
    virtual void AddViewColumn(const MQDynamicColumnInfo& info) = 0;
    virtual void RemoveViewColumn(const std::string& column) = 0;
    virtual void RemoveAllViewColumns() = 0;

    // A refused column ("DO NOT ADD THIS COLUMN") is never added, and the
    // default sort column never removed.
    void AddColumn(const MQDynamicColumnInfo& info);
    void RemoveColumn(const std::string& column);
    void RemoveAllColumns();

    // ---- The model.
    virtual std::string GetName() const { return mName; }
    virtual void DoubleClickCell(int row, int columnIndex);
    // The empty cell without a script, for -1 or a row past the last.
    virtual MQDynamicColumn GetCell(int row, const std::string& column) const;
    // The first display row whose "UniqueId" reads as the id; -1 for none.
    virtual int FindRowByUniqueId(int id) const;
    virtual void Reload();
    virtual void UpdateForMessage(const std::string& name, const std::string& parameter);
    virtual void SelectForMessage(const MQNotification& notification, MQScriptPaneInterface* pane);
    // The rows in the order of the current sort, the sort stored, and
    // "Table Sort Changed" posted unless busy.
    virtual void Resort();
    virtual MQDynamicRow GetRow(int row) const;
    // {name, alignment, 0, 0} of the shown column there, empty outside.
    virtual MQDynamicColumnInfo GetColumnInfoAt(int columnIndex) const;

    int GetRowCount() const { return static_cast<int>(mOrder.size()); }
    void UpdateScript();
    MQScript* GetScript() const { return mScript; }
    bool IsForScript(const MQScript* script) const { return script == mScript; }
    // Kept in lower case; the caller reloads.
    void SetFilter(const std::string& text);
    const std::string& GetFilter() const { return mFilter; }
    bool HasColumn(const std::string& column) const;
    std::string GetDefaultSortColumn() const { return mDelegate->GetDefaultSortColumn(); }
    MQDynamicTableDelegate& GetDelegate() const { return *mDelegate; }
    bool IsBusy() const { return mBusy; }

    void BuildColumns();
    // The stored sort, "Order" when its column is not shown; nothing is
    // stored or announced.
    void ApplySort();
    void SaveState();
    void SaveColumns();
    void SaveSort(const std::string& column);
    // The user dragged a column.
    void ColumnsMoved();
    void RebuildSceneListIfDirty();
    // A click on a row (none for a negative row).
    void ForwardCellAction(int row, int columnIndex);

    // ---- The column menu (runs a nested event loop).
    void ShowColumnMenu(const MQPoint& point);
    MQContextMenuItemList BuildColumnMenuItems() const;
    // Shows or hides the column the item names; an empty title does nothing.
    void ToggleColumn(const MQContextMenuItem& item);

    // MQUsageTable
    std::string GetUsageTableName() const override { return GetName(); }
    std::string GetUsageSortKey() const override { return GetSortColumn(); }

protected:
    // For the delegate's row updates: the index follows the set again.
    void RowsChanged();

private:
    class BusyGuard;

    const MQDynamicSortedRow* EntryAt(int row) const;

    std::shared_ptr<MQDynamicTableDelegate> mDelegate;
    MQDynamicRowSet mRows;
    // The set's entries in ascending order: a display row is found without
    // walking the set. Rebuilt whenever the set changes.
    std::vector<const MQDynamicSortedRow*> mOrder;
    std::string mFilter;
    std::string mName;
    MQScript* mScript = nullptr;
    bool mBusy = false;
};
