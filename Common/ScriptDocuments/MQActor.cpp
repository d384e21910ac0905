// Actors.
#include "Common/ScriptDocuments/MQActor.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// Streams an actor as its base's data followed by the voice; Read and Write must keep that same
// order.
MQActor::~MQActor() = default;

void MQActor::Read(MQIStream& stream)
{
    MQNameObject::Read(stream);
    stream.ReadObject(mVoice);
}

void MQActor::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    stream.WriteObject(mVoice);
}
