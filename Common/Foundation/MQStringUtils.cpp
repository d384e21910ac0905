// Free helpers on narrow std::string text.
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Works on byte strings: trimming, comparing and searching without case, splitting, replacing, and
// converting between text, Pascal strings and numbers. The number parsers share SkipLeadingSpace
// and answer a fallback value when no number is found. ReplaceAll relies on FindReplacements,
// which collects offsets into the unchanged text before the first edit. The one thing kept between
// calls is the provider of today's date text.
unsigned char Lower(char c)
{
    return MQMacRoman::ToLower(static_cast<unsigned char>(c));
}

// What scanf skips before a number.
std::string_view SkipLeadingSpace(std::string_view text)
{
    std::size_t i = 0;
    // strchr also finds the NUL that ends its set, so without the last test a NUL byte in the text
    // would pass as a blank.
    while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) && text[i] != '\0')
        ++i;
    return text.substr(i);
}

// A decimal integer as scanf and strtol read it (blanks, an optional sign,
// digits); values beyond the type saturate instead of being undefined.
template <class T>
bool ReadInteger(std::string_view text, T& value)
{
    text = SkipLeadingSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Turns away "", "-" and "+-5", so from_chars below is sure to meet a digit and can fail only
    // by overflow.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    // Read the magnitude as unsigned, then apply the sign with saturation.
    unsigned long long magnitude = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // On overflow from_chars leaves magnitude at 0, so the overflow has to be remembered
    // separately.
    const bool overflow = ec == std::errc::result_out_of_range;
    (void)ptr;
    using Limits = std::numeric_limits<T>;
    const unsigned long long maxPositive = static_cast<unsigned long long>(Limits::max());
    // The negative side reaches one further: for a 32-bit int, "-2147483648" equals maxNegative
    // and gives min() directly. With a 64-bit type this also keeps 2^63 from being negated as a
    // long long, which would overflow.
    const unsigned long long maxNegative = maxPositive + 1;
    if (negative)
        value = overflow || magnitude >= maxNegative ? Limits::min() : static_cast<T>(-static_cast<long long>(magnitude));
    else
        value = overflow || magnitude > maxPositive ? Limits::max() : static_cast<T>(magnitude);
    return true;
}

std::function<std::string()>& TodayDateTextProvider()
{
    // Built on the first call, so a provider can be set even while other static objects are still
    // being constructed.
    static std::function<std::string()> provider;
    return provider;
}

} // namespace

std::string UpperCopy(std::string_view text)
{
    std::string result(text);
    ToUpperRange(result.begin(), result.end());
    return result;
}

