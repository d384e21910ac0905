/*
 * Supplies the navigator table with one row per script note and keeps those rows in step with the
 * notes. On a full load the table takes a count and then asks for rows by index. When one note
 * changes, its row is taken out of the sorted set, rebuilt from the note and put back. A click
 * goes out as a message carrying the note's id, and a selection comes back the same way to be
 * turned into a row number. The hidden id cell ties these paths together, since a row's position
 * changes with the sort and the filter.
 */
#include "Common/Navigator/MQScriptNoteDynamicTableDelegate.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavBottomPaneController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"

#include <utility>

namespace {

namespace cols = MQScriptNoteColumns;

// The full list, in the column menu's order.
constexpr const char* kAllColumns[] = {"Order", "Color", "Date Created", "Date Modified", "In Script",
                                       "Name", "Page", "Scene #", "Type"};
constexpr const char* kDefaultColumns[] = {"Order", "Name", "Type", "Color", "Date Created", "Page"};

int IntOf(const MQDynamicRow& row, const std::string& column)
{
    return StringToInt(GetCellText(row, column));
}

// Answers -1 when the row has no cell of that name, the same number BuildRow gives to cells that
// carry only text.
float NumberOf(const MQDynamicRow& row, const std::string& column)
{
    for (const MQDynamicColumn& cell : row)
        if (cell.GetName() == column)
            return cell.GetNumber();
    return -1.0f;
}

MQScriptNoteMgr* NotesOf(MQScript* script)
{
    return script != nullptr ? &script->GetText().GetScriptNoteMgr() : nullptr;
}

// The notification holds the message's address, and the callers pass temporaries, so the message
// is gone once this call returns.
void Dispatch(const MQMessage& message)
{
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}

} // namespace

std::int32_t MQScriptNoteDynamicTableDelegate::GetColumnAlignment(const std::string& column) const
{
    if (column == "Order")
        return 2;
    // The columns that get 1 here are the ones IsImageColumn names, so a new image column belongs
    // in both places.
    return column == "Color" || column == "In Script" ? 1 : 0;
}

bool MQScriptNoteDynamicTableDelegate::IsImageColumn(const std::string& column) const
{
    return column == "Color" || column == "In Script";
}

std::vector<MQDynamicColumnInfo> MQScriptNoteDynamicTableDelegate::GetAllColumns() const
{
    // The id and the two machine-readable times are cells of each row but are in neither name
    // list, so they are not offered as columns.
    std::vector<MQDynamicColumnInfo> all;
    for (const char* name : kAllColumns)
        all.push_back(GetColumnInfo(name));
    return all;
}

std::vector<MQDynamicColumnInfo> MQScriptNoteDynamicTableDelegate::GetDefaultColumns(MQScript* /*script*/) const
{
    std::vector<MQDynamicColumnInfo> columns;
    for (const char* name : kDefaultColumns)
        columns.push_back(GetColumnInfo(name));
    return columns;
}

// True when first belongs below second in ascending order. Each column compares its own kind of
// value, and a tie falls through to the script order and then to the id.
bool MQScriptNoteDynamicTableDelegate::SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second,
                                                  const std::string& column) const
{
    const bool dates = column == "Date Created" || column == "Date Modified";
    // These go straight to the script order below. Page is among them because page numbers are
    // text, and as text "10" would come before "9".
    const bool byOrder = column.empty() || column == "Order" || column == "Page";
    // This leaves the columns compared as text. "In Script" is one of them, but its cell text is
    // empty in each row, so it ties and the order decides, with unanchored notes first.
    if (!byOrder && !dates && column != "Color" && column != "Scene #") {
        const int compared = CompareIgnoringCase(GetCellText(first, column), GetCellText(second, column));
        if (compared != 0)
            return compared > 0;
    } else if (dates) {
        // The visible date is display text, so the hidden ISO cell is parsed and compared instead.
        const char* hidden = column == "Date Created" ? cols::kDateData : cols::kModifiedDateData;
        const auto a = StringToTime(GetCellText(first, hidden));
        const auto b = StringToTime(GetCellText(second, hidden));
        if (a != b)
            return a > b;
    } else if (column == "Color") {
        const float a = NumberOf(first, column);
        const float b = NumberOf(second, column);
        if (a != b)
            return a > b;
    } else if (column == "Scene #") {
        // Compared as numbers, so scene 2 comes before scene 10.
        const int a = IntOf(first, column);
        const int b = IntOf(second, column);
        if (a != b)
            return a > b;
    }
    // An unanchored note's empty Order reads as -1: general notes first.
    const std::string orderA = GetCellText(first, MQDynamicColumns::kOrder);
    const std::string orderB = GetCellText(second, MQDynamicColumns::kOrder);
    const int a = orderA.empty() ? -1 : StringToInt(orderA);
    const int b = orderB.empty() ? -1 : StringToInt(orderB);
    if (a != b)
        return a > b;
    // Several general notes share the order -1, so the id gives them a fixed sequence: of notes 3
    // and 7, note 7 comes after.
    return NoteIdOf(first) > NoteIdOf(second);
}

// Counts the notes before filtering. A note that the filter rejects is still counted here and gets
// an empty row from MakeRow.
int MQScriptNoteDynamicTableDelegate::GetRowCount(MQScript* script) const
{
    const MQScriptNoteMgr* notes = NotesOf(script);
    return notes != nullptr ? notes->GetNoteCount() : 0;
}

int MQScriptNoteDynamicTableDelegate::NoteIdOf(const MQDynamicRow& row)
{
    return IntOf(row, MQDynamicColumns::kUniqueId);
}

