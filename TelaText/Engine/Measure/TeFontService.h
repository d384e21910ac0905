// Fonts as the platform layer measures and draws with them: one Mac Roman
// byte is one character is one glyph, advances add up without kerning or
// ligatures, and a font opens at a pixel size equal to its point size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

constexpr std::uint32_t kTeFontItalic = 1;
constexpr std::uint32_t kTeFontBold = 2;

struct TeFontMetrics {
    double ascent;
    double descent;
    double leading;
    double max_width; // width of the font's bounding box
};

class TeFont {
public:
    virtual ~TeFont();
    // The family name (UTF-8) as the font reports it; measuring asks for
    // it on every piece, so it is kept, not made anew.
    virtual const std::string& FamilyName() const = 0;
    virtual double PixelSize() const = 0;
    virtual std::uint32_t Traits() const = 0;
    virtual TeFontMetrics Metrics() const = 0;
    // The advance of each byte's glyph.
    virtual void Advances(const std::uint8_t* text, std::int32_t count, double* out) const = 0;
    virtual void GlyphIds(const std::uint8_t* text, std::int32_t count, std::uint32_t* out) const = 0;
    // Glyphs of Unicode code points, 0 where the font has none: the marks
    // of invisible characters come from a Unicode font. By default through
    // the Mac Roman form of each code point.
    virtual void GlyphIdsForCodePoints(const char32_t* codePoints, std::int32_t count, std::uint32_t* out) const;
    // The same face at another size.
    virtual std::shared_ptr<TeFont> AtSize(double pixelSize) const = 0;
};

class TeFontService {
public:
    virtual ~TeFontService();
    // A family (UTF-8) with traits at a pixel size; none when it cannot be
    // made.
    virtual std::shared_ptr<TeFont> Open(const std::string& family, double pixelSize, std::uint32_t traits) = 0;
    // The font that stands in for one that cannot be made; never none.
    virtual std::shared_ptr<TeFont> Fallback(double pixelSize, std::uint32_t traits) = 0;
    virtual bool IsInstalled(const std::string& family) = 0;
};
