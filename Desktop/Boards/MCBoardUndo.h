// Undo of a board item's text across the panes of a script window: the
// step remembers which pane of the front window's split view was active
// when the text was typed, and undoing or redoing it makes the pane that
// shows the board active again, so the board can focus the field whose
// text comes back.
#pragma once

#include "Common/Framework/MQSplitViewState.h"
#include "Common/ScriptModel/MQUUID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MQDisplayBoard;
class MQSplitView;
class MQUndoable;
class MQView;

// What one attribute change is undone by: the split view's layout at the
// time (only its active pane is used), the board, the item, the key.
struct MQListItemAttributeDesc {
    MQSplitViewState splitState;
    std::weak_ptr<MQDisplayBoard> board;
    MQUUID item;
    std::string attribute;
};

namespace mq::board::undo {

// The layout of the front window's split view; an empty state without one.
MQSplitViewState currentSplitState();

// Records the attribute's present text in the undoable's open group (the
// caller opens the typing group); nothing when the board or the item is
// gone.
void prepareUndoForListItemAttribute(const MQListItemAttributeDesc& desc, MQUndoable* undoable);

// What the step runs before the text goes back, each time it is undone or
// redone: with a split view in front, the recorded pane is made active
// again when it shows the board; a pane that went (the window was
// unsplit) or shows something else gives way to the pane that shows the
// board, and without one (a board no pane shows: the story map) the panes
// are left as they are.
std::function<void(MQDisplayBoard&)> createUndoHandler(const MQListItemAttributeDesc& desc);

// The pane of the split view that shows the board: its own pane for the
// beat board (the recorded pane first when both show it); null for a
// board no pane shows.
MQView* paneShowingBoard(const MQSplitView& splitView, const MQDisplayBoard& board, std::uint16_t recorded = 1);

} // namespace mq::board::undo
