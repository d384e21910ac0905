// The undo group guard.
#include "Common/Framework/MQUndoGroup.h"

#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUndoable.h"

MQUndoGroup::MQUndoGroup(MQUndoable* undoable, std::int32_t changeType, bool merge) : mUndoable(undoable)
{
    // With a null undoable, or one without a manager, the guard does nothing.
    if (MQUndoMgr* manager = mUndoable ? mUndoable->GetUndoMgr() : nullptr)
        manager->BeginGroup(changeType, merge, mUndoable);
}

MQUndoGroup::MQUndoGroup(MQUndoable* undoable, const MQString& title, bool merge) : mUndoable(undoable)
{
    if (MQUndoMgr* manager = mUndoable ? mUndoable->GetUndoMgr() : nullptr)
        manager->BeginGroup(title, merge, mUndoable);
}

MQUndoGroup::MQUndoGroup(MQUndoable* undoable, std::int32_t changeType, Automatic) : mUndoable(undoable)
{
    // There is no merge argument because the manager itself decides whether the change joins the
    // last step.
    if (MQUndoMgr* manager = mUndoable ? mUndoable->GetUndoMgr() : nullptr)
        manager->BeginAutomaticGroup(changeType, mUndoable);
}

MQUndoGroup::~MQUndoGroup()
{
    try {
        // The manager is asked for again, not remembered, so the undoable must outlive the guard.
        // For a nested guard EndGroup only lowers the depth; the outermost one files the step.
        if (MQUndoMgr* manager = mUndoable ? mUndoable->GetUndoMgr() : nullptr)
            manager->EndGroup(mUndoable);
    } catch (...) {
        // A destructor may run during unwinding; the step is filed already.
    }
}
