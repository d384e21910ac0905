// The character tab's scene table: the scene list's columns, plus for
// chosen characters a column marking the scenes they are in (speaking or
// not) and an arc column with their beat in each scene. Columns and sort
// are kept by each script, not in the preferences.
#pragma once

#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

#include <functional>
#include <string>
#include <vector>

class MQCastListDynamicTableDelegate : public MQSceneDynamicTableDelegate {
public:
    static constexpr const char* kShowCharacter = "Show Character...";
    static constexpr const char* kShowCharacterArc = "Show Character Arc...";
    static constexpr const char* kSeparator = "-";
    static constexpr const char* kPlaceholder = "CHARACTER";
    static constexpr const char* kArcSuffix = "'S ARC";
    static constexpr const char* kCharacterType = "CharacterColumnType";
    static constexpr const char* kArcType = "CharacterArcColumnType";
    // The image numbers of a character column's cells.
    static constexpr float kSpeakingImage = 9.0f;
    static constexpr float kNonSpeakingImage = 10.0f;

    // Asks for a character of the front script under the title ("Show
    // Character", "Show Character Arc"); empty when cancelled. The platform
    // installs it; without one nothing is chosen.
    using CharacterPicker = std::function<std::string(const std::string& title)>;
    static void SetCharacterPicker(CharacterPicker picker);

    bool RebuildOnDocumentChange() const override { return true; }
    void StoreSort(MQScript* script, const std::string& column, bool ascending) override;
    std::string GetSortColumn(MQScript* script) const override;
    bool GetSortAscending(MQScript* script) const override;
    std::int32_t GetColumnAlignment(const std::string& column) const override;
    bool IsImageColumn(const std::string& column) const override;
    // The two menu entries run the picker and answer the chosen column.
    MQDynamicColumnInfo GetColumnInfo(const std::string& column) const override;
    void ColumnRemoved(const std::string& column) override;
    std::int32_t GetColumnWidth(const std::string& column) const override;
    std::string GetPrefsName() const override { return "CastListDynamic"; }
    void StoreColumns(MQScript* script, const std::vector<MQDynamicColumnInfo>& columns) override;
    std::vector<MQDynamicColumnInfo> GetStoredColumns(MQScript* script) const override;
    std::vector<MQDynamicColumnInfo> GetAllColumns() const override;
    std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript* script) const override;
    bool SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second, const std::string& column) const override;
    MQDynamicRow MakeRow(int index, MQScript* script, MQDynamicTable* table) override;
    // Selects the scene, then the clicked character's arc.
    void CellClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& info) override;

    // The table's columns of the old name move to the new one, at the right.
    void RenameCharacterColumns(const std::string& oldName, const std::string& newName, MQScript& script,
                                MQDynamicTable& table);

    const std::vector<std::string>& GetCharacterColumns() const { return mCharacterColumns; }
    const std::vector<std::string>& GetArcColumns() const { return mArcColumns; }

private:
    bool IsCharacterColumn(const std::string& column) const;
    // The most frequent character's two columns appended.
    void AppendMostFrequent(MQScript* script, std::vector<MQDynamicColumnInfo>& columns) const;

    // Grown by the column chooser, which the table asks through const operations.
    mutable std::vector<std::string> mCharacterColumns;
    mutable std::vector<std::string> mArcColumns;
};
