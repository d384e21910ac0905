/*
 * Supplies what the navigator's lists share: how entries are ordered, default column properties,
 * and the building and updating of rows. BuildRows asks the concrete delegate for each candidate
 * and inserts the ones it does not filter out, while UpdateRowForMessage replaces a single entry
 * when a scene's properties change. Both insert into a set that reads the table's sort column at
 * each comparison, so that column must not change while rows are being added.
 */
#include "Common/Navigator/MQDynamicTableDelegate.h"

#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQStringUtils.h"

#include <utility>

bool MQDynamicSortedRowLess::operator()(const MQDynamicSortedRow& a, const MQDynamicSortedRow& b) const
{
    // The arguments are swapped to turn "after" into "before": for orders 1 and 2, asking whether
    // 2 sorts after 1 gives true, so 1 comes first. Both entries need their table, and the left
    // one its delegate.
    return a.delegate->SortsAfter(b.row, a.row, a.table->GetSortColumn());
}

MQDynamicTableDelegate::~MQDynamicTableDelegate() = default;

std::int32_t MQDynamicTableDelegate::GetColumnAlignment(const std::string& column) const
{
    if (column == MQDynamicColumns::kOrder)
        return 2;
    return column == MQDynamicColumns::kColor ? 1 : 0;
}

std::int32_t MQDynamicTableDelegate::IsNumberColumn(const std::string& column) const
{
    return column == MQDynamicColumns::kColor ? 1 : 0;
}

bool MQDynamicTableDelegate::IsImageColumn(const std::string& column) const
{
    return column == MQDynamicColumns::kColor;
}

MQDynamicColumnInfo MQDynamicTableDelegate::GetColumnInfo(const std::string& column) const
{
    // The parts come from virtual calls, so overriding one of them is enough. With the defaults,
    // "Color" gives alignment 1, image 1 and width 50.
    return MQDynamicColumnInfo(column, GetColumnAlignment(column), IsImageColumn(column) ? 1 : 0,
                               GetColumnWidth(column));
}

std::int32_t MQDynamicTableDelegate::GetColumnWidth(const std::string& /*column*/) const
{
    return MQDynamicColumns::kDefaultWidth;
}

int MQDynamicTableDelegate::UpdateRowForMessage(const std::string& name, MQDynamicRowSet& rows,
                                                const std::string& parameter, MQScript* script, MQDynamicTable* table)
{
    if (name != MQNotificationNames::kScenePropertiesChanged || script == nullptr || table == nullptr)
        return kLeaveAlone;
    const int heading = StringToInt(parameter);
    // Display order: from the set's first entry when ascending.
    const bool ascending = table->IsSortAscending();
    const int count = static_cast<int>(rows.size());
    auto found = rows.end();
    int position = 0;
    int scene = -1;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // The "Order" cell counts from 1 and scene indexes from 0, so a cell of "7" is looked up
        // as scene 6. The set is not ordered on paragraphs, hence the walk.
        const int index = StringToInt(GetCellText(it->row, MQDynamicColumns::kOrder)) - 1;
        if (script->GetSceneHeadingParagraph(index) == heading) {
            found = it;
            scene = index;
            break;
        }
        ++position;
    }
    // A scene the filter hides stays hidden.
    if (found == rows.end())
        return kLeaveAlone;
    if (!ascending)
        position = count - 1 - position;
    MQDynamicRow row = MakeRow(scene, script, table);
    // The old entry goes first, since an equivalent one still present would block the insertion.
    // If the new row is empty, the scene no longer passes the filter and the table has to reload.
    rows.erase(found);
    if (row.empty())
        return kReloadAll;
    rows.insert(MQDynamicSortedRow{std::move(row), table, this});
    return position;
}

MQDynamicRowSet MQDynamicTableDelegate::BuildRows(MQScript* script, MQDynamicTable* table)
{
    MQDynamicRowSet rows;
    for (int i = 0; i < GetRowCount(script); ++i)
        AddRow(rows, i, script, table);
    return rows;
}

void MQDynamicTableDelegate::AddRow(MQDynamicRowSet& rows, int index, MQScript* script, MQDynamicTable* table)
{
    MQDynamicRow row = MakeRow(index, script, table);
    // An empty row means the filter rejected the candidate, so display rows need not match
    // candidate indexes.
    if (!row.empty())
        rows.insert(MQDynamicSortedRow{std::move(row), table, this});
}
