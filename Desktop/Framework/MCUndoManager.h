// The undo manager our document object shows to the menus: Undo and Redo
// straight from the core document's undo manager.
#pragma once

#include <QString>

class MQUndoMgr;

class MCUndoManager {
public:
    // Not owned.
    explicit MCUndoManager(MQUndoMgr* manager) : mManager(manager) {}

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // The step's title when there is one to undo (redo); otherwise the
    // "Core" list's default, as the undo command handler shows it.
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    MQUndoMgr* GetMQUndoMgr() const { return mManager; }

private:
    MQUndoMgr* mManager;
};
