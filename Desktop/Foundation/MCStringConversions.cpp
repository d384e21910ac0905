// Mac Roman conversions through the core's one table.
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "Desktop/Foundation/MCCStringConversion.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>


QString StringWithStdString(const std::string& text)
{
    if (text.empty())
        return QString(QLatin1String(""));
    // Only a pointer is handed over, without a length, which is why a NUL inside the text ends the
    // result.
    return MacRomanToQString(text.c_str());
}

QString StringWithMQString(const MQString& text) { return StringWithStdString(text.str()); }

std::string StdString(const QString& string)
{
    // The bytes need a named local, since the view passed on only points into them.
    const QByteArray utf8 = string.toUtf8();
    return MQMacRoman::ToScriptText(std::string_view(utf8.constData(), std::size_t(utf8.size())), '?').text;
}

MQMacRoman::ScriptText MCScriptText(const QString& string)
{
    const QByteArray utf8 = string.toUtf8();
    // Passing no substitute asks for characters to be left out, and the whole result is returned
    // so that the caller gets the count as well.
    return MQMacRoman::ToScriptText(std::string_view(utf8.constData(), std::size_t(utf8.size())), std::nullopt);
}

// Compared on the Qt side, so a character Mac Roman cannot hold does not match a "?" in the text.
bool IsEqualToStdString(const QString& string, const std::string& text) { return string == StringWithStdString(text); }

QSizeF CalcSizeWithFont(const QString& string, const QFont& font)
{
    // The single-line flag treats line breaks as spaces, so the height is that of one line.
    return QFontMetricsF(font).size(Qt::TextSingleLine, string);
}

std::string MCNativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString MCPathFromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string MCDataFromPaths(const QStringList& paths)
{
    std::string bytes;
    for (const QString& path : paths) {
        bytes += path.toUtf8().toStdString();
        // The last path gets its NUL too, because the reader takes only what a NUL ends: "/a" and
        // "/b" become the six bytes "/a\0/b\0".
        bytes += '\0';
    }
    return bytes;
}

QStringList MCPathsFromData(const std::string& bytes)
{
    QStringList paths;
    std::size_t start = 0;
    // For "/a\0\0/b\0" the NULs are found at 2, 3 and 6: the first gives "/a", the second has
    // nothing before it and is skipped, the third gives "/b". Bytes after the last NUL are not
    // returned.
    for (std::size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
        if (end > start)
            paths << QString::fromUtf8(bytes.data() + start, static_cast<qsizetype>(end - start));
        start = end + 1;
    }
    return paths;
}
