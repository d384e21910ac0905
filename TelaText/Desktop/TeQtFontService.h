// The engine's fonts on Qt: QRawFont without hinting at a pixel size equal
// to the point size. One Mac Roman byte is one character is one glyph;
// advances are the design advances, without kerning or ligatures, so that
// a glyph can be drawn exactly where measuring put it.
#pragma once

#include "TelaText/Engine/Measure/TeFixedFontService.h"
#include "TelaText/Engine/Measure/TeFontService.h"

#include <QRawFont>

#include <array>
#include <memory>
#include <string>

class QFont;

class TeQtFont : public TeFont {
public:
    // The glyphs and reference advances of the 256 bytes, shared by every
    // size of one face.
    struct Face;

    TeQtFont(std::shared_ptr<const Face> face, double pixelSize, std::uint32_t traits);
    ~TeQtFont() override;

    const std::string& FamilyName() const override;
    double PixelSize() const override { return mPixelSize; }
    std::uint32_t Traits() const override { return mTraits; }
    TeFontMetrics Metrics() const override;
    void Advances(const std::uint8_t* text, std::int32_t count, double* out) const override;
    void GlyphIds(const std::uint8_t* text, std::int32_t count, std::uint32_t* out) const override;
    // Straight from the face's character map: marks such as U+21B5 have no
    // Mac Roman form.
    void GlyphIdsForCodePoints(const char32_t* codePoints, std::int32_t count, std::uint32_t* out) const override;
    std::shared_ptr<TeFont> AtSize(double pixelSize) const override;

    // The face at this size, for drawing.
    const QRawFont& RawFont() const { return mRaw; }
    // How far the ink of these glyphs can reach from their origins at this
    // size: above and below the baseline, and to either side; false when
    // the face has no header table to bound its glyphs by.
    bool InkReach(const std::uint32_t* glyphs, std::int32_t count, double& above, double& below,
                  double& aside) const;

    // A font for a Qt font (its family, weight and slant; the size given
    // here); none when Qt has no face for it.
    static std::shared_ptr<TeQtFont> FromFont(const QFont& font, double pixelSize, std::uint32_t traits);

private:
    std::shared_ptr<const Face> mFace;
    QRawFont mRaw;
    double mPixelSize;
    std::uint32_t mTraits;
};

class TeQtFontService : public TeFontService {
public:
    // Registers the shipped fonts (the screenplay font) first.
    TeQtFontService();

    // None for a family the font database does not hold: Qt would quietly
    // substitute another, and the engine must know.
    std::shared_ptr<TeFont> Open(const std::string& family, double pixelSize, std::uint32_t traits) override;
    // The screenplay font, else the system's general font.
    std::shared_ptr<TeFont> Fallback(double pixelSize, std::uint32_t traits) override;
    // Family names compare without regard to case, as the font database's do.
    bool IsInstalled(const std::string& family) override;

private:
    TeFixedFontService mLastResort{0.6};
};