std::string MQScriptNoteDynamicTableDelegate::BuildSearchText(int index, const MQScriptNote& note)
{
    // The note's own text is searched although no column shows it. The index counts from 0, so the
    // first note is searched as "1".
    return MQSceneDynamicTableDelegate::BuildSearchText({std::to_string(index + 1), GetScriptNotePlainText(note), note.GetName(),
                                                         note.GetType(), note.GetDateTimeText(),
                                                         note.GetDateModifiedText(), note.GetPageNumber(),
                                                         note.GetSceneNumber()});
}

MQDynamicRow MQScriptNoteDynamicTableDelegate::BuildRow(const MQScriptNote& note)
{
    const std::string order = note.IsInScript() ? std::to_string(note.GetScriptOrder()) : std::string();
    // A text cell carries the number -1. The two image cells are the reverse: empty text, with the
    // number choosing what is shown.
    return {
        {MQDynamicColumns::kUniqueId, std::to_string(note.GetID()), -1.0f},
        {"Order", order, -1.0f},
        {"Name", note.GetName(), -1.0f},
        {"Type", note.GetType(), -1.0f},
        {"Date Created", note.GetDateTimeText(), -1.0f},
        {"Date Modified", note.GetDateModifiedText(), -1.0f},
        {cols::kDateData, TimeToIsoString(note.GetDateTime()), -1.0f},
        {cols::kModifiedDateData, TimeToIsoString(note.GetDateModified()), -1.0f},
        {"Page", note.GetPageNumber(), -1.0f},
        {"Scene #", note.GetSceneNumber(), -1.0f},
        {"Color", "", static_cast<float>(MQScriptNoteMgr::GetNoteColorIndex(note.GetColor()))},
        {"In Script", "", note.IsInScript() ? 8.0f : 0.0f},
    };
}

// An empty row means there is nothing to show at this index: no script, no note there, or a note
// the filter rejects.
MQDynamicRow MQScriptNoteDynamicTableDelegate::MakeRow(int index, MQScript* script, MQDynamicTable* table)
{
    const MQScriptNoteMgr* notes = NotesOf(script);
    if (notes == nullptr)
        return {};
    const std::shared_ptr<MQScriptNote> note = notes->GetNoteAt(index).first;
    if (!note)
        return {};
    if (table != nullptr && !table->GetFilter().empty()
        && BuildSearchText(index, *note).find(table->GetFilter()) == std::string::npos)
        return {};
    return BuildRow(*note);
}

int MQScriptNoteDynamicTableDelegate::UpdateRowForMessage(const std::string& name, MQDynamicRowSet& rows,
                                                          const std::string& parameter, MQScript* script,
                                                          MQDynamicTable* table)
{
    const MQScriptNoteMgr* notes = NotesOf(script);
    if (name != MQNotificationNames::kScriptNoteDataUpdated || notes == nullptr || table == nullptr)
        return kLeaveAlone;
    // The parameter is the note's id as text.
    const int id = StringToInt(parameter);
    const std::shared_ptr<MQScriptNote> note = notes->GetNote(id);
    int position = 0;
    auto found = rows.begin();
    // The set is ordered by the current sort and not by id, so the row has to be looked for from
    // the front.
    for (; found != rows.end(); ++found, ++position) {
        if (NoteIdOf(found->row) == id)
            break;
    }
    if (found == rows.end())
        return kLeaveAlone;
    // A descending table shows the set from back to front: with 5 rows, place 1 in the set is row
    // 5 - 1 - 1 = 3. This has to come before the erase, while the size still includes the row.
    if (!table->IsSortAscending())
        position = static_cast<int>(rows.size()) - 1 - position;
    // The filter is not asked again: an edited note keeps its row until
    // the next full reload.
    MQDynamicRow row = note ? BuildRow(*note) : MQDynamicRow();
    // The old row is erased and a new one inserted, because its place in the set depends on the
    // cells that may just have changed.
    rows.erase(found);
    // The note no longer exists. Its row is already out of the set, so the rows after it have
    // moved and the whole table is reloaded.
    if (row.empty())
        return kReloadAll;
    rows.insert(MQDynamicSortedRow{std::move(row), table, this});
    return position;
}

void MQScriptNoteDynamicTableDelegate::CellDoubleClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& /*info*/)
{
    Dispatch(MQNavigateScriptNoteMessage(NoteIdOf(row)));
}

void MQScriptNoteDynamicTableDelegate::CellClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& /*info*/)
{
    Dispatch(MQSelectScriptNoteMessage(NoteIdOf(row)));
}

int MQScriptNoteDynamicTableDelegate::GetRowToSelect(const MQDynamicRowSet& rows, const MQNotification& notification,
                                                     MQScriptPaneInterface* pane, MQDynamicTable* table)
{
    MQScript* script = table != nullptr ? table->GetScript() : nullptr;
    if (script == nullptr || rows.empty())
        return kLeaveAlone;
    mNotes = NotesOf(script);
    int id = -1;
    // A selection message names the note itself. For other notices the bottom pane is asked what
    // is selected in the given pane, and without a window or bottom pane the id stays -1.
    if (const auto* selected = dynamic_cast<const MQSelectScriptNoteMessage*>(notification.GetMessage())) {
        id = selected->GetNoteId();
    } else {
        MQNavigatorWindow* window = MQNavigator::GetInstance().GetNavigatorWindow();
        if (MQNavBottomPaneController* bottom = window != nullptr ? window->GetBottomPane() : nullptr)
            id = bottom->GetSelectedIndex(pane);
    }
    const int row = table->FindRowByUniqueId(id);
    // A note with no row, such as one the filter hides, leaves the present selection as it is.
    return row >= 0 ? row : kLeaveAlone;
}
