// Mac Roman conversions through the core's one table.
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>

#include <cstring>

QString StringWithStdString(const std::string& text)
{
    if (text.empty())
        return QString(QLatin1String(""));
    const std::string utf8 = MQMacRoman::ToUtf8(text);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString StringWithMQString(const MQString& text)
{
    return StringWithStdString(std::string(text.c_str(), ::strnlen(text.c_str(), text.length())));
}

std::string StdString(const QString& string)
{
    const QByteArray utf8 = string.toUtf8();
    return MQMacRoman::FromUtf8Lossy(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

bool IsEqualToStdString(const QString& string, const std::string& text) { return string == StringWithStdString(text); }

QSizeF CalcSizeWithFont(const QString& string, const QFont& font)
{
    return QFontMetricsF(font).size(Qt::TextSingleLine, string);
}
