// The characters of an RTF file, as Mac Roman paragraphs, and the runs of
// their format: what opening RTF as a script or as a text reads. Hostile input is
// bounded: nesting, control word names and their parameters have limits,
// and reading stops at the end of the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The format in force from one offset of the text on.
struct MQRTFRun {
    std::int32_t start = 0;
    std::string fontName = "Courier Marrowquill";
    int size = 12;
    // The text engine's style bits: 0x1 bold, 0x2 italic, 0x4 underline,
    // 0x80 double, 0x100 word, 0x200 dotted underline, 0x800 strikeout,
    // 0x8000 all capitals.
    std::int32_t style = 0;
    // 0 left, 1 centred, 2 right, 3 justified.
    int alignment = 0;
    // Element type code: 2 General, 3 Scene Heading, 4 Action, 5 Character,
    // 6 Parenthetical, 7 Dialogue, 8 Transition.
    int element = 2;
    // Points; -1 unset. The right indent is from the right margin.
    int firstIndent = -1;
    int leftIndent = -1;
    int rightIndent = -1;

    bool SameFormat(const MQRTFRun& other) const;
};

struct MQRTFTextResult {
    // Mac Roman; CR ends a paragraph.
    std::string text;
    // In order of their starts; the first starts at 0 when there is text.
    std::vector<MQRTFRun> runs;
    // Characters Mac Roman cannot hold, each now "?".
    int unheld = 0;

    // The text as a plain text shows it: runs in all capitals upper-cased.
    std::string PlainText() const;
};

namespace MQRTFText {

// The element a style sheet name stands for, or 0 for an empty name.
int ElementOfStyleName(const std::string& name);

inline constexpr int kMaxDepth = 1000;
inline constexpr std::size_t kMaxNameLength = 32;
inline constexpr std::size_t kMaxParameterDigits = 10;

// Whether the bytes start (line ends aside) with "{".
bool LooksLikeRTF(std::string_view bytes);

// Raises MQException ("Corrupted file") for bytes that do not start with
// "{" or nest deeper than kMaxDepth.
MQRTFTextResult Read(std::string_view bytes);

} // namespace MQRTFText
