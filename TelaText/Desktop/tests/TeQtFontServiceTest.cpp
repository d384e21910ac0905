// The Qt font service: the registered screenplay font and a proportional
// font, unhinted advances exact to the design, Mac Roman bytes to glyphs,
// metrics, installed families and the fallback.
#include "TeQtTestSupport.h"

#include "TelaText/Desktop/TeQtFontService.h"

#include <QRawFont>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::vector<double> AdvancesOf(const TeFont& font, const std::string& text)
{
    std::vector<double> out(text.size());
    font.Advances(Bytes(text), static_cast<std::int32_t>(text.size()), out.data());
    return out;
}

} // namespace

TEST(TeQtFontService, TheScreenplayFontAdvancesSixTenthsOfTheSizeInEveryStyle)
{
    TeQtFontService fonts;
    // Curly quotes, an ellipsis and accented letters come from the high half.
    const std::string text = "INT. HOUSE - DAY il.,;MW() 0123 \xD2\xD3\xC9\x8E";
    for (std::uint32_t traits : {0u, kTeFontBold, kTeFontItalic, kTeFontBold | kTeFontItalic}) {
        SCOPED_TRACE(traits);
        const std::shared_ptr<TeFont> twelve = fonts.Open("Courier Marrowquill", 12, traits);
        ASSERT_NE(twelve, nullptr);
        EXPECT_EQ(twelve->FamilyName(), "Courier Marrowquill");
        EXPECT_EQ(twelve->PixelSize(), 12);
        EXPECT_EQ(twelve->Traits(), traits);
        for (double advance : AdvancesOf(*twelve, text))
            EXPECT_DOUBLE_EQ(advance, 7.2);
        for (double advance : AdvancesOf(*twelve->AtSize(13), text))
            EXPECT_DOUBLE_EQ(advance, 7.8);
    }
}

TEST(TeQtFontService, ProportionalAdvancesAreTheDesignAdvancesScaled)
{
    TeQtFontService fonts;
    const std::string family = ProportionalFamily();
    const std::string text = "Wim, il.\xD2Q\xA5";
    const DesignAdvances design = DesignAdvancesOf(family, text);
    ASSERT_GT(design.unitsPerEm, 0);
    for (double size : {12.0, 13.0, 24.0}) {
        SCOPED_TRACE(size);
        const std::shared_ptr<TeFont> font = fonts.Open(family, size, 0);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FamilyName(), family);
        const std::vector<double> advances = AdvancesOf(*font, text);
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_NEAR(advances[i], design.units[i] * size / design.unitsPerEm, 1e-9) << "byte " << i;
    }
    // A proportional font really is one: i is narrower than W.
    const std::vector<double> twelve = AdvancesOf(*fonts.Open(family, 12, 0), "iW");
    EXPECT_LT(twelve[0], twelve[1]);
}

TEST(TeQtFontService, EachByteIsOneGlyphOfItsMacRomanCharacter)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> font = fonts.Open(ProportionalFamily(), 12, 0);
    ASSERT_NE(font, nullptr);
    const QRawFont& raw = dynamic_cast<const TeQtFont&>(*font).RawFont();
    struct Case {
        const char* name;
        std::uint8_t byte;
        QString unicode;
    };
    const Case cases[] = {
        {"letter", 'A', QStringLiteral("A")},
        {"leftDoubleQuote", 0xD2, QString(QChar(0x201C))},
        {"eAcute", 0x8E, QString(QChar(0x00E9))},
        {"ellipsis", 0xC9, QString(QChar(0x2026))},
        {"ffLigatureParts", 'f', QStringLiteral("f")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t glyph = 0;
        font->GlyphIds(&c.byte, 1, &glyph);
        EXPECT_NE(glyph, 0u);
        EXPECT_EQ(glyph, raw.glyphIndexesForString(c.unicode).value(0));
    }
    // No ligatures: "ffi" stays three glyphs, three advances.
    std::uint32_t glyphs[3];
    font->GlyphIds(Bytes("ffi"), 3, glyphs);
    EXPECT_EQ(glyphs[0], glyphs[1]);
    EXPECT_NE(glyphs[1], glyphs[2]);
    // Control characters draw nothing and take no room.
    const std::string controls = "\r\t\x1F";
    for (double advance : AdvancesOf(*font, controls))
        EXPECT_EQ(advance, 0.0);
}

