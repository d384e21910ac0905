// The named keys: codes, names, and the characters and Mac virtual key
// codes that the platform reports for them.
#include "Common/Foundation/MQKeyMap.h"

#include <iterator>

namespace {

struct NamedKey {
    std::uint32_t code;
    const char* name;
    std::uint16_t character;
    std::uint32_t platformCode;
};

// 0x10 is the character the platform reports for every function key.
constexpr NamedKey kNamedKeys[] = {
    {0x20000, "UpArrow", 0x1e, 0x7e},
    {0x20001, "DownArrow", 0x1f, 0x7d},
    {0x20002, "LeftArrow", 0x1c, 0x7b},
    {0x20003, "RightArrow", 0x1d, 0x7c},
    {0x20004, "Enter", 0x0d, 0x24},
    {0x20004, "Enter", 0x03, 0x4c},
    {0x20005, "Delete", 0x08, 0x33},
    {0x20006, "FwdDelete", 0x7f, 0x75},
    {0x20007, "Tab", 0x09, 0x30},
    {0x20008, "Esc", 0x1b, 0x35},
    {0x20009, "Home", 0x01, 0x73},
    {0x2000a, "End", 0x04, 0x77},
    {0x2000b, "PageUp", 0x0b, 0x74},
    {0x2000c, "PageDown", 0x0c, 0x79},
    {0x2000d, "F1", 0x10, 0x7a},
    {0x2000e, "F2", 0x10, 0x78},
    {0x2000f, "F3", 0x10, 0x63},
    {0x20010, "F4", 0x10, 0x76},
    {0x20011, "F5", 0x10, 0x60},
    {0x20012, "F6", 0x10, 0x61},
    {0x20013, "F7", 0x10, 0x62},
    {0x20014, "F8", 0x10, 0x64},
    {0x20015, "F9", 0x10, 0x65},
    {0x20016, "F10", 0x10, 0x6d},
    {0x20017, "F11", 0x10, 0x67},
    {0x20018, "F12", 0x10, 0x6f},
    {0x20019, "F13", 0x10, 0x69},
    {0x2001a, "F14", 0x10, 0x6b},
    {0x2001b, "F15", 0x10, 0x71},
    {0x2001c, "Num0", '0', 0x52},
    {0x2001d, "Num1", '1', 0x53},
    {0x2001e, "Num2", '2', 0x54},
    {0x2001f, "Num3", '3', 0x55},
    {0x20020, "Num4", '4', 0x56},
    {0x20021, "Num5", '5', 0x57},
    {0x20022, "Num6", '6', 0x58},
    {0x20023, "Num7", '7', 0x59},
    {0x20024, "Num8", '8', 0x5b},
    {0x20025, "Num9", '9', 0x5c},
};

} // namespace

const MQKeyMap& MQKeyMap::GetInstance()
{
    static const MQKeyMap map;
    return map;
}

MQKeyMap::MQKeyMap()
{
    for (const NamedKey& key : kNamedKeys) {
        mByPlatform.emplace(Composite(key.character, key.platformCode), key.code);
        mByCode.emplace(key.code, MQString(key.name));
    }
}

MQKeyMap::~MQKeyMap() = default;

std::optional<std::uint32_t> MQKeyMap::FindCode(std::uint16_t character, std::uint32_t platformCode) const
{
    const auto it = mByPlatform.find(Composite(character, platformCode));
    if (it == mByPlatform.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> MQKeyMap::FindCode(const MQString& name) const
{
    for (const auto& [code, keyName] : mByCode) {
        if (keyName == name)
            return code;
    }
    return std::nullopt;
}

std::optional<MQKeyMap::PlatformRow> MQKeyMap::FindPlatformRow(std::uint32_t code) const
{
    for (const auto& [composite, rowCode] : mByPlatform) {
        if (rowCode == code)
            return PlatformRow{static_cast<std::uint16_t>(composite & 0xffff), composite >> 16};
    }
    return std::nullopt;
}

MQString MQKeyMap::GetName(std::uint32_t code) const
{
    const auto it = mByCode.find(code);
    return it == mByCode.end() ? MQString() : it->second;
}
