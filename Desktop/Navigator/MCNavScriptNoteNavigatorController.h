// The navigator's "ScriptNotes" list on the desktop: a dynamic table named
// "SN" over the ScriptNote delegate, and the buttons that add a general
// note, add a note in the script, remove the current note and anchor or
// unanchor it.
#pragma once

#include "Desktop/Navigator/MCNavPanelController.h"

#include "Common/Navigator/MQNavScriptNoteNavigatorController.h"

#include <memory>

class MCDynamicTable;
class MQDynamic;
class QAbstractButton;
class QTableView;
class QWidget;

class MCNavScriptNoteNavigatorController : public MCNavPanelController, public MQNavScriptNoteNavigatorController {
public:
    static constexpr const char* kTableName = "SN";

    MCNavScriptNoteNavigatorController();
    ~MCNavScriptNoteNavigatorController() override;

    QWidget* GetView() override;
    void SetFilterText(const std::string& text) override;
    void UpdateControls() override { UpdateButtons(); }
    MQDynamic* GetDynamic() const override { return mDynamic.get(); }

    void EnableAddGeneral(bool on) override;
    void EnableRemove(bool on) override;
    void SetAnchorState(bool on) override;
    void EnableAnchor(bool on) override;
    void EnableAddInScript(bool on) override;

    MCDynamicTable* GetTable() const { return mTable; }
    QTableView* GetTableView() const;
    // The buttons, for tests: add general, add in script, remove, anchor.
    QAbstractButton* GetButton(int index) const { return mButtons[index]; }

private:
    std::unique_ptr<QWidget> mView;
    MCDynamicTable* mTable = nullptr; // owned by the binding
    std::shared_ptr<MQDynamic> mDynamic;
    QAbstractButton* mButtons[4] = {};
};
