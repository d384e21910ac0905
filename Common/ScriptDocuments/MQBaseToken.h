// A command sent to the other copies of a shared document: its name and a
// flag byte; derived tokens write their arguments after the name.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>

class MQBaseToken : public MQStreamObject {
public:
    MQBaseToken(std::string commandName, std::uint8_t flag);
    MQBaseToken(const MQBaseToken&) = delete;
    MQBaseToken& operator=(const MQBaseToken&) = delete;
    ~MQBaseToken() override;

    const std::string& GetCommandName() const { return mCommandName; }
    std::uint8_t GetFlag() const { return mFlag; }

    // The receiving side reads the name and then the arguments by name.
    void Read(MQIStream&) override {}
    void Write(MQOStream& stream) const override;

private:
    std::string mCommandName;
    std::uint8_t mFlag;
};
