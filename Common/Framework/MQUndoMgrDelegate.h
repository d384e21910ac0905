// Watches an undo manager's groups and steps and may veto undo and redo;
// the defaults allow everything and do nothing.
#pragma once

#include <cstdint>

class MQUndoMgr;

class MQUndoMgrDelegate {
public:
    MQUndoMgrDelegate() = default;
    MQUndoMgrDelegate(const MQUndoMgrDelegate&) = delete;
    MQUndoMgrDelegate& operator=(const MQUndoMgrDelegate&) = delete;
    virtual ~MQUndoMgrDelegate();

    // Each outermost opening is followed by exactly one closing.
    virtual void UndoGroupOpened(MQUndoMgr& manager, std::int32_t changeType, bool merge);
    virtual void UndoGroupClosed(MQUndoMgr& manager);
    virtual void UndoObjectAdded(MQUndoMgr& manager);
    // After the step was taken off its stack, before it is performed.
    virtual void WillUndo(MQUndoMgr& manager);
    virtual void WillRedo(MQUndoMgr& manager);
    virtual bool ShouldRedo(MQUndoMgr& manager);
    virtual bool ShouldUndo(MQUndoMgr& manager);
};
