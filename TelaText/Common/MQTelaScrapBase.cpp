// The scrap base and its type code.
#include "TelaText/Common/MQTelaScrapBase.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"

// Keeps a scrap's four-character type code and streams it as an int.
std::uint32_t MQTelaScrapBase::DefaultType()
{
    static const std::uint32_t type = MQFourCharCode::FromText(MQString(1).str()).GetCode();
    return type;
}

MQTelaScrapBase::MQTelaScrapBase() : mType(DefaultType()) {}

void MQTelaScrapBase::SetType(const MQString& type)
{
    mType = MQFourCharCode::FromText(type.str()).GetCode();
}

void MQTelaScrapBase::Read(MQIStream& stream)
{
    // The code travels through a signed int; the conversion back restores a code whose top bit is
    // set, because unsigned conversion wraps modulo 2^32.
    int type = static_cast<int>(mType);
    stream >> type;
    mType = static_cast<std::uint32_t>(type);
}

void MQTelaScrapBase::Write(MQOStream& stream) const
{
    stream << static_cast<int>(mType);
}
