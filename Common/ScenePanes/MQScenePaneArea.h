// The part of one scene a scene pane edits in place: the heading, the
// title or the summary. An area knows where its part lies, what the script
// stores for it, how to start the pane's edit field over it and how to
// store the edited text with undo. The inactive area stands for no edit.
#pragma once

#include "Common/Framework/MQFontSpec.h"

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQPeriodicAction.h"

#include <cstdint>
#include <memory>
#include <string>

class MQPeriodicActionInvoker;
class MQScenePane;
class MQTelaTextEdit;
struct MQSceneRef;

class MQScenePaneArea {
public:
    // Area kinds, which also name the field being edited.
    static constexpr std::int32_t kHeading = 0;
    static constexpr std::int32_t kSummary = 1;
    static constexpr std::int32_t kNone = 2;
    static constexpr std::int32_t kTitle = 3;

    MQScenePaneArea(MQScenePane* pane, std::int32_t sceneIndex) : mPane(pane), mSceneIndex(sceneIndex) {}
    MQScenePaneArea(const MQScenePaneArea&) = delete;
    MQScenePaneArea& operator=(const MQScenePaneArea&) = delete;
    virtual ~MQScenePaneArea();

    virtual void Activate() = 0;
    // Starts editing after the double-click interval, so that the first
    // click of a double click starts nothing.
    virtual void Arm() = 0;
    virtual std::int32_t GetKind() const = 0;
    virtual void Reposition() = 0;
    // Commit, then the field ends.
    virtual void Close() = 0;
    // Stores the edited text when it differs from the stored one.
    virtual void Commit() = 0;
    virtual MQRect GetAreaRect() = 0;
    virtual std::string GetStoredText() const = 0;
    virtual void StoreText(const std::string& text) = 0;
    virtual void RevealRect(const MQRect& rect) = 0;
    virtual void ActivateIfPaneActive() = 0;

    std::int32_t GetSceneIndex() const { return mSceneIndex; }

protected:
    MQScenePane* mPane;
    std::int32_t mSceneIndex;
};

class MQInactiveEditableArea : public MQScenePaneArea {
public:
    MQInactiveEditableArea() : MQScenePaneArea(nullptr, -1) {}
    ~MQInactiveEditableArea() override;

    void Activate() override {}
    void Arm() override {}
    std::int32_t GetKind() const override { return kNone; }
    void Reposition() override {}
    void Close() override {}
    void Commit() override {}
    MQRect GetAreaRect() override { return MQRect(); }
    std::string GetStoredText() const override { return std::string(); }
    void StoreText(const std::string&) override {}
    void RevealRect(const MQRect&) override {}
    void ActivateIfPaneActive() override {}
};

class MQScenePaneEditableArea : public MQScenePaneArea, public MQPeriodicAction {
public:
    MQScenePaneEditableArea(MQScenePane* pane, std::int32_t sceneIndex, const MQPoint& clickPoint,
                            const MQFontSpec& font);
    ~MQScenePaneEditableArea() override;

    void Activate() override;
    void Arm() override;
    std::int32_t GetKind() const override;
    void Reposition() override;
    void Close() override;
    void Commit() override;
    void ActivateIfPaneActive() override;

    // Handed to the field as it starts: 1 lets Return into the text.
    virtual std::uint8_t GetEditFlag() const = 0;
    virtual std::int32_t GetFieldKind() const = 0;
    virtual std::string GetEditText() const;

    // The timer fired.
    void DoPeriodicAction() override;
    // Whether a delayed start is pending.
    bool IsArmed() const { return mTimer != nullptr; }

    // The delay of Arm in milliseconds: the double-click interval.
    static int GetActivationDelay();

protected:
    MQTelaTextEdit* GetEdit() const;
    MQSceneRef GetScene() const;

    std::shared_ptr<MQPeriodicActionInvoker> mTimer;
    MQPoint mClickPoint;
    MQFontSpec mFont;
};

class MQSceneHeadingEditableArea : public MQScenePaneEditableArea {
public:
    MQSceneHeadingEditableArea(MQScenePane* pane, std::int32_t sceneIndex, const MQPoint& clickPoint);
    ~MQSceneHeadingEditableArea() override;

    MQRect GetAreaRect() override;
    std::string GetStoredText() const override;
    // One undo step (16); the scene list is rebuilt.
    void StoreText(const std::string& text) override;
    void RevealRect(const MQRect& rect) override;
    std::uint8_t GetEditFlag() const override { return 0; }
    std::int32_t GetFieldKind() const override { return kHeading; }
    // Headings are compared and stored in capitals.
    std::string GetEditText() const override;
};

class MQSceneTitleEditableArea : public MQScenePaneEditableArea {
public:
    MQSceneTitleEditableArea(MQScenePane* pane, std::int32_t sceneIndex, const MQPoint& clickPoint);
    ~MQSceneTitleEditableArea() override;

    MQRect GetAreaRect() override;
    std::string GetStoredText() const override;
    // One undo step (1013) that keeps the titles of every selected scene.
    void StoreText(const std::string& text) override;
    void RevealRect(const MQRect& rect) override;
    std::uint8_t GetEditFlag() const override { return 0; }
    std::int32_t GetFieldKind() const override { return kTitle; }
};
