// Keys from platform codes, key codes and names, and their comparison.
#include "Common/Foundation/MQKey.h"

#include "Common/Foundation/MQKeyMap.h"
#include "Common/Foundation/MQMacRoman.h"

namespace {

// Every Mac Roman byte from the space up is a graphic character except DEL.
bool IsPrintable(unsigned char c)
{
    return c >= 0x20 && c != 0x7f;
}

} // namespace

MQKey::MQKey(unsigned char character, std::uint32_t platformCode)
    : mCharacter(character), mPlatformCode(platformCode)
{
    // Control characters and keypad digits become named keys; digits of
    // the main keyboard stay character keys.
    if (IsPrintable(character) && character != '\t' && !MQMacRoman::IsDigit(character)) {
        mCode = kCharacterKey;
        return;
    }
    mCode = MQKeyMap::GetInstance().FindCode(character, platformCode).value_or(kCharacterKey);
}

MQKey::MQKey(std::uint32_t code) : mCode(code)
{
    FillFromMap();
}

MQKey::MQKey(const MQString& name)
{
    if (const auto code = MQKeyMap::GetInstance().FindCode(name)) {
        mCode = *code;
        FillFromMap();
        return;
    }
    mCode = kCharacterKey;
    mCharacter = name.empty() ? 0 : static_cast<unsigned char>(name.str()[0]);
    mPlatformCode = 0;
}

MQKey::~MQKey() = default;

void MQKey::FillFromMap()
{
    const auto row = MQKeyMap::GetInstance().FindPlatformRow(mCode);
    mCharacter = row ? row->character : 0;
    mPlatformCode = row ? row->platformCode : 0;
}

MQString MQKey::GetName() const
{
    if (IsCharacterKey())
        return MQString(static_cast<char>(GetCharacter()), 1);
    return MQKeyMap::GetInstance().GetName(mCode);
}

bool MQKey::Equals(const MQKey& other) const
{
    if (mCode == other.mCode)
        return !IsCharacterKey() || GetCharacter() == other.GetCharacter();
    return other.mCode == kEnter && IsCharacterKey() && GetCharacter() == 13;
}
