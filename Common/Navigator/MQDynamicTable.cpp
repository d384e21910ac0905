/*
 * Keeps the sorted rows behind one navigator list and answers cells by display row, leaving
 * content and comparison to the delegate and drawing to the platform subclass. Reload takes the
 * script from the active pane and has the delegate build a set ordered on the view's current sort
 * column, and RowsChanged then indexes that set so rows can be reached by number. Changing the
 * sort makes the view call Reload and then Resort, which also stores the sort and announces it. A
 * busy flag, raised while columns or sort are restored, keeps those steps from being saved or
 * announced as if the user had made them.
 */
#include "Common/Navigator/MQDynamicTable.h"

#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQContextMenu.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <utility>

// Busy for a scope; nested scopes keep the flag until the outermost ends.
class MQDynamicTable::BusyGuard {
public:
    // The previous value is kept rather than assumed false: when Notify holds a guard and
    // BuildColumns opens another, the inner one puts back true and the table stays busy until
    // Notify ends.
    explicit BusyGuard(MQDynamicTable& table) : mTable(table), mWas(table.mBusy) { mTable.mBusy = true; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard() { mTable.mBusy = mWas; }

private:
    MQDynamicTable& mTable;
    bool mWas;
};

MQDynamicTable::MQDynamicTable(std::string name, MQDynamicTableDelegate* delegate)
    : mDelegate(delegate), mName(std::move(name))
{
    UpdateScript();
    MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kActiveDocumentChanged),
                                                    nullptr);
}

