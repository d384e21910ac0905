// Style shortcuts over the masked style and font calls.
#include "TelaText/Engine/Format/TeStyleShortcuts.h"

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// attribute is a bit number, and the shift is done on an unsigned 32-bit one, so it has to stay
// within 0 to 31.
constexpr std::uint32_t Bit(int attribute)
{
    return std::uint32_t{1} << attribute;
}

constexpr std::int16_t kSmallCapsPercent = 75;
constexpr std::int16_t kShiftPoints = 3;

// The extra word plays no part, so a selection whose colours differ in that word alone still
// counts as uniform.
bool ColorUniform(const TeColor& mask)
{
    return mask.red != 0 && mask.green != 0 && mask.blue != 0;
}

// Only the one colour gets a non-zero mask. Style and mask are zero elsewhere, so the masked call
// leaves the rest of the format alone.
void SetColor(TeMemRef record, const TeCanvasColor& color, const TeSelectPair* range, std::int16_t drawMode,
              bool foreground)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    TeColor rgb{};
    TeMacColorToRGB(color, rgb);
    rgb.extra = 0;
    constexpr TeColor all{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    (foreground ? style.foreground : style.background) = rgb;
    (foreground ? mask.foreground : mask.background) = all;
    TeSetStyleRecord(record, range, style, mask, drawMode);
}

// out is filled even when the answer is false, so a caller must test the answer before taking the
// colour as that of the whole selection.
bool GetColor(TeMemRef record, TeCanvasColor& out, bool foreground)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeGetStyleRecord(record, nullptr, 0, style, mask);
    TeMacRGBToColor(foreground ? style.foreground : style.background, out);
    return ColorUniform(foreground ? mask.foreground : mask.background);
}

} // namespace

void TeSetFontByName(TeMemRef record, const std::uint8_t* name, const TeSelectPair* range, std::int16_t drawMode)
{
    TeFontRecord font;
    TeFontRecord mask;
    TeFillFont(font, 0);
    // The full mask makes the zeroed fields count as well, which is how the rest of the font is
    // reset along with the name.
    TeFillFont(mask, 0xFF);
    // A prefix of 80 is cut to 63, and the shortened length goes into both the prefix and the
    // copy, so that the two agree.
    const std::uint8_t length = std::min<std::uint8_t>(name[0], kTeMaxFontName);
    font.name[0] = length;
    std::memcpy(font.name + 1, name + 1, length);
    TeSetFontInfo(record, range, font, mask, drawMode);
}

bool TeGetFontName(TeMemRef record, std::uint8_t* out)
{
    TeFontRecord font;
    TeFontRecord mask;
    TeGetFontInfo(record, nullptr, 0, font, mask);
    const std::int32_t length = std::min(TeFontNameLength(font, 0), kTeMaxFontName);
    out[0] = static_cast<std::uint8_t>(length);
    std::memcpy(out + 1, TeFontNameChars(font, 0), static_cast<std::size_t>(length));
    return mask.name[0] != 0;
}

void TeSetTextColor(TeMemRef record, const TeCanvasColor& color, const TeSelectPair* range, std::int16_t drawMode)
{
    SetColor(record, color, range, drawMode, true);
}

void TeSetBackColor(TeMemRef record, const TeCanvasColor& color, const TeSelectPair* range, std::int16_t drawMode)
{
    SetColor(record, color, range, drawMode, false);
}

bool TeGetTextColor(TeMemRef record, TeCanvasColor& out)
{
    return GetColor(record, out, true);
}

bool TeGetBackColor(TeMemRef record, TeCanvasColor& out)
{
    return GetColor(record, out, false);
}

void TeSetPointSize(TeMemRef record, std::int32_t size, const TeSelectPair* range, std::int16_t drawMode)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    // Sizes are 16.16 fixed point: 12 points become 12 << 16, or 786432. The shift is done
    // unsigned because shifting a negative signed value left was undefined before C++20.
    style.style_words[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(size) << 16);
    mask.style_words[1] = -1;
    TeSetStyleRecord(record, range, style, mask, drawMode);
}

bool TeGetPointSize(TeMemRef record, std::int32_t& out)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeGetStyleRecord(record, nullptr, 0, style, mask);
    // Half a point is added before the shift: 12.5 points, stored as 819200, plus 32768 gives
    // 851968, which is 13. The sum is taken in 64 bits so that the largest sizes cannot overflow.
    out = static_cast<std::int32_t>((static_cast<std::int64_t>(style.style_words[1]) + 0x8000) >> 16);
    return mask.style_words[1] != 0;
}

void TeSetStyleBits(TeMemRef record, std::uint32_t bits, std::uint32_t mask, const TeSelectPair* range,
                    std::int16_t drawMode)
{
    TeStyleRecord style;
    TeStyleRecord styleMask;
    TeFillStyle(style, 0);
    TeFillStyle(styleMask, 0);
    // Clearing everything needs no look at the present format: style stays zero and the mask does
    // the work.
    if (!(bits == 0 && mask == 0xFFFFFFFFu)) {
        TeStyleRecord current;
        TeStyleRecord same;
        TeGetStyleRecord(record, range, 0, current, same);
        TeFlagsFromMask(bits, style);
        const std::uint32_t setting = bits & mask;
        // Turning all caps on has to take lower case off. Its bit joins the mask so that the
        // masked call writes it, and zeroing it in current keeps the toggle below from seeing it
        // as on.
        if ((setting & Bit(kTeAttrAllCaps)) != 0 && current.attributes[kTeAttrLowercase] != 0) {
            current.attributes[kTeAttrLowercase] = 0;
            mask |= Bit(kTeAttrLowercase);
        }
        if ((setting & Bit(kTeAttrLowercase)) != 0 && current.attributes[kTeAttrAllCaps] != 0) {
            current.attributes[kTeAttrAllCaps] = 0;
            mask |= Bit(kTeAttrAllCaps);
        }
        // Toggling: an attribute the whole range has goes off. The values
        // count as on or off, so that an amount (75 per cent) toggles too.
        for (int i = 0; i < kTeStyleAttributeCount; ++i) {
            // An attribute on in 5 of 10 characters has same at 0, so it is switched on for all
            // 10. A second call finds it uniform and switches it off.
            if ((setting & Bit(i)) != 0 && same.attributes[i] != 0 && current.attributes[i] != 0)
                style.attributes[i] = 0;
        }
    }
    TeFlagsFromMask(mask & ~Bit(kTeAttrTwelfths), styleMask);
    // The amounts go in after the toggle, so an attribute that was just switched off stays 0 and
    // does not come back as 75.
    if (style.attributes[kTeAttrSmallCaps] != 0)
        style.attributes[kTeAttrSmallCaps] = kSmallCapsPercent;
    for (int shifted : {kTeAttrSuperscript, kTeAttrSubscript}) {
        if (style.attributes[shifted] != 0)
            style.attributes[shifted] = kShiftPoints;
    }
    TeSetStyleRecord(record, range, style, styleMask, drawMode);
}

// An attribute in uniform but not in bits is off throughout. One missing from uniform is mixed,
// whatever bits says about it.
std::uint32_t TeGetStyleBits(TeMemRef record, std::uint32_t& bits, std::uint32_t& uniform)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeGetStyleRecord(record, nullptr, 0, style, mask);
    bits = TeMaskFromFlags(style);
    uniform = TeMaskFromFlags(mask);
    return uniform;
}
