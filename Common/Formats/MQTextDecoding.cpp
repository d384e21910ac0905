/*
 * Turns bytes of unknown encoding into Mac Roman text. Decode asks Guess for the encoding and
 * converts by it; Guess accepts well-formed UTF-8 outright and otherwise adds up Plausibility
 * scores for the high bytes under the two single-byte readings. Both use WindowsToMac, so a byte
 * is scored as the character it would become. Nothing is kept between calls.
 */
#include "Common/Formats/MQTextDecoding.h"

#include "Common/Foundation/MQMacRoman.h"
#include "TelaText/Common/MQTelaTextItems.h"

#include <cstdint>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr char32_t kRightSingleQuote = 0x2019;
constexpr char32_t kLeftDoubleQuote = 0x201C;
constexpr char32_t kRightDoubleQuote = 0x201D;
constexpr char32_t kLeftSingleQuote = 0x2018;

// A high byte read as Windows-1252, as its Mac Roman byte; 0 for the bytes
// 1252 leaves undefined and the characters Mac Roman lacks.
unsigned char WindowsToMac(unsigned char byte)
{
    // byte must be 0x80 or more, or the index goes negative; both callers deal with ASCII first.
    return WindowsToMacRomanTable()[byte - 0x80];
}

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsGap(int c) { return c < 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The five bytes Windows-1252 leaves undefined.
bool IsUndefinedInWindows(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// How much a high byte, read as the Mac Roman character macByte, looks like
// prose between its neighbours (-1 at either end of the text): accented
// lower-case letters inside words and typographic quotes where quotes go
// score; capitals inside lower-case words cost. 0 is a character without a Mac Roman form.
int Plausibility(int macByte, int before, int after)
{
    if (macByte <= 0)
        return 0;
    const auto mac = static_cast<unsigned char>(macByte);
    const char32_t cp = MQMacRoman::ToUnicode(mac);
    // Neighbours are raw bytes and only ASCII letters count as letters, so of two accented letters
    // side by side neither helps the other.
    const bool letterBefore = before >= 0 && IsAsciiLetter(static_cast<unsigned char>(before));
    const bool letterAfter = after >= 0 && IsAsciiLetter(static_cast<unsigned char>(after));
    const bool lowerBefore = before >= 0 && IsAsciiLower(static_cast<unsigned char>(before));
    const bool lowerAfter = after >= 0 && IsAsciiLower(static_cast<unsigned char>(after));
    const bool upperNear = (before >= 0 && IsAsciiUpper(static_cast<unsigned char>(before))) ||
                           (after >= 0 && IsAsciiUpper(static_cast<unsigned char>(after)));
    // The curly apostrophe inside "don't" scores 3; one after a letter and before a gap scores 1,
    // as it may also be a closing quote.
    if (cp == kRightSingleQuote)
        return letterBefore && letterAfter ? 3 : (letterBefore && IsGap(after) ? 1 : 0);
    if (cp == kLeftDoubleQuote || cp == kLeftSingleQuote)
        return IsGap(before) && !IsGap(after) ? 2 : 0;
    if (cp == kRightDoubleQuote)
        return !IsGap(before) && (IsGap(after) || after == '.' || after == ',') ? 2 : 0;
    if (MQMacRoman::IsLower(mac))
        return lowerBefore || lowerAfter || (letterBefore && !letterAfter) ? 2 : 0;
    // A capital after a lower-case letter costs 2 when another lower-case letter follows and 1
    // otherwise; with none before it, an ASCII capital on either side earns 1, as in a word all in
    // capitals.
    if (MQMacRoman::IsUpper(mac)) {
        if (lowerBefore)
            return lowerAfter ? -2 : -1;
        return upperNear ? 1 : 0;
    }
    return 0;
}

// 0 marks a byte that cannot begin a sequence: a continuation byte, 0xC0, 0xC1, or 0xF5 and up.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

bool MQTextDecoding::IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = SequenceLength(lead);
        // The length is checked before any following byte is read: a text ending in a lone 0xC3
        // wants two bytes, has one, and is refused.
        if (n == 0 || i + n > bytes.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        if (n > 2) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // Overlong forms, surrogates and values past U+10FFFF.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
                return false;
        }
        i += n;
    }
    return true;
}

MQTextEncoding MQTextDecoding::Guess(std::string_view bytes)
{
    // Plain ASCII and an empty text pass here too, so the scoring below has at least one high byte
    // to go on.
    if (IsValidUtf8(bytes))
        return MQTextEncoding::kUtf8;
    long windows = 0;
    long mac = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80)
            continue;
        const int before = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : -1;
        const int after = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : -1;
        // A 1252 character Mac Roman lacks tells nothing; an undefined byte
        // tells against 1252.
        windows += IsUndefinedInWindows(byte) ? -5 : Plausibility(WindowsToMac(byte), before, after);
        // For "caf" and a final 0x8E, Mac Roman reads é after a lower-case letter and scores 2,
        // while 1252 reads Ž, which Mac Roman lacks, and scores 0: Mac Roman wins.
        mac += Plausibility(byte, before, after);
    }
    return mac > windows ? MQTextEncoding::kMacRoman : MQTextEncoding::kWindows1252;
}

MQDecodedText MQTextDecoding::Decode(std::string_view bytes)
{
    MQDecodedText decoded;
    decoded.encoding = Guess(bytes);
    switch (decoded.encoding) {
    case MQTextEncoding::kUtf8: {
        // Left in place, the mark would be converted as part of the text. substr stops at the end,
        // so a shorter text simply compares unequal.
        if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            bytes.remove_prefix(kByteOrderMark.size());
        MQMacRoman::ScriptText script = MQMacRoman::ToScriptText(bytes, '?');
        decoded.text = std::move(script.text);
        decoded.unheld = script.unheld;
        break;
    }
    case MQTextEncoding::kWindows1252:
        decoded.text.reserve(bytes.size());
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                decoded.text.push_back(c);
                continue;
            }
            const unsigned char mac = WindowsToMac(byte);
            // Undefined bytes and characters Mac Roman lacks are counted alike; each still yields
            // one byte, so the text keeps its length.
            if (mac == 0)
                ++decoded.unheld;
            decoded.text.push_back(mac == 0 ? '?' : static_cast<char>(mac));
        }
        break;
    case MQTextEncoding::kMacRoman:
        // Already in the wanted encoding: copied as it is, with unheld left at 0.
        decoded.text.assign(bytes);
        break;
    }
    return decoded;
}
