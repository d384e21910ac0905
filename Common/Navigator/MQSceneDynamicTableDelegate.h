// The rows of the navigator's scene list: one per scene of the script, its
// columns from the heading, the scene's properties and its place in the
// layout. The layout and the sort live in the preferences ("SceneDynamic").
#pragma once

#include "Common/Navigator/MQDynamicUserPrefsTableDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

class MQSceneDynamicTableDelegate : public MQDynamicUserPrefsTableDelegate {
public:
    static constexpr const char* kPrefsName = "SceneDynamic";

    std::int32_t GetColumnAlignment(const std::string& column) const override;
    std::int32_t IsNumberColumn(const std::string& column) const override;
    std::vector<MQDynamicColumnInfo> GetAllColumns() const override;
    std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript* script) const override;
    bool SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second, const std::string& column) const override;
    int GetRowCount(MQScript* script) const override;
    MQDynamicRow MakeRow(int index, MQScript* script, MQDynamicTable* table) override;
    // Navigates to the row's scene.
    void CellDoubleClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& info) override;
    // Selects the row's scene.
    void CellClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& info) override;
    int GetRowToSelect(const MQDynamicRowSet& rows, const MQNotification& notification, MQScriptPaneInterface* pane,
                       MQDynamicTable* table) override;
    std::string GetPrefsName() const override { return kPrefsName; }

    // What the filter looks in: the row's fields joined by 0xC8, lower case.
    static std::string BuildSearchText(const std::vector<std::string>& fields);
};
