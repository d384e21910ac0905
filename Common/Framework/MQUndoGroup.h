// Scope guard that groups the changes recorded during its life into one
// undo step of the undoable's manager.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQUndoable;

class MQUndoGroup {
public:
    // An exception from opening the group passes on (nothing is then open).
    MQUndoGroup(MQUndoable* undoable, std::int32_t changeType, bool merge);
    MQUndoGroup(MQUndoable* undoable, const MQString& title, bool merge);
    // A change the program makes by itself (MQUndoMgr::BeginAutomaticGroup).
    struct Automatic {};
    MQUndoGroup(MQUndoable* undoable, std::int32_t changeType, Automatic);
    MQUndoGroup(const MQUndoGroup&) = delete;
    MQUndoGroup& operator=(const MQUndoGroup&) = delete;
    // Files the group; lets nothing out.
    ~MQUndoGroup();

private:
    MQUndoable* mUndoable;
};
