// What a text document does with the native format that its own library
// cannot do, since the format's library sits above it: reading a parsed
// file into it, writing it, and saving a dated copy.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQFileSpec;
class MQTelaDocument;
class MQXMLDocument;

// Shown once, before a file of a newer version is read all the same.
inline constexpr const char* kMQNewerVersionWarning =
    "The file you are opening is of a newer version than the current version of Marrowquill supports. "
    "Some information contained in the file may not be available.";

// Posts "document is being opened", warns about a newer version, reads the
// reader into the document, posts "document has finished opening", then
// lets the document observe its text.
void ReadXML(MQTelaDocument& document, MQXMLDocument& reader);
// The same over a file; false (nothing read) when it is no native document.
bool CheckFileVersion(MQTelaDocument& document, const MQFileSpec& file);
// Through the native writer; replaces the file only once it is complete.
void WriteXML(MQTelaDocument& document, const MQFileSpec& file);

// The name without its last extension, a blank and the local date of the
// time (seconds since 1970) as "%m-%d-%Y": "Pilot 03-05-2024".
MQString DatedCopyName(const MQString& name, std::int64_t seconds);
// Runs the save dialog with only the native format and today's dated name;
// false when nothing was saved.
bool SaveDatedCopy(MQTelaDocument& document);
