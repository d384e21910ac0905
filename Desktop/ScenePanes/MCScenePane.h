// The Qt half of a scene pane: it holds the core pane and the pane's view
// controller and answers the core's view-dependent operations (selection,
// scrolling, geometry, refresh, the edit object) through the controller and
// its grid. The outline pane joins it to the core outline pane here; the
// index card pane is MCIndexCardPane. The edit objects give a cell's field
// the keyboard and read or set its text. Main thread only.
#pragma once

#include "Common/Editor/MQTelaTextEdit.h"
#include "Common/ScenePanes/MQOutlinePane.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GVCollectionView;
class MCScenePaneViewController;
class MQScenePane;
class MQScript;
class QLineEdit;
class QWidget;

class MCScenePane {
public:
    // Edit kinds: what field is being edited.
    static constexpr std::int32_t kHeadingEdit = 0;
    static constexpr std::int32_t kSummaryEdit = 1;
    static constexpr std::int32_t kNoEdit = 2;
    static constexpr std::int32_t kTitleEdit = 3;

    MCScenePane() = default;
    MCScenePane(const MCScenePane&) = delete;
    MCScenePane& operator=(const MCScenePane&) = delete;
    // Deletes the view controller.
    virtual ~MCScenePane();

    virtual void Print() {}
    // The grid takes the keyboard; true when it has it.
    bool TakeFocus();
    // The keyboard is in the grid or one of its cells.
    bool HasFocus() const;
    void NotifySelectedSceneChanged();

    std::int32_t GetColumnCount() const;
    // Rebuilds the cells, or only refreshes them while a field is edited,
    // and gives the keyboard back to the cell that had it.
    void Refresh();
    void SelectSceneRange(std::int32_t first, std::int32_t last);
    void ClearSelection();
    // -1 for none.
    std::int32_t GetCurrentScene() const;
    std::vector<std::int32_t> GetSelectedSceneList() const;
    MQRect GetVisibleRect() const;
    // The live cell's frame, or the place the grid gives the index.
    MQRect GetItemRect(std::int32_t index) const;
    void ScrollTo(std::int32_t top);
    // From where the view stands now, in pixels.
    void ScrollBy(std::int32_t delta);
    double GetScrollValue() const;
    void SetCardsAcross(std::int32_t count);
    std::int32_t GetCardsAcross() const;
    std::int32_t GetRowCount() const;
    std::int32_t GetGridSize(std::int32_t& rows, std::int32_t& columns) const;
    void AddSceneToSelection(std::int32_t index);
    void RemoveSceneFromSelection(std::int32_t index);
    void SelectScene(std::int32_t index);
    void ExtendSelectionTo(std::int32_t index);
    // -1 for none; a negative index is none.
    std::int32_t GetDropIndex() const;
    void SetDropIndex(std::int32_t index);
    MQGraphics MakeGraphics() const;
    std::int32_t GetScrollMargin() const { return GetMargin(); }
    void ScrollToScene(std::int32_t index);
    void ScrollSceneToTop(std::int32_t index);
    std::int32_t GetItemHeight() const;
    std::int32_t GetMargin() const { return 2; }
    bool IsEditing() const { return mEditKind != kNoEdit; }
    void SetEditKind(std::int32_t kind) { mEditKind = kind; }
    std::int32_t GetEditKind() const { return mEditKind; }

    // The script's secure flag, its scene list now and the text's selection.
    void SyncWithScript();
    // Refreshes while editing or for "scene properties changed", else
    // rebuilds; "Script Changed" then selects the scenes again.
    void HandleScriptChanged(const std::string& name);
    bool IsCellSelected(std::int32_t index) const;
    void ActivateWindow();
    // Whether drags and menus treat the document as secure.
    void SetSecure(bool secure);
    bool IsSecure() const { return mSecure; }

