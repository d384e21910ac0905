// Font substitutions.
#include "Common/Framework/MQFontMapObject.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// Holds a pair of names and streams them as two bare strings, so Read must take them in the order
// Write puts them: mFrom, then mTo.
MQFontMapObject::MQFontMapObject(const std::string& from, const std::string& to) : mFrom(from), mTo(to) {}

MQFontMapObject::~MQFontMapObject() = default;

void MQFontMapObject::Read(MQIStream& stream)
{
    stream.ReadString(mFrom);
    stream.ReadString(mTo);
}

void MQFontMapObject::Write(MQOStream& stream) const
{
    stream.WriteString(mFrom);
    stream.WriteString(mTo);
}
