// ScriptNote types.
#include "Common/ScriptModel/MQNoteMarker.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// The cast goes through unsigned char so that a byte above 0x7F is held as 128 to 255, not as a
// negative number where char is signed.
MQNoteMarker::MQNoteMarker(std::int32_t id, char marker, const std::string& name, const MQColor& color)
    : MQNameObject(name), mMarker(static_cast<unsigned char>(marker)), mId(id), mColor(color)
{
}

MQNoteMarker::~MQNoteMarker() = default;

void MQNoteMarker::Read(MQIStream& stream)
{
    MQNameObject::Read(stream);
    // The marker is stored as a full 32-bit value, so what comes in may lie outside one byte.
    stream >> mMarker;
    stream >> mId;
    mColor.Read(stream);
}

void MQNoteMarker::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    stream << mMarker;
    stream << mId;
    mColor.Write(stream);
}

std::string MQNoteMarker::GetLabel() const
{
    std::string label = "[";
    // Without this test a marker of 0 would put a NUL byte between the brackets.
    if (mMarker != 0)
        label += static_cast<char>(mMarker);
    return label + "] - " + GetName();
}
