#include "Common/XMLFormat/MQXercesTranscode.h"

#include "Common/Foundation/MQMacRoman.h"

namespace MQXercesTranscode {

namespace {
bool IsXMLChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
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
    for (const char16_t* p = text; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        }
        const int byte = MQMacRoman::FromUnicode(c);
        out.push_back(byte < 0 ? '?' : char(byte));
    }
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

} // namespace MQXercesTranscode
