// Whether an undo manager still exists: for the owner of a delegate that
// may outlive the manager it was added to (main thread only).
#pragma once

class MQUndoMgr;

// False for null and for a manager that was destroyed.
bool MQIsLiveUndoMgr(const MQUndoMgr* manager);
