// A keyboard key named independently of the platform: a character key with
// its character, or one of the named keys. Codes and names are stored in
// documents (element shortcuts, macros), so they never change.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQKey {
public:
    static constexpr std::uint32_t kCharacterKey = 0x1ffff;
    static constexpr std::uint32_t kUpArrow = 0x20000;
    static constexpr std::uint32_t kDownArrow = 0x20001;
    static constexpr std::uint32_t kLeftArrow = 0x20002;
    static constexpr std::uint32_t kRightArrow = 0x20003;
    static constexpr std::uint32_t kEnter = 0x20004;
    static constexpr std::uint32_t kDelete = 0x20005;
    static constexpr std::uint32_t kFwdDelete = 0x20006;
    static constexpr std::uint32_t kTab = 0x20007;
    static constexpr std::uint32_t kEsc = 0x20008;
    static constexpr std::uint32_t kHome = 0x20009;
    static constexpr std::uint32_t kEnd = 0x2000a;
    static constexpr std::uint32_t kPageUp = 0x2000b;
    static constexpr std::uint32_t kPageDown = 0x2000c;
    static constexpr std::uint32_t kF1 = 0x2000d;  // F2 to F15 follow
    static constexpr std::uint32_t kF15 = 0x2001b;
    static constexpr std::uint32_t kNum0 = 0x2001c; // Num1 to Num9 follow
    static constexpr std::uint32_t kNum9 = 0x20025;

    // A character key with character 0.
    MQKey() = default;
    // From what the platform reports: a printable character other than a
    // digit is a character key; anything else is looked up in the key map
    // (a character key when it has no row). Both values are kept as given.
    // The character is a Mac Roman byte.
    MQKey(unsigned char character, std::uint32_t platformCode);
    // Character and platform code from the key map's first row for the code
    // (Return for "Enter"); 0 and 0 when it has none.
    explicit MQKey(std::uint32_t code);
    // By exact, case-sensitive name; an unknown name makes a character key
    // of its first byte (0 for an empty name).
    explicit MQKey(const MQString& name);
    MQKey(const MQKey&) = default;
    MQKey& operator=(const MQKey&) = default;
    virtual ~MQKey();

    std::uint32_t GetCode() const { return mCode; }
    unsigned char GetCharacter() const { return static_cast<unsigned char>(mCharacter); }
    // The platform key code is a Mac virtual key code; only its low byte counts.
    unsigned char GetPlatformCode() const { return static_cast<unsigned char>(mPlatformCode); }
    void SetPlatformCode(std::uint32_t platformCode) { mPlatformCode = platformCode; }

    bool IsCharacterKey() const { return mCode == kCharacterKey; }
    bool IsArrowKey() const { return mCode >= kUpArrow && mCode <= kRightArrow; }
    bool IsPageKey() const { return mCode >= kHome && mCode <= kPageDown; }
    bool IsFunctionKey() const { return mCode >= kF1 && mCode <= kF15; }

    // A character key's one-character text, otherwise the key map's name
    // ("" when the code has none).
    MQString GetName() const;

    // Not symmetric: a character key of character 13 (the incoming key, on
    // the left) equals "Enter" (the key looked for), not the reverse.
    bool Equals(const MQKey& other) const;
    bool NotEquals(const MQKey& other) const { return !Equals(other); }

private:
    void FillFromMap();

    std::uint32_t mCode = kCharacterKey;
    std::uint16_t mCharacter = 0;
    std::uint32_t mPlatformCode = 0;
};
