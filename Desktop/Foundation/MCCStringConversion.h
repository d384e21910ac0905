// Core text (Mac Roman) to and from the platform's strings, strictly: a
// string with a character that Mac Roman lacks becomes the empty text.
#pragma once

class MQString;
class QString;

// Cut at the first NUL, as the platform's C-string conversion does.
MQString CFStringToMQString(const QString& string);
// The text's bytes up to the first NUL, read as Mac Roman.
QString MQStringToCFString(const MQString& text);
QString MacRomanToQString(const char* text);