void TrimLeft(std::string& text, std::string_view set)
{
    // npos means that no byte lies outside the set, and then the whole text goes.
    const std::size_t first = text.find_first_not_of(set);
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimRight(std::string& text, std::string_view set)
{
    const std::size_t last = text.find_last_not_of(set);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void Trim(std::string& text, std::string_view set)
{
    // Trimming the right end first leaves fewer bytes to move when the front is erased.
    TrimRight(text, set);
    TrimLeft(text, set);
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

std::string LongToString(long value)
{
    return std::to_string(value);
}

std::string FormatString(const char* format, ...)
{
    char buffer[1000];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A failed format and an empty result both give ""; longer text is cut to 999 bytes, as the
    // last byte of the buffer is the NUL.
    if (written <= 0)
        return {};
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The size test tells "ab" from "ab" with a NUL after it, which CompareIgnoringCase takes as
    // equal. Bytes behind a NUL at the same place in both are not compared.
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

int CompareIgnoringCase(std::string_view a, std::string_view b)
{
    // A missing byte counts as the NUL that ends a C string, and a NUL in
    // both ends the comparison.
    const std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        // "ab" against "abc" reaches i = 2 with 0 and 99, so the result is -99 and the shorter
        // text comes first.
        const int ca = i < a.size() ? Lower(a[i]) : 0;
        const int cb = i < b.size() ? Lower(b[i]) : 0;
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

int FindText(std::string_view text, std::string_view search, bool ignoreCase)
{
    if (!ignoreCase) {
        const std::size_t found = text.find(search);
        return found == std::string_view::npos ? -1 : static_cast<int>(found);
    }
    // The size test keeps the subtraction for last from wrapping. An empty text fails here even
    // for an empty search, which the exact branch above finds at 0.
    if (text.empty() || text.size() < search.size())
        return -1;
    if (search.empty())
        return 0;
    // Name lists are searched on every key: the table is read in line, and
    // a place is looked at only when its first letter fits.
    const unsigned char* lower = MQMacRoman::LowerTable();
    const auto at = [lower](std::string_view s, std::size_t i) { return lower[static_cast<unsigned char>(s[i])]; };
    const unsigned char first = at(search, 0);
    const std::size_t last = text.size() - search.size();
    // The last start is included, so a match at the very end is found: with 5 bytes of text and 2
    // of search, i runs from 0 to 3.
    for (std::size_t i = 0; i <= last; ++i) {
        if (at(text, i) != first)
            continue;
        std::size_t j = 1;
        while (j < search.size() && at(text, i + j) == at(search, j))
            ++j;
        if (j == search.size())
            return static_cast<int>(i);
    }
    return -1;
}

bool IsAllUpperCase(std::string_view text)
{
    // Text without letters counts as upper case, and so does empty text, because the conversion
    // changes nothing.
    return UpperCopy(text) == text;
}

void CopyToPascal(std::string_view text, std::span<unsigned char, 256> buffer)
{
    // A length byte cannot say more than 255, so longer text is cut; buffer bytes behind the
    // copied text keep their old values.
    const std::size_t count = std::min<std::size_t>(text.size(), 255);
    buffer[0] = static_cast<unsigned char>(count);
    std::memcpy(buffer.data() + 1, text.data(), count);
}

std::string PascalToString(const unsigned char* pascal)
{
    if (!pascal)
        return {};
    std::string result(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
    // The result ends at the first NUL, whereas the MQString constructor for Pascal strings keeps
    // what follows it.
    const std::size_t nul = result.find('\0');
    if (nul != std::string::npos)
        result.erase(nul);
    return result;
}

void PascalStringCopy(std::span<unsigned char, 256> destination, const unsigned char* pascal)
{
    if (!pascal) {
        destination[0] = 0;
        return;
    }
    // memmove allows the two strings to overlap. The extra byte is the length byte, so at most 256
    // bytes are moved, which is the size of the span.
    std::memmove(destination.data(), pascal, std::size_t(pascal[0]) + 1);
}

std::vector<std::string> SplitString(std::string_view text, const std::vector<std::string>& separators)
{
    // Marks separators by byte value, so each byte of the text needs one table access. A separator
    // that is empty or longer than one byte is ignored.
    bool splits[256] = {};
    for (const std::string& s : separators)
        if (s.size() == 1)
            splits[static_cast<unsigned char>(s[0])] = true;

    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Runs one step past the last byte, so that the end of the text closes the final piece; the
    // size test must stay first, before text[i] is read.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || splits[static_cast<unsigned char>(text[i])]) {
            // Empty pieces are dropped: "a,,b," split at "," gives "a" and "b".
            if (i > start)
                pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::string ConvertLineEndingsToCRLF(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            result += "\r\n";
            // A CR LF pair counts as one break, so text already in this form comes out unchanged;
            // LF followed by CR makes two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            result += "\r\n";
        } else {
            result += c;
        }
    }
    return result;
}

std::string RemoveLineFeeds(std::string_view text)
{
    // Only the LF of a CR LF pair goes, which leaves CR as the line end.
    return RemoveChar(text, '\n');
}

std::string RemoveAmpersands(std::string_view text)
{
    // Doubled ampersands vanish as well: "R&&D" becomes "RD".
    return RemoveChar(text, '&');
}

std::string RemoveChar(std::string_view text, char byte)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != byte)
            result += c;
    return result;
}

std::string ReplaceAllExact(std::string_view text, std::string_view search, std::string_view replacement)
{
    // An empty search would match at pos again and again without moving on, and the loop below
    // would not end.
    if (search.empty())
        return std::string(text);
    std::string result;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = text.find(search, pos);
        if (found == std::string_view::npos)
            break;
        result.append(text.substr(pos, found - pos));
        result.append(replacement);
        // Continues behind the match in the source, so inserted text is not searched: "aaa" with
        // "aa" replaced by "b" gives "ba".
        pos = found + search.size();
    }
    result.append(text.substr(pos));
    return result;
}

namespace {

// White space and ASCII punctuation other than the apostrophe and the
// underscore end a word; bytes 0x80 and above belong to words.
bool IsWordBreak(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    // Decided before MQMacRoman is asked, so its classes for bytes from 0x80 up play no part, and
    // "don't" stays one word.
    if (c >= 0x80 || c == '\'' || c == '_')
        return false;
    return MQMacRoman::IsSpace(c) || MQMacRoman::IsPunct(c);
}

} // namespace

std::vector<MQReplacement> FindReplacements(std::string_view text, std::string_view search,
                                            std::string_view replacement, bool keepCapitals, bool wholeWords)
{
    std::vector<MQReplacement> found;
    if (search.empty())
        return found;
    // The conversion replaces byte for byte, so an offset found in upperText is valid in text too.
    const std::string upperText = UpperCopy(text);
    const std::string upperSearch = UpperCopy(search);
    const std::string upperReplacement = UpperCopy(replacement);

    std::size_t pos = 0;
    for (;;) {
        const std::size_t p = upperText.find(upperSearch, pos);
        if (p == std::string::npos)
            return found;
        const std::size_t after = p + search.size();
        // Both neighbours must be word breaks or the ends of the text: "cat" counts in "cat, dog"
        // but not in "cats".
        const bool counts = !wholeWords || ((p == 0 || IsWordBreak(text[p - 1])) &&
                                            (after == text.size() || IsWordBreak(text[after])));
        if (!counts) {
            // Look again one byte on: skipping by the search's length
            // could jump over a real occurrence.
            pos = p + 1;
            continue;
        }
        // Two capitals at the start of the match stand for all capitals: replacing "colour" by
        // "color" turns "COLOUR" into "COLOR", but "Colour" into "color". A one-byte search is
        // left out, as text[p + 1] would lie outside the match.
        const bool capitals = keepCapitals && search.size() >= 2 &&
                              MQMacRoman::IsUpper(static_cast<unsigned char>(text[p])) &&
                              MQMacRoman::IsUpper(static_cast<unsigned char>(text[p + 1]));
        found.push_back({p, search.size(), std::string(capitals ? std::string_view(upperReplacement) : replacement)});
        pos = after;
    }
}

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement, bool keepCapitals,
                bool wholeWords)
{
    // Finding every place before editing means that inserted text is not searched, even when the
    // replacement contains the search.
    const std::vector<MQReplacement> found = FindReplacements(text, search, replacement, keepCapitals, wholeWords);
    // From the end, so that the offsets before each edit stay true.
    for (auto r = found.rbegin(); r != found.rend(); ++r)
        text.replace(r->offset, r->length, r->text);
}

std::string ReplaceRepeatedly(std::string_view text, std::string_view search, std::string_view replacement)
{
    if (search == replacement || search.empty())
        return std::string(text);
    // A replacement that holds the search would grow without end; one pass
    // is the most that can be done with it.
    if (replacement.find(search) != std::string_view::npos)
        return ReplaceAllExact(text, search, replacement);

    std::string result(text);
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = result.find(search, from);
        if (p == std::string::npos)
            return result;
        // With two blanks replaced by one, "a    b" shrinks from four blanks to three, two and
        // one, matching at offset 1 each time.
        result.replace(p, search.size(), replacement);
        // Nothing before p matched, so a new occurrence must overlap the
        // replacement: searching from here finds what a search from the
        // start would.
        from = p >= search.size() - 1 ? p - (search.size() - 1) : 0;
    }
}

