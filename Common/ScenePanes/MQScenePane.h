// The platform-independent base of the index card and outline panes: one
// item per scene of its script, a scene selection kept by the platform
// half, one part of one scene edited in place, the pane commands, the
// context menu with the scene colours, dropped scenes, and the script's
// notifications. Main thread only.
#pragma once

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQContextMenuItem.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQMessageHandler.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQCommandUIObject;
class MQKeyEvent;
class MQRangeSpec;
class MQSceneCopyScrap;
class MQSceneItemImp;
class MQScenePane;
class MQScenePaneArea;
class MQTelaTextEdit;

// Notification names the panes post and follow.
namespace MQScenePaneNotifications {
inline constexpr const char* kScriptChanged = "Script Changed";
inline constexpr const char* kScriptDestroyed = "Script Destroyed";
inline constexpr const char* kSceneColorChanged = "Scene Color Changed";
inline constexpr const char* kScenePropertiesChanged = "scene properties changed";
inline constexpr const char* kBuildSceneList = "Build Scene List";
inline constexpr const char* kDocModified = "Doc Modified";
inline constexpr const char* kControlLostFocus = "Control Lost Focus";
inline constexpr const char* kControlGainedFocus = "Control Gained Focus";
inline constexpr const char* kSceneDoubleClick = "scene double click";
inline constexpr const char* kDragAndDropScene = "Drag and Drop Scene";
} // namespace MQScenePaneNotifications

// Command ids of the scene panes.
namespace MQScenePaneCommandIDs {
inline constexpr std::int32_t kCut = 12;
inline constexpr std::int32_t kCopy = 13;
inline constexpr std::int32_t kPaste = 14;
inline constexpr std::int32_t kClear = 15;
inline constexpr std::int32_t kSelectAll = 16;
inline constexpr std::int32_t kFont = 50001;
inline constexpr std::int32_t kInsertNewScene = 1701;
inline constexpr std::int32_t kSendToScript = 1702;
inline constexpr std::int32_t kShowHideSummary = 1707;
inline constexpr std::int32_t kShowHideAction = 1708;
inline constexpr std::int32_t kShowHideTitle = 1709;
inline constexpr std::int32_t kInsertNonSpeakingCharacter = 1211;
inline constexpr std::int32_t kColorNone = 1424;
inline constexpr std::int32_t kColorGrey = 1431;
} // namespace MQScenePaneCommandIDs

// Undo kinds of the panes' own steps.
inline constexpr std::int32_t kMQUndoSceneHeadingText = 16;
inline constexpr std::int32_t kMQUndoInsertNewScene = 1002;
inline constexpr std::int32_t kMQUndoDropScenes = 1003;
inline constexpr std::int32_t kMQUndoScenePaste = 1005;

// A scene colour item of the context menu: it shows the swatch of its key.
class MQColorContextMenuItem : public MQContextMenuItem {
public:
    MQColorContextMenuItem(std::string title, std::int32_t id, bool checked, std::string colorKey)
        : MQContextMenuItem(std::move(title), id, true, checked, std::string()), mColorKey(std::move(colorKey))
    {
    }
    ~MQColorContextMenuItem() override;
    const std::string& GetColorKey() const { return mColorKey; }

private:
    std::string mColorKey;
};

// Makes the pane's command for an id; an empty command passes the id on.
class MQScenePaneCommandFactory {
public:
    MQScenePaneCommandFactory() = default;
    MQScenePaneCommandFactory(const MQScenePaneCommandFactory&) = delete;
    MQScenePaneCommandFactory& operator=(const MQScenePaneCommandFactory&) = delete;
    virtual ~MQScenePaneCommandFactory();

    virtual MQCommand CreateCommand(std::int32_t id, MQScenePane& pane);
    // The ids of the text commands that make no sense over scenes.
    static bool IsDisabledId(std::int32_t id);
};

// The edit field's messages reach the pane through it.
class MQScenePaneEditorMessageHandler : public MQMessageHandler {
public:
    explicit MQScenePaneEditorMessageHandler(MQScenePane& pane);
    ~MQScenePaneEditorMessageHandler() override;
    void HandleMessage(const MQMessage& message) override;

private:
    MQScenePane& mPane;
};

