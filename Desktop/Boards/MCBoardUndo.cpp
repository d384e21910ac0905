/*
 * Records a board item's text for undo together with the number of the active split pane, and
 * makes the right pane active when the step is replayed. prepareUndoForListItemAttribute builds
 * the edit, and createUndoHandler makes the closure stored in it. The closure captures the pane
 * number alone and finds the split view and pane afresh, so it holds no pointer to a view that may
 * be gone.
 */
#include "Desktop/Boards/MCBoardUndo.h"

#include "Common/Boards/MQBoardUndo.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQView.h"
#include "Common/Framework/MQUndoable.h"
#include "Common/ScenePanes/MQBeatBoardPane.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Desktop/Editor/MCDisplayMgr.h"

#include <array>

namespace mq::board::undo {

MQSplitViewState currentSplitState()
{
    const MQSplitView* split = MCDisplayMgr::GetActiveSplitView();
    return split != nullptr ? split->CaptureState() : MQSplitViewState();
}

void prepareUndoForListItemAttribute(const MQListItemAttributeDesc& desc, MQUndoable* undoable)
{
    const std::shared_ptr<MQDisplayBoard> board = desc.board.lock();
    const std::shared_ptr<MQListItem> list = board ? board->GetListItem(desc.item) : nullptr;
    if (!board || !list || undoable == nullptr)
        return;
    // Call this before the new text is written: the value read here is the one recorded.
    const MQBoardAttributeEdit edit{board->GetSubscriberId(), desc.item, desc.attribute,
                                    list->FindAttributeByName(desc.attribute), createUndoHandler(desc)};
    undoable->RecordInUndoGroup(kMQUndoBoardItemTyping, &edit);
}

MQView* paneShowingBoard(const MQSplitView& splitView, const MQDisplayBoard& board, std::uint16_t recorded)
{
    if (board.GetKind() != MQDisplayBoard::kBeatBoard)
        return nullptr;
    MQView* first = splitView.GetFirstPane();
    MQView* second = splitView.GetSecondPane();
    // With recorded 2 the order is second, first, so a board shown in both panes gives the second.
    for (MQView* pane : recorded == 1 ? std::array{first, second} : std::array{second, first}) {
        const auto* shown = pane != nullptr ? dynamic_cast<const MQBeatBoardPane*>(pane->GetDisplayPane()) : nullptr;
        // Comparing scripts is enough here, as the board's kind was checked above.
        if (shown != nullptr && shown->GetScript() == board.GetScript())
            return pane;
    }
    return nullptr;
}

std::function<void(MQDisplayBoard&)> createUndoHandler(const MQListItemAttributeDesc& desc)
{
    // Only the active pane is kept: 1 the first, anything else the second.
    const std::uint16_t recorded = desc.splitState.GetActivePane() == 1 ? 1 : 2;
    return [recorded](MQDisplayBoard& board) {
        MQSplitView* split = MCDisplayMgr::GetActiveSplitView();
        // A cosmetic step: a pane that is gone never costs the text.
        if (MQView* pane = split != nullptr ? paneShowingBoard(*split, board, recorded) : nullptr)
            split->ActivatePane(pane);
    };
}

} // namespace mq::board::undo
