// Both directions go through the one Mac Roman table.
#include "Desktop/Foundation/MCCStringConversion.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <QString>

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

QString MQStringToCFString(const MQString& text)
{
    const std::string utf8 = MQMacRoman::ToUtf8(std::string_view(text.c_str(), std::strlen(text.c_str())));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
