// The rows of the navigator's ScriptNote list: one per note of the front
// script in id order, with hidden cells for the id and the two times. The
// layout and the sort live in the preferences ("ScriptNoteDynamic").
#pragma once

#include "Common/Navigator/MQDynamicUserPrefsTableDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

class MQScriptNote;
class MQScriptNoteMgr;

namespace MQScriptNoteColumns {
inline constexpr const char* kDateData = "Date Data";
inline constexpr const char* kModifiedDateData = "Modified Date Data";
} // namespace MQScriptNoteColumns

class MQScriptNoteDynamicTableDelegate : public MQDynamicUserPrefsTableDelegate {
public:
    static constexpr const char* kPrefsName = "ScriptNoteDynamic";

    std::int32_t GetColumnAlignment(const std::string& column) const override;
    bool IsImageColumn(const std::string& column) const override;
    // "Script Note Data Updated" for one note: its row again, unfiltered.
    int UpdateRowForMessage(const std::string& name, MQDynamicRowSet& rows, const std::string& parameter,
                            MQScript* script, MQDynamicTable* table) override;
    std::vector<MQDynamicColumnInfo> GetAllColumns() const override;
    std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript* script) const override;
    bool SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second, const std::string& column) const override;
    int GetRowCount(MQScript* script) const override;
    MQDynamicRow MakeRow(int index, MQScript* script, MQDynamicTable* table) override;
    // Navigates to the row's note.
    void CellDoubleClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& info) override;
    // Selects the row's note.
    void CellClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& info) override;
    // Never clears the selection.
    int GetRowToSelect(const MQDynamicRowSet& rows, const MQNotification& notification, MQScriptPaneInterface* pane,
                       MQDynamicTable* table) override;
    std::string GetPrefsName() const override { return kPrefsName; }

    // The cells of one note; the row number is the search text's first
    // field.
    static MQDynamicRow BuildRow(const MQScriptNote& note);
    static std::string BuildSearchText(int index, const MQScriptNote& note);
    static int NoteIdOf(const MQDynamicRow& row);

private:
    MQScriptNoteMgr* mNotes = nullptr;
};
