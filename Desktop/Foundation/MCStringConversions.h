// Core text (Mac Roman bytes) to and from Qt strings at the desktop boundary.
#pragma once

#include "Common/Foundation/MQMacRoman.h"

#include <QString>
#include <QStringList>

#include <string>

class MQString;
class QFont;
class QSizeF;

// The bytes up to the first NUL read as Mac Roman; an empty text gives an
// empty (never null) string.
QString StringWithStdString(const std::string& text);
QString StringWithMQString(const MQString& text);
// Mac Roman bytes; characters without a Mac Roman form become "?" (the
// strict form, giving "" instead, is CFStringToMQString).
std::string StdString(const QString& string);
// Text a writer brings into a script (typed, pasted, dropped): what Mac
// Roman cannot hold is left out and counted (MQTellLeftOut tells it).
MQMacRoman::ScriptText MCScriptText(const QString& string);
bool IsEqualToStdString(const QString& string, const std::string& text);
// The size of the string drawn in the font alone.
QSizeF CalcSizeWithFont(const QString& string, const QFont& font);

// A path as the operating system spells it (its native bytes), and back.
std::string MCNativePath(const QString& path);
QString MCPathFromNative(const std::string& path);

// A list of file paths as one preference value: each path in UTF-8 followed
// by a NUL (which no path holds); empty entries are skipped on reading.
std::string MCDataFromPaths(const QStringList& paths);
QStringList MCPathsFromData(const std::string& bytes);
