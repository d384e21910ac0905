// What the font dialog offers: its sixteen named text colours (its own:
// the colour menus name theirs differently) and its twelve style boxes,
// each by its tag.
#pragma once

#include "Common/Framework/MQColor.h"

#include <array>
#include <cstdint>

class MQFontDesc;

namespace MQFontDialogChoices {

struct NamedColor {
    const char* name;
    MQColor color;
};
inline constexpr std::size_t kColorCount = 16;
const std::array<NamedColor, kColorCount>& Colors();
// The name of the named colour equal to the colour; null when none is.
const char* NameOfColor(const MQColor& color);
// The colour of the name; false when no colour bears it.
bool ColorOfName(const char* name, MQColor& color);

inline constexpr int kStyleBoxCount = 12;
// The style bits of the box with the tag (1 to 12); 0 for any other tag.
std::uint32_t StyleBitsForTag(int tag);
// Bold, italic and underline: all the plain-styles mode leaves on.
bool IsPlainStyle(std::uint32_t bits);

enum class BoxState { kOff, kOn, kMixed };
// On when the bits are set and valid, mixed when set but not valid.
BoxState StateOfStyle(const MQFontDesc& desc, std::uint32_t bits);

} // namespace MQFontDialogChoices
