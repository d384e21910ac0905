// An object that records its changes: it names its undo manager and makes
// the undo objects of its change types.
#pragma once

#include "Common/Framework/MQUndoObject.h"

#include <cstdint>
#include <memory>

class MQSubject;
class MQUndoMgr;

// Change types are chosen by the recording subsystems; -1 is an untyped change.
inline constexpr std::int32_t kMQUntypedChange = -1;

class MQUndoable {
public:
    MQUndoable() = default;
    MQUndoable(const MQUndoable&) = default;
    MQUndoable& operator=(const MQUndoable&) = default;
    virtual ~MQUndoable();

    // Null when the object keeps no undo history.
    virtual MQUndoMgr* GetUndoMgr() = 0;
    // An untyped change gets a plain object; any other type that the object
    // does not support throws std::runtime_error.
    virtual std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t changeType);
    // The subject the manager's notices of its steps name; null when it is
    // none. A class that knows its subject answers without a cross-cast.
    virtual MQSubject* GetUndoSubject();

    // Into the open group of the manager, if any (call inside an MQUndoGroup).
    void RecordInUndoGroup(std::int32_t changeType, std::int32_t first, std::int32_t second);
    void RecordInUndoGroup(std::int32_t changeType, const void* data);
    void SetUndoGroupAction(const MQUndoAction& action);
};
