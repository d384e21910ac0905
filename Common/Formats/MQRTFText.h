// The characters of an RTF file, as Mac Roman paragraphs: what opening RTF
// as a script reads before the lines are classified. Hostile input is
// bounded: nesting, control word names and their parameters have limits,
// and reading stops at the end of the bytes.
#pragma once

#include <string>
#include <string_view>

struct MQRTFTextResult {
    // Mac Roman; CR ends a paragraph.
    std::string text;
    // Characters Mac Roman cannot hold, each now "?".
    int unheld = 0;
};

namespace MQRTFText {

inline constexpr int kMaxDepth = 1000;
inline constexpr std::size_t kMaxNameLength = 32;
inline constexpr std::size_t kMaxParameterDigits = 10;

// Whether the bytes start (line ends aside) with "{".
bool LooksLikeRTF(std::string_view bytes);

// Raises MQException ("Corrupted file") for bytes that do not start with
// "{" or nest deeper than kMaxDepth.
MQRTFTextResult Read(std::string_view bytes);

} // namespace MQRTFText
