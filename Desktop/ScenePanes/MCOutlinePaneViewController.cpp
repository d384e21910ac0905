/*
 * Keeps the outline's rows in step with the pane and the script, and answers Tab, the context menu
 * and the field commands. AdjustCellsForView works out the cell size from the fields shown,
 * CellForIndex reuses or makes a row, and SetCellValues fills it, which RefreshCell repeats for a
 * row already in place. Observes names the row messages of interest, and the MCScenePane's edit
 * kind tells the Tab methods which field they start from.
 */
#include "Desktop/ScenePanes/MCOutlinePaneViewController.h"

#include "Desktop/ScenePanes/MCOutlineCellView.h"
#include "Desktop/ScenePanes/MCScenePane.h"

#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Desktop/Framework/MCCocoaCommand.h"
#include "Desktop/Framework/MCResponderChain.h"

#include <QPointer>

namespace {

namespace N = MCSceneViewNotifications;

} // namespace

MCOutlinePaneViewController::MCOutlinePaneViewController(GVCollectionView* grid, MQScript* script,
                                                         MCOutlinePane* pane, MCScenePane* mcPane)
    : MCScenePaneViewController(grid, script, pane, mcPane), mOutlinePane(pane)
{
}

MCOutlinePaneViewController::~MCOutlinePaneViewController() = default;

bool MCOutlinePaneViewController::Observes(const QString& name) const
{
    return name == N::kHeadingEditBegan || name == N::kTitleEditBegan || name == N::kHeadingEditEnded ||
           name == N::kTitleEditEnded || name == N::kTab || name == N::kBacktab;
}

void MCOutlinePaneViewController::AdjustCellsForView(GVCollectionView& grid)
{
    // The pane numbers its fields in another order than the rows show them: 1 is the title, 3 the
    // action, 2 the summary. Without a pane the height stays as it is.
    const double height = mOutlinePane != nullptr
                              ? MCOutlineCellView::RowHeightFor(mOutlinePane->GetFontSpec(),
                                                                mOutlinePane->GetShowField1(),
                                                                mOutlinePane->GetShowField3(),
                                                                mOutlinePane->GetShowField2())
                              : grid.GetCellSize().height();
    const QSizeF size(grid.GetFrameWidth(), height);
    if (size != grid.GetCellSize())
        grid.SetCellSize(size);
}

void MCOutlinePaneViewController::SetCellValues(MCOutlineCellView& row, std::uint32_t index)
{
    GVCollectionView* grid = GetCollectionView();
    row.SetDisplayMode(GetPane() != nullptr ? GetPane()->GetViewMode() : 5);
    row.SetSelected(grid != nullptr && grid->IsCellSelectedAtIndex(index));
    // A reused row may still carry the drop bar of its last use.
    row.SetDropIndicatorSide(MCSceneCellView::kNoSide);
    // The switches and the width go in before SetScene, which lays the row out from them; the
    // height is read back after it.
    if (mOutlinePane != nullptr) {
        row.SetTitleVisible(mOutlinePane->GetShowField1());
        row.SetActionVisible(mOutlinePane->GetShowField3());
        row.SetSummaryVisible(mOutlinePane->GetShowField2());
    }
    if (grid != nullptr)
        row.resize(static_cast<int>(grid->GetCellSize().width()), row.height());
    row.SetScene(GetScript() != nullptr ? GetScript()->GetSceneHeading(static_cast<std::int32_t>(index))
                                        : MQSceneRef{0, nullptr});
    if (grid != nullptr)
        grid->InitCellSize(QSizeF(grid->GetCellSize().width(), row.height()));
}

GVCollectionViewCell* MCOutlinePaneViewController::CellForIndex(GVCollectionView& view, std::uint32_t index)
{
    auto* row = dynamic_cast<MCOutlineCellView*>(view.DequeueReusableCell(GetCellIdentifier()));
    if (row == nullptr) {
        // Reached when there is nothing to reuse or the cell is of another class. The pane font is
        // handed over here; SetCellValues leaves the fonts of a reused row as they are.
        row = new MCOutlineCellView(GetCellIdentifier(),
                                    mOutlinePane != nullptr ? mOutlinePane->GetFontSpec() : MQFontSpec());
        view.NoteCellMade();
        Adopt(row);
    }
    SetCellValues(*row, index);
    return row;
}

void MCOutlinePaneViewController::RefreshCell(GVCollectionView&, GVCollectionViewCell& cell)
{
    // The index is signed: the test keeps -1 from being cast to 4294967295.
    if (auto* row = dynamic_cast<MCOutlineCellView*>(&cell); row != nullptr && row->GetIndex() >= 0)
        SetCellValues(*row, static_cast<std::uint32_t>(row->GetIndex()));
}

