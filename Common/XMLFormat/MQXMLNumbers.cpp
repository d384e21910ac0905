/*
 * Reads a number by hand from the start of a text, ignoring whatever follows it; ParseInt narrows
 * what ParseLong finds.
 */
#include "Common/XMLFormat/MQXMLNumbers.h"

#include <limits>

namespace MQXMLNumbers {

long ParseLong(std::string_view text, long fallback)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return fallback;
    constexpr long kMax = std::numeric_limits<long>::max();
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, so nothing overflows; once at kMax, further digits keep it
        // there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

int ParseInt(std::string_view text, int fallback)
{
    // Long's minimum can stand for "no number": ParseLong saturates at the maximum, so its lowest
    // parsed result is one above the minimum.
    const long value = ParseLong(text, std::numeric_limits<long>::min());
    if (value == std::numeric_limits<long>::min())
        return fallback;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace MQXMLNumbers
