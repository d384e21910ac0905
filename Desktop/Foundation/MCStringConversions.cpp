// Mac Roman conversions through the core's one table.
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "Desktop/Foundation/MCCStringConversion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>


QString StringWithStdString(const std::string& text)
{
    if (text.empty())
        return QString(QLatin1String(""));
    return MacRomanToQString(text.c_str());
}

QString StringWithMQString(const MQString& text) { return StringWithStdString(text.str()); }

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
