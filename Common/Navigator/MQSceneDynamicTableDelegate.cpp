/*
 * Turns the scenes of a script into table rows, puts them in order, filters them and finds them
 * again. MakeRow fills the cells for one scene, or gives an empty row when there is nothing to
 * show. The Order cell, the scene index plus one, ties the parts together: SortsAfter falls back
 * on it for ties, and the click handlers turn it back into a scene index to dispatch.
 * GetRowToSelect goes the other way, building a scene's row afresh and looking it up among the
 * sorted ones.
 */
#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/Navigator/MQNavBottomPaneController.h"

#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPHeaderDisplayObject.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringUtils.h"

#include <utility>

namespace {

// The full list, in the column menu's order.
constexpr const char* kAllColumns[] = {"Order", "Color", "Intro", "Length", "Location",
                                       "Page", "Scene #", "Time", "Title"};
constexpr const char* kDefaultColumns[] = {"Order", "Title", "Location", "Color", "Page"};
constexpr char kFieldSeparator = static_cast<char>(0xC8);

int OrderOf(const MQDynamicRow& row)
{
    return StringToInt(GetCellText(row, MQDynamicColumns::kOrder));
}

// Answers -1 when the row lacks the column, the same number MakeRow gives the cells that hold only
// text.
float NumberOf(const MQDynamicRow& row, const std::string& column)
{
    for (const MQDynamicColumn& cell : row)
        if (cell.GetName() == column)
            return cell.GetNumber();
    return -1.0f;
}

// The scene index the row stands for.
int SceneIndexOf(const MQDynamicRow& row)
{
    // Order counts from one and scene indexes from zero: a row showing 3 stands for scene index 2.
    return OrderOf(row) - 1;
}

} // namespace

std::int32_t MQSceneDynamicTableDelegate::GetColumnAlignment(const std::string& column) const
{
    if (column == "Order" || column == "Length")
        return 2;
    return column == "Color" ? 1 : 0;
}

std::int32_t MQSceneDynamicTableDelegate::IsNumberColumn(const std::string& column) const
{
    return column == "Length" ? 2 : MQDynamicUserPrefsTableDelegate::IsNumberColumn(column);
}

std::vector<MQDynamicColumnInfo> MQSceneDynamicTableDelegate::GetAllColumns() const
{
    std::vector<MQDynamicColumnInfo> all;
    for (const char* name : kAllColumns)
        all.push_back(GetColumnInfo(name));
    return all;
}

std::vector<MQDynamicColumnInfo> MQSceneDynamicTableDelegate::GetDefaultColumns(MQScript* /*script*/) const
{
    std::vector<MQDynamicColumnInfo> columns;
    for (const char* name : kDefaultColumns)
        columns.push_back(GetColumnInfo(name));
    return columns;
}

bool MQSceneDynamicTableDelegate::SortsAfter(const MQDynamicRow& first, const MQDynamicRow& second,
                                             const std::string& column) const
{
    // Page and Scene # follow the script's order rather than their text, which would put "10"
    // before "9". An empty column name sorts the same way.
    const bool byOrder = column.empty() || column == "Order" || column == "Page" || column == "Scene #";
    // The color cell's text is empty, so its number is compared: index 3 comes after index 1.
    // Scenes of one color go on to the order test below.
    if (column == "Color") {
        const float a = NumberOf(first, column);
        const float b = NumberOf(second, column);
        if (a != b)
            return a > b;
    }
    if (byOrder || column == "Color")
        return OrderOf(first) > OrderOf(second);
    const std::string a = GetCellText(first, column);
    const std::string b = GetCellText(second, column);
    // Ties go to the order, so that two scenes with the same text do not count as one row when a
    // row is looked up.
    if (a == b)
        return OrderOf(first) > OrderOf(second);
    if (column == "Length") {
        // Compared as numbers, since as text "10" would come before "2".
        const double lengthA = ParsePageEighths(a);
        const double lengthB = ParsePageEighths(b);
        // Two texts of one length ("1" and "8/8") are still two rows.
        if (lengthA != lengthB)
            return lengthA > lengthB;
        return OrderOf(first) > OrderOf(second);
    }
    const int compared = CompareIgnoringCase(a, b);
    if (compared != 0)
        return compared > 0;
    return OrderOf(first) > OrderOf(second);
}

