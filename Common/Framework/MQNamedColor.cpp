// Named colours: the name-object part, then the colour's named integers.
#include "Common/Framework/MQNamedColor.h"

MQNamedColor::MQNamedColor() = default;

MQNamedColor::MQNamedColor(const MQColor& color, const std::string& name) : MQNameObject(name), mColor(color) {}

MQNamedColor::~MQNamedColor() = default;

void MQNamedColor::Read(MQIStream& stream)
{
    MQNameObject::Read(stream);
    mColor.Read(stream);
}

void MQNamedColor::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    mColor.Write(stream);
}
