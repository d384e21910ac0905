// The bottom pane of the navigator's scene tab: the heading (read only),
// title, summary and colour of the scene current in the active script pane,
// or one colour for several selected scenes. Every edit is one undo step
// and one "scene properties changed". The platform half shows the controls.
#pragma once

#include "Common/Navigator/MQNavBottomPaneController.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <functional>
#include <string>

class MQDisplayPane;
class MQNotification;
struct MQSceneRef;

class MQNavScenePropertiesController : public MQNavBottomPaneController, public MQObserver {
public:
    // What the heading shows while several scenes are selected.
    static constexpr std::int32_t kMultipleScenesString = 42839;

    // Makes the other half of a split script window the active one and
    // answers its pane; null while the window is not split.
    using SplitSwitcher = std::function<MQDisplayPane*()>;
    static void SetSplitSwitcher(SplitSwitcher switcher);
    // "scene double click": in a split window the other half goes to the
    // scene chosen in the active scene pane; nothing otherwise.
    static void SceneDoubleClicked();

    // Bound to the active script pane; the platform half runs Update once
    // its controls exist.
    MQNavScenePropertiesController();
    ~MQNavScenePropertiesController() override;

    void Update() override;
    void Commit() override;
    void Flush() override;
    void CommitToPane(MQScriptPaneInterface* pane) override;
    void SyncWithSelection() override;
    void AttachMessageHandler(MQMessageHandler* /*handler*/) override {}
    void Subscribe() override;
    void Unsubscribe() override;
    std::int32_t GetSelectedIndex(MQScriptPaneInterface* pane) override;
    void BindToPane(MQScriptPaneInterface* pane) override;
    MQMessageDispatcher* GetTextEdit() override { return nullptr; }
    void Notify(const MQNotification& notification) override { HandleNotification(notification); }

    // ---- The controls.
    virtual std::string GetTitleText() const = 0;
    virtual void SetTitleText(const std::string& text) = 0;
    // -1: no item.
    virtual std::int32_t GetColorIndex() const = 0;
    virtual void SetColorIndex(std::int32_t index) = 0;
    // The summary editor: false while it does not exist.
    virtual bool HasSummaryEditor() const { return true; }
    virtual std::string GetSummaryText() const = 0;
    // Replaces the text and scrolls back to its start.
    virtual void SetSummaryText(const std::string& text) = 0;
    virtual MQRange GetSummarySelection() const = 0;
    virtual void SetSummarySelection(const MQRange& range) = 0;
    virtual void EnableTitle(bool on) = 0;
    virtual void EnableHeading(bool on) = 0;
    virtual void EnableSummary(bool on) = 0;
    virtual void EnableColor(bool on) = 0;
    virtual std::string GetHeadingText() const = 0;
    virtual void SetHeadingText(const std::string& text) = 0;

    // The title, the colour, then the summary into the pane's script.
    virtual void ApplyChanges(MQScriptPaneInterface* pane);
    virtual void HandleNotification(const MQNotification& notification);
    // Also into the active pane's selected-scene pair.
    virtual void SetCurrentScene(std::int32_t index);
    std::int32_t GetCurrentSceneIndex() const { return mCurrentScene; }

protected:
    // The moved pane takes the keyboard focus.
    virtual void FocusPane(MQDisplayPane* /*pane*/) {}

private:
    MQSceneRef CurrentScene() const;
    bool ApplyTitle(MQScriptPaneInterface& pane, const MQSceneRef& scene, std::size_t selected);
    bool ApplyColor(MQScriptPaneInterface& pane, const MQSceneRef& scene);
    bool ApplySummary(MQScriptPaneInterface& pane, const MQSceneRef& scene, std::size_t selected);
    void NavigateActivePane(std::int32_t sceneIndex);

    std::int32_t mCurrentScene = -1;
};
