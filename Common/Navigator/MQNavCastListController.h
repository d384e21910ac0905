// The character tab's bottom pane: the current scene's heading, its cast
// (speaking and non-speaking characters), adding, removing and renaming
// the non-speaking ones in place, and the selected character's arc beat
// in the scene. The platform half supplies the controls.
#pragma once

#include "Common/Navigator/MQNavBottomPaneController.h"

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <memory>
#include <string>

class MQScript;
class MQScriptCast;

// Posted with the character's name, the script text as subject.
inline constexpr const char* kMQSpeakingCharacterSelected = "Navigator Speaking Character Selected";
inline constexpr const char* kMQNonSpeakingCharacterSelected = "Navigator Non-Speaking Character Selected";

class MQNavCastListController : public MQNavBottomPaneController, public MQObserver {
public:
    MQNavCastListController();
    ~MQNavCastListController() override;

    void Update() override;
    void Commit() override;
    void Flush() override { Commit(); }
    void CommitToPane(MQScriptPaneInterface* pane) override;
    void SyncWithSelection() override;
    void Subscribe() override;
    void Unsubscribe() override;
    std::int32_t GetSelectedIndex(MQScriptPaneInterface* pane) override;
    void BindToPane(MQScriptPaneInterface* pane) override;
    void Notify(const MQNotification& notification) override;
    // The beat editor's, when the platform has one.
    MQMessageDispatcher* GetTextEdit() override { return nullptr; }

    // ---- The controls.
    virtual void EnableCastTable() = 0;
    virtual void DisableCastTable() = 0;
    // In-place editing of that name's row.
    virtual void EditCharacter(const std::string& name) = 0;
    virtual int GetSelectedRow() const = 0;
    virtual std::string GetNameAtRow(int row) const = 0;
    virtual void SelectRow(int row) = 0;
    virtual void SetCastTableEnabled(bool enabled) = 0;
    virtual void SetAddEnabled(bool enabled) = 0;
    virtual void SetRemoveEnabled(bool enabled) = 0;
    virtual void EnableArcBeat() = 0;
    virtual void DisableArcBeat() = 0;
    virtual void DeselectAll() = 0;
    // The table's selection changed: tells who was chosen.
    virtual void SelectionChanged();
    virtual void SetArcBeatText(const std::string& text) = 0;
    // False when the pane has no beat editor.
    virtual bool HasArcBeatEdit() const = 0;
    virtual std::string GetArcBeatText() const = 0;
    virtual void FocusArcBeat() = 0;
    virtual void SetHeadingEnabled(bool enabled) = 0;
    virtual std::string GetHeadingText() const = 0;
    virtual void SetHeadingText(const std::string& text) = 0;
    // Null without a script document in front.
    virtual std::unique_ptr<MQScriptCast> NewFrontScriptHandle();
    // The scene and character shown, remembered in the active pane.
    virtual void SetCurrent(std::int32_t sceneIndex, const std::string& name);

    // ---- What the view calls.
    void SelectCharacter(const std::string& name);
    MQSceneRef CurrentScene() const;
    MQCastEntryList RefreshCastList();
    void ShowArcBeat(const std::string& name);
    std::string SelectedCharacterName() const;
    void UpdateRemoveButton();
    void AddClicked();
    void RemoveClicked();
    void RemoveCharacter(const std::string& name);
    void RenameInCurrentScene(const std::string& oldName, const std::string& newName);
    void RenameCharacter(const std::string& oldName, const std::string& newName, MQScript& script,
                         const MQSceneRef& scene);
    // Only a non-speaking character of the scene, while editing is allowed.
    bool CanEditCharacter(const std::string& name) const;

    const std::string& GetCurrentCharacter() const { return mCurrentCharacter; }
    std::int32_t GetCurrentSceneIndex() const { return mCurrentScene; }

private:
    // The active pane's script and the current scene, both valid, or none.
    MQScript* ActiveScript() const;

    std::string mCurrentCharacter;
    std::int32_t mCurrentScene = -1;
    bool mRecordRenameUndo = true;
    bool mCommittingArcBeat = false;
};
