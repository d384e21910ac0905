#include "Common/XMLFormat/MQXercesTranscode.h"

#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace MQXercesTranscode {

namespace {
bool IsXMLChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
// Each character of the 16-bit text, a pair of surrogates as one.
template <class Visit> void ForEachCharacter(const char16_t* p, const char16_t* end, Visit visit)
{
    for (; p != end; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p + 1 != end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        }
        visit(c);
    }
}

// Characters outside printable ASCII, as UTF-8.
void AppendOtherUtf8FromXMLCh(std::string& out, const char16_t* text, const char16_t* end)
{
    ForEachCharacter(text, end, [&out](char32_t c) {
        // Only an XML 1.1 document brings controls (as references): they
        // are left out as writing leaves them out, so that what is read is
        // what a save writes.
        if (!IsXMLChar(c))
            return;
        if (c < 0x80)
            out.push_back(char(c));
        else
            MQMacRoman::AppendUtf8(out, c);
    });
}

} // namespace

std::u16string ToXMLCh(std::string_view macRoman, bool clean)
{
    std::u16string out;
    out.reserve(macRoman.size());
    for (unsigned char byte : macRoman) {
        // Every Mac Roman character lies in the basic plane.
        const char32_t c = MQMacRoman::ToUnicode(byte);
        if (clean && !IsXMLChar(c))
            continue;
        out.push_back(char16_t(c));
    }
    return out;
}

std::string FromXMLCh(const char16_t* text)
{
    std::string out;
    if (!text)
        return out;
    // Names and most values are ASCII, which Mac Roman shares.
    const char16_t* p = text;
    while (*p && *p < 0x80)
        ++p;
    out.reserve(static_cast<std::size_t>(p - text));
    for (const char16_t* q = text; q != p; ++q)
        out.push_back(char(*q));
    if (!*p)
        return out;
    ForEachCharacter(p, p + std::char_traits<char16_t>::length(p), [&out](char32_t c) {
        const int byte = MQMacRoman::FromUnicode(c);
        out.push_back(byte < 0 ? '?' : char(byte));
    });
    return out;
}

MQString Clean(const MQString& text)
{
    std::string out;
    out.reserve(text.str().size());
    for (unsigned char byte : text.str())
        if (IsXMLChar(MQMacRoman::ToUnicode(byte)))
            out.push_back(char(byte));
    return MQString(std::move(out));
}

std::string ToUtf8(std::string_view macRoman, bool clean)
{
    std::string out;
    out.reserve(macRoman.size() + macRoman.size() / 2);
    for (unsigned char byte : macRoman) {
        if (byte < 0x80 && (byte >= 0x20 || byte == 0x9 || byte == 0xA || byte == 0xD)) {
            out.push_back(char(byte));
            continue;
        }
        const char32_t c = MQMacRoman::ToUnicode(byte);
        if (clean && !IsXMLChar(c))
            continue;
        MQMacRoman::AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8FromXMLCh(const char16_t* text)
{
    std::string out;
    if (text)
        AppendUtf8FromXMLCh(out, text, std::char_traits<char16_t>::length(text));
    return out;
}

void AppendUtf8FromXMLCh(std::string& out, const char16_t* text, std::size_t length)
{
    // A script's text is mostly printable ASCII: its runs are copied whole,
    // a character at a time costs a long text's open a good part of its read.
    const char16_t* end = text + length;
    const auto printableAscii = [](char16_t c) { return c >= 0x20 && c < 0x80; };
    out.reserve(out.size() + length);
    while (text != end) {
        const char16_t* run = text;
        while (text != end && printableAscii(*text))
            ++text;
        if (text != run) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(text - run));
            std::transform(run, text, out.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t c) { return static_cast<char>(c); });
        }
        const char16_t* rest = text;
        while (text != end && !printableAscii(*text))
            ++text;
        if (text != rest)
            AppendOtherUtf8FromXMLCh(out, rest, text);
    }
}

std::u16string XMLChFromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; k < length && i + std::size_t(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(length);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

} // namespace MQXercesTranscode
