// The index card pane on Qt: the core card pane and the Qt half of a scene
// pane in one object, editing through the cards' own fields; the scene
// view that holds a scene pane's grid in a script window; and the grid
// that knows its pane and tells when it becomes the active pane.
#pragma once

#include "Desktop/ScenePanes/GVCollectionView.h"
#include "Desktop/ScenePanes/MCScenePane.h"

#include "Common/ScenePanes/MQIndexCardPane.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class MCIndexCardPaneViewController;

class MCIndexCardPane : public MCScenePane, public MQIndexCardPane {
public:
    // Takes its font and cards across from the script's index card settings
    // and has its cells built.
    MCIndexCardPane(GVCollectionView* grid, MQScript* script);
    MCIndexCardPane();
    ~MCIndexCardPane() override;

    // The print cards sheet on the pane's window, with the pane's script
    // and its selected cards; the dialogs, which lie above the panes,
    // install it. Nothing prints without it.
    void Print() override;
    using PrintCardsRunner = std::function<void(QWidget* window, MQScript& script,
                                                std::vector<std::int32_t> selected)>;
    static void SetPrintCardsRunner(PrintCardsRunner runner);
    MCIndexCardPaneViewController* GetCardController() const;

    // ---- The core's operations
    std::int32_t GetColumnCount() const override { return MCScenePane::GetColumnCount(); }
    std::int32_t GetItemHeight() override { return MCScenePane::GetItemHeight(); }
    void RefreshItems() override { MCScenePane::Refresh(); }
    void SelectSceneRange(std::int32_t first, std::int32_t last) override
    {
        MCScenePane::SelectSceneRange(first, last);
    }
    void ClearSelection() override;
    std::int32_t GetCurrentSceneIndex() const override { return MCScenePane::GetCurrentScene(); }
    std::vector<std::int32_t> GetSelectedSceneList() const override { return MCScenePane::GetSelectedSceneList(); }
    MQRect GetVisibleRect() const override { return MCScenePane::GetVisibleRect(); }
    MQRect GetItemRect(std::int32_t index) const override { return MCScenePane::GetItemRect(index); }
    void ScrollTo(std::int32_t top) override { MCScenePane::ScrollTo(top); }
    void ScrollBy(std::int32_t delta) override { MCScenePane::ScrollBy(delta); }
    std::int32_t GetScrollTop() const override { return static_cast<std::int32_t>(GetScrollValue()); }
    void ScrollToScene(std::int32_t index) override { MCScenePane::ScrollToScene(index); }
    void ScrollSceneToTop(std::int32_t index) override { MCScenePane::ScrollSceneToTop(index); }
    void AddSceneToSelection(std::int32_t index) override { MCScenePane::AddSceneToSelection(index); }
    void RemoveSceneFromSelection(std::int32_t index) override { MCScenePane::RemoveSceneFromSelection(index); }
    void SelectScene(std::int32_t index) override { MCScenePane::SelectScene(index); }
    void ExtendSelectionTo(std::int32_t index) override { MCScenePane::ExtendSelectionTo(index); }
    std::int32_t GetDropIndex() const override { return MCScenePane::GetDropIndex(); }
    void SetDropIndex(std::int32_t index) override { MCScenePane::SetDropIndex(index); }
    MQGraphics CreateGraphics() override { return MakeGraphics(); }
    void Relayout() override;
    std::int32_t GetScrollMargin() const override { return MCScenePane::GetScrollMargin(); }
    void HandleScriptChanged(const std::string& name) override { MCScenePane::HandleScriptChanged(name); }
    void SetCardsAcrossInView(std::int32_t count) override { MCScenePane::SetCardsAcross(count); }
    std::int32_t GetCardsAcross() const override { return MCScenePane::GetCardsAcross(); }
    MQTelaTextEdit* GetEdit() override { return &mEdit; }
    void BeginHeadingEdit(std::int32_t index, const MQPoint& point) override;
    void BeginSummaryEdit(std::int32_t index, const MQPoint& point) override;
    // The cards' fields store their own text when they lose the keyboard.
    void EndEditing() override;
    bool IsEditing() const override { return MCScenePane::IsEditing(); }
    std::int32_t GetCurrentAreaKind() const override { return GetEditKind(); }
    MQRect GetHeadingRect(std::int32_t index) override;
    MQRect GetBodyRect(std::int32_t index) override;
    MQRect GetTextRect(std::int32_t index) override { return GetBodyRect(index); }
    // In place: 5 in, 4 down, 12 narrower, 1 higher.
    void AdjustHeadingRect(MQRect& rect) override;
    // In place: 5 in on every side.
    void AdjustSummaryRect(MQRect& rect) override;
    MQDimension GetCardSize() const override;

private:
    MCIndexCardPaneEdit mEdit;
};

// The grid of a scene view: it knows its pane and posts "Pane Activated"
// with it each time it takes the keyboard.
class MCCollectionView : public GVCollectionView {
    Q_OBJECT
public:
    explicit MCCollectionView(QWidget* parent = nullptr);
    ~MCCollectionView() override;
    MQScenePane* GetScenePane() const { return mScenePane; }
    void SetScenePane(MQScenePane* pane) { mScenePane = pane; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    MQScenePane* mScenePane = nullptr;
};

// The scene view of a script window's split view: the grid, and the scene
// pane shown in it, which it owns.
class MCSceneViewController : public QWidget {
    Q_OBJECT
public:
    explicit MCSceneViewController(QWidget* parent = nullptr);
    // The pane goes first, while its grid still stands.
    ~MCSceneViewController() override;

    MCCollectionView* GetCollectionView() const { return mCollectionView; }
    // Takes the pane and gives the grid its pane.
    void SetDisplayPane(std::unique_ptr<MQScenePane> pane);
    MQScenePane* GetDisplayPane() const { return mPane.get(); }
    // The Qt half of the pane, or null.
    MCScenePane* GetScenePane() const;

    // An index card pane (view mode 3 or 4) or an outline (5) over the script.
    static MCSceneViewController* MakeForScript(MQScript* script, std::int32_t viewMode, bool secure);

private:
    MCCollectionView* mCollectionView;
    std::unique_ptr<MQScenePane> mPane;
};
