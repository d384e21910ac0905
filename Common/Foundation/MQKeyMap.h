// The translation between platform key codes, key codes and key names.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <map>
#include <optional>

class MQKeyMap {
public:
    struct PlatformRow {
        std::uint16_t character;
        std::uint32_t platformCode;
    };

    // Built on first use, kept until exit.
    static const MQKeyMap& GetInstance();

    MQKeyMap(const MQKeyMap&) = delete;
    MQKeyMap& operator=(const MQKeyMap&) = delete;
    virtual ~MQKeyMap();

    std::optional<std::uint32_t> FindCode(std::uint16_t character, std::uint32_t platformCode) const;
    std::optional<std::uint32_t> FindCode(const MQString& name) const;
    // The first row for the code in ascending (platform code, character) order.
    std::optional<PlatformRow> FindPlatformRow(std::uint32_t code) const;
    // "" when the code has no name.
    MQString GetName(std::uint32_t code) const;

private:
    MQKeyMap();

    static std::uint32_t Composite(std::uint16_t character, std::uint32_t platformCode)
    {
        return static_cast<std::uint32_t>(character) | (platformCode << 16);
    }

    std::map<std::uint32_t, std::uint32_t> mByPlatform;
    std::map<std::uint32_t, MQString> mByCode;
};