class MQScenePane : public MQDisplayPane, public MQScriptPaneInterface, public MQObserver {
public:
    // View modes.
    static constexpr std::int32_t kCardsWithSummaries = 3;
    static constexpr std::int32_t kCardsWithScriptText = 4;
    static constexpr std::int32_t kOutline = 5;

    MQScenePane(std::int32_t viewMode, MQScript* script);
    ~MQScenePane() override;

    // ---- Display pane
    virtual void SetViewMode(std::int32_t mode);
    std::int32_t GetViewMode() const { return mViewMode; }
    void SetDisplayMode(int mode) override { SetViewMode(mode); }
    int GetDisplayMode() const override { return mViewMode; }
    // Carets at the starts of the selected scenes.
    std::vector<MQRange> GetSelectionRanges() const override;
    void SetSelectionRanges(const std::vector<MQRange>& ranges) override;
    // Handed to every item the pane makes.
    virtual bool IsPaneActive() const { return false; }

    // ---- Script pane interface
    MQScript::SceneList GetSelectedScenes() const override;
    // The last selected scene; empty when none.
    MQSceneRef GetCurrentScene() const override;
    MQScript* GetScript() const override { return mScript; }
    void RefreshScene(const MQSceneRef& scene) override;
    // The navigator moves a scene pane by selecting and scrolling to scenes.
    std::unique_ptr<MQPaneNavigator> NewPaneNavigator() override;

    // ---- What the pane and its platform half answer
    virtual std::int32_t GetPaneType() const { return 0; }
    virtual std::int32_t GetSceneCount() const;
    virtual std::int32_t GetFirstVisibleScene() const { return -1; }
    virtual std::int32_t GetColumnCount() const = 0;
    virtual std::int32_t GetItemHeight();
    virtual void RefreshItems() = 0;
    virtual void SelectSceneRange(std::int32_t first, std::int32_t last) = 0;
    virtual void ClearSelection() = 0;
    virtual void MarkModified();
    // The view's current scene, -1 for none.
    virtual std::int32_t GetCurrentSceneIndex() const = 0;
    // The selected scenes, the most recently selected last.
    virtual std::vector<std::int32_t> GetSelectedSceneList() const = 0;
    virtual MQRect GetVisibleRect() const = 0;
    virtual MQRect GetItemRect(std::int32_t index) const = 0;
    virtual void ScrollTo(std::int32_t top) = 0;
    virtual void RevealTop(std::int32_t /*top*/) {}
    virtual void ScrollBy(std::int32_t delta) = 0;
    virtual std::int32_t GetScrollTop() const;
    virtual void ScrollToScene(std::int32_t index);
    virtual void ScrollSceneToTop(std::int32_t index);
    virtual void RevealScene(std::int32_t index);
    virtual MQTelaTextEdit* GetEdit() = 0;
    virtual bool UpdateCommand(const MQCommandUIObject& item);
    virtual bool DoCommand(std::int32_t id);
    virtual MQRect GetHeadingRect(std::int32_t index);
    virtual MQRect GetBodyRect(std::int32_t index);
    virtual MQRect GetTitleRect(std::int32_t index);
    virtual MQRect GetTextRect(std::int32_t index);
    virtual bool GetShowField1() const = 0;
    virtual bool GetShowField2() const = 0;
    virtual bool GetShowField3() const = 0;
    virtual bool IsEditing() const;
    // Commits the edit and reports the change (focus lost, scene
    // properties changed, focus gained).
    virtual void EndEditing();
    virtual std::int32_t GetCurrentAreaKind() const;
    virtual void RevealAreaRect(const MQRect& /*rect*/) {}
    virtual MQPoint MapAreaPoint(const MQPoint& point) const { return point; }
    virtual void BeginHeadingEdit(std::int32_t index, const MQPoint& point);
    virtual void AdjustHeadingRect(MQRect& /*rect*/) {}
    void Notify(const MQNotification& notification) override;
    // Registers for the script's notifications and takes the field's messages.
    virtual void Subscribe(MQScript* script);
    virtual MQContextMenuItemList GetContextMenuItems() = 0;
    virtual void AddSceneToSelection(std::int32_t index) = 0;
    virtual void RemoveSceneFromSelection(std::int32_t index) = 0;
    virtual void SelectScene(std::int32_t index) = 0;
    virtual void ExtendSelectionTo(std::int32_t index) = 0;
    virtual std::shared_ptr<MQSceneItemImp> GetItem(std::int32_t index) = 0;
    virtual std::shared_ptr<MQSceneItemImp> MakeItem(const MQGraphics& graphics, std::int32_t index,
                                                     const MQDimension& size, bool flag) = 0;
    virtual std::int32_t GetDropIndex() const = 0;
    virtual void SetDropIndex(std::int32_t index) = 0;
    virtual MQGraphics CreateGraphics() = 0;
    virtual void Relayout() = 0;
    virtual std::shared_ptr<MQScenePaneArea> CreateAreaAt(std::int32_t index, const MQPoint& point);
    virtual bool IsAtLastArea() const = 0;
    virtual void TabForward(std::int32_t areaKind, std::int32_t index) = 0;
    virtual bool IsAtFirstArea() const;
    virtual void TabBackward(std::int32_t areaKind, std::int32_t index) = 0;
    virtual std::int32_t GetScrollMargin() const = 0;
    virtual void HandleScriptChanged(const std::string& name);

