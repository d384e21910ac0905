/*
 * Makes and fills the cards of the grid, moves the keyboard between their fields and carries out
 * the card menu's commands. The grid asks for a cell or has one refreshed, and both ways fill the
 * card through SetCellValues. Moves between fields start from the grid's current index and the
 * pane's edit kind, so both have to be up to date when Tab arrives. Menu commands take their value
 * from the title of the chosen item. A font change ends the edit before the cards are rebuilt,
 * because the edited field belongs to one of those cards.
 */
#include "Desktop/ScenePanes/MCIndexCardPaneViewController.h"

#include "Desktop/ScenePanes/MCIndexCardCellView.h"
#include "Desktop/ScenePanes/MCIndexCardPane.h"

#include "Common/ScriptDocuments/MQIndexCardPrefs.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCCocoaCommand.h"
#include "Desktop/Framework/MCResponderChain.h"

#include <QPointer>

#include <cstdlib>

namespace {

namespace N = MCSceneViewNotifications;

} // namespace

// The pane is passed twice, once as the Qt half and once as the core pane; mCardPane keeps its
// full type. The pane owns this controller, so the pointer does not own it.
MCIndexCardPaneViewController::MCIndexCardPaneViewController(GVCollectionView* grid, MQScript* script,
                                                             MCIndexCardPane* pane)
    : MCScenePaneViewController(grid, script, pane, pane), mCardPane(pane)
{
}

MCIndexCardPaneViewController::~MCIndexCardPaneViewController() = default;

bool MCIndexCardPaneViewController::Observes(const QString& name) const
{
    return name == N::kHeadingEditBegan || name == N::kSummaryEditBegan || name == N::kHeadingEditEnded ||
           name == N::kSummaryEditEnded || name == N::kTab || name == N::kBacktab;
}

// Null when there is no cell at the index or it is not a card, so callers test the result.
MCIndexCardCellView* MCIndexCardPaneViewController::CardAt(std::uint32_t index) const
{
    return dynamic_cast<MCIndexCardCellView*>(CellAtIndex(index));
}

// Shares the grid's width evenly among the columns: 900 wide with 3 across gives cards of 300 ×
// 180.
void MCIndexCardPaneViewController::AdjustCellsForView(GVCollectionView& grid)
{
    const std::uint32_t across = grid.GetDesiredNumberOfColumns();
    // Zero would divide by zero, and an automatic column count leaves the cell size as it is.
    if (across == 0 || across == GVCollectionView::kAutomatic)
        return;
    const double width = grid.GetFrameWidth() / static_cast<double>(across);
    // An unchanged width ends here, so repeated calls do not set the size again. Comparing as
    // float keeps tiny differences between doubles from counting as a change.
    if (static_cast<float>(width) == static_cast<float>(grid.GetCellSize().width()))
        return;
    // A card is 60 % as high as it is wide.
    const auto height = static_cast<float>(width - 0.4 * width);
    grid.SetCellSize(QSizeF(width, height));
}

// A reused card still carries the state of its former scene, so mode, selection, drop mark and
// scene are all set anew. The scene comes last, when the card already knows its mode and
// selection. Without a script the card gets an empty scene reference.
void MCIndexCardPaneViewController::SetCellValues(MCIndexCardCellView& card, std::uint32_t index)
{
    GVCollectionView* grid = GetCollectionView();
    card.SetDisplayMode(GetPane() != nullptr ? GetPane()->GetViewMode() : MQScenePane::kCardsWithSummaries);
    card.SetSelected(grid != nullptr && grid->IsCellSelectedAtIndex(index));
    card.SetDropIndicatorSide(MCSceneCellView::kNoSide);
    card.SetScene(GetScript() != nullptr ? GetScript()->GetSceneHeading(static_cast<std::int32_t>(index))
                                         : MQSceneRef{0, nullptr});
}

// Only a newly made card takes the pane's font, is counted and is adopted. A reused card just gets
// new values, which is why a font change has to rebuild the cells.
GVCollectionViewCell* MCIndexCardPaneViewController::CellForIndex(GVCollectionView& view, std::uint32_t index)
{
    auto* card = dynamic_cast<MCIndexCardCellView*>(view.DequeueReusableCell(GetCellIdentifier()));
    if (card == nullptr) {
        card = new MCIndexCardCellView(GetCellIdentifier(),
                                       mCardPane != nullptr ? mCardPane->GetFontSpec() : MQFontSpec());
        view.NoteCellMade();
        Adopt(card);
    }
    SetCellValues(*card, index);
    return card;
}