int StringToInt(std::string_view text)
{
    int value = 0;
    // Text after the digits is ignored, so "12pt" gives 12. The fallback is also a valid result:
    // "-1" and "abc" both give -1.
    return ReadInteger(text, value) ? value : -1;
}

long StringToLong(std::string_view text)
{
    long value = 0;
    // Falls back to 0 where StringToInt falls back to -1.
    return ReadInteger(text, value) ? value : 0;
}

double StringToFloat(std::string_view text)
{
    // from_chars ignores the locale, so "1.5" reads the same everywhere.
    text = SkipLeadingSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
        // from_chars accepts a minus sign of its own, so without this test "--5" would be negated
        // twice and read as 5.
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            return 0;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An unmoved ptr means that no number was found. "1e400" is beyond a double and gives 0, while
    // "1e39" fits a double but no float and becomes infinity below.
    if (ptr == text.data() || ec == std::errc::result_out_of_range)
        return 0;
    // Kept to float precision, as a 32-bit read would give.
    float single;
    // Converting a double beyond the range of float is undefined, so the range is tested before
    // the cast.
    if (std::isnan(value) || std::fabs(value) <= std::numeric_limits<float>::max())
        single = static_cast<float>(value);
    else
        single = std::numeric_limits<float>::infinity();
    return negative ? -double(single) : double(single);
}

