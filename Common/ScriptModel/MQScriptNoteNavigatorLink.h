// What the ScriptNote records (the manager and the undo records) ask of the
// navigator, which lives above them: its ScriptNote tab shown, whether its
// bottom pane is the ScriptNote viewer and which note that shows, and the
// list's selected row. The navigator installs it; without it the records
// leave the navigator alone.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQScriptNoteNavigatorLink : public MQAbstractSingleton<MQScriptNoteNavigatorLink> {
public:
    MQScriptNoteNavigatorLink() = default;
    ~MQScriptNoteNavigatorLink() override;

    // The palette shown on its ScriptNotes tab, the viewer refreshed.
    virtual void ShowScriptNoteTab() = 0;
    virtual void MakeNavigatorKey() = 0;
    // Whether the navigator's bottom pane is the ScriptNote viewer.
    virtual bool IsScriptNotePaneShown() const = 0;
    // The viewer's note; -1 when it shows none or is not shown.
    virtual std::int32_t GetShownNoteId() const = 0;
    // The viewer's note cleared (also on the active script pane).
    virtual void ClearShownNote() = 0;
    // The ScriptNote list: its selected row (-1 for none), its row count
    // and a row's note id (-1 when the row has none).
    virtual int GetSelectedNoteRow() const = 0;
    virtual int GetNoteRowCount() const = 0;
    virtual std::int32_t GetNoteIdAtRow(int row) const = 0;
};

// After notes went away: with the viewer shown, the list's selection moves
// to the note now in the selected row, or in the row before it when the
// last row went.
void MQRefreshNavigatorAfterNoteRemoval();