MQDynamicTable::~MQDynamicTable()
{
    // The notification centre was handed this pointer in the constructor, so it has to be
    // withdrawn before the table goes away.
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

void MQDynamicTable::Notify(const MQNotification& notification)
{
    if (notification.GetName() != MQNotificationNames::kActiveDocumentChanged)
        return;
    // The script is followed even when the delegate keeps one layout for all documents; only the
    // rebuild of columns and sort is optional.
    UpdateScript();
    if (!mDelegate->RebuildOnDocumentChange())
        return;
    // ApplySort leads the view into Reload and Resort, and Resort would otherwise store the sort
    // being restored and post a change.
    BusyGuard busy(*this);
    BuildColumns();
    ApplySort();
}

// ---- Columns.

void MQDynamicTable::AddColumn(const MQDynamicColumnInfo& info)
{
    if (info.GetName() == MQDynamicColumns::kRefused)
        return;
    AddViewColumn(info);
}

void MQDynamicTable::RemoveColumn(const std::string& column)
{
    // ApplySort falls back on this column when the stored one is not shown. RemoveAllColumns does
    // not make this exception, so its caller must add columns again, as BuildColumns does.
    if (column == GetDefaultSortColumn())
        return;
    RemoveViewColumn(column);
}

void MQDynamicTable::RemoveAllColumns()
{
    RemoveAllViewColumns();
}

bool MQDynamicTable::HasColumn(const std::string& column) const
{
    const std::vector<MQDynamicColumnInfo> columns = GetColumns();
    return std::any_of(columns.begin(), columns.end(),
                       [&](const MQDynamicColumnInfo& info) { return info.GetName() == column; });
}

MQDynamicColumnInfo MQDynamicTable::GetColumnInfoAt(int columnIndex) const
{
    const std::vector<MQDynamicColumnInfo> columns = GetColumns();
    // An index outside the shown columns yields an unnamed column instead of an error, so the
    // click handlers can pass on whatever index they receive.
    if (columnIndex < 0 || columnIndex >= static_cast<int>(columns.size()))
        return MQDynamicColumnInfo("", 0, 0, 0);
    const MQDynamicColumnInfo& info = columns[static_cast<std::size_t>(columnIndex)];
    return MQDynamicColumnInfo(info.GetName(), info.GetKind(), 0, 0);
}

void MQDynamicTable::BuildColumns()
{
    // While the columns are taken out and put back, ColumnsMoved must not save a half-built layout
    // over the stored one.
    BusyGuard busy(*this);
    std::vector<MQDynamicColumnInfo> columns = mDelegate->GetStoredColumns(mScript);
    UpdateScript();
    if (columns.empty())
        columns = mDelegate->GetDefaultColumns(mScript);
    RemoveAllColumns();
    for (const MQDynamicColumnInfo& info : columns)
        AddColumn(info);
}

void MQDynamicTable::ApplySort()
{
    std::string column = mDelegate->GetSortColumn(mScript);
    // A stored sort may name a column that has since been hidden.
    if (!HasColumn(column))
        column = GetDefaultSortColumn();
    BusyGuard busy(*this);
    SetSort(column, mDelegate->GetSortAscending(mScript));
}

void MQDynamicTable::SaveColumns()
{
    mDelegate->StoreColumns(mScript, GetColumns());
}

void MQDynamicTable::SaveSort(const std::string& column)
{
    // The direction is read from the view, so the view must already have the new sort when this is
    // called. While busy nothing is written, although SaveColumns has no such check.
    if (!mBusy)
        mDelegate->StoreSort(mScript, column, IsSortAscending());
}

void MQDynamicTable::SaveState()
{
    SaveColumns();
    SaveSort(GetSortColumn());
}

void MQDynamicTable::ColumnsMoved()
{
    if (!mBusy)
        SaveColumns();
}

// ---- The script.

void MQDynamicTable::UpdateScript()
{
    // Without a display manager, or when the active pane is not a script pane, the script becomes
    // null and the next Reload leaves the list empty. The pointer is not owned.
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    auto* pane = dynamic_cast<MQScriptPaneInterface*>(displays != nullptr ? displays->GetActiveDisplayPane()
                                                                           : nullptr);
    mScript = pane != nullptr ? pane->GetScript() : nullptr;
}

void MQDynamicTable::SetFilter(const std::string& text)
{
    mFilter = text;
    // Delegates compare against this text through GetFilter, so they must bring their own text to
    // lower case first.
    ToLowerRange(mFilter.begin(), mFilter.end());
}

void MQDynamicTable::RebuildSceneListIfDirty()
{
    UpdateScript();
    if (mScript != nullptr && mScript->IsSceneListDirty())
        mScript->RebuildSceneList();
}

// ---- Rows.

void MQDynamicTable::RowsChanged()
{
    // The index holds addresses of set entries. They survive insertions and moves between sets but
    // not erasure, so this must run after each change and before a row is looked up. GetRowCount
    // counts the index, not the set.
    mOrder.clear();
    mOrder.reserve(mRows.size());
    for (const MQDynamicSortedRow& entry : mRows)
        mOrder.push_back(&entry);
}

const MQDynamicSortedRow* MQDynamicTable::EntryAt(int row) const
{
    const int count = GetRowCount();
    if (row < 0 || row >= count)
        return nullptr;
    // Descending order reads the same index from the end: with 5 rows, display row 0 is entry 4
    // and row 4 is entry 0. The set itself stays ascending.
    const int at = IsSortAscending() ? row : count - 1 - row;
    return mOrder[static_cast<std::size_t>(at)];
}

void MQDynamicTable::Reload()
{
    UpdateScript();
    // The view is told of zero rows before the entries go, so it has no row left to ask for while
    // the set is empty.
    SetRowCount(0);
    mRows.clear();
    mOrder.clear();
    if (mScript == nullptr)
        return;
    // A scene list that points past the end of the text is stale.
    const std::int32_t scenes = mScript->GetSceneCount();
    const std::int32_t length = mScript->GetText().GetTextLength();
    // With a text length of 100, a last heading starting at 120 forces a rebuild, while one
    // starting at exactly 100 does not.
    if (length > 0 && scenes > 0 && mScript->GetSceneHeading(scenes - 1).GetRange().start > length)
        mScript->RebuildSceneList();
    mRows = mDelegate->BuildRows(mScript, this);
    RowsChanged();
    SetRowCount(GetRowCount());
}

MQDynamicRow MQDynamicTable::GetRow(int row) const
{
    const MQDynamicSortedRow* entry = EntryAt(row);
    return entry != nullptr ? entry->row : MQDynamicRow();
}

MQDynamicColumn MQDynamicTable::GetCell(int row, const std::string& column) const
{
    const MQDynamicSortedRow* entry = mScript != nullptr ? EntryAt(row) : nullptr;
    if (entry == nullptr)
        return MQDynamicColumn("", "", -1.0f);
    return ::GetCell(entry->row, column);
}

int MQDynamicTable::FindRowByUniqueId(int id) const
{
    // A linear walk in display order, because the set is ordered on the sort column and not on the
    // id.
    for (int row = 0; row < GetRowCount(); ++row) {
        if (StringToInt(::GetCellText(EntryAt(row)->row, MQDynamicColumns::kUniqueId)) == id)
            return row;
    }
    return -1;
}

void MQDynamicTable::UpdateForMessage(const std::string& name, const std::string& parameter)
{
    // Without a parameter the message does not say which row changed, so the whole list is built
    // again.
    if (parameter.empty() || mScript == nullptr) {
        Reload();
        return;
    }
    const int kept = GetRowCount();
    const int row = mDelegate->UpdateRowForMessage(name, mRows, parameter, mScript, this);
    // The delegate may have erased an entry the index still points to, so the index is rebuilt
    // before anything else, even when a full reload follows.
    RowsChanged();
    if (row == MQDynamicTableDelegate::kReloadAll) {
        Reload();
        return;
    }
    // A new row equivalent to another one is not kept.
    if (GetRowCount() != kept)
        SetRowCount(GetRowCount());
    if (row >= 0)
        ReloadRow(row);
}

void MQDynamicTable::SelectForMessage(const MQNotification& notification, MQScriptPaneInterface* pane)
{
    // Here -1 clears the selection, whereas the same value from UpdateRowForMessage asks for a
    // reload.
    const int row = mDelegate->GetRowToSelect(mRows, notification, pane, this);
    if (row == MQDynamicTableDelegate::kLeaveAlone)
        return;
    if (row == -1) {
        DeselectAll();
        return;
    }
    SelectRow(row);
    ScrollRowToVisible(row);
}

void MQDynamicTable::Resort()
{
    // Entries move into a set ordered on the current column; of entries
    // equivalent there, the first one moved stays.
    MQDynamicRowSet sorted;
    // Taking out the first node needs no comparison, so it works although the old set was ordered
    // on another column. Only the insertion compares, and nodes move without copying their rows.
    while (!mRows.empty())
        sorted.insert(mRows.extract(mRows.begin()));
    mRows = std::move(sorted);
    RowsChanged();
    // Rows that differed on the old column may be equivalent on the new one and drop out, so the
    // count can shrink.
    SetRowCount(GetRowCount());
    SaveSort(GetSortColumn());
    if (!mBusy)
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kTableSortChanged, this);
}

