// The streamable base of clipboard scraps: a four-character type code.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQString;

class MQTelaScrapBase : public MQStreamObject {
public:
    // The plain text scrap's type.
    static std::uint32_t DefaultType();

    MQTelaScrapBase();

    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    std::uint32_t GetType() const { return mType; }
    // The code of the first four characters, blank-padded, big-endian.
    void SetType(const MQString& type);

private:
    std::uint32_t mType;
};
