// The font dialog's colours and styles.
#include "Common/Dialogs/MQFontDialogChoices.h"

#include "Common/Framework/MQFontDesc.h"

#include <cstring>

namespace MQFontDialogChoices {

// Holds the font dialog's fixed choices and translates between them and font values: colours to
// names and back, box tags to style bits, and style bits to a box's state. Both colour lookups
// walk the one table that Colors builds on its first call and keeps for the program's life, so the
// names and references given out stay valid and are not the caller's to free.
const std::array<NamedColor, kColorCount>& Colors()
{
    static const std::array<NamedColor, kColorCount> colors{{
        {"White", MQColor(65535, 65535, 65535)},
        {"Yellow", MQColor(65535, 65535, 0)},
        {"Orange", MQColor(65535, 51400, 0)},
        {"Red", MQColor(65535, 0, 0)},
        {"Pink", MQColor(65535, 44975, 44975)},
        {"Violet", MQColor(62167, 2134, 34028)},
        {"Blue", MQColor(0, 0, 65535)},
        {"Cyan", MQColor(0, 65535, 65535)},
        {"Light Green", MQColor(7969, 46995, 5169)},
        {"Green", MQColor(0, 65535, 0)},
        {"Brown", MQColor(22016, 11421, 1316)},
        {"Light Brown", MQColor(37079, 29024, 14900)},
        {"Light Gray", MQColor(52000, 52000, 52000)},
        {"Granite", MQColor(32896, 32896, 32896)},
        {"Dark Gray", MQColor(16448, 16448, 16448)},
        {"Black", MQColor(0, 0, 0)},
    }};
    return colors;
}

const char* NameOfColor(const MQColor& color)
{
    for (const NamedColor& named : Colors()) {
        if (named.color == color)
            return named.name;
    }
    return nullptr;
}

bool ColorOfName(const char* name, MQColor& color)
{
    for (const NamedColor& named : Colors()) {
        // Names must match exactly, case included: "white" finds nothing. Null is caught before
        // strcmp, which may not be given it.
        if (name != nullptr && std::strcmp(named.name, name) == 0) {
            color = named.color;
            return true;
        }
    }
    // The caller's colour is left untouched when the name is unknown.
    return false;
}

std::uint32_t StyleBitsForTag(int tag)
{
    // The order is the tags' order, as the tag less one is the index: tag 1 gives bold, tag 12
    // subscript.
    static constexpr std::uint32_t kBits[kStyleBoxCount] = {
        MQFontSpec::kBold,          MQFontSpec::kItalic,        MQFontSpec::kUnderline,
        MQFontSpec::kStrikeout,     MQFontSpec::kAllCaps,       MQFontSpec::kSmallCaps,
        MQFontSpec::kDoubleUnderline, MQFontSpec::kWordUnderline, MQFontSpec::kDottedUnderline,
        MQFontSpec::kAllLower,      MQFontSpec::kSuperscript,   MQFontSpec::kSubscript,
    };
    return tag >= 1 && tag <= kStyleBoxCount ? kBits[tag - 1] : 0;
}

bool IsPlainStyle(std::uint32_t bits)
{
    return bits <= 64;
}

BoxState StateOfStyle(const MQFontDesc& desc, std::uint32_t bits)
{
    // Tested first, so a style that is not set is off whether or not it is valid.
    if ((desc.GetStyle() & bits) == 0)
        return BoxState::kOff;
    return (desc.GetValidStyles() & bits) != 0 ? BoxState::kOn : BoxState::kMixed;
}

} // namespace MQFontDialogChoices
