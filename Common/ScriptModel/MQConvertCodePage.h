// Texts of files written on Windows carry Windows-1252 bytes; the core's
// text is Mac Roman.
#pragma once

#include <string>

// Converts in place through the text engine's table: bytes below 128 stay,
// bytes of 128 and above become their Mac Roman counterpart, or the engine's
// replacement character where there is none. The length never changes.
void ConvertCodePage(std::string& text);
