/*
 * Answers the note records' questions by looking up the navigator window, its bottom pane and its
 * list afresh on each call, so no pointer is kept that a tab switch could leave stale. The bottom
 * pane's dynamic type tells whether the note tab is open; when the cast fails, the queries answer
 * false, 0 or -1.
 */
#include "Common/Navigator/MQNavScriptNoteLink.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQNavScriptNoteController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"

#include "Common/Foundation/MQStringUtils.h"

#include <memory>

namespace {

MQNavigatorWindow* Window()
{
    return MQNavigator::GetInstance().GetNavigatorWindow();
}

MQNavScriptNoteController* Viewer()
{
    MQNavigatorWindow* window = Window();
    return window != nullptr ? dynamic_cast<MQNavScriptNoteController*>(window->GetBottomPane()) : nullptr;
}

// The list's table while the ScriptNote tab is open.
MQDynamicTable* NoteTable()
{
    MQNavigatorWindow* window = Window();
    if (window == nullptr || Viewer() == nullptr || window->GetTopDynamic() == nullptr)
        return nullptr;
    return window->GetTopDynamic()->GetTable();
}

} // namespace

void MQNavScriptNoteLink::ShowScriptNoteTab()
{
    MQNavigatorWindow* window = Window();
    if (window == nullptr)
        return;
    if (!window->IsVisible())
        window->Show();
    // The kinds are compared, not the names, so a tab opened under the other note name, kNotes,
    // counts as open already and its panes are not replaced.
    if (MQNavigatorTabs::KindOf(window->GetOpenTab()) != MQNavigatorTabs::kScriptNoteTab)
        window->SelectTab(MQNavigatorTabs::kScriptNotes);
    if (MQNavScriptNoteController* viewer = Viewer())
        viewer->Update();
}

void MQNavScriptNoteLink::MakeNavigatorKey()
{
    if (MQNavigatorWindow* window = Window(); window != nullptr && window->IsVisible())
        window->MakeKey();
}

bool MQNavScriptNoteLink::IsScriptNotePaneShown() const
{
    return Viewer() != nullptr;
}

std::int32_t MQNavScriptNoteLink::GetShownNoteId() const
{
    MQNavScriptNoteController* viewer = Viewer();
    return viewer != nullptr ? viewer->GetSelectedIndex(nullptr) : -1;
}

void MQNavScriptNoteLink::ClearShownNote()
{
    if (MQNavScriptNoteController* viewer = Viewer())
        viewer->SetCurrentScriptNote(nullptr, viewer->GetNoteMgr());
}

int MQNavScriptNoteLink::GetSelectedNoteRow() const
{
    const MQDynamicTable* table = NoteTable();
    return table != nullptr ? table->GetSelectedRow() : -1;
}

int MQNavScriptNoteLink::GetNoteRowCount() const
{
    const MQDynamicTable* table = NoteTable();
    return table != nullptr ? table->GetRowCount() : 0;
}

std::int32_t MQNavScriptNoteLink::GetNoteIdAtRow(int row) const
{
    const MQDynamicTable* table = NoteTable();
    if (table == nullptr || row < 0 || row >= table->GetRowCount())
        return -1;
    // The cell counts only when it carries the id column's name. Otherwise its text belongs to
    // something else, and parsing it could yield a number that passes for a note's id.
    const MQDynamicColumn cell = table->GetCell(row, MQDynamicColumns::kUniqueId);
    if (cell.GetName() != MQDynamicColumns::kUniqueId)
        return -1;
    return StringToInt(cell.GetText());
}

void MQNavScriptNoteLink::Install()
{
    // The instance is handed over as a unique_ptr, so the base class's holder owns it from here
    // on.
    SetInstance(std::make_unique<MQNavScriptNoteLink>());
}
