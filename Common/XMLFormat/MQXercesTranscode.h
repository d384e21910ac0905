// Mac Roman text to and from the 16-bit characters of Xerces-C, through our
// own tables rather than the library's locale-dependent transcoder.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace MQXercesTranscode {

// With clean, drops what XML 1.0 cannot hold (controls other than TAB, LF, CR).
std::u16string ToXMLCh(std::string_view macRoman, bool clean);
// Characters without a Mac Roman form become '?'.
std::string FromXMLCh(const char16_t* text);
MQString Clean(const MQString& text);

// The UTF-8 form of Mac Roman text; with clean, as ToXMLCh.
std::string ToUtf8(std::string_view macRoman, bool clean);
// Between the library's 16-bit characters and UTF-8, pairs of surrogates
// as one character; from the library, what XML 1.0 cannot hold is dropped.
std::string Utf8FromXMLCh(const char16_t* text);
// The same for a text of the given length, appended to out.
void AppendUtf8FromXMLCh(std::string& out, const char16_t* text, std::size_t length);
std::u16string XMLChFromUtf8(std::string_view utf8);

} // namespace MQXercesTranscode
