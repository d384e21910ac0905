// The Undo and Redo commands over the responder chain.
#include "Desktop/Framework/MCUndoRedoCocoaCommand.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Desktop/Framework/MCResponderChain.h"

// Narrows the enabling worked out by the base command, using the undo manager found from the
// command's window.
MCUndoRedoCocoaCommand::~MCUndoRedoCocoaCommand() = default;

bool MCUndoRedoCocoaCommand::Update(const MQCommandUIObject& item)
{
    // The base goes first; the test below can only disable, so it does not re-enable an item.
    MCCocoaCommand::Update(item);
    const MQUndoMgr* manager = MCResponderChain::FindUndoManager(GetWindow());
    if (!manager || (GetAction() == "undo:" && !manager->CanUndo()) || (GetAction() == "redo:" && !manager->CanRedo()))
        item.SetEnabled(false);
    return true;
}