double StringToRoundedDouble(std::string_view text, int decimals)
{
    const double f = StringToFloat(text);
    const double scale = std::pow(10.0, decimals);
    // "2.36" with one decimal goes through 23.6, 24.1 and 24 to 2.4.
    return std::trunc(f * scale + 0.5) / scale;
}

int RoundToInt(double value)
{
    // NaN fails every comparison below and would reach the final cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    double result;
    if (value >= 0) {
        result = std::trunc(value + 0.5);
    } else {
        const double y = value - 0.5;
        // Halves go upward below zero too: -2.5 gives y = -3, a whole number, and so -2, while
        // -2.6 gives y = -3.1 and so -3.
        result = std::trunc(y) == y ? y + 1 : std::trunc(y);
    }
    // Out-of-range values saturate rather than being undefined.
    if (result >= double(INT_MAX))
        return INT_MAX;
    if (result <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(result);
}

std::string PointsToInchesText(double points)
{
    // The same text on every machine, whatever the locale's decimal point.
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, points / 72.0, std::chars_format::fixed, 2);
    // to_chars reports an error when the text does not fit the buffer, as for 1e100 points.
    if (ec != std::errc())
        return {};
    return std::string(buffer, ptr);
}

std::string FormatNumberWithGrouping(int value)
{
    const lconv* conventions = std::localeconv();
    // The "C" locale, in force until setlocale is called, has an empty separator, so the digits
    // then come back ungrouped.
    return FormatNumberWithGrouping(value, conventions && conventions->thousands_sep ? conventions->thousands_sep : "");
}

std::string FormatNumberWithGrouping(int value, std::string_view separator)
{
    const std::string digits = std::to_string(value);
    if (separator.empty())
        return digits;
    // The sign is set aside so that it is not counted as a digit when the groups are formed.
    const std::size_t signLength = value < 0 ? 1 : 0;
    std::string result = digits.substr(0, signLength);
    const std::size_t count = digits.size() - signLength;
    for (std::size_t i = 0; i < count; ++i) {
        // A separator goes where a multiple of three digits remains: in 1234567 before i = 1 and i
        // = 4. The test i > 0 keeps 123456 from starting with one.
        if (i > 0 && (count - i) % 3 == 0)
            result.append(separator);
        result += digits[signLength + i];
    }
    return result;
}

std::string GetTodayDateText()
{
    const auto& provider = TodayDateTextProvider();
    // Calling an empty std::function throws, so a provider that was not set is answered with "".
    return provider ? provider() : std::string();
}

void SetTodayDateTextProvider(std::function<std::string()> provider)
{
    TodayDateTextProvider() = std::move(provider);
}

std::string GetExtensionText(std::string_view text)
{
    const std::size_t dot = text.rfind('.');
    // The last dot counts wherever it stands: "a.tar.gz" gives "gz". A text ending in a dot gives
    // "", the same as one without a dot.
    return dot == std::string_view::npos ? std::string() : std::string(text.substr(dot + 1));
}
