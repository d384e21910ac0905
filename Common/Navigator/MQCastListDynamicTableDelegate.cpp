/*
 * Builds the columns and rows of the character tab's scene table and translates between column
 * names and the typed records a script stores. Two lists, mCharacterColumns and mArcColumns,
 * decide how a name is treated when cells are made, sorted, drawn or stored. Restoring columns
 * empties and refills them, the chooser, the defaults and a rename add to them, and removal takes
 * names out. A name therefore has to be in its list before rows are made or columns stored, or it
 * is handled as an ordinary scene column. Arc columns bear a suffix in the table and in their
 * list, but are stored under the bare character name.
 */
#include "Common/Navigator/MQCastListDynamicTableDelegate.h"

#include "Common/Navigator/MQDynamicTable.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <map>

namespace {

constexpr const char* kFixedColumns[] = {"Order", "Color", "Intro", "Length", "Location",
                                         "Page", "Scene #", "Time", "Title"};
// Columns whose click names no character.
constexpr const char* kSceneColumns[] = {"Title", "Intro", "Location", "Time", "Length", "Page", "Scene #"};

// One picker shared by all delegates. Being a local static it is built on first use, so it can be
// set at any point of start-up; until then it is empty and has to be tested before it is called.
MQCastListDynamicTableDelegate::CharacterPicker& Picker()
{
    static MQCastListDynamicTableDelegate::CharacterPicker picker;
    return picker;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsFixed(const std::string& column)
{
    return std::any_of(std::begin(kFixedColumns), std::end(kFixedColumns),
                       [&column](const char* fixed) { return column == fixed; });
}

// For example "ANNA" gives "ANNA'S ARC".
std::string ArcName(const std::string& character)
{
    return character + MQCastListDynamicTableDelegate::kArcSuffix;
}

// The character of an arc column: the name without "'S ARC".
std::string CharacterOfArc(const std::string& column)
{
    // The suffix has 6 characters, so "ANNA'S ARC" with 10 keeps its first 4. Only the length is
    // tested, not the ending, so callers pass names known to be arc columns. The length test also
    // keeps the unsigned subtraction from wrapping.
    const std::size_t suffix = std::string(MQCastListDynamicTableDelegate::kArcSuffix).size();
    return column.size() >= suffix ? column.substr(0, column.size() - suffix) : std::string();
}

// A row without the column answers -1, the same number MakeRow gives a character who is not in the
// scene, so both sort alike.
float NumberOf(const MQDynamicRow& row, const std::string& column)
{
    for (const MQDynamicColumn& cell : row)
        if (cell.GetName() == column)
            return cell.GetNumber();
    return -1.0f;
}

// Converts the order text to a number so that scene 10 comes after scene 9, which a comparison of
// the texts would get wrong.
int OrderOf(const MQDynamicRow& row)
{
    return StringToInt(GetCellText(row, MQDynamicColumns::kOrder));
}

} // namespace

void MQCastListDynamicTableDelegate::SetCharacterPicker(CharacterPicker picker)
{
    Picker() = std::move(picker);
}

void MQCastListDynamicTableDelegate::StoreSort(MQScript* script, const std::string& column, bool ascending)
{
    if (!script)
        return;
    script->SetCharacterSortColumn(column);
    script->SetCharacterSortAscending(ascending);
}

// Falls back to the order column when there is no script or the script has no sort column yet.
std::string MQCastListDynamicTableDelegate::GetSortColumn(MQScript* script) const
{
    if (!script || script->GetCharacterSortColumn().empty())
        return MQDynamicColumns::kOrder;
    return script->GetCharacterSortColumn();
}

bool MQCastListDynamicTableDelegate::GetSortAscending(MQScript* script) const
{
    return script ? script->IsCharacterSortAscending() : true;
}

bool MQCastListDynamicTableDelegate::IsCharacterColumn(const std::string& column) const
{
    return Contains(mCharacterColumns, column);
}

std::int32_t MQCastListDynamicTableDelegate::GetColumnAlignment(const std::string& column) const
{
    if (IsCharacterColumn(column))
        return 1;
    return MQSceneDynamicTableDelegate::GetColumnAlignment(column);
}

bool MQCastListDynamicTableDelegate::IsImageColumn(const std::string& column) const
{
    return column == MQDynamicColumns::kColor || IsCharacterColumn(column);
}

// Although const, this changes the column lists when given one of the two chooser entries: it runs
// the picker and records the new column. Choosing "Anna" for an arc gives the column "ANNA'S ARC".
// A cancelled or missing picker gives kRefused and leaves the lists alone. Any other name goes
// straight to the base class, so it can be asked about freely.
MQDynamicColumnInfo MQCastListDynamicTableDelegate::GetColumnInfo(const std::string& column) const
{
    std::string name = column;
    const bool character = column == kShowCharacter;
    if (character || column == kShowCharacterArc) {
        const std::string chosen = Picker() ? Picker()(character ? "Show Character" : "Show Character Arc")
                                            : std::string();
        std::string upper = chosen;
        ToUpperRange(upper.begin(), upper.end());
        if (chosen.empty()) {
            name = MQDynamicColumns::kRefused;
        } else if (character) {
            if (Contains(mCharacterColumns, chosen)) {
                name = MQDynamicColumns::kRefused;
            } else {
                name = upper;
                mCharacterColumns.push_back(name);
            }
        } else if (Contains(mArcColumns, ArcName(chosen))) {
            name = MQDynamicColumns::kRefused;
        } else {
            name = ArcName(upper);
            mArcColumns.push_back(name);
        }
    }
    return MQSceneDynamicTableDelegate::GetColumnInfo(name);
}

void MQCastListDynamicTableDelegate::ColumnRemoved(const std::string& column)
{
    // Takes at most one entry from one list. A name in neither list, such as a scene column,
    // changes nothing.
    if (const auto it = std::find(mCharacterColumns.begin(), mCharacterColumns.end(), column);
        it != mCharacterColumns.end())
        mCharacterColumns.erase(it);
    else if (const auto arc = std::find(mArcColumns.begin(), mArcColumns.end(), column); arc != mArcColumns.end())
        mArcColumns.erase(arc);
}

std::int32_t MQCastListDynamicTableDelegate::GetColumnWidth(const std::string& /*column*/) const
{
    return MQDynamicColumns::kDefaultWidth;
}

// The column type is what lets GetStoredColumns tell the kinds apart again: "ANNA" is stored with
// kCharacterType, "ANNA'S ARC" as "ANNA" with kArcType, and a scene column with an empty type.
void MQCastListDynamicTableDelegate::StoreColumns(MQScript* script, const std::vector<MQDynamicColumnInfo>& columns)
{
    if (!script)
        return;
    std::vector<MQCharacterColumn> stored;
    for (const MQDynamicColumnInfo& info : columns) {
        const std::string& name = info.GetName();
        if (IsCharacterColumn(name))
            stored.push_back({name, info.GetWidth(), kCharacterType});
        else if (Contains(mArcColumns, name))
            stored.push_back({CharacterOfArc(name), info.GetWidth(), kArcType});
        else
            stored.push_back({name, info.GetWidth(), std::string()});
    }
    script->SetCharacterColumns(stored);
}

// Rebuilds both lists from the script's records, so names from the previous script don't linger;
// this happens even when there is no script. An empty result means that nothing usable was stored.
std::vector<MQDynamicColumnInfo> MQCastListDynamicTableDelegate::GetStoredColumns(MQScript* script) const
{
    mCharacterColumns.clear();
    mArcColumns.clear();
    std::vector<MQDynamicColumnInfo> columns;
    if (!script)
        return columns;
    bool order = false;
    for (const MQCharacterColumn& record : script->GetCharacterColumns()) {
        std::string name = record.name;
        if (record.columnType == kCharacterType) {
            mCharacterColumns.push_back(name);
        } else if (record.columnType == kArcType) {
            name = ArcName(name);
            mArcColumns.push_back(name);
        } else if (!IsFixed(name)) {
            // A damaged record: the columns read so far stay.
            break;
        }
        order = order || name == MQDynamicColumns::kOrder;
        MQDynamicColumnInfo info = GetColumnInfo(name);
        // A stored width of zero or less leaves the default width of GetColumnInfo in place.
        if (record.width > 0)
            info = MQDynamicColumnInfo(name, info.GetKind(), info.GetColorFlag(), record.width);
        columns.push_back(info);
    }
    // Returning here keeps the additions below from making an empty result look like a stored
    // layout.
    if (columns.empty())
        return columns;
    if (!order)
        columns.push_back(GetColumnInfo(MQDynamicColumns::kOrder));
    // A layout without a single character or arc column gets the pair of the most frequent
    // character.
    if (mCharacterColumns.empty() && mArcColumns.empty())
        AppendMostFrequent(script, columns);
    return columns;
}

std::vector<MQDynamicColumnInfo> MQCastListDynamicTableDelegate::GetAllColumns() const
{
    std::vector<MQDynamicColumnInfo> all;
    // These entries go to the base class directly, since this class's own GetColumnInfo would open
    // the picker just for listing them.
    for (const char* entry : {kShowCharacter, kShowCharacterArc, kSeparator})
        all.push_back(MQSceneDynamicTableDelegate::GetColumnInfo(entry));
    // Sorts a copy: the members keep the order in which MakeRow appends the cells.
    std::vector<std::string> names = mCharacterColumns;
    names.insert(names.end(), mArcColumns.begin(), mArcColumns.end());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        all.push_back(GetColumnInfo(name));
    // The second separator is added only when there are character names for it to divide from the
    // fixed columns.
    if (!names.empty())
        all.push_back(MQSceneDynamicTableDelegate::GetColumnInfo(kSeparator));
    for (const char* fixed : kFixedColumns)
        all.push_back(GetColumnInfo(fixed));
    return all;
}

// Counts how often each name occurs in the cast lists of all scenes and appends that character's
// two columns. The script must not be null; both callers see to that.
void MQCastListDynamicTableDelegate::AppendMostFrequent(MQScript* script, std::vector<MQDynamicColumnInfo>& columns) const
{
    std::map<std::string, int> counts;
    for (auto it = script->GetSceneListBegin(); it != script->GetSceneListEnd(); ++it)
        for (const MQCastEntry& entry : it->GetCastList())
            ++counts[entry.name];
    std::string best = kPlaceholder;
    int highest = 0;
    for (const auto& [name, count] : counts) {
        // The map runs in name order and the comparison is strict, so a tie goes to the first
        // name: with ANNA and BEN at 3 each, ANNA is kept.
        if (count > highest) {
            best = name;
            highest = count;
        }
    }
    // Without any cast entry the placeholder pair is still appended to the columns, but it is not
    // entered in the lists, so MakeRow makes no cells for it.
    if (highest > 0) {
        mCharacterColumns.push_back(best);
        mArcColumns.push_back(ArcName(best));
    }
    columns.push_back(GetColumnInfo(best));
    columns.push_back(GetColumnInfo(ArcName(best)));
}

// Without a script the three scene columns are the whole result.
std::vector<MQDynamicColumnInfo> MQCastListDynamicTableDelegate::GetDefaultColumns(MQScript* script) const
{
    std::vector<MQDynamicColumnInfo> columns;
    for (const char* name : {"Order", "Title", "Location"})
        columns.push_back(GetColumnInfo(name));
    if (script)
        AppendMostFrequent(script, columns);
    return columns;
}

bool MQCastListDynamicTableDelegate::SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second,
                                                const std::string& column) const
{
    if (!IsCharacterColumn(column))
        return MQSceneDynamicTableDelegate::SortsAfter(first, second, column);
    // As the colour column: absent -1, speaking 9, silent 10.
    const float a = NumberOf(first, column);
    const float b = NumberOf(second, column);
    if (a != b)
        return a > b;
    // Scenes with the same image number follow script order. Equal orders give false, as a strict
    // ordering needs.
    return OrderOf(first) > OrderOf(second);
}

