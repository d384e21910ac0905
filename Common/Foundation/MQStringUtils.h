// Free helpers on narrow (Mac Roman) std::string text: case, quotes,
// trimming, comparison, replacement, splitting and number text.
#pragma once

#include "Common/Foundation/MQMacRoman.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Tab, carriage return and blank; line feed is deliberately not white space here.
inline constexpr std::string_view kWhitespaceChars = "\t\r ";

// Case follows the Mac Roman tables, never the C locale, so that results
// are the same on every machine.
std::string UpperCopy(std::string_view text);
template <class It>
void ToUpperRange(It begin, It end)
{
    for (; begin != end; ++begin)
        *begin = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(*begin)));
}

template <class It>
void ToLowerRange(It begin, It end)
{
    for (; begin != end; ++begin)
        *begin = static_cast<char>(MQMacRoman::ToLower(static_cast<unsigned char>(*begin)));
}

// Only ASCII letters change; any byte that is not an ASCII letter, digit or
// apostrophe starts a new word (so o'neil-smith becomes O'neil-Smith).
template <class It>
void ToTitleCaseRange(It begin, It end)
{
    auto asciiAlnum = [](unsigned char c) { return c < 0x80 && MQMacRoman::IsAlnum(c); };
    bool wordStart = true;
    for (; begin != end; ++begin) {
        unsigned char c = static_cast<unsigned char>(*begin);
        if (!asciiAlnum(c) && c != '\'')
            wordStart = true;
        if (c < 0x80 && MQMacRoman::IsLetter(c))
            c = wordStart ? MQMacRoman::ToUpper(c) : MQMacRoman::ToLower(c);
        *begin = static_cast<char>(c);
        if (asciiAlnum(c))
            wordStart = false;
    }
}

// A typographic single or double quote as the straight one; any other
// byte as it is.
constexpr unsigned char StraightQuote(unsigned char c)
{
    if (c == 0xD4 || c == 0xD5)
        return '\'';
    if (c == 0xD2 || c == 0xD3)
        return '"';
    return c;
}

// Typographic single and double quotes become straight ones.
template <class It>
void StraightenQuotesRange(It begin, It end)
{
    for (; begin != end; ++begin)
        *begin = static_cast<char>(StraightQuote(static_cast<unsigned char>(*begin)));
}

// A straight quote at the start or after white space opens, any other closes.
template <class It>
void SmartenQuotesRange(It begin, It end)
{
    bool opening = true;
    for (; begin != end; ++begin) {
        unsigned char c = static_cast<unsigned char>(*begin);
        if (c == '"')
            c = opening ? 0xD2 : 0xD3;
        else if (c == '\'')
            c = opening ? 0xD4 : 0xD5;
        *begin = static_cast<char>(c);
        opening = MQMacRoman::IsSpace(c);
    }
}

void TrimLeft(std::string& text, std::string_view set = kWhitespaceChars);
void TrimRight(std::string& text, std::string_view set = kWhitespaceChars);
void Trim(std::string& text, std::string_view set = kWhitespaceChars);

std::string IntToString(int value);
std::string LongToString(long value);
// The value of a hexadecimal digit of either case, or -1.
int HexDigitValue(char c);
// printf into a 1000-byte buffer; longer output is cut to 999 bytes.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Like strncasecmp over the longer length: a shorter text that is a prefix is less.
int CompareIgnoringCase(std::string_view a, std::string_view b);
// Index of the first occurrence or -1. An empty search is found at 0, except
// that ignoring case it is not found in an empty text.
int FindText(std::string_view text, std::string_view search, bool ignoreCase);
bool IsAllUpperCase(std::string_view text);

// buffer receives a length byte and min(length, 255) bytes.
void CopyToPascal(std::string_view text, std::span<unsigned char, 256> buffer);
// The Pascal string's bytes, cut at the first NUL byte.
std::string PascalToString(const unsigned char* pascal);
void PascalStringCopy(std::span<unsigned char, 256> destination, const unsigned char* pascal);

// Pieces between bytes that equal a one-byte separator; empty pieces are dropped.
std::vector<std::string> SplitString(std::string_view text, const std::vector<std::string>& separators);
std::string ConvertLineEndingsToCRLF(std::string_view text);
std::string RemoveLineFeeds(std::string_view text);
std::string RemoveAmpersands(std::string_view text);
std::string RemoveChar(std::string_view text, char byte);

// Every occurrence, case-sensitive, left to right, not looking inside what was inserted.
std::string ReplaceAllExact(std::string_view text, std::string_view search, std::string_view replacement);
// Case-insensitive replacement in place. keepCapitals upper-cases the
// replacement where the replaced text starts with two capitals; wholeWords
// replaces only occurrences that are whole words.
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement, bool keepCapitals,
                bool wholeWords);
// What ReplaceAll would replace, as ranges of the unchanged text in order,
// each with its replacement: for texts whose styling must stay, edited
// range by range.
struct MQReplacement {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string text;
};
std::vector<MQReplacement> FindReplacements(std::string_view text, std::string_view search,
                                            std::string_view replacement, bool keepCapitals, bool wholeWords);
// Replaces the first occurrence until none is left, so that results that form
// new occurrences are replaced too (four blanks to one with "  " -> " ").
std::string ReplaceRepeatedly(std::string_view text, std::string_view search, std::string_view replacement);

// "%d" reading: -1 when no number can be read.
int StringToInt(std::string_view text);
// Decimal; 0 when no number can be read.
long StringToLong(std::string_view text);
// Read as a 32-bit float; 0 when no number can be read.
double StringToFloat(std::string_view text);
double StringToRoundedDouble(std::string_view text, int decimals);
// Nearest integer, halves toward positive infinity.
int RoundToInt(double value);
std::string PointsToInchesText(double points);

// Grouped with the thousands separator of the C library's current locale.
std::string FormatNumberWithGrouping(int value);
std::string FormatNumberWithGrouping(int value, std::string_view separator);

// Today's date in the platform's short date style; empty until the platform
// installs a provider.
std::string GetTodayDateText();
void SetTodayDateTextProvider(std::function<std::string()> provider);

// The bytes after the last '.'; empty when there is none.
std::string GetExtensionText(std::string_view text);