void MCOutlinePaneViewController::SceneViewEditNextField()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr || GetMCPane() == nullptr)
        return;
    const std::uint32_t current = grid->GetCurrentIndex();
    if (current == kNotFound)
        return;
    // From the heading Tab goes to the title of the same row, or nowhere if titles are hidden;
    // from the title it goes to the next row's heading. With 12 rows index 11 is the last: 12 < 12
    // is false and Tab stops there.
    const std::int32_t kind = GetMCPane()->GetEditKind();
    if (kind == MCScenePane::kHeadingEdit) {
        auto* row = dynamic_cast<MCOutlineCellView*>(CellAtIndex(current));
        if (row != nullptr && row->GetTitleVisible())
            GiveFocus(row->GetTitleText());
    } else if (kind == MCScenePane::kTitleEdit && current + 1 < grid->GetNumberOfCells()) {
        grid->ScrollToCellAtIndex(current + 1);
        // Selected before it gets the focus, because a field in an unselected cell gives the focus
        // up again at once.
        grid->SelectCellAtIndex(current + 1, true);
        if (auto* row = dynamic_cast<MCOutlineCellView*>(CellAtIndex(current + 1)))
            GiveFocus(row->GetSceneHeading());
    }
}

void MCOutlinePaneViewController::SceneViewEditPreviousField()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr || GetMCPane() == nullptr)
        return;
    const std::uint32_t current = grid->GetCurrentIndex();
    if (current == kNotFound)
        return;
    // The mirror of the way forward. The test against 0 stops at the first row and keeps the
    // unsigned current - 1 from wrapping to a huge index.
    const std::int32_t kind = GetMCPane()->GetEditKind();
    if (kind == MCScenePane::kTitleEdit) {
        if (auto* row = dynamic_cast<MCOutlineCellView*>(CellAtIndex(current)))
            GiveFocus(row->GetSceneHeading());
    } else if (kind == MCScenePane::kHeadingEdit && current != 0) {
        grid->ScrollToCellAtIndex(current - 1);
        grid->SelectCellAtIndex(current - 1, true);
        auto* row = dynamic_cast<MCOutlineCellView*>(CellAtIndex(current - 1));
        if (row != nullptr && row->GetTitleVisible())
            GiveFocus(row->GetTitleText());
    }
}

void MCOutlinePaneViewController::HandleContextMenu(GVCollectionView& view, const QPoint& point)
{
    if (GetPane() == nullptr)
        return;
    // The menu's command may rebuild the rows.
    const QPointer<MCOutlineCellView> row = dynamic_cast<MCOutlineCellView*>(CellAtIndex(view.IndexOfCellAtMouse()));
    // The old states are kept because the heading of an omitted scene is read-only already and
    // must stay so after the menu.
    const bool headingReadOnly = row != nullptr && row->GetSceneHeading()->isReadOnly();
    const bool titleReadOnly = row != nullptr && row->GetTitleText()->isReadOnly();
    if (row != nullptr) {
        row->GetSceneHeading()->setReadOnly(true);
        row->GetTitleText()->setReadOnly(true);
    }
    const MQContextMenuItem chosen = GetPane()->RunContextMenu(MQPoint(point.x(), point.y()));
    // The QPointer is null by now if the row was deleted while the menu ran.
    if (row != nullptr) {
        row->GetSceneHeading()->setReadOnly(headingReadOnly);
        row->GetTitleText()->setReadOnly(titleReadOnly);
    }
    if (const MQCommandID id = chosen.GetCommandID(); id != 0)
        MCResponderChain::TryToPerform(view.window(), MCCocoaCommand::ActionForCommandId(id), id);
}

bool MCOutlinePaneViewController::UpdateCommand(const MQCommandUIObject& item)
{
    switch (item.GetTag()) {
    // The index card controller names these two tags kFindNext and kCardsAcrossItem. Returning
    // true settles the matter here, without asking the base class.
    case 1401:
    case 17041:
    case MQScenePaneCommandIDs::kFont: item.SetEnabled(false); return true;
    default: return MCScenePaneViewController::UpdateCommand(item);
    }
}

bool MCOutlinePaneViewController::PerformCommand(MQCommandID tag)
{
    switch (tag) {
    case MQScenePaneCommandIDs::kShowHideSummary:
    case MQScenePaneCommandIDs::kShowHideAction:
    case MQScenePaneCommandIDs::kShowHideTitle:
        GetPane()->DoCommand(tag);
        return true;
    default: return false;
    }
}
