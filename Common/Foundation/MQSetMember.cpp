// Set members: the name, then the flag as a 16-bit boolean.
#include "Common/Foundation/MQSetMember.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <utility>

MQSetMember::MQSetMember(std::string name, bool included) : mName(std::move(name)), mIncluded(included) {}

MQSetMember::~MQSetMember() = default;

void MQSetMember::Read(MQIStream& stream)
{
    stream.ReadString(mName);
    stream >> mIncluded;
}

void MQSetMember::Write(MQOStream& stream) const
{
    stream.WriteString(mName);
    stream << mIncluded;
}
