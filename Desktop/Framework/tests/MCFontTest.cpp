// The shipped screenplay font: registered under its family and pinned to an
// advance of exactly 0.6 em, ten characters an inch at 12 points.
#include "Desktop/Framework/MCFont.h"

#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQFontTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QRawFont>

#include <algorithm>

// Checks the font at two levels: by family name through QFont and QFontInfo, and directly from the
// .ttf files through QRawFont. The last test then checks which family MCFont picks for other font
// names. Registration is state of the whole process, so both tests that ask for the shipped family
// register it first and neither depends on the other having run.
TEST(MCFont, ScreenplayFontIsRegistered)
{
    ASSERT_TRUE(MCFont::RegisterShippedFonts());
    EXPECT_TRUE(MCFont::RegisterShippedFonts());  // once per process
    const std::vector<std::string> families = MCFont::InstalledFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "Courier Marrowquill"), families.end());

    QFont font(QStringLiteral("Courier Marrowquill"));
    font.setPixelSize(12);
    // QFontInfo reports the font Qt matched, while QFont::family() only repeats the request, so a
    // silent substitution shows up here.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Courier Marrowquill"));
}

TEST(MCFont, ScreenplayAdvanceIsSixTenthsOfAnEm)
{
    ASSERT_TRUE(MCFont::RegisterShippedFonts());
    const QDir fonts(MCFont::ShippedFontsFolder());
    struct Case {
        const char* style;
        bool bold;
        bool italic;
    } cases[] = {
        {"Regular", false, false},
        {"Bold", true, false},
        {"Italic", false, true},
        {"BoldItalic", true, true},
    };
    // Narrow and wide characters together: in a proportional font "i" and "M" would not share one
    // advance.
    const QString sample = QStringLiteral("INT. HOUSE - DAY il.,;MW() 0123456789");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const QString file = fonts.filePath(QStringLiteral("CourierMarrowquill-%1.ttf").arg(QLatin1String(c.style)));
        // At one pixel a font unit the advances are exact: 600 of 1000.
        const QRawFont em(file, 1000, QFont::PreferNoHinting);
        // Stops here because an invalid raw font yields no glyphs, and the advance loop below
        // would then pass without checking anything.
        ASSERT_TRUE(em.isValid());
        EXPECT_EQ(em.familyName(), QStringLiteral("Courier Marrowquill"));
        EXPECT_EQ(em.unitsPerEm(), 1000);
        const QList<quint32> glyphs = em.glyphIndexesForString(sample);
        for (const QPointF& advance : em.advancesForGlyphIndexes(glyphs))
            EXPECT_EQ(advance.x(), 600.0);

        // At 12 pixels Qt keeps advances in 1/64 pixel: 7.2 to that precision.
        const QRawFont twelve(file, 12, QFont::PreferNoHinting);
        const QList<QPointF> advances = twelve.advancesForGlyphIndexes(twelve.glyphIndexesForString(sample));
        ASSERT_EQ(advances.size(), sample.size());
        // 7.2 is 460.8 sixty-fourths; the neighbours 460 and 461 give 7.1875 and 7.203125, both
        // within the tolerance.
        for (const QPointF& advance : advances)
            EXPECT_NEAR(advance.x(), 7.2, 1.0 / 64);

        QFont font(QStringLiteral("Courier Marrowquill"));
        font.setPixelSize(12);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        EXPECT_EQ(QFontInfo(font).bold(), c.bold);
        EXPECT_EQ(QFontInfo(font).italic(), c.italic);
    }
}

// The boards name their interface fonts; this platform has its own.
TEST(MCFont, TheBoardsInterfaceFontsHaveTheirCounterparts)
{
    struct Case {
        const char* name;
        const char* family;
    };
    const MQFontTable& table = MQFontTable::Instance();
    for (const Case& c : {Case{"Verdana", "DejaVu Sans"}, Case{"Arial", "Liberation Sans"},
                          Case{"Helvetica", "Liberation Sans"}}) {
        SCOPED_TRACE(c.name);
        // A substitute is expected only for names the table lacks, so a machine that has all three
        // checks nothing in this loop.
        if (table.HasFont(c.name))
            continue;
        const QFont font = MCFont::FontWithFontSpec(MQFontSpec(c.name, 12, MQFontSpec::kBold, MQColor::kBlack,
                                                               MQColor::kWhite, 0, 0),
                                                    1.0);
        // This is the name MCFont put into the QFont, not the font Qt matched.
        EXPECT_EQ(font.family(), QString::fromLatin1(c.family));
        EXPECT_TRUE(font.bold());
    }
    // The system font, bold, at its own size.
    MQFontSpec gui = MQFontSpec::DefaultGuiFont();
    gui.SetStyle(MQFontSpec::kBold);
    const QFont font = MCFont::FontWithFontSpec(gui, 1.0);
    EXPECT_TRUE(font.bold());
    // QFont returns -1 for the size unit that was not set, so the larger value is the real size:
    // 13 pixels gives max(13, -1) = 13.
    EXPECT_GT(std::max(font.pixelSize(), static_cast<int>(font.pointSizeF())), 1);
}
