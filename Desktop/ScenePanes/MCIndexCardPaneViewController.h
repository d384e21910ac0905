// The index card pane's controller on Qt: cards 60 % as high as wide for
// the cards-across setting, filled from the script; Tab and Shift-Tab over
// headings and summaries and from card to card; the context menu; the
// font, size, cards-across and Send to Script commands and their checks.
#pragma once

#include "Desktop/ScenePanes/MCScenePaneViewController.h"

class MCIndexCardCellView;
class MCIndexCardPane;

class MCIndexCardPaneViewController : public MCScenePaneViewController {
    Q_OBJECT
public:
    static constexpr MQCommandID kCardsAcrossItem = 17041;
    static constexpr MQCommandID kFontSizeItem = 50011;
    static constexpr MQCommandID kFindNext = 1401;

    MCIndexCardPaneViewController(GVCollectionView* grid, MQScript* script, MCIndexCardPane* pane);
    ~MCIndexCardPaneViewController() override;

    void AdjustCellsForView(GVCollectionView& grid) override;
    void SetCellValues(MCIndexCardCellView& card, std::uint32_t index);
    GVCollectionViewCell* CellForIndex(GVCollectionView& view, std::uint32_t index) override;
    void RefreshCell(GVCollectionView& view, GVCollectionViewCell& cell) override;
    void HandleContextMenu(GVCollectionView& view, const QPoint& point) override;
    bool UpdateCommand(const MQCommandUIObject& item) override;

    // The menu actions; a title is the item's.
    void ChangeCardsAcross(const QString& title);
    void PerformSetFont(const QString& title);
    void SetSize(const QString& title);
    void SendToScript();

protected:
    void SceneViewEditNextField() override;
    void SceneViewEditPreviousField() override;
    bool Observes(const QString& name) const override;
    bool PerformCommand(MQCommandID tag) override;

private:
    MCIndexCardCellView* CardAt(std::uint32_t index) const;

    MCIndexCardPane* mCardPane;
};
