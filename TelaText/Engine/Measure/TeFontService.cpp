// Font and font-service bases.
#include "TelaText/Engine/Measure/TeFontService.h"

#include "Common/Foundation/MQMacRoman.h"

// Gives the font bases their destructors and a default glyph lookup that turns each code point
// into a Mac Roman byte and asks GlyphIds for it.
TeFont::~TeFont() = default;
TeFontService::~TeFontService() = default;

void TeFont::GlyphIdsForCodePoints(const char32_t* codePoints, std::int32_t count, std::uint32_t* out) const
{
    for (std::int32_t i = 0; i < count; ++i) {
        const int byte = MQMacRoman::FromUnicode(codePoints[i]);
        // Glyph 0 stays when the code point has no Mac Roman byte.
        out[i] = 0;
        if (byte >= 0) {
            const auto b = static_cast<std::uint8_t>(byte);
            GlyphIds(&b, 1, &out[i]);
        }
    }
}