int MQSceneDynamicTableDelegate::GetRowCount(MQScript* script) const
{
    // Counts scenes, not visible rows: those the filter hides are included, and MakeRow answers
    // them with an empty row.
    return script != nullptr ? script->GetSceneCount() : 0;
}

std::string MQSceneDynamicTableDelegate::BuildSearchText(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator keeps a filter from matching across two fields: order "1" and number "2"
        // side by side would otherwise answer to "12".
        if (i > 0)
            text += kFieldSeparator;
        text += fields[i];
    }
    ToLowerRange(text.begin(), text.end());
    return text;
}

MQDynamicRow MQSceneDynamicTableDelegate::MakeRow(int index, MQScript* script, MQDynamicTable* table)
{
    if (script == nullptr)
        return {};
    const MQSceneRef scene = script->GetSceneHeading(index);
    if (!scene.IsValid())
        return {};
    const std::string order = std::to_string(script->FindSceneIndex(scene) + 1);
    const std::string heading = scene.GetHeadingText();
    const std::string title = scene.GetTitle();
    const std::string number = scene.text->GetSceneNumberMgr().GetSceneNumberOfParagraph(scene.position);
    const std::string page = scene.GetPageLabel();
    const std::string length = scene.GetPageLengthText();
    if (table != nullptr && !table->GetFilter().empty()) {
        // The summary can be searched though no column shows it. The filter is compared as it
        // stands, so it has to be in lower case already to match.
        const std::string search = BuildSearchText({order, number, heading, title, page, length, scene.GetSummary()});
        if (search.find(table->GetFilter()) == std::string::npos)
            return {};
    }
    const MQSceneDynamicSceneHeading parts(*scene.text, heading);
    // The column names must match those SortsAfter compares and GetAllColumns offers. Only Color
    // carries a number of its own; the others hold -1.
    return {
        {"Order", order, -1.0f},
        {"Title", title, -1.0f},
        {"Intro", parts.GetIntro(), -1.0f},
        {"Location", parts.GetLocation(), -1.0f},
        {"Time", parts.GetTime(), -1.0f},
        {"Color", "", static_cast<float>(scene.GetColorIndex())},
        {"Scene #", number, -1.0f},
        {"Page", page, -1.0f},
        {"Length", length, -1.0f},
    };
}

void MQSceneDynamicTableDelegate::CellDoubleClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& /*info*/)
{
    // The message is a local handed over by address, so a receiver must not keep the pointer after
    // Dispatch returns.
    const MQNavigateSceneMessage message(SceneIndexOf(row));
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}

void MQSceneDynamicTableDelegate::CellClicked(const MQDynamicRow& row, const MQDynamicColumnInfo& /*info*/)
{
    const MQSelectSceneMessage message(SceneIndexOf(row));
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}

int MQSceneDynamicTableDelegate::GetRowToSelect(const MQDynamicRowSet& rows, const MQNotification& notification,
                                                MQScriptPaneInterface* pane, MQDynamicTable* table)
{
    MQScript* script = table != nullptr ? table->GetScript() : nullptr;
    if (script == nullptr)
        return kLeaveAlone;
    int scene = -1;
    if (const auto* selected = dynamic_cast<const MQSelectSceneMessage*>(notification.GetMessage())) {
        scene = selected->GetSceneIndex();
    } else {
        MQNavigatorWindow* window = MQNavigator::GetInstance().GetNavigatorWindow();
        MQNavBottomPaneController* bottom = window != nullptr ? window->GetBottomPane() : nullptr;
        if (bottom != nullptr)
            scene = bottom->GetSelectedIndex(pane);
        else if (pane != nullptr)
            // No scene properties pane to ask: the pane's own current scene.
            scene = script->FindSceneIndex(pane->GetCurrentScene());
    }
    if (scene < 0 || rows.empty())
        return -1;
    // MakeRow applies the table's filter, so a scene that is filtered out comes back empty and the
    // answer is -1.
    MQDynamicRow row = MakeRow(scene, script, table);
    if (row.empty())
        return -1;
    const auto found = rows.find(MQDynamicSortedRow{std::move(row), table, this});
    if (found == rows.end())
        return -1;
    const int position = static_cast<int>(std::distance(rows.begin(), found));
    // The set is in ascending order whatever the table shows, so a descending table counts from
    // the end: position 2 of 10 rows becomes 7.
    return table->IsSortAscending() ? position : static_cast<int>(rows.size()) - 1 - position;
}
