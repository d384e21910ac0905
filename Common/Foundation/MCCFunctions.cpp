// The system version constant and the case-insensitive comparison.
#include "Common/Foundation/MCCFunctions.h"

#include "Common/Foundation/MQString.h"

namespace {

// As the version query answers on every current system (10.9.9 is the
// highest it can express), so that every "newer than" test passes.
constexpr uint32_t kSystemVersion = 0x1099;

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

uint32_t GetSystemVersion() { return kSystemVersion; }
uint32_t GetSystemVersionMajor() { return 10; }
uint32_t GetSystemVersionMinor() { return 9; }
bool IsSystemVersionTenOrLater() { return GetSystemVersion() > 0x0FFF; }

bool EqualsIgnoringCase(const MQString& a, const MQString& b)
{
    if (a.length() != b.length())
        return false;
    for (std::size_t i = 0; i < a.length(); ++i) {
        if (AsciiLower(a.str()[i]) != AsciiLower(b.str()[i]))
            return false;
    }
    return true;
}
