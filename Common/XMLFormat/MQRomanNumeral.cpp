/*
 * Converts between numbers and roman numerals one decimal place at a time, both ways from the same
 * table of digits for hundreds, tens and ones. Thousands lie outside the table and are simply
 * repeated letters. Formatting builds capitals and lowers them at the end; parsing raises its
 * input first, so both work on the table's capitals.
 */
#include "Common/XMLFormat/MQRomanNumeral.h"

#include "Common/Foundation/MQMacRoman.h"

#include <array>

namespace {

using Place = std::array<const char*, 10>;

// Ones, tens and hundreds; entry 0 contributes nothing.
constexpr std::array<Place, 3> kPlaces{{
    {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
    {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
    {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
}};

// The longest entry of the place that the text holds at the position:
// its digit, 0 when none; the position moves past it.
int MatchPlace(const Place& place, const std::string& text, std::size_t& at)
{
    int best = 0;
    std::size_t bestLength = 0;
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string entry = place[static_cast<std::size_t>(digit)];
        // Longer entries replace shorter ones, so "VIII" yields 8 rather than stopping at "V", and
        // "IX" yields 9 although "I" matches first. The position may equal the text's length,
        // where nothing matches, but must not exceed it, or compare throws.
        if (entry.size() > bestLength && text.compare(at, entry.size(), entry) == 0) {
            best = digit;
            bestLength = entry.size();
        }
    }
    at += bestLength;
    return best;
}

} // namespace

std::string FormatRomanNumeral(MQRomanNumeral numeral)
{
    // Negative numbers are treated as 0 and give an empty string. For 1994 the parts are "M",
    // "CM", "XC" and "IV", returned as "mcmxciv".
    const std::int32_t n = numeral.value < 0 ? 0 : numeral.value;
    std::string out(static_cast<std::size_t>(n / 1000), 'M');
    out += kPlaces[2][static_cast<std::size_t>((n / 100) % 10)];
    out += kPlaces[1][static_cast<std::size_t>((n / 10) % 10)];
    out += kPlaces[0][static_cast<std::size_t>(n % 10)];
    for (char& c : out)
        c = static_cast<char>(MQMacRoman::ToLower(static_cast<unsigned char>(c)));
    return out;
}

std::string FormatRomanPageNumber(std::int32_t number)
{
    return FormatRomanNumeral(MQRomanNumeral{number});
}

std::int32_t ParseRomanPageNumber(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(c)));
    std::size_t at = 0;
    std::int64_t value = 0;
    bool matched = false;
    while (at < upper.size() && upper[at] == 'M') {
        value += 1000;
        ++at;
        matched = true;
        // Beyond any page count: the text is no page number.
        if (value > 0x7FFFFFFF - 1000)
            return -1;
    }
    // Places run from hundreds down to ones, each matched at most once. "IC" takes "I" as 1 in the
    // last round and leaves "C" unread, so it is refused.
    for (int place = 2; place >= 0; --place) {
        const int digit = MatchPlace(kPlaces[static_cast<std::size_t>(place)], upper, at);
        if (digit != 0) {
            matched = true;
            value += digit * (place == 2 ? 100 : place == 1 ? 10 : 1);
        }
    }
    // The flag matters for empty text, which has no characters left over either and would
    // otherwise parse as 0.
    if (!matched || at != upper.size())
        return -1;
    // The cast cannot overflow: the loop of thousands lets at most 2147482000 through, and the
    // three places add at most 999.
    return static_cast<std::int32_t>(value);
}