// Makes the row of one scene: the base class's cells, then one for each character column, then one
// for each arc column. An empty row means that there is no such scene or that the filter excluded
// it.
MQDynamicRow MQCastListDynamicTableDelegate::MakeRow(int index, MQScript* script, MQDynamicTable* table)
{
    if (!script)
        return {};
    const MQSceneRef scene = script->GetSceneHeading(index);
    if (!scene.IsValid())
        return {};
    // The scene columns unfiltered: this table's filter also looks in the cast.
    MQDynamicRow row = MQSceneDynamicTableDelegate::MakeRow(index, script, nullptr);
    if (row.empty())
        return row;
    const MQCastEntryList cast = scene.GetCastList();
    // The cast's names and beats are searched as well, whether or not they have a column, so a
    // scene can match through a character the table doesn't show.
    if (table && !table->GetFilter().empty()) {
        std::vector<std::string> fields{GetCellText(row, "Order"), GetCellText(row, "Scene #"),
                                        scene.GetHeadingText(),    GetCellText(row, "Title"),
                                        GetCellText(row, "Page"),  GetCellText(row, "Length"),
                                        scene.GetSummary()};
        for (const MQCastEntry& entry : cast) {
            fields.push_back(entry.name);
            fields.push_back(entry.arcBeat);
        }
        if (BuildSearchText(fields).find(table->GetFilter()) == std::string::npos)
            return {};
    }
    for (const std::string& name : mCharacterColumns) {
        const auto it = std::find(cast.begin(), cast.end(), name);
        const float image = it == cast.end() ? -1.0f : it->speaking ? kSpeakingImage : kNonSpeakingImage;
        row.emplace_back(name, std::string(), image);
    }
    for (const std::string& column : mArcColumns) {
        const auto it = std::find(cast.begin(), cast.end(), CharacterOfArc(column));
        // Only the first line of the beat is shown: "Meets Ben\rLeaves" gives "Meets Ben". Without
        // a '\r' find answers npos and substr keeps the whole text.
        const std::string beat = it == cast.end() ? std::string() : it->arcBeat.substr(0, it->arcBeat.find('\r'));
        row.emplace_back(column, beat, -1.0f);
    }
    return row;
}

