// The navigator palette beside the script windows: three tabs (scenes,
// ScriptNotes, characters), each a list over a bottom pane that shows and
// edits the item current in the active script pane. This part follows the
// documents, panes and edits and keeps the bottom pane bound to the active
// pane; the platform window shows the panels.
#pragma once

#include "Common/Navigator/MQFloatingPalette.h"
#include "Common/Navigator/MQRebuildNavigator.h"

#include "Common/Foundation/MQMessageHandler.h"
#include "Common/Foundation/MQObserver.h"

#include <memory>
#include <string>
#include <vector>

class MQBaseDynamic;
class MQDynamic;
class MQNavBottomPaneController;
class MQNotification;

namespace MQNavigatorTabs {
inline constexpr const char* kScenes = "Scenes";
inline constexpr const char* kScriptNotes = "ScriptNotes";
// Another name of the ScriptNotes tab.
inline constexpr const char* kNotes = "Notes";
inline constexpr const char* kCharacters = "Characters";
// The panels and tab button of a tab name; any other name shows scenes.
enum Kind { kSceneTab = 0, kScriptNoteTab = 1, kCharacterTab = 2 };
Kind KindOf(const std::string& tabName);
} // namespace MQNavigatorTabs

inline constexpr const char* kPrefNavigatorVisible = "Navigator Visible";
inline constexpr const char* kPrefNavigatorSplitterPosition = "Navigator Splitter Position";
inline constexpr const char* kPrefNavigatorOpenTab = "Navigator Open Tab";

class MQNavigatorWindow : public MQFloatingPalette, public MQObserver {
public:
    // The messages of the bottom pane's text editor.
    class MQNavMessageHandler : public MQMessageHandler {
    public:
        static constexpr const char* kEditLoseFocus = "Edit Lose Focus";
        static constexpr const char* kEditEscapeKeyPressed = "Edit Escape Key Pressed";

        explicit MQNavMessageHandler(MQNavigatorWindow* window);
        void HandleMessage(const MQMessage& message) override;

    private:
        MQNavigatorWindow* mWindow;
    };

    // Hidden; the platform window selects the stored tab once it is made.
    MQNavigatorWindow();
    ~MQNavigatorWindow() override;

    // Keeps the frame on a screen, shows, refreshes and subscribes.
    void Show() override;
    // Hides and leaves every notification but "document closed".
    void Hide() override;
    void SavePrefs() override;
    MQString GetPrefsKey() const override { return MQString(kPrefNavigatorVisible); }
    void Notify(const MQNotification& notification) override;

    // ---- The platform window.
    // In points; -1 when it cannot be measured.
    virtual int GetSplitterPosition() const = 0;
    // -1 leaves the divider where it is.
    virtual void SetSplitterPosition(int position) = 0;
    // Tab in a navigator text field.
    virtual void HandleTabKey(bool /*backwards*/) {}
    virtual MQDynamic* GetTopDynamic() const = 0;
    virtual MQNavBottomPaneController* GetBottomPane() const = 0;
    virtual void UpdateTabButtons() = 0;
    // The steps of a tab switch the view takes: the focus away from the
    // navigator's controls; a new top panel and bottom pane of the kind in
    // place of the old ones; the filter text into the top panel; the
    // window's focus to the bottom pane.
    virtual void ReleaseControlFocus() = 0;
    virtual void ReplaceTopPanel(MQNavigatorTabs::Kind kind) = 0;
    virtual void ReplaceBottomPane(MQNavigatorTabs::Kind kind) = 0;
    virtual void SetTopFilterText(const std::string& text) = 0;
    virtual void MakeBottomPaneFirstResponder() = 0;

    virtual void PostWillReplacePanel();
    virtual void PostDidReplacePanel();
    // Replaces the top panel and bottom pane, keeping the filter text and
    // the divider.
    virtual void SelectTab(const std::string& tabName);
    virtual void UpdateTopPanel() {}
    virtual bool IsSaveEnabled() const { return mSaveEnabled; }

    void Subscribe();
    void RefreshContents();
    // Commits first while a navigator field is edited.
    void UpdateBottomPane();
    void SaveSplitterPosition() const;
    void SaveOpenTab() const;
    void SetAndSaveSplitterPosition(int position);
    // "Scenes" when none is stored.
    static std::string GetStoredOpenTab();

    const std::string& GetOpenTab() const { return mOpenTab; }
    bool HasFocus() const { return mFocus; }
    MQRebuildNavigator& GetRebuildQueue() { return mRebuildQueue; }
    MQNavMessageHandler* GetMessageHandler() const { return mMessageHandler.get(); }
    const std::vector<MQString>& GetSubscribedNames() const { return mSubscribedNames; }

private:
    void SyncBottomPaneAndTable(const MQNotification& notification);

    std::shared_ptr<MQNavMessageHandler> mMessageHandler;
    std::vector<MQString> mSubscribedNames;
    std::string mOpenTab;
    MQRebuildNavigator mRebuildQueue;
    bool mFocus = false;
    bool mSaveEnabled = true;
};
