// The recording interface.
#include "Common/Framework/MQUndoable.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQSubject.h"

#include <stdexcept>

// The recording calls ask for the manager each time and forward to its open group; when GetUndoMgr
// returns null the change goes unrecorded without an error.
MQUndoable::~MQUndoable() = default;

std::unique_ptr<MQUndoObject> MQUndoable::NewUndoObject(std::int32_t changeType)
{
    // A plain object's RecordChange does nothing, so a type such as 5 throws here rather than have
    // its changes silently dropped.
    if (changeType == kMQUntypedChange)
        return std::make_unique<MQUndoObject>();
    throw std::runtime_error("Undo object could not be created.");
}

MQSubject* MQUndoable::GetUndoSubject()
{
    // A cross-cast: it finds an MQSubject base beside this one in the complete object and gives
    // null when there is none.
    return dynamic_cast<MQSubject*>(this);
}

void MQUndoable::RecordInUndoGroup(std::int32_t changeType, std::int32_t first, std::int32_t second)
{
    if (MQUndoMgr* manager = GetUndoMgr())
        manager->RecordInOpenGroup(changeType, first, second);
}

void MQUndoable::RecordInUndoGroup(std::int32_t changeType, const void* data)
{
    if (MQUndoMgr* manager = GetUndoMgr())
        manager->RecordInOpenGroup(changeType, data);
}

void MQUndoable::SetUndoGroupAction(const MQUndoAction& action)
{
    if (MQUndoMgr* manager = GetUndoMgr())
        manager->SetOpenGroupAction(action);
}
