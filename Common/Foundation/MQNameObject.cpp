// Name objects: the name as one string value.
#include "Common/Foundation/MQNameObject.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"

#include <utility>

// Streams a name object as its name string alone, and compares such objects by name, ignoring
// case.
MQNameObject::MQNameObject(std::string name) : mName(std::move(name)) {}

MQNameObject::~MQNameObject() = default;

void MQNameObject::Read(MQIStream& stream)
{
    // Fills mName directly, so an overridden SetName does not run on reading.
    stream.ReadString(mName);
}

void MQNameObject::Write(MQOStream& stream) const
{
    stream.WriteString(mName);
}

bool MQNameObject::NameLess(const MQNameObject& a, const MQNameObject& b)
{
    // Goes through the virtual GetName, so an override decides what is compared.
    return CompareIgnoringCase(a.GetName(), b.GetName()) < 0;
}

bool MQNameObject::NameEquals(const MQNameObject& a, const MQNameObject& b)
{
    return EqualsIgnoringCase(a.GetName(), b.GetName());
}
