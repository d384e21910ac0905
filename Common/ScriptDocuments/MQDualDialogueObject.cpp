// The recorded position of an expanded dual dialogue.
#include "Common/ScriptDocuments/MQDualDialogueObject.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQDualDialogueObject::~MQDualDialogueObject() = default;

void MQDualDialogueObject::Read(MQIStream& stream)
{
    // Tested before the extraction, so that a short record is refused before mPosition is touched;
    // exactly four bytes left is enough.
    if (stream.GetRecordRemaining() < 4)
        MQIStream::ThrowCorruptedFile();
    stream >> mPosition;
}

void MQDualDialogueObject::Write(MQOStream& stream) const
{
    stream << mPosition;
}