void MCIndexCardPaneViewController::RefreshCell(GVCollectionView&, GVCollectionViewCell& cell)
{
    // A negative index belongs to a card with no place in the grid, and the cast would turn it
    // into a huge one.
    if (auto* card = dynamic_cast<MCIndexCardCellView*>(&cell); card != nullptr && card->GetIndex() >= 0)
        SetCellValues(*card, static_cast<std::uint32_t>(card->GetIndex()));
}

// In summary mode the order is heading, summary, next card's heading; in script text mode it goes
// from heading to heading.
void MCIndexCardPaneViewController::SceneViewEditNextField()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr || GetMCPane() == nullptr || GetPane() == nullptr)
        return;
    const std::uint32_t current = grid->GetCurrentIndex();
    if (current == kNotFound)
        return;
    const std::int32_t kind = GetMCPane()->GetEditKind();
    const std::int32_t mode = GetPane()->GetViewMode();
    if (kind == MCScenePane::kHeadingEdit && mode == MQScenePane::kCardsWithSummaries) {
        // If the card is too low to show its summary, the keyboard stays in the heading and does
        // not go on to the next card.
        if (MCIndexCardCellView* card = CardAt(current); card != nullptr && card->IsSummaryShown())
            GiveFocus(card->GetSummaryView());
        return;
    }
    if (kind == MCScenePane::kSummaryEdit || mode == MQScenePane::kCardsWithScriptText) {
        // With 5 cards, Tab at index 4 stops here and does not wrap round to the first.
        if (current + 1 >= grid->GetNumberOfCells())
            return;
        // The card is scrolled to and selected before CardAt looks it up. If none is found, the
        // selection has moved but the keyboard has not.
        grid->ScrollToCellAtIndex(current + 1);
        grid->SelectCellAtIndex(current + 1, true);
        if (MCIndexCardCellView* card = CardAt(current + 1))
            GiveFocus(card->GetSceneHeading());
    }
}

// The way back: summary to its own heading, heading to the last field of the card before. The
// first card's heading is the end, which also keeps the unsigned index from wrapping below 0.
void MCIndexCardPaneViewController::SceneViewEditPreviousField()
{
    GVCollectionView* grid = GetCollectionView();
    if (grid == nullptr || GetMCPane() == nullptr || GetPane() == nullptr)
        return;
    const std::uint32_t current = grid->GetCurrentIndex();
    if (current == kNotFound)
        return;
    const std::int32_t kind = GetMCPane()->GetEditKind();
    if (kind == MCScenePane::kSummaryEdit) {
        if (MCIndexCardCellView* card = CardAt(current))
            GiveFocus(card->GetSceneHeading());
    } else if (kind == MCScenePane::kHeadingEdit && current != 0) {
        grid->ScrollToCellAtIndex(current - 1);
        // Selection has to come before the focus, as a summary takes the keyboard only on a
        // selected card.
        grid->SelectCellAtIndex(current - 1, true);
        if (MCIndexCardCellView* card = CardAt(current - 1)) {
            if (GetPane()->GetViewMode() == MQScenePane::kCardsWithSummaries && card->IsSummaryShown())
                GiveFocus(card->GetSummaryView());
            else
                GiveFocus(card->GetSceneHeading());
        }
    }
}

// The card is the one under the mouse, while the point only goes to the menu. Both fields are
// read-only as long as the menu runs. Their earlier states are kept and put back, not just
// cleared, because script text is read-only anyway. If the card is deleted meanwhile, the QPointer
// turns null and nothing is restored.
void MCIndexCardPaneViewController::HandleContextMenu(GVCollectionView& view, const QPoint& point)
{
    if (GetPane() == nullptr)
        return;
    // The menu's command may rebuild the cards.
    const QPointer<MCIndexCardCellView> card = CardAt(view.IndexOfCellAtMouse());
    const bool headingReadOnly = card != nullptr && card->GetSceneHeading()->isReadOnly();
    const bool summaryReadOnly = card != nullptr && card->GetSummaryView()->isReadOnly();
    if (card != nullptr) {
        card->GetSceneHeading()->setReadOnly(true);
        card->GetSummaryView()->setReadOnly(true);
    }
    const MQContextMenuItem chosen = GetPane()->RunContextMenu(MQPoint(point.x(), point.y()));
    if (card != nullptr) {
        card->GetSceneHeading()->setReadOnly(headingReadOnly);
        card->GetSummaryView()->setReadOnly(summaryReadOnly);
    }
    // An ID of 0 means there is no command to run. Others go through the responder chain from the
    // window, after the fields have their states back.
    if (const MQCommandID id = chosen.GetCommandID(); id != 0)
        MCResponderChain::TryToPerform(view.window(), MCCocoaCommand::ActionForCommandId(id), id);
}