// For the scene columns the message still goes out, with an empty name. An arc column is cut at
// its suffix, so "ANNA'S ARC" gives "ANNA"; a character column has no suffix and is kept whole.
void MQCastListDynamicTableDelegate::CellClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& info)
{
    MQSceneDynamicTableDelegate::CellClicked(row, info);
    const std::string& column = info.GetName();
    std::string name;
    if (std::none_of(std::begin(kSceneColumns), std::end(kSceneColumns),
                     [&column](const char* scene) { return column == scene; }))
        name = column.substr(0, column.find(kArcSuffix));
    // The message is a local passed by address, so the pointer is good only while Dispatch runs.
    const MQSelectCharacterArcMessage message(name);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}

// The character column and the arc column are handled separately because the table may show just
// one of them. The new name is put in upper case, as the chooser does.
void MQCastListDynamicTableDelegate::RenameCharacterColumns(const std::string& oldName, const std::string& newName,
                                                            MQScript& script, MQDynamicTable& table)
{
    std::string upper = newName;
    ToUpperRange(upper.begin(), upper.end());
    if (table.HasColumn(oldName)) {
        ColumnRemoved(oldName);
        table.RemoveColumn(oldName);
        // The new name joins the list before the column is added, so that from then on the
        // delegate answers for it as a character column.
        mCharacterColumns.push_back(upper);
        table.AddColumn(GetColumnInfo(upper));
    }
    if (table.HasColumn(ArcName(oldName))) {
        ColumnRemoved(ArcName(oldName));
        table.RemoveColumn(ArcName(oldName));
        const std::string arc = ArcName(upper);
        mArcColumns.push_back(arc);
        table.AddColumn(GetColumnInfo(arc));
    }
    // The script's own records are renamed whether or not the table shows the character; the
    // table's update of the script comes last, when both already have the new name.
    script.RenameCharacterColumn(oldName, upper);
    table.UpdateScript();
}
