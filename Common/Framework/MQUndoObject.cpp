// The base undo step.
#include "Common/Framework/MQUndoObject.h"

// Undo makes an inverse step and passes it through the virtual CallAction, so a derived step can
// change how it is reversed and still use this Undo.
MQUndoObject::~MQUndoObject() = default;

std::unique_ptr<MQUndoObject> MQUndoObject::Undo()
{
    // With no stored action the inverse gets only the title, but is returned all the same.
    auto inverse = std::make_unique<MQUndoObject>(GetTitle());
    CallAction(*inverse);
    return inverse;
}

void MQUndoObject::CallAction(MQUndoObject& inverse)
{
    if (mAction)
        mAction(*this, inverse);
}

void MQUndoObject::RecordChange(std::int32_t, std::int32_t, std::int32_t) {}

void MQUndoObject::RecordChange(std::int32_t, const void*) {}

bool MQUndoObject::CanMerge(std::int32_t, MQUndoable*) { return false; }

bool MQUndoObject::RecordsChangesOf(const MQUndoable*) const { return false; }
