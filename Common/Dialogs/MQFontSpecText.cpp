// The font's description.
#include "Common/Dialogs/MQFontSpecText.h"

#include "Common/Framework/MQFontSpec.h"

#include <cstdint>
#include <utility>

// Tests the font's style bits against a fixed table, so the styles come out in the table's order:
// a bold, underlined Courier of 12 points reads "Courier 12, Bold, Underline".
std::string FormatFontSpecText(const MQFontSpec& font)
{
    static const std::pair<std::uint32_t, const char*> kStyles[] = {
        {MQFontSpec::kBold, "Bold"},
        {MQFontSpec::kItalic, "Italic"},
        {MQFontSpec::kUnderline, "Underline"},
        {MQFontSpec::kDoubleUnderline, "Double Underline"},
        {MQFontSpec::kWordUnderline, "Word Underline"},
        {MQFontSpec::kDottedUnderline, "Dotted Underline"},
        {MQFontSpec::kStrikeout, "Strike Out"},
        {MQFontSpec::kSuperscript, "Superscript"},
        {MQFontSpec::kSubscript, "Subscript"},
        {MQFontSpec::kAllCaps, "All Caps"},
        {MQFontSpec::kAllLower, "All Lower Case"},
        {MQFontSpec::kSmallCaps, "Small Caps"},
    };
    std::string text = font.GetName() + " " + std::to_string(font.GetSize());
    // Each kind of underline has its own row, so a font with two of these bits set lists both.
    for (const auto& [bit, name] : kStyles) {
        if ((font.GetStyle() & bit) != 0)
            text += std::string(", ") + name;
    }
    return text;
}
