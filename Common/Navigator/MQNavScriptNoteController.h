// The bottom pane of the navigator's ScriptNote tab: the name, colour, type
// and text of the note current in the active script pane. It follows the
// caret into paragraphs that carry notes, shows the note a list row names,
// and moves the pane to a note on a double click. Every edit is one undo
// step and one "Script Note Data Updated". The platform half shows the
// controls.
#pragma once

#include "Common/Navigator/MQNavBottomPaneController.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <memory>
#include <string>

class MQDisplayPane;
class MQNotification;
class MQScriptNote;
class MQScriptNoteMgr;

class MQNavScriptNoteController : public MQNavBottomPaneController, public MQObserver {
public:
    static constexpr const char* kNoType = "None";
    static constexpr const char* kNewType = "New Type...";
    // The collaboration command that tells the other copies of a move.
    static constexpr const char* kNavigateCommand = "NavigateToScriptNote";

    MQNavScriptNoteController();
    ~MQNavScriptNoteController() override;

    void Update() override;
    void Commit() override;
    void Flush() override;
    void CommitToPane(MQScriptPaneInterface* pane) override;
    void SyncWithSelection() override;
    void AttachMessageHandler(MQMessageHandler* /*handler*/) override {}
    void Subscribe() override;
    void Unsubscribe() override;
    // The current note's id; -1 without one.
    std::int32_t GetSelectedIndex(MQScriptPaneInterface* pane) override;
    void BindToPane(MQScriptPaneInterface* pane) override;
    MQMessageDispatcher* GetTextEdit() override { return nullptr; }
    void Notify(const MQNotification& notification) override { HandleNotification(notification); }

    // ---- The controls.
    virtual void SetNameText(const std::string& text) = 0;
    virtual std::string GetNameText() const = 0;
    // 0: a colour that is none of the seven.
    virtual void SetColorIndex(std::int32_t index) = 0;
    virtual std::int32_t GetColorIndex() const = 0;
    // Replaces the text and scrolls back to its start.
    virtual void SetNoteText(const std::string& text) = 0;
    virtual std::string GetNoteText() const = 0;
    // False while the note text editor does not exist.
    virtual bool HasNoteTextEditor() const { return true; }
    virtual MQRange GetNoteTextSelection() const = 0;
    virtual void SetNoteTextSelection(const MQRange& range) = 0;
    // The type pop-up's item by title.
    virtual void SetTypeText(const std::string& text) = 0;
    virtual std::string GetTypeText() const = 0;
    virtual void EnableName(bool /*on*/) {}
    virtual void EnableColor(bool /*on*/) {}
    virtual void EnableNoteText(bool /*on*/) {}
    virtual void EnableType(bool /*on*/) {}
    virtual void HandleNotification(const MQNotification& notification);
    // The palette key, the caret at the end of the note text; only while
    // the text may be edited.
    virtual void FocusNoteText() {}
    // The manager's types, then "New Type...".
    virtual void RebuildTypePopup() {}
    // The new type's name from the user; false when cancelled.
    virtual bool AskNewType(std::string& name);

    // ---- The note.
    void SetCurrentScriptNote(const std::shared_ptr<MQScriptNote>& note, MQScriptNoteMgr* notes);
    std::shared_ptr<MQScriptNote> GetCurrentNote() const;
    MQScriptNoteMgr* GetNoteMgr() const { return mNotes; }
    // Moves the active pane to the note when it is anchored (with scroll,
    // the pane takes the focus); the note text takes it otherwise.
    void NavigateToNote(std::int32_t id, bool scroll);
    // A move another copy of a shared document sent: only from the user in
    // control, only to an anchored note, and never raising the window or
    // taking the focus. False when refused.
    bool ReplayRemoteNavigation(std::int32_t id, bool fromController);
    // The old note's edits first.
    void SelectNote(std::int32_t id);
    bool ApplyName();
    bool ApplyColor();
    bool ApplyType();
    bool ApplyText(MQScriptPaneInterface* pane);
    bool IsFollowingSelection() const { return mFollowSelection; }

protected:
    // The moved pane takes the keyboard focus.
    virtual void FocusPane(MQDisplayPane* /*pane*/) {}

private:
    // The note, its manager and its script when this pane may write.
    struct Target;
    bool FindTarget(MQScriptPaneInterface* pane, Target& target) const;
    void NavigateScriptNote(std::int32_t id);

    bool mFollowSelection = true;
    bool mApplying = false;
    MQScriptNoteMgr* mNotes = nullptr;
    std::int32_t mNoteId = -1;
};
