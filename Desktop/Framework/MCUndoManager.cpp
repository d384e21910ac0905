// The menus' undo manager.
#include "Desktop/Framework/MCUndoManager.h"

#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Desktop/Foundation/MCStringConversions.h"

// Forwards to a core undo manager held by plain pointer, which must stay alive as long as this
// object uses it. Actions and titles ask canUndo or canRedo first, so a null manager behaves like
// an empty history: nothing runs and the default title is shown.
bool MCUndoManager::canUndo() const { return mManager && mManager->CanUndo(); }

bool MCUndoManager::canRedo() const { return mManager && mManager->CanRedo(); }

void MCUndoManager::undo()
{
    if (canUndo())
        mManager->Undo();
}

void MCUndoManager::redo()
{
    if (canRedo())
        mManager->Redo();
}

QString MCUndoManager::undoMenuItemTitle() const
{
    return StringWithMQString(canUndo() ? mManager->GetUndoTitle() : MQCoreStrings::Get(MQCoreStrings::kCantUndo));
}

QString MCUndoManager::redoMenuItemTitle() const
{
    return StringWithMQString(canRedo() ? mManager->GetRedoTitle() : MQCoreStrings::Get(MQCoreStrings::kCantRedo));
}