    // ---- Shared operations
    MQFontSpec GetFontSpec() const { return mFont; }
    void SetFont(const MQFontSpec& font);
    // ... and keeps it in the script's index card settings.
    void SetFontAndStore(const MQFontSpec& font);
    MQSceneRef GetSceneHeading(std::int32_t index) const;
    std::string GetSceneHeadingText(std::int32_t index) const;
    std::string GetCurrentEditText();
    void SetScript(MQScript* script) { mScript = script; }
    std::int32_t GetLastSelectedScene() const;
    bool IsSceneSelected(std::int32_t index) const;
    bool CanEditHeading(std::int32_t index) const;
    bool IsLastSceneSelectedLast() const;
    std::int32_t GetRowCount() const;
    void DrawSceneItem(const MQGraphics& graphics, std::int32_t index, const MQDimension& size, bool flag);
    // Whether the key was used; keys do nothing without a selected scene.
    bool HandleKeyDown(const MQKeyEvent& event);
    void HandleDoubleClick();
    // Inserts dropped scenes at the drop index. A scrap from this script is
    // moved only when the platform half vouches that the drag started in
    // this process from this script (sameScript); bytes alone never move.
    void DropScenes(MQSceneCopyScrap& scrap, bool sameScript);
    // Runs the chosen item; an item the pane did not handle comes back.
    MQContextMenuItem RunContextMenu(const MQPoint& point);
    void AppendSceneColorItems(MQContextMenuItemList& items) const;
    void InsertNewScene();
    void SelectAll();
    void SelectRange(const MQRangeSpec& range);
    void SelectFromTextSelection();
    void ReselectScenes(const std::vector<std::int32_t>& previous);
    void TabToNextArea();
    void TabToPreviousArea();
    void BeginEditingAt(std::int32_t index, const MQPoint& point);
    // The current area (an inactive one when nothing is edited).
    MQScenePaneArea& GetCurrentArea() const { return *mCurrentArea; }
    bool IsModified() const { return mModified; }
    // Set from the document: every command of a secure document is disabled.
    void SetSecure(bool secure) { mSecure = secure; }
    bool IsSecure() const { return mSecure; }

protected:
    // Left and top edges inside, right and bottom outside: the hit test of the areas.
    static bool IsPointInRect(const MQPoint& point, const MQRect& rect)
    {
        return point.x >= rect.origin.x && point.y >= rect.origin.y && point.x < rect.origin.x + rect.size.width &&
               point.y < rect.origin.y + rect.size.height;
    }
    MQSubject* GetPaneSubject() override { return this; }
    void SetCommandFactory(std::shared_ptr<MQScenePaneCommandFactory> factory) { mCommandFactory = std::move(factory); }
    MQCommand MakeCommand(std::int32_t id)
    {
        return mCommandFactory ? mCommandFactory->CreateCommand(id, *this) : MQCommand();
    }
    void SetCurrentArea(std::shared_ptr<MQScenePaneArea> area);
    // The edit ends without storing its text.
    void DropEdit();

    MQFontSpec mFont;
    std::shared_ptr<MQScenePaneArea> mCurrentArea;
    std::shared_ptr<MQScenePaneCommandFactory> mCommandFactory;
    std::int32_t mViewMode;
    MQScript* mScript;
    bool mModified = false;
    bool mSecure = false;
    MQScenePaneEditorMessageHandler mEditorHandler;
};
