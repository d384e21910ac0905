// Text from outside the program comes as UTF-8, Windows-1252 or Mac Roman,
// never labelled; the core holds Mac Roman.
#pragma once

#include <string>
#include <string_view>

enum class MQTextEncoding { kUtf8, kWindows1252, kMacRoman };

struct MQDecodedText {
    // Mac Roman.
    std::string text;
    MQTextEncoding encoding = MQTextEncoding::kUtf8;
    // Characters Mac Roman cannot hold, each now "?".
    int unheld = 0;
};

namespace MQTextDecoding {

// Well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Valid UTF-8 (with or without a byte order mark) is UTF-8. Otherwise the
// high bytes are read both ways in their context, and the reading that
// looks more like prose wins; a tie goes to Windows-1252, the commoner.
MQTextEncoding Guess(std::string_view bytes);

MQDecodedText Decode(std::string_view bytes);

} // namespace MQTextDecoding
