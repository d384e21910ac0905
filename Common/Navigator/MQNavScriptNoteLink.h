// The navigator's side of what the ScriptNote records ask of it, over the
// navigator window: its ScriptNotes tab, its viewer and its list.
#pragma once

#include "Common/ScriptModel/MQScriptNoteNavigatorLink.h"

class MQNavScriptNoteLink : public MQScriptNoteNavigatorLink {
public:
    void ShowScriptNoteTab() override;
    void MakeNavigatorKey() override;
    bool IsScriptNotePaneShown() const override;
    std::int32_t GetShownNoteId() const override;
    void ClearShownNote() override;
    int GetSelectedNoteRow() const override;
    int GetNoteRowCount() const override;
    std::int32_t GetNoteIdAtRow(int row) const override;

    static void Install();
};