    MCScenePaneViewController* GetViewController() const { return mViewController.get(); }
    MQScenePane* GetCorePane() const { return mCorePane; }
    GVCollectionView* GetCollectionView() const;

protected:
    void SetCorePane(MQScenePane* pane) { mCorePane = pane; }
    void SetViewController(std::unique_ptr<MCScenePaneViewController> controller);
    // The view controller goes first, while the core pane still stands.
    void DropViewController();

private:
    std::int32_t mEditKind = kNoEdit;
    MQScenePane* mCorePane = nullptr;
    std::unique_ptr<MCScenePaneViewController> mViewController;
    bool mSecure = false;
};

// The edit object of a Qt pane: the field of the cell being edited holds the
// text, so the edit is always active and edits nothing of its own.
class MCScenePaneEdit : public MQTelaTextEdit {
public:
    MCScenePaneEdit();
    ~MCScenePaneEdit() override;

    // The text of the field of the text kind; empty without one.
    virtual std::string GetEditText() const = 0;
    // Into the field, committed as the field's own edit would.
    virtual void SetEditText(const std::string& text) = 0;
    void SetText(const MQString& text) override { SetEditText(text.str()); }
    // Scrolls to and selects the scene; the pane's edit kind says what field
    // gets the keyboard. Answers that kind.
    virtual std::int32_t Begin(MCScenePane* pane, std::int32_t index);
    // The cell takes the keyboard back.
    virtual void End();
    virtual QLineEdit* GetHeadingField() const = 0;

    std::int32_t GetSceneIndex() const { return mSceneIndex; }
    std::int32_t GetEditedKind() const { return mEditedKind; }

protected:
    QWidget* GetCell() const;

    MCScenePane* mPane = nullptr;
    std::int32_t mSceneIndex = -1;
    std::int32_t mEditedKind = MCScenePane::kNoEdit;
    std::int32_t mTextKind = MCScenePane::kNoEdit;
};

class MCIndexCardPaneEdit : public MCScenePaneEdit {
public:
    std::string GetEditText() const override;
    void SetEditText(const std::string& text) override;
    std::int32_t Begin(MCScenePane* pane, std::int32_t index) override;
    QLineEdit* GetHeadingField() const override;
};

class MCOutlinePaneEdit : public MCScenePaneEdit {
public:
    std::string GetEditText() const override;
    void SetEditText(const std::string& text) override;
    std::int32_t Begin(MCScenePane* pane, std::int32_t index) override;
    QLineEdit* GetHeadingField() const override;
};

class MCOutlinePane : public MCScenePane, public MQOutlinePane {
public:
    // All three fields shown; the cells are built at once, one column.
    MCOutlinePane(GVCollectionView* grid, MQScript* script);
    MCOutlinePane();
    // Ends an edit first.
    ~MCOutlinePane() override;

    void SetPaneScript(MQScript* script);
    void Print() override;

    // ---- The core's operations
    std::int32_t GetColumnCount() const override { return MCScenePane::GetColumnCount(); }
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
    void RevealScene(std::int32_t index) override { MCScenePane::ScrollToScene(index); }
    std::int32_t GetItemHeight() override { return MCScenePane::GetItemHeight(); }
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
    std::int32_t GetFirstVisibleScene() const override;
    void RelayoutRows() override;
    void SetRowHeight(std::int32_t) override {}
    MQTelaTextEdit* GetEdit() override { return &mEdit; }
    MQRect GetHeadingRect(std::int32_t index) override;
    MQRect GetTitleRect(std::int32_t index) override;
    void BeginHeadingEdit(std::int32_t index, const MQPoint& point) override;
    void BeginTitleEdit(std::int32_t index, const MQPoint& point) override;
    // The field ends its own edit and stores its text itself.
    void EndEditing() override;
    bool IsEditing() const override { return MCScenePane::IsEditing(); }
    std::int32_t GetCurrentAreaKind() const override { return GetEditKind(); }

private:
    MCOutlinePaneEdit mEdit;
};
