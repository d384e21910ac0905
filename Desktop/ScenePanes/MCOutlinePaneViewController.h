// The outline pane's controller on Qt: rows as wide as the grid and as high
// as the fields shown, Tab and Shift-Tab between headings and titles, the
// pane's context menu and the field switches.
#pragma once

#include "Desktop/ScenePanes/MCScenePaneViewController.h"

class MCOutlineCellView;
class MCOutlinePane;

class MCOutlinePaneViewController : public MCScenePaneViewController {
    Q_OBJECT
public:
    MCOutlinePaneViewController(GVCollectionView* grid, MQScript* script, MCOutlinePane* pane,
                                MCScenePane* mcPane);
    ~MCOutlinePaneViewController() override;

    // The grid's width and the rows' height for the fields now shown.
    void AdjustCellsForView(GVCollectionView& grid) override;
    void SetCellValues(MCOutlineCellView& row, std::uint32_t index);
    GVCollectionViewCell* CellForIndex(GVCollectionView& view, std::uint32_t index) override;
    void RefreshCell(GVCollectionView& view, GVCollectionViewCell& cell) override;
    void HandleContextMenu(GVCollectionView& view, const QPoint& point) override;
    // 1401, 17041 and 50001 are off in the outline.
    bool UpdateCommand(const MQCommandUIObject& item) override;

protected:
    void SceneViewEditNextField() override;
    void SceneViewEditPreviousField() override;
    bool Observes(const QString& name) const override;
    bool PerformCommand(MQCommandID tag) override;

private:
    MCOutlinePane* mOutlinePane;
};