bool MCIndexCardPaneViewController::UpdateCommand(const MQCommandUIObject& item)
{
    const MQCommandID tag = item.GetTag();
    MQIndexCardPane* pane = mCardPane;
    switch (tag) {
    case 1005:
        // Only a starting value: the base class is asked next and can change it.
        item.SetEnabled(false);
        return MCScenePaneViewController::UpdateCommand(item);
    case kFindNext: item.SetEnabled(false); return true;
    // One selected card with a summary is enough: with three selected and two of them empty, the
    // item is enabled. In script text mode it is disabled.
    case MQScenePaneCommandIDs::kSendToScript: {
        bool any = false;
        if (pane != nullptr && pane->GetViewMode() == MQScenePane::kCardsWithSummaries &&
            GetCollectionView() != nullptr)
            for (const std::uint32_t index : GetCollectionView()->GetSelection())
                any = any || !pane->GetSummary(static_cast<std::int32_t>(index)).empty();
        item.SetEnabled(any);
        return true;
    }
    case kCardsAcrossItem: {
        item.SetEnabled(true);
        const std::int32_t stored =
            GetScript() != nullptr ? GetScript()->GetText().GetTextData().GetIndexCardPrefs().GetCardsAcross() : 0;
        // The check mark follows the number in the item's title: "3" is checked when the script's
        // stored count is 3.
        item.SetChecked(std::atoi(item.GetTitle().str().c_str()) == stored);
        return true;
    }
    case MQScenePaneCommandIDs::kFont:
        item.SetEnabled(true);
        item.SetChecked(pane != nullptr && item.GetTitle().str() == pane->GetFontSpec().GetName());
        return true;
    case kFontSizeItem:
        item.SetEnabled(true);
        item.SetChecked(pane != nullptr && std::atoi(item.GetTitle().str().c_str()) == pane->GetFontSpec().GetSize());
        return true;
    default: return MCScenePaneViewController::UpdateCommand(item);
    }
}

void MCIndexCardPaneViewController::ChangeCardsAcross(const QString& title)
{
    // Both bases have a SetCardsAcross; the qualified name picks the core's, not the Qt half's.
    if (mCardPane != nullptr)
        mCardPane->MQIndexCardPane::SetCardsAcross(title.trimmed().toInt());
}

// Ending the edit first lets the field store its text before its card is replaced. The font is
// changed in a copy, so the size stays, and the rebuild comes after the new font is set because
// cards take it when made.
void MCIndexCardPaneViewController::PerformSetFont(const QString& title)
{
    if (mCardPane == nullptr)
        return;
    EndEditing();
    MQFontSpec font = mCardPane->GetFontSpec();
    font.SetName(StdString(title));
    mCardPane->SetFontAndStore(font);
    RebuildCells();
    mCardPane->MarkModified();
}

void MCIndexCardPaneViewController::SetSize(const QString& title)
{
    if (mCardPane == nullptr)
        return;
    // A title that is not a whole number gives 0 and is dropped by the next test, before the edit
    // is ended.
    const int size = title.trimmed().toInt();
    if (size <= 0)
        return;
    EndEditing();
    MQFontSpec font = mCardPane->GetFontSpec();
    font.SetSize(size);
    mCardPane->SetFontAndStore(font);
    RebuildCells();
    mCardPane->MarkModified();
}

void MCIndexCardPaneViewController::SendToScript()
{
    if (GetPane() != nullptr)
        GetPane()->DoCommand(MQScenePaneCommandIDs::kSendToScript);
}

// The sender's title is read before the command runs and serves as its argument, such as a font
// name or a count. False tells the caller that the tag was not handled here.
bool MCIndexCardPaneViewController::PerformCommand(MQCommandID tag)
{
    const QString title = MCResponderChain::CurrentSenderTitle();
    switch (tag) {
    case MQScenePaneCommandIDs::kSendToScript: SendToScript(); return true;
    case kCardsAcrossItem: ChangeCardsAcross(title); return true;
    case MQScenePaneCommandIDs::kFont: PerformSetFont(title); return true;
    case kFontSizeItem: SetSize(title); return true;
    default: return false;
    }
}