TEST(TeQtFontService, MetricsScaleWithTheSize)
{
    TeQtFontService fonts;
    for (const std::string& family : {std::string("Courier Marrowquill"), ProportionalFamily()}) {
        SCOPED_TRACE(family);
        const std::shared_ptr<TeFont> twelve = fonts.Open(family, 12, 0);
        ASSERT_NE(twelve, nullptr);
        const TeFontMetrics m = twelve->Metrics();
        EXPECT_GT(m.ascent, 8);
        EXPECT_LT(m.ascent, 13);
        EXPECT_GT(m.descent, 1);
        EXPECT_LT(m.descent, 5);
        EXPECT_GE(m.leading, 0);
        // The font's box is wider than its widest usual letter.
        double w = 0;
        twelve->Advances(Bytes("W"), 1, &w);
        EXPECT_GE(m.max_width, w);
        const TeFontMetrics doubled = twelve->AtSize(24)->Metrics();
        EXPECT_NEAR(doubled.ascent, 2 * m.ascent, 1e-9);
        EXPECT_NEAR(doubled.descent, 2 * m.descent, 1e-9);
        EXPECT_NEAR(doubled.max_width, 2 * m.max_width, 1e-9);
    }
}

TEST(TeQtFontService, OnlyInstalledFamiliesOpenAndTheFallbackIsTheScreenplayFont)
{
    TeQtFontService fonts;
    EXPECT_TRUE(fonts.IsInstalled("Courier Marrowquill"));
    EXPECT_TRUE(fonts.IsInstalled("courier marrowquill"));
    EXPECT_TRUE(fonts.IsInstalled(ProportionalFamily()));
    EXPECT_FALSE(fonts.IsInstalled("No Such Family Anywhere"));
    EXPECT_EQ(fonts.Open("No Such Family Anywhere", 12, 0), nullptr);
    EXPECT_EQ(fonts.Open("", 12, 0), nullptr);
    const std::shared_ptr<TeFont> fallback = fonts.Fallback(10, kTeFontBold);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->FamilyName(), "Courier Marrowquill");
    EXPECT_EQ(fallback->PixelSize(), 10);
}

TEST(TeQtFontService, MarksOfInvisibleCharactersGetTheSansFontsOwnGlyphs)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> sans = fonts.Open("DejaVu Sans", 12, 0);
    ASSERT_NE(sans, nullptr);
    const QRawFont& raw = dynamic_cast<const TeQtFont&>(*sans).RawFont();
    // Pilcrow, return arrow, right arrow, end of proof, down arrow, middle dot:
    // only the pilcrow and the dot have a Mac Roman form.
    const char32_t marks[] = {0x00B6, 0x21B5, 0x2192, 0x220E, 0x2193, 0x00B7};
    std::uint32_t glyphs[6] = {};
    sans->GlyphIdsForCodePoints(marks, 6, glyphs);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(static_cast<std::uint32_t>(marks[i]));
        EXPECT_NE(glyphs[i], 0u);
        EXPECT_EQ(glyphs[i], raw.glyphIndexesForString(QString::fromUcs4(&marks[i], 1)).value(0));
    }
    EXPECT_NE(glyphs[1], glyphs[2]);
    // Through Mac Roman alone the arrows would have no glyph.
    std::uint32_t viaMacRoman[6] = {};
    sans->TeFont::GlyphIdsForCodePoints(marks, 6, viaMacRoman);
    EXPECT_EQ(viaMacRoman[1], 0u);
    EXPECT_EQ(viaMacRoman[2], 0u);
    // Through Mac Roman the pilcrow is the same glyph as its byte's.
    std::uint32_t byteGlyph = 0;
    const std::uint8_t pilcrow = 0xA6;
    sans->GlyphIds(&pilcrow, 1, &byteGlyph);
    EXPECT_EQ(glyphs[0], byteGlyph);

    // The same at another size, and none for what is no character or is
    // not in the font.
    const char32_t odd[] = {0x2192, 0xD800, 0x110000, 0x1F9A9, 0xE000};
    std::uint32_t oddGlyphs[5] = {1, 1, 1, 1, 1};
    sans->AtSize(30)->GlyphIdsForCodePoints(odd, 5, oddGlyphs);
    EXPECT_EQ(oddGlyphs[0], glyphs[2]);
    EXPECT_EQ(oddGlyphs[1], 0u);
    EXPECT_EQ(oddGlyphs[2], 0u);
    EXPECT_EQ(oddGlyphs[3], raw.glyphIndexesForString(QString::fromUcs4(&odd[3], 1)).value(0));
    EXPECT_EQ(oddGlyphs[4], raw.glyphIndexesForString(QString::fromUcs4(&odd[4], 1)).value(0));
}