void MQDynamicTable::DoubleClickCell(int row, int columnIndex)
{
    if (row >= 0)
        mDelegate->CellDoubleClicked(GetRow(row), GetColumnInfoAt(columnIndex));
}

void MQDynamicTable::ForwardCellAction(int row, int columnIndex)
{
    if (row >= 0)
        mDelegate->CellClicked(GetRow(row), GetColumnInfoAt(columnIndex));
}

// ---- The column menu.

MQContextMenuItemList MQDynamicTable::BuildColumnMenuItems() const
{
    std::vector<std::string> titles;
    std::vector<bool> shown;
    for (const MQDynamicColumnInfo& info : mDelegate->GetAllColumns()) {
        titles.push_back(info.GetName());
        shown.push_back(HasColumn(info.GetName()));
    }
    MQContextMenuItemList items = MQContextMenu::MakeCheckItems(titles, shown);
    // The sort of last resort cannot be hidden.
    for (auto& item : items) {
        // The item is replaced by one with the same title, command, tick and kind.
        if (item->GetTitle() == GetDefaultSortColumn())
            item = std::make_shared<MQContextMenuItem>(item->GetTitle(), item->GetCommandID(), false,
                                                       item->IsChecked(), item->GetKind());
    }
    return items;
}

void MQDynamicTable::ShowColumnMenu(const MQPoint& point)
{
    MQContextMenu menu;
    ToggleColumn(menu.PopUp(BuildColumnMenuItems(), point, false));
}

void MQDynamicTable::ToggleColumn(const MQContextMenuItem& item)
{
    const std::string title = item.GetTitle();
    if (title.empty())
        return;
    if (HasColumn(title)) {
        // The delegate hears of it while the column is still shown.
        mDelegate->ColumnRemoved(title);
        RemoveColumn(title);
    } else {
        AddColumn(mDelegate->GetColumnInfo(title));
        // The rows are built again once the column is in place, before the view scrolls to it and
        // observers are told.
        Reload();
        ScrollToLastColumn();
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(
            MQString(MQNotificationNames::kTableColumnAdded), MQString(title), this);
    }
    // Both branches end here, so the stored layout follows each toggle.
    SaveState();
}
