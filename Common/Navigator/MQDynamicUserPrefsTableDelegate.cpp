/*
 * Keeps a list's sort, column widths and column order in the application preferences, ignoring the
 * script so that all documents share one layout. Each key starts with the name the concrete
 * delegate gives, which keeps the lists apart. A column counts as shown when it has a stored
 * position other than the hidden one, so storing and reading the layout must agree on that rule.
 */
#include "Common/Navigator/MQDynamicUserPrefsTableDelegate.h"

#include "Common/Foundation/MQPreference.h"

#include <algorithm>
#include <utility>

void MQDynamicUserPrefsTableDelegate::StoreSort(MQScript* /*script*/, const std::string& column, bool ascending)
{
    MQPreference prefs;
    prefs.SetString(MQString(GetSortByKey()), MQString(column));
    prefs.SetBool(MQString(GetSortOrderKey()), ascending);
}

std::string MQDynamicUserPrefsTableDelegate::GetSortColumn(MQScript* /*script*/) const
{
    MQString column;
    MQPreference().GetString(MQString(GetSortByKey()), column);
    // An empty name falls back to the column that cannot be hidden.
    return column.empty() ? std::string(MQDynamicColumns::kOrder) : column.str();
}

bool MQDynamicUserPrefsTableDelegate::GetSortAscending(MQScript* /*script*/) const
{
    bool ascending = true;
    MQPreference().GetBool(MQString(GetSortOrderKey()), ascending);
    return ascending;
}

std::int32_t MQDynamicUserPrefsTableDelegate::GetColumnWidth(const std::string& column) const
{
    // The default stands when no width is stored, as for a hidden column, whose key StoreColumns
    // removes.
    std::int32_t width = MQDynamicColumns::kDefaultWidth;
    MQPreference().GetInt(MQString(GetWidthKey(column)), width);
    return width;
}

void MQDynamicUserPrefsTableDelegate::StoreColumns(MQScript* /*script*/,
                                                   const std::vector<MQDynamicColumnInfo>& columns)
{
    MQPreference prefs;
    // Keys of all known columns are cleared first; otherwise a column just hidden would keep its
    // old position and come back at the next read.
    for (const MQDynamicColumnInfo& info : GetAllColumns()) {
        prefs.Remove(MQString(GetWidthKey(info.GetName())));
        prefs.Remove(MQString(GetPositionKey(info.GetName())));
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        prefs.SetInt(MQString(GetWidthKey(columns[i].GetName())), columns[i].GetWidth());
        // Positions count from 1 in display order, so the third shown column is stored as 3.
        prefs.SetInt(MQString(GetPositionKey(columns[i].GetName())), static_cast<std::int32_t>(i + 1));
    }
}

std::vector<MQDynamicColumnInfo> MQDynamicUserPrefsTableDelegate::GetStoredColumns(MQScript* /*script*/) const
{
    MQPreference prefs;
    std::vector<std::pair<std::int32_t, MQDynamicColumnInfo>> stored;
    for (const MQDynamicColumnInfo& info : GetAllColumns()) {
        // Starting from the hidden value makes a missing key and an explicit 999 mean the same.
        std::int32_t position = kHiddenPosition;
        prefs.GetInt(MQString(GetPositionKey(info.GetName())), position);
        if (position != kHiddenPosition)
            stored.emplace_back(position, info);
    }
    // Stored positions 3, 1, 2 bring the second column to the front. Columns with equal positions
    // keep their order from GetAllColumns.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MQDynamicColumnInfo> columns;
    for (auto& [position, info] : stored)
        columns.push_back(std::move(info));
    return columns;
}

std::string MQDynamicUserPrefsTableDelegate::GetWidthKey(const std::string& column) const
{
    // With the prefix "SceneDynamic", the column "Order" gives "SceneDynamic.Order.width".
    // Changing the pattern would orphan the widths already stored.
    return GetPrefsName() + "." + column + ".width";
}

std::string MQDynamicUserPrefsTableDelegate::GetPositionKey(const std::string& column) const
{
    return GetPrefsName() + "." + column + ".position";
}
