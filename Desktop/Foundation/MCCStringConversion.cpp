// Both directions go through the one Mac Roman table.
#include "Desktop/Foundation/MCCStringConversion.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <QString>

#include <algorithm>
#include <cstring>

MQString CFStringToMQString(const QString& string)
{
    if (string.isEmpty())
        return MQString();
    const QByteArray utf8 = string.toUtf8();
    std::string text = MQMacRoman::FromUtf8Strict(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return MQString(std::move(text));
}

QString MQStringToCFString(const MQString& text) { return MacRomanToQString(text.c_str()); }

QString MacRomanToQString(const char* text)
{
    const std::string_view bytes(text, std::strlen(text));
    // Mac Roman's lower half is ASCII, as Latin-1's is: menu titles and
    // captions, made on every key, mostly need no table.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    const std::string utf8 = MQMacRoman::ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
