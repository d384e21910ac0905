// A table delegate whose column layout and sort live in the application
// preferences under its name prefix, the same for every script.
#pragma once

#include "Common/Navigator/MQDynamicTableDelegate.h"

#include <string>
#include <vector>

class MQDynamicUserPrefsTableDelegate : public MQDynamicTableDelegate {
public:
    // A stored position that hides its column.
    static constexpr std::int32_t kHiddenPosition = 999;

    void StoreSort(MQScript* script, const std::string& column, bool ascending) override;
    // "Order" when nothing or an empty name is stored.
    std::string GetSortColumn(MQScript* script) const override;
    // Ascending when nothing is stored.
    bool GetSortAscending(MQScript* script) const override;
    std::int32_t GetColumnWidth(const std::string& column) const override;
    // Only the shown columns keep a width and a position.
    void StoreColumns(MQScript* script, const std::vector<MQDynamicColumnInfo>& columns) override;
    // By stored position; columns without one are hidden.
    std::vector<MQDynamicColumnInfo> GetStoredColumns(MQScript* script) const override;

    std::string GetWidthKey(const std::string& column) const;
    std::string GetPositionKey(const std::string& column) const;
    // "SceneDynamic", "ScriptNoteDynamic".
    virtual std::string GetPrefsName() const = 0;

private:
    std::string GetSortByKey() const { return GetPrefsName() + ".Sort.by"; }
    std::string GetSortOrderKey() const { return GetPrefsName() + ".Sort.order"; }
};
