// Deleted-text runs.
#include "Common/ScriptModel/MQDeletionRun.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQDeletionRun::~MQDeletionRun() = default;

// The offset must come first, matching Write; a changed order in one of them would swap the fields
// silently.
void MQDeletionRun::Read(MQIStream& stream)
{
    stream >> mOffset;
    stream >> mRevisionID;
}

void MQDeletionRun::Write(MQOStream& stream) const
{
    stream << mOffset;
    stream << mRevisionID;
}
