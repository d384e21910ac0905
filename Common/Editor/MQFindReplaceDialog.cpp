/*
 * Runs the find page's three flows and keeps its buttons, label and element list in step with the
 * front window. Each flow first calls PrepareSearch and BeginSearch, then the engine, and ends by
 * setting the results label and the histories. Options and texts come from the platform page
 * through virtual calls at the moment of use. The element scope is not stored here: it lives in
 * the front script's text data, which the scope functions look up on each call.
 */
#include "Common/Editor/MQFindReplaceDialog.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQSet.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <cstdio>

namespace {

// The scene panes (index cards and their kin) are the display panes that
// show no text.
bool IsIndexCardPane(MQSubject* subject)
{
    // A notification without a subject gives a null cast and so counts as no scene pane.
    const auto* pane = dynamic_cast<MQDisplayPane*>(subject);
    return pane != nullptr && dynamic_cast<const MQTextDisplay*>(pane) == nullptr;
}

} // namespace

MQFindReplaceDialog::MQFindReplaceDialog()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.AddObserver(this, MQString(MQNotificationNames::kActiveDocumentChanged));
    center.AddObserver(this, MQString(MQNotificationNames::kPaneActivated));
    center.AddObserver(this, MQString(MQNotificationNames::kSwitchPanelType));
    center.AddObserver(this, MQString(kMQElementsChangedNotification));
}

MQFindReplaceDialog::~MQFindReplaceDialog() = default;

void MQFindReplaceDialog::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == MQNotificationNames::kActiveDocumentChanged) {
        // The last result spoke of the document that was in front before, so it is cleared along
        // with the element list's refresh.
        SetResultsLabel(std::string());
        RefreshElements();
        UpdateButtons();
    } else if (name == MQNotificationNames::kPaneActivated || name == MQNotificationNames::kSwitchPanelType) {
        // The buttons follow the display manager's active pane, not the notification's subject,
        // which decides only whether the label is cleared.
        UpdateButtons();
        if (IsIndexCardPane(notification.GetSubject()))
            SetResultsLabel(std::string());
    } else if (name == kMQElementsChangedNotification) {
        RefreshElements();
    }
}

void MQFindReplaceDialog::Find()
{
    // Has to come first: it writes the user's element scope back, and the exclusions rebuilt below
    // would otherwise miss the latest choices.
    PrepareSearch();
    MQDocFindReplace& engine = GetFindReplace();
    engine.BeginSearch();
    engine.RebuildExcludedElements();
    const bool found = engine.FindNext(MQString(GetFindText()), MatchCase(), WholeWords(), FindBackwards(), false);
    SetResultsLabel(found ? std::string() : std::string(kNotFound));
    UpdateFindHistory();
}

void MQFindReplaceDialog::Replace()
{
    PrepareSearch();
    MQDocFindReplace& engine = GetFindReplace();
    engine.BeginSearch();
    engine.ReplaceSelection(MQString(GetFindText()), MQString(GetReplaceText()));
    const bool found = engine.FindNext(MQString(GetFindText()), MatchCase(), WholeWords(), FindBackwards(), false);
    // The label tells of the find that follows, not of whether a replacement was made.
    SetResultsLabel(found ? std::string() : std::string(kNotFound));
    UpdateFindHistory();
    UpdateReplaceHistory();
}

void MQFindReplaceDialog::ReplaceAll()
{
    PrepareSearch();
    MQDocFindReplace& engine = GetFindReplace();
    engine.BeginSearch();
    engine.RebuildExcludedElements();
    const std::int32_t count =
        engine.ReplaceAll(MQString(GetFindText()), MQString(GetReplaceText()), MatchCase(), WholeWords());
    // Stands when the count is zero or less.
    std::string label = kNotFound;
    if (count > 0) {
        // Room enough for a 32-bit count: "2147483647 replaced" takes 19 characters and the
        // terminator.
        char text[32];
        std::snprintf(text, sizeof text, "%d replaced", static_cast<int>(count));
        label = text;
    }
    SetResultsLabel(label);
    UpdateFindHistory();
    UpdateReplaceHistory();
}

void MQFindReplaceDialog::UpdateButtons()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    const MQDisplayPane* pane = displays != nullptr ? displays->GetActiveDisplayPane() : nullptr;
    // Casting a null pane gives null, so the buttons go off without a manager or an active pane as
    // well as on a scene pane.
    EnableButtons(dynamic_cast<const MQTextDisplay*>(pane) != nullptr);
}

MQSPText* MQFindReplaceDialog::GetFrontScriptText()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    MQTextDisplay* display = displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
    // Null has three sources: no manager, no active text display, or a display whose text is not a
    // script.
    return display != nullptr ? dynamic_cast<MQSPText*>(display->GetTextInterface()) : nullptr;
}

std::vector<MQFindReplaceDialog::ScopeRow> MQFindReplaceDialog::GetScopeRows()
{
    std::vector<ScopeRow> rows;
    MQSPText* text = GetFrontScriptText();
    if (text == nullptr)
        return rows;
    // Held by reference, as the filter belongs to the script's text data and is not this
    // function's own.
    MQSet& scope = text->GetTextData().GetElementFilter();
    for (const MQElement& element : text->GetElementVector())
        rows.emplace_back(element.GetName(), scope.IsIncluded(element.GetName()));
    return rows;
}

void MQFindReplaceDialog::SetScopeRows(const std::vector<ScopeRow>& rows)
{
    // The front script is looked up afresh, so the rows go to the script in front now, even if
    // they were read from another.
    MQSPText* text = GetFrontScriptText();
    if (text == nullptr)
        return;
    MQSet& scope = text->GetTextData().GetElementFilter();
    // Matched by name, not position: an element without a row keeps its state, and of two rows
    // with one name the later wins.
    for (const auto& [name, searched] : rows)
        scope.SetIncluded(name, searched);
}
