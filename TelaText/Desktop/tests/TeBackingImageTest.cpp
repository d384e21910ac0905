// The backing image: drawing marks what it touched as dirty, resizing keeps
// the old pixels where they fit, the pixel ratio is honoured, scrolling
// moves real pixels, and its view copies it to the screen.
#include "TeQtTestSupport.h"

#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeBackingImageView.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtFontService.h"
#include "TelaText/Desktop/TeQtGeometry.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const TeCanvasColor kBlack{0, 0, 0, 1};
const TeCanvasColor kRed{1, 0, 0, 1};

// The bounds of the pixels where two 32-bit images of one size differ.
QRect DifferingPixels(const QImage& a, const QImage& b)
{
    QRect differs;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowB[x])
                differs |= QRect(x, y, 1, 1);
    }
    return differs;
}

// The image pixels a rectangle of device-independent ones reaches at the
// ratio, as a view copying it to the screen reaches them.
QRect ImagePixelsOf(const QRect& area, double ratio)
{
    const int left = static_cast<int>(std::floor(area.left() * ratio));
    const int top = static_cast<int>(std::floor(area.top() * ratio));
    return QRect(left, top, static_cast<int>(std::ceil((area.right() + 1) * ratio)) - left,
                 static_cast<int>(std::ceil((area.bottom() + 1) * ratio)) - top);
}

TeRegion RegionOf(const TeRect& rect)
{
    TeRegion region;
    region.rects.push_back(rect);
    return region;
}

// The font's glyphs for each byte of the text.
std::vector<std::uint32_t> GlyphIdsOf(const TeFont& font, const std::string& text)
{
    std::vector<std::uint32_t> glyphs(text.size());
    font.GlyphIds(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()),
                  glyphs.data());
    return glyphs;
}

} // namespace

TEST(TeBackingImage, DrawingMarksWhatItTouchedWithinTheClip)
{
    TeBackingImage image(QSize(100, 60));
    EXPECT_EQ(image.Bounds(), (TeRect{0, 0, 60, 100}));
    EXPECT_TRUE(image.Dirty().isEmpty());
    std::vector<QRect> told;
    image.SetDirtyHandler([&](const QRect& rect) { told.push_back(rect); });

    image.FillRect(TeRect{10, 20, 30, 50}, kBlack, TeBlendMode::kNormal);
    EXPECT_EQ(image.Dirty(), QRect(20, 10, 30, 20));
    EXPECT_EQ(told, std::vector<QRect>{QRect(20, 10, 30, 20)});
    EXPECT_EQ(image.TakeDirty(), QRect(20, 10, 30, 20));
    EXPECT_TRUE(image.Dirty().isEmpty());

    // Clipped drawing is dirty only where it could reach; off the image, nowhere.
    image.Save();
    image.SetClip(RegionOf(TeRect{0, 0, 15, 25}));
    image.FillRect(TeRect{10, 20, 30, 50}, kRed, TeBlendMode::kNormal);
    image.Restore();
    EXPECT_EQ(image.TakeDirty(), QRect(20, 10, 5, 5));
    image.FillRect(TeRect{100, 200, 110, 210}, kRed, TeBlendMode::kNormal);
    EXPECT_TRUE(image.Dirty().isEmpty());

    // Engine drawing may mark more; marks add up.
    image.MarkDirty(TeRect{0, 0, 5, 5});
    image.MarkDirty(TeRect{50, 90, 70, 120});
    EXPECT_EQ(image.Dirty(), QRect(0, 0, 100, 60));
}

// A drawing saves and restores the clip for every line and run: the clips
// come back as they were, in the room the canvas keeps for them.
TEST(TeBackingImage, SavedClipsComeBackInTheRoomKeptForThem)
{
    TeBackingImage image(QSize(100, 60));
    image.Save();
    image.SetClip(RegionOf(TeRect{0, 0, 40, 70}));
    image.Save();
    image.SetClip(RegionOf(TeRect{10, 60, 50, 90}));
    EXPECT_EQ(image.Clip().rects, std::vector<TeRect>{(TeRect{10, 60, 40, 70})});
    EXPECT_EQ(image.Canvas().Depth(), 2);
    image.Restore();
    EXPECT_EQ(image.Clip().rects, std::vector<TeRect>{(TeRect{0, 0, 40, 70})});
    image.Restore();
    EXPECT_EQ(image.Clip().rects, std::vector<TeRect>{(TeRect{0, 0, 60, 100})});
    image.Restore();
    EXPECT_EQ(image.Canvas().Depth(), 0);
    const TeRect* room = image.Canvas().CurrentClip().rects.data();
    for (int i = 0; i < 3; ++i) {
        image.Save();
        image.SetClip(RegionOf(TeRect{0, 0, 15, 25}));
        EXPECT_EQ(image.Clip().rects, std::vector<TeRect>{(TeRect{0, 0, 15, 25})});
        image.Restore();
    }
    EXPECT_EQ(image.Clip().rects, std::vector<TeRect>{(TeRect{0, 0, 60, 100})});
    EXPECT_EQ(image.Canvas().CurrentClip().rects.data(), room);
}

// A tally set gathers the bounds of what drawing inked, clipped as the
// dirty part is, whether or not the view was told of it already; the one
// set before comes back when it is taken off.
TEST(TeBackingImage, AnInkTallyGathersWhatDrawingInkedUntilItIsTakenOff)
{
    TeBackingImage image(QSize(100, 60));
    image.SetDirtyHandler([](const QRect&) {});
    TeRect outer{};
    TeRect* tally = &outer;
    ASSERT_TRUE(image.SwapInkTally(tally));
    EXPECT_EQ(tally, nullptr);
    image.FillRect(TeRect{10, 20, 30, 50}, kBlack, TeBlendMode::kNormal);
    EXPECT_EQ(outer, (TeRect{10, 20, 30, 50}));

    TeRect inner{};
    tally = &inner;
    image.SwapInkTally(tally);
    EXPECT_EQ(tally, &outer);
    image.FillRect(TeRect{12, 22, 20, 30}, kRed, TeBlendMode::kNormal);
    image.Save();
    image.SetClip(RegionOf(TeRect{0, 0, 40, 70}));
    image.FillRect(TeRect{35, 60, 50, 95}, kRed, TeBlendMode::kNormal);
    image.Restore();
    image.FillRect(TeRect{100, 200, 110, 210}, kRed, TeBlendMode::kNormal);
    EXPECT_EQ(inner, (TeRect{12, 22, 40, 70}));
    EXPECT_EQ(outer, (TeRect{10, 20, 30, 50}));
    image.SwapInkTally(tally);
    EXPECT_EQ(tally, &inner);
    tally = nullptr;
    image.SwapInkTally(tally);
    EXPECT_EQ(tally, &outer);
    image.MarkDirty(TeRect{0, 0, 5, 5});
    EXPECT_EQ(outer, (TeRect{10, 20, 30, 50}));
}

// A line's drawing marks the line, then what it draws within it: the view
// is told once, and again after whatever may have cleared or carried what
// it was told (its paint, a move of the pixels, another handler).
TEST(TeBackingImage, TheViewIsToldOfDirtyRowsOnceUntilItPaintsOrThePixelsMove)
{
    const TeRect line{10, 0, 30, 100};
    const TeRect within{12, 20, 28, 40};
    struct Case {
        const char* name;
        std::function<void(TeBackingImage&)> between;
        std::vector<QRect> told;
    };
    const std::vector<Case> cases = {
        {"nothing between", [](TeBackingImage&) {}, {QRect(0, 10, 100, 20)}},
        {"the view painted", [](TeBackingImage& image) { image.TakeDirty(); },
         {QRect(0, 10, 100, 20), QRect(20, 12, 20, 16)}},
        {"the pixels moved",
         [](TeBackingImage& image) {
             TeRegion uncovered;
             image.ScrollPixels(TeRect{40, 0, 60, 100}, 0, 5, uncovered);
         },
         {QRect(0, 10, 100, 20), QRect(0, 40, 100, 20), QRect(20, 12, 20, 16)}},
        {"a rectangle reaching out of the line",
         [](TeBackingImage& image) { image.FillRect(TeRect{25, 20, 35, 40}, kRed, TeBlendMode::kNormal); },
         {QRect(0, 10, 100, 20), QRect(20, 25, 20, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage image(QSize(100, 60));
        std::vector<QRect> told;
        image.SetDirtyHandler([&](const QRect& rect) { told.push_back(rect); });
        image.FillRect(line, kBlack, TeBlendMode::kNormal);
        c.between(image);
        image.FillRect(within, kRed, TeBlendMode::kNormal);
        EXPECT_EQ(told, c.told);
    }
    // A new handler has been told nothing.
    TeBackingImage image(QSize(100, 60));
    image.SetDirtyHandler([](const QRect&) {});
    image.FillRect(line, kBlack, TeBlendMode::kNormal);
    std::vector<QRect> told;
    image.SetDirtyHandler([&](const QRect& rect) { told.push_back(rect); });
    image.FillRect(within, kRed, TeBlendMode::kNormal);
    EXPECT_EQ(told, std::vector<QRect>{QRect(20, 12, 20, 16)});
}

TEST(TeBackingImage, EveryInkedPixelOfAStrokeOrOfGlyphsIsDirty)
{
    TeQtFontService fonts;
    for (const std::string& family : {std::string("Courier Marrowquill"), ProportionalFamily()}) {
        SCOPED_TRACE(family);
        TeBackingImage image(QSize(120, 60));
        const std::shared_ptr<TeFont> font = fonts.Open(family, 24, kTeFontItalic);
        ASSERT_NE(font, nullptr);
        const std::string text = "Wjfy";
        std::vector<std::uint32_t> glyphs(text.size());
        font->GlyphIds(reinterpret_cast<const std::uint8_t*>(text.data()), 4, glyphs.data());
        const std::vector<TeCanvasPoint> positions = {{5, 30}, {25, 30}, {45, 30}, {65, 30}};
        image.DrawGlyphs(*font, glyphs.data(), positions.data(), 4, kBlack);
        image.StrokeLine(TeCanvasPoint{10, 50}, TeCanvasPoint{110, 55}, kBlack, 3, {}, true);
        const QImage pixels = image.Image();
        const QRect ink = InkBounds(pixels);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(image.Dirty().contains(ink)) << "ink outside the dirty part";
    }
}

// Glyphs whose ink cannot reach the clip are left out, which must never
// change a pixel: clips that end at the ink's edge, take in its first row
// or lie clear of it, each compared with what the plain canvas draws.
TEST(TeBackingImage, GlyphsWhollyOutsideTheClipAreLeftOutWithoutChangingAPixel)
{
    TeQtFontService fonts;
    // Accented capitals reach above the ascent, descenders below the line.
    const std::string text = "\x81Wjfy\x83g";
    const auto count = static_cast<std::int32_t>(text.size());
    struct Case {
        const char* name;
        std::uint32_t traits;
        double ratio;
    };
    const Case cases[] = {{"plain", 0, 1.0}, {"bold", kTeFontBold, 1.0}, {"italic", kTeFontItalic, 1.0},
                          {"dense screen", 0, 2.0}};
    constexpr int kWidth = 200;
    constexpr int kHeight = 80;
    for (const std::string& family : {std::string("Courier Marrowquill"), ProportionalFamily()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(family + ", " + c.name);
            const std::shared_ptr<TeFont> font = fonts.Open(family, 24, c.traits);
            ASSERT_NE(font, nullptr);
            std::vector<std::uint32_t> glyphs(text.size());
            font->GlyphIds(reinterpret_cast<const std::uint8_t*>(text.data()), count, glyphs.data());
            std::vector<TeCanvasPoint> positions;
            for (std::int32_t i = 0; i < count; ++i)
                positions.push_back(TeCanvasPoint{4.0f + 16.0f * static_cast<float>(i), 40.5f});
            const auto draw = [&](TeCanvas& canvas, const TeRect* clip) {
                canvas.Save();
                if (clip != nullptr)
                    canvas.SetClip(RegionOf(*clip));
                canvas.DrawGlyphs(*font, glyphs.data(), positions.data(), count, kBlack);
                canvas.Restore();
            };
            TeBackingImage whole(QSize(kWidth, kHeight), c.ratio);
            draw(whole, nullptr);
            const QRect ink = InkBounds(whole.Image());
            ASSERT_FALSE(ink.isEmpty());
            // The ink's first and last rows and its right edge in canvas units.
            const auto top = static_cast<std::int32_t>(ink.top() / c.ratio);
            const auto bottom = static_cast<std::int32_t>(ink.bottom() / c.ratio);
            const auto right = static_cast<std::int32_t>(ink.right() / c.ratio);
            ASSERT_LT(right, kWidth - 60);
            // drawn: the glyphs drawn, or -1 where a pixel's slack leaves it open.
            const struct {
                const char* name;
                TeRect clip;
                std::int32_t drawn;
            } clips[] = {{"ending at the ink", TeRect{0, 0, top, kWidth}, -1},
                         {"with its top row", TeRect{0, 0, top + 1, kWidth}, count},
                         {"clear above", TeRect{0, 0, top - 4, kWidth}, 0},
                         {"starting below the ink", TeRect{bottom + 1, 0, kHeight, kWidth}, -1},
                         {"with its bottom row", TeRect{bottom, 0, kHeight, kWidth}, count},
                         {"clear below", TeRect{bottom + 5, 0, kHeight, kWidth}, 0},
                         {"clear beside", TeRect{0, kWidth - 20, kHeight, kWidth}, 0}};
            for (const auto& k : clips) {
                SCOPED_TRACE(k.name);
                TeBackingImage image(QSize(kWidth, kHeight), c.ratio);
                draw(image, &k.clip);
                QImage reference = WhiteImage(kWidth, kHeight, c.ratio);
                {
                    TeQtCanvas plain(reference);
                    draw(plain, &k.clip);
                }
                EXPECT_TRUE(image.Image() == reference) << "a glyph left out had ink in the clip";
                if (k.drawn >= 0) {
                    EXPECT_EQ(image.GlyphsDrawn(), k.drawn);
                }
            }
        }
    }
}

TEST(TeBackingImage, ResizingKeepsThePixelsThatStillFit)
{
    TeBackingImage image(QSize(40, 30));
    const std::uint32_t port = TeRegisterCanvasPort(image);
    image.FillRect(TeRect{5, 5, 15, 15}, kRed, TeBlendMode::kNormal);
    image.TakeDirty();

    image.Resize(QSize(200, 100), 1.0);
    EXPECT_EQ(image.Bounds(), (TeRect{0, 0, 100, 200}));
    EXPECT_EQ(image.Image().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.Image().pixelColor(150, 80), QColor(Qt::white));
    EXPECT_EQ(image.Dirty(), QRect(0, 0, 200, 100));
    // Drawing goes on through the same canvas, and its port.
    EXPECT_EQ(TeCanvasOfPort(port), &image);
    image.FillRect(TeRect{90, 190, 100, 200}, kBlack, TeBlendMode::kNormal);
    EXPECT_EQ(image.Image().pixelColor(195, 95), QColor(Qt::black));

    image.Resize(QSize(8, 8), 1.0);
    EXPECT_EQ(image.Image().size(), QSize(8, 8));
    EXPECT_EQ(image.Image().pixelColor(6, 6), QColor(Qt::red));
    EXPECT_EQ(image.Image().pixelColor(2, 2), QColor(Qt::white));
    TeUnregisterCanvasPort(port);
}

TEST(TeBackingImage, TheImageHasThePixelsOfTheScreen)
{
    TeBackingImage image(QSize(50, 40), 2.0);
    EXPECT_EQ(image.Image().size(), QSize(100, 80));
    EXPECT_EQ(image.Bounds(), (TeRect{0, 0, 40, 50}));
    image.FillRect(TeRect{0, 0, 10, 10}, kRed, TeBlendMode::kNormal);
    EXPECT_EQ(image.Image().pixelColor(19, 19), QColor(Qt::red));
    EXPECT_EQ(image.Image().pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(image.Dirty(), QRect(0, 0, 10, 10));

    // Moved to a screen of another density: the picture keeps its place.
    image.Resize(QSize(50, 40), 1.0);
    EXPECT_EQ(image.Image().size(), QSize(50, 40));
    EXPECT_EQ(image.Image().pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(image.Image().pixelColor(10, 10), QColor(Qt::white));
}

// An opaque fill is left out where the fill just before it left its pixels
// in that colour (a line erased over the strip a move uncovered and
// erased), and only there: whatever drew or moved pixels since, or
// graphics still drawing on the painter, and the fill writes them again.
TEST(TeBackingImage, AFillIsLeftOutOnlyWhereTheFillBeforeLeftItsColour)
{
    const TeCanvasColor white{1, 1, 1, 1};
    const TeRect band{10, 0, 30, 100};
    const auto nothing = [](TeBackingImage&) {};
    struct Case {
        const char* name;
        std::function<void(TeBackingImage&)> between;
        TeRect second;
        bool leftOut;
        // Rows opened for graphics on the painter before the first fill;
        // opened rows are drawn after the second.
        bool openFirst = false;
        bool drawnAfter = false;
    };
    const Case cases[] = {
        {"the same rectangle", nothing, band, true},
        {"a part of it", nothing, TeRect{15, 20, 25, 60}, true},
        {"reaching past it", nothing, TeRect{5, 0, 30, 100}, false},
        {"a fill and a stroke elsewhere", [&](TeBackingImage& image) {
             image.FillRect(TeRect{40, 0, 48, 100}, white, TeBlendMode::kNormal);
             image.StrokeLine(TeCanvasPoint{0, 52}, TeCanvasPoint{100, 52}, kBlack, 2, {}, false);
         }, band, true},
        {"a fill of the same colour over part of it", [&](TeBackingImage& image) {
             image.FillRect(TeRect{20, 0, 40, 100}, white, TeBlendMode::kNormal);
             image.StrokeLine(TeCanvasPoint{0, 35}, TeCanvasPoint{100, 35}, kBlack, 2, {}, false);
         }, TeRect{10, 0, 40, 100}, false},
        {"a stroke", [](TeBackingImage& image) {
             image.StrokeLine(TeCanvasPoint{0, 20}, TeCanvasPoint{100, 20}, kBlack, 2, {}, false);
         }, band, false},
        {"a fill of another colour", [](TeBackingImage& image) {
             image.FillRect(TeRect{15, 20, 25, 60}, kRed, TeBlendMode::kNormal);
         }, band, false},
        {"a move bringing ink in", [](TeBackingImage& image) {
             // The screen's pixels moved too: the move marks nothing dirty.
             image.SetMoveHandler([](const QRect&, int) { return true; });
             TeRegion uncovered;
             image.ScrollPixels(TeRect{0, 0, 60, 100}, 0, 8, uncovered);
         }, band, false},
        {"a caret", [](TeBackingImage& image) {
             image.DrawCaret(TeCanvasPoint{50, 12}, TeCanvasPoint{50, 28}, kBlack);
         }, band, false},
        {"graphics on the painter", [](TeBackingImage& image) {
             image.Canvas().Painter().fillRect(QRect(40, 12, 20, 10), Qt::black);
         }, band, false, true, true},
        {"graphics opened after it", [](TeBackingImage& image) {
             image.OpenRows(QRect(0, 0, 100, 60));
             image.Canvas().Painter().fillRect(QRect(40, 12, 20, 10), Qt::black);
         }, band, false, false, true},
        {"graphics done before", [](TeBackingImage& image) {
             image.OpenRows(QRect(0, 0, 100, 60));
             image.Canvas().Painter().fillRect(QRect(40, 12, 20, 10), Qt::black);
             image.Drawn(QRect(0, 0, 100, 60));
         }, band, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage image(QSize(100, 60));
        // Ink above the band, for a move to bring in.
        image.FillRect(TeRect{0, 0, 10, 100}, kBlack, TeBlendMode::kNormal);
        if (c.openFirst)
            image.OpenRows(QRect(0, 0, 100, 60));
        image.FillRect(band, white, TeBlendMode::kNormal);
        c.between(image);
        const std::int64_t before = image.FillsLeftOut();
        image.FillRect(c.second, white, TeBlendMode::kNormal);
        EXPECT_EQ(image.FillsLeftOut() - before, c.leftOut ? 1 : 0);
        if (c.drawnAfter)
            image.Drawn(QRect(0, 0, 100, 60));
        const QImage pixels = image.Image();
        for (int y = c.second.top; y < c.second.bottom; ++y)
            for (int x = c.second.left; x < c.second.right; ++x)
                ASSERT_EQ(pixels.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
}

TEST(TeBackingImage, ScrollingMovesRealPixelsAndDirtiesTheArea)
{
    TeBackingImage image(QSize(100, 60));
    image.FillRect(TeRect{20, 30, 30, 40}, kBlack, TeBlendMode::kNormal);
    image.TakeDirty();
    TeRegion uncovered;
    image.ScrollPixels(TeRect{0, 0, 60, 100}, 0, -15, uncovered);
    EXPECT_EQ(uncovered.rects, std::vector<TeRect>{(TeRect{45, 0, 60, 100})});
    EXPECT_EQ(image.Image().pixelColor(35, 5), QColor(Qt::black));
    EXPECT_EQ(image.Image().pixelColor(35, 20), QColor(Qt::white));
    EXPECT_EQ(image.Dirty(), QRect(0, 0, 100, 60));
}

// A move copies only the columns of a row that may hold ink: after fills
// that whiten part of a row, clips of several parts and earlier moves, the
// image is what moving whole rows gives.
TEST(TeBackingImage, MovesGiveThePixelsOfAWholeRowMove)
{
    const TeCanvasColor white{1, 1, 1, 1};
    const TeCanvasColor halfWhite{1, 1, 1, 0.5f};
    struct Step {
        TeRect rect;
        TeCanvasColor color; // a fill; else a move of rect by dv
        std::int32_t dv;
        std::vector<TeRect> clip;
    };
    const TeRect all{0, 0, 60, 100};
    const TeRect ink{10, 10, 20, 90};
    const TeCanvasColor none{0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"white over the left of the ink", {{ink, kBlack, 0, {}}, {{10, 5, 20, 40}, white, 0, {}}, {all, none, 12, {}}}},
        {"white over its right", {{ink, kBlack, 0, {}}, {{10, 60, 20, 95}, white, 0, {}}, {all, none, -8, {}}}},
        {"white in its middle", {{ink, kBlack, 0, {}}, {{10, 40, 20, 60}, white, 0, {}}, {all, none, 15, {}}}},
        {"white over all of it", {{ink, kBlack, 0, {}}, {{8, 0, 22, 100}, white, 0, {}}, {all, none, 5, {}}}},
        {"white through a clip of two parts",
         {{ink, kBlack, 0, {}},
          {{10, 0, 20, 100}, white, 0, {{0, 0, 60, 30}, {0, 70, 60, 100}}},
          {all, none, 20, {}}}},
        {"half-transparent white", {{ink, kBlack, 0, {}}, {{10, 0, 20, 100}, halfWhite, 0, {}}, {all, none, 9, {}}}},
        {"a move within columns into wider ink",
         {{{30, 0, 40, 100}, kBlack, 0, {}}, {{5, 30, 12, 50}, kRed, 0, {}}, {{0, 20, 60, 80}, none, 22, {}}}},
        // Ink beside most rows of a column: its part of each row is copied.
        // Beside a few, the rows are turned round, the ink beside the column
        // put back where the rows held it and where the rows that came in did.
        {"a column turned with ink beside it",
         {{{0, 0, 30, 5}, kBlack, 0, {}},
          {{20, 95, 50, 100}, kRed, 0, {}},
          {{10, 20, 40, 80}, kBlack, 0, {}},
          {{0, 10, 60, 90}, none, 12, {}},
          {{0, 10, 60, 90}, none, -17, {}}}},
        {"a column turned with ink beside a few of its rows",
         {{{0, 0, 3, 5}, kBlack, 0, {}},
          {{50, 95, 52, 100}, kRed, 0, {}},
          {{10, 20, 40, 80}, kBlack, 0, {}},
          {{0, 10, 60, 90}, none, 12, {}},
          {{0, 10, 60, 90}, none, -17, {}}}},
        {"moves one after the other",
         {{{5, 10, 15, 50}, kBlack, 0, {}},
          {all, none, 20, {}},
          {all, none, -7, {}},
          {{20, 0, 30, 30}, white, 0, {}},
          {{0, 0, 60, 60}, none, 3, {}},
          {{40, 70, 50, 95}, kRed, 0, {}},
          {all, none, -30, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage image(QSize(100, 60));
        QImage plain(100, 60, QImage::Format_ARGB32_Premultiplied);
        plain.fill(Qt::white);
        {
            TeQtCanvas reference(plain);
            for (const Step& step : c.steps) {
                for (TeCanvas* canvas : {static_cast<TeCanvas*>(&image), static_cast<TeCanvas*>(&reference)}) {
                    TeRegion clip;
                    clip.rects = step.clip;
                    canvas->Save();
                    if (!step.clip.empty())
                        canvas->SetClip(clip);
                    if (step.dv == 0) {
                        canvas->FillRect(step.rect, step.color, TeBlendMode::kNormal);
                    } else {
                        TeRegion uncovered;
                        canvas->ScrollPixels(step.rect, 0, step.dv, uncovered);
                    }
                    canvas->Restore();
                }
            }
        }
        const QImage& shown = image.Image();
        ASSERT_EQ(shown.sizeInBytes(), plain.sizeInBytes());
        EXPECT_EQ(std::memcmp(shown.constBits(), plain.constBits(), static_cast<std::size_t>(shown.sizeInBytes())), 0);
    }
}

TEST(TeBackingImage, ItsViewShowsTheImageAndKeepsItTheViewsSize)
{
    TeBackingImageView view;
    int resized = 0;
    QObject::connect(&view, &TeBackingImageView::imageResized, &view, [&] { ++resized; });
    view.resize(120, 80);
    view.show();
    // The pending resize reaches the image before the first paint.
    QApplication::sendPostedEvents(&view);
    TeBackingImage& image = view.Image();
    EXPECT_EQ(image.Size(), QSize(120, 80));
    image.FillRect(TeRect{10, 10, 20, 30}, kRed, TeBlendMode::kNormal);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(static_cast<int>(15 * shown.devicePixelRatio()),
                               static_cast<int>(15 * shown.devicePixelRatio())),
              QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(static_cast<int>(50 * shown.devicePixelRatio()),
                               static_cast<int>(50 * shown.devicePixelRatio())),
              QColor(Qt::white));

    const int before = resized;
    EXPECT_GE(before, 1);
    view.resize(60, 40);
    QApplication::sendPostedEvents(&view);
    EXPECT_EQ(resized, before + 1);
    EXPECT_EQ(image.Size(), QSize(60, 40));
    EXPECT_EQ(&view.Image(), &image);
    EXPECT_EQ(image.Image().pixelColor(15, 15), QColor(Qt::red));
}

// The caret covers a column of the ink beside it. Taking it off must give
// the image that the same drawing without a caret gives, byte for byte.
TEST(TeBackingImage, ATakenOffCaretGivesBackThePixelsItCovered)
{
    const TeCanvasColor grey{0.6f, 0.6f, 0.6f, 1};
    // Ink with a smoothed edge across the caret's column.
    auto ink = [&](TeBackingImage& image) {
        image.FillRect(TeRect{4, 12, 28, 20}, kBlack, TeBlendMode::kNormal);
        image.FillRect(TeRect{4, 20, 28, 21}, grey, TeBlendMode::kNormal);
    };
    auto caret = [](TeBackingImage& image, float x) {
        image.DrawCaret(TeCanvasPoint{x, 6}, TeCanvasPoint{x, 26}, kRed);
    };
    struct Case {
        const char* name;
        double ratio;
        // Runs on both images; with caret, on the one that shows a caret.
        std::function<void(TeBackingImage&, bool caret)> between;
    };
    const std::vector<Case> cases{
        {"shown then taken off", 1.0, [](TeBackingImage&, bool) {}},
        {"on a high-density image", 2.0, [](TeBackingImage&, bool) {}},
        {"partly drawn over meanwhile", 1.0,
         [&](TeBackingImage& image, bool) { image.FillRect(TeRect{16, 0, 40, 60}, grey, TeBlendMode::kNormal); }},
        {"scrolled with the pixels", 1.0,
         [](TeBackingImage& image, bool) {
             TeRegion uncovered;
             image.ScrollPixels(TeRect{0, 0, 60, 60}, 0, 9, uncovered);
             image.FillRect(TeRect{0, 0, 9, 60}, TeCanvasColor{1, 1, 1, 1}, TeBlendMode::kNormal);
         }},
        {"drawn again elsewhere", 1.0, [&](TeBackingImage& image, bool withCaret) {
             if (withCaret)
                 caret(image, 24);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage plain(QSize(60, 40), c.ratio);
        TeBackingImage shown(QSize(60, 40), c.ratio);
        ink(plain);
        ink(shown);
        caret(shown, 20);
        ASSERT_NE(shown.Image(), plain.Image());
        c.between(plain, false);
        c.between(shown, true);
        EXPECT_TRUE(shown.EraseCaret());
        EXPECT_TRUE(shown.Image() == plain.Image());
        // Nothing stands any more: a second erase changes nothing.
        EXPECT_TRUE(shown.EraseCaret());
        EXPECT_TRUE(shown.Image() == plain.Image());
    }

    // With a copy of the image held elsewhere its pixels are shared: the
    // caret comes off through the painter.
    TeBackingImage plain(QSize(60, 40));
    TeBackingImage shown(QSize(60, 40));
    ink(plain);
    ink(shown);
    caret(shown, 20);
    const QImage held = shown.Image();
    shown.TakeDirty();
    EXPECT_TRUE(shown.EraseCaret());
    EXPECT_TRUE(shown.Image() == plain.Image());
    EXPECT_FALSE(held.isNull());
    EXPECT_TRUE(shown.Dirty().contains(QRect(20, 6, 1, 20)));
}

// A caret is written as the pixels the painter's stroke of the same line
// gives: at every place within a fractional ratio's period, over text and
// the fills beside it, at each length and colour, inside a clip of several
// parts and on rows stored out of order. Where the clip or the image's edge
// cuts it, or the line is not at whole units, the painter draws it. Every
// pixel it changed is dirty. Taken off, it leaves the image the drawing
// without it gives. Put on at rest with the clip given, it is written as
// drawn with that clip set, or nothing is drawn where it would be stroked.
TEST(TeBackingImage, ACaretWrittenAsPixelsEqualsThePaintersStroke)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> font = fonts.Open("Courier Marrowquill", 12, 0);
    ASSERT_NE(font, nullptr);
    const std::string text = "Wjfy gl";
    const std::vector<std::uint32_t> glyphs = GlyphIdsOf(*font, text);
    std::vector<TeCanvasPoint> places;
    for (std::size_t i = 0; i < text.size(); ++i)
        places.push_back(TeCanvasPoint{static_cast<float>(14 + 7 * i), 30});
    const auto scene = [&](TeBackingImage& image, bool movedRows) {
        image.FillRect(TeRect{10, 10, 40, 70}, TeCanvasColor{0.9f, 0.9f, 0.8f, 1}, TeBlendMode::kNormal);
        image.DrawGlyphs(*font, glyphs.data(), places.data(), static_cast<std::int32_t>(glyphs.size()), kBlack);
        if (movedRows) {
            TeRegion uncovered;
            image.ScrollPixels(TeRect{0, 0, 90, 60}, 0, 7, uncovered);
        }
    };
    TeRegion twoParts;
    twoParts.rects = {TeRect{0, 0, 12, 60}, TeRect{12, 0, 90, 60}};
    struct Case {
        const char* name;
        double ratio;
        TeCanvasColor color;
        int length;
        bool movedRows;
        TeRegion clip;
        // Whether the pixels are written rather than stroked.
        bool written;
        float offset = 0;
        // The clip's parts end right at the caret's ends (a line at the
        // bottom of one page's text, the next page's text below).
        bool clipAtCaret = false;
    };
    const TeCanvasColor inverted{0.1f, 0.1f, 0.2f, 1};
    const std::vector<Case> cases{
        {"whole pixels", 1.0, kBlack, 15, false, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"a quarter more", 1.25, kBlack, 15, false, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"a quarter more, red, odd length", 1.25, kRed, 13, false, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"half more", 1.5, inverted, 14, false, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"dense", 2.0, inverted, 15, false, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"a clip of two parts", 1.25, kBlack, 15, false, twoParts, true},
        {"rows out of order", 1.0, kRed, 15, true, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"rows out of order, dense", 2.0, kBlack, 17, true, RegionOf(TeRect{0, 0, 90, 60}), true},
        {"cut by the clip", 1.25, kBlack, 15, false, RegionOf(TeRect{0, 0, 31, 60}), false},
        {"between units", 1.25, kBlack, 15, false, RegionOf(TeRect{0, 0, 90, 60}), false, 0.5f},
        {"the clip's edges at its ends", 1.0, kBlack, 12, false, {}, true, 0, true},
        {"the clip's edges at its ends, dense", 2.0, kRed, 12, false, {}, true, 0, true},
        {"the clip's edges a unit inside its ends", 1.0, kBlack, 12, false, {}, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two periods of places across and down, each on fresh images.
        for (int i = 0; i < 8; ++i) {
            const float x = 19 + static_cast<float>(i) + c.offset;
            for (int j = 0; j < 8; ++j) {
                const float y = 17 + static_cast<float>(j) + c.offset;
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                TeBackingImage plain(QSize(60, 90), c.ratio);
                TeBackingImage stroked(QSize(60, 90), c.ratio);
                TeBackingImage shown(QSize(60, 90), c.ratio);
                TeBackingImage put(QSize(60, 90), c.ratio);
                TeRegion clip = c.clip;
                if (c.clipAtCaret) {
                    const auto top = static_cast<std::int32_t>(y) + (c.written ? 0 : 1);
                    const auto bottom = static_cast<std::int32_t>(y) + c.length - (c.written ? 0 : 1);
                    clip.rects = {TeRect{0, 0, top, 60}, TeRect{top, 0, bottom, 60}, TeRect{bottom + 4, 0, 90, 60}};
                }
                for (TeBackingImage* image : {&plain, &stroked, &shown, &put})
                    scene(*image, c.movedRows);
                for (TeBackingImage* image : {&plain, &stroked, &shown}) {
                    image->Save();
                    image->SetClip(clip);
                }
                const TeCanvasPoint from{x, y};
                const TeCanvasPoint to{x, y + static_cast<float>(c.length)};
                stroked.StrokeLine(from, to, c.color, 1.0f, {}, false);
                const std::int64_t writtenBefore = shown.CaretsWritten();
                shown.TakeDirty();
                shown.DrawCaret(from, to, c.color);
                EXPECT_EQ(shown.CaretsWritten() - writtenBefore, c.written ? 1 : 0);
                ASSERT_TRUE(shown.Image() == stroked.Image());
                const QRect changed = DifferingPixels(shown.Image(), plain.Image());
                ASSERT_TRUE(ImagePixelsOf(shown.Dirty(), c.ratio).contains(changed))
                    << "a pixel the caret changed is not dirty";
                EXPECT_TRUE(shown.EraseCaret());
                ASSERT_TRUE(shown.Image() == plain.Image());
                for (TeBackingImage* image : {&plain, &stroked, &shown})
                    image->Restore();
                // At rest, the clip handed over.
                ASSERT_EQ(put.PutCaret(from, to, c.color, clip), c.written);
                ASSERT_TRUE(put.Image() == (c.written ? stroked.Image() : plain.Image()));
                EXPECT_TRUE(put.EraseCaret());
                ASSERT_TRUE(put.Image() == plain.Image());
            }
        }
    }
}

// Rows moved by their mapping instead of their pixels: random fills,
// strokes, glyphs, clips and moves give the image, and what it paints, byte
// for byte what the same drawing gives on a plain image, through the
// rows' runs growing past their bound and put back in place.
// Now and then drawing also goes to the painter itself, on rows opened for
// it, as the margins' graphics draw.
TEST(TeBackingImage, RowsMovedByTheirMappingDrawAsPixelsMovedInPlace)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> courier = fonts.Open("Courier Marrowquill", 12, 0);
    const std::shared_ptr<TeFont> serif = fonts.Open(ProportionalFamily(), 15, kTeFontBold);
    ASSERT_NE(courier, nullptr);
    ASSERT_NE(serif, nullptr);
    struct Case {
        const char* name;
        double ratio;
        unsigned seed;
    };
    const Case cases[] = {{"one pixel a unit", 1.0, 7}, {"another run", 1.0, 1234}, {"a 2x screen", 2.0, 99},
                          {"a 1.5x screen moves pixels", 1.5, 5}};
    constexpr int kWidth = 90;
    constexpr int kHeight = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(c.seed);
        const auto upTo = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const auto someRect = [&] {
            const int top = upTo(kHeight + 10) - 5;
            const int left = upTo(kWidth + 10) - 5;
            return TeRect{top, left, top + 1 + upTo(kHeight / 2), left + 1 + upTo(kWidth)};
        };
        TeBackingImage image(QSize(kWidth, kHeight), c.ratio);
        QImage plain(static_cast<int>(std::ceil(kWidth * c.ratio)), static_cast<int>(std::ceil(kHeight * c.ratio)),
                     QImage::Format_ARGB32_Premultiplied);
        plain.setDevicePixelRatio(c.ratio);
        plain.fill(Qt::white);
        int mostRuns = 1;
        {
            TeQtCanvas reference(plain);
            const std::array<TeCanvas*, 2> both = {&image, &reference};
            for (int step = 0; step < 500; ++step) {
                SCOPED_TRACE(step);
                // At the end Returns one after the other, down the image,
                // with nothing clipping: the runs grow past their bound.
                const bool returns = step >= 420;
                if (step == 420) {
                    for (TeCanvas* canvas : both)
                        canvas->Restore();
                }
                const int what = returns ? 0 : upTo(20);
                if (returns) {
                    const TeRect area{(step * 13) % kHeight, 0, kHeight, kWidth};
                    for (TeCanvas* canvas : both) {
                        TeRegion uncovered;
                        canvas->ScrollPixels(area, 0, 1 + step % 4, uncovered);
                    }
                } else if (what < 7) {
                    // Most moves are a Return's: the area below a line down or up.
                    const TeRect area = what < 5 ? TeRect{upTo(kHeight), 0, kHeight, kWidth} : someRect();
                    const std::int32_t dv = upTo(31) - 15;
                    const std::int32_t dh = what == 6 && upTo(4) == 0 ? upTo(9) - 4 : 0;
                    for (TeCanvas* canvas : both) {
                        TeRegion uncovered;
                        canvas->ScrollPixels(area, dh, dv, uncovered);
                    }
                } else if (what < 11) {
                    const TeRect rect = someRect();
                    const float shade = upTo(3) == 0 ? 1.0f : static_cast<float>(upTo(100)) / 100.0f;
                    const TeCanvasColor color{shade, upTo(2) == 0 ? shade : 0.2f, shade, upTo(4) == 0 ? 0.5f : 1.0f};
                    const TeBlendMode mode = upTo(5) == 0 ? TeBlendMode::kMultiply : TeBlendMode::kNormal;
                    for (TeCanvas* canvas : both)
                        canvas->FillRect(rect, color, mode);
                } else if (what < 15) {
                    const TeFont& font = upTo(2) == 0 ? *courier : *serif;
                    const std::string text = "Rain, jiggly Wq";
                    std::vector<std::uint32_t> glyphs(text.size());
                    font.GlyphIds(reinterpret_cast<const std::uint8_t*>(text.data()),
                                  static_cast<std::int32_t>(text.size()), glyphs.data());
                    const float x = static_cast<float>(upTo(kWidth)) - 20.0f + static_cast<float>(upTo(4)) / 4.0f;
                    const float y = static_cast<float>(upTo(kHeight + 20)) + static_cast<float>(upTo(4)) / 4.0f;
                    std::vector<TeCanvasPoint> places;
                    for (std::size_t i = 0; i < text.size(); ++i)
                        places.push_back(TeCanvasPoint{x + 7.3f * static_cast<float>(i), y});
                    for (TeCanvas* canvas : both)
                        canvas->DrawGlyphs(font, glyphs.data(), places.data(), static_cast<std::int32_t>(glyphs.size()),
                                           kBlack);
                } else if (what < 17) {
                    const TeCanvasPoint from{static_cast<float>(upTo(kWidth)), static_cast<float>(upTo(kHeight))};
                    const TeCanvasPoint to{static_cast<float>(upTo(kWidth)), static_cast<float>(upTo(kHeight))};
                    const std::vector<float> dash = upTo(3) == 0 ? std::vector<float>{3, 2} : std::vector<float>{};
                    const bool smooth = upTo(2) == 0;
                    const float width = 0.5f + static_cast<float>(upTo(4));
                    for (TeCanvas* canvas : both)
                        canvas->StrokeLine(from, to, kRed, width, dash, smooth);
                } else if (what < 19) {
                    // A clip of one or two parts, some short of a move's area.
                    TeRegion clip;
                    clip.rects.push_back(someRect());
                    if (upTo(2) == 0)
                        clip.rects.push_back(someRect());
                    for (TeCanvas* canvas : both) {
                        canvas->Restore();
                        canvas->Save();
                        canvas->SetClip(clip);
                    }
                } else {
                    for (TeCanvas* canvas : both)
                        canvas->Restore();
                }
                if (step % 5 == 2 && !returns) {
                    // Graphics of other kinds drawing on the painter itself,
                    // within the clip, on the rows opened for them.
                    std::mt19937 other(c.seed * 31 + static_cast<unsigned>(step));
                    const auto within = [&](int n) { return static_cast<int>(other() % static_cast<unsigned>(n)); };
                    const QRectF oval(within(kWidth) - 10, within(kHeight) - 10, 4 + within(40), 4 + within(30));
                    const QColor shade(within(200), 40, 90, 120 + within(135));
                    const auto draw = [&](QPainter& painter) {
                        painter.save();
                        painter.setRenderHint(QPainter::Antialiasing, true);
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(shade);
                        painter.drawEllipse(oval);
                        painter.setPen(Qt::black);
                        painter.drawText(oval.topLeft(), QStringLiteral("7A"));
                        painter.restore();
                    };
                    const TeRegion clip = image.Clip();
                    for (const TeRect& part : clip.rects)
                        image.OpenRows(TeToQRect(part));
                    draw(image.Canvas().Painter());
                    image.TakeDirty();
                    for (const TeRect& part : clip.rects)
                        image.Drawn(TeToQRect(part));
                    draw(reference.Painter());
                    const QRect reach = oval.toAlignedRect().adjusted(-1, -12, 12, 1) & QRect(0, 0, kWidth, kHeight)
                        & TeToQRect(TeMacRegionBounds(clip));
                    for (const TeRect& part : clip.rects) {
                        const QRect drawn = reach & TeToQRect(part);
                        ASSERT_TRUE(drawn.isEmpty() || image.Dirty().contains(drawn));
                    }
                }
                mostRuns = std::max(mostRuns, image.RowRuns());
                ASSERT_LE(image.RowRuns(), TeBackingImage::kMaxRowRuns);
                ASSERT_TRUE(image.Image() == plain) << "after step kind " << what;
                if (step % 50 == 49 && c.ratio != 1.5) {
                    // What it paints on a screen, through the painter (a
                    // part-pixel ratio scales it, which is not exact), on
                    // screens with and without alpha, whole and in parts.
                    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
                        for (const bool inParts : {false, true}) {
                            QImage screen(plain.size(), format);
                            screen.setDevicePixelRatio(c.ratio);
                            screen.fill(Qt::green);
                            {
                                QPainter painter(&screen);
                                if (inParts) {
                                    for (const QRect& part : {QRect(0, 0, kWidth, kHeight / 3),
                                                              QRect(0, kHeight / 3, kWidth / 2, kHeight),
                                                              QRect(kWidth / 2, kHeight / 3, kWidth, kHeight)}) {
                                        painter.setClipRect(part);
                                        image.PaintOnto(painter, part);
                                    }
                                } else {
                                    image.PaintOnto(painter, QRect(0, 0, kWidth, kHeight));
                                }
                            }
                            ASSERT_TRUE(screen == plain.convertToFormat(format))
                                << "format " << format << (inParts ? " in parts" : " whole");
                        }
                    // Straight into a window store's image, the view away
                    // from the store's corner, a region of several parts
                    // (one reaching past the image): the region's pixels
                    // and nothing else; a store it cannot copy into keeps
                    // every pixel.
                    const QPoint at(7, 4);
                    QRegion region(QRect(0, 0, kWidth, kHeight / 3));
                    region += QRect(3, kHeight / 3 + 2, kWidth / 2, 9);
                    region += QRect(kWidth / 2 + 5, kHeight - 20, kWidth, 30);
                    struct Store {
                        const char* name;
                        QImage::Format format;
                        QSize size;
                        bool copies;
                    };
                    const bool whole = c.ratio == 1.0;
                    const Store stores[] = {
                        {"a store without alpha", QImage::Format_RGB32, QSize(kWidth + 20, kHeight + 30), whole},
                        {"a premultiplied store", QImage::Format_ARGB32_Premultiplied,
                         QSize(kWidth + 20, kHeight + 30), whole},
                        {"a 16-bit store", QImage::Format_RGB16, QSize(kWidth + 20, kHeight + 30), false},
                        {"a store the region runs past", QImage::Format_RGB32, QSize(kWidth + 5, kHeight + 30),
                         false},
                    };
                    for (const Store& kind : stores) {
                        SCOPED_TRACE(kind.name);
                        QImage store(kind.size, kind.format);
                        store.fill(Qt::green);
                        QImage expected = store.copy();
                        if (kind.copies) {
                            const QImage pixels = plain.convertToFormat(kind.format);
                            for (const QRect& rect : region)
                                for (int y = rect.top(); y <= rect.bottom(); ++y)
                                    for (int x = rect.left(); x <= rect.right(); ++x)
                                        if (x < kWidth && y < kHeight)
                                            expected.setPixel(x + at.x(), y + at.y(), pixels.pixel(x, y));
                        }
                        ASSERT_EQ(image.CopyOnto(store, at, region), kind.copies);
                        ASSERT_TRUE(store == expected);
                    }
                }
            }
            for (TeCanvas* canvas : both)
                canvas->Restore();
        }
        if (c.ratio == 1.5) {
            EXPECT_EQ(mostRuns, 1);
        } else {
            EXPECT_GT(mostRuns, TeBackingImage::kMaxRowRuns / 2);
            EXPECT_GT(image.Compactions(), 0);
        }
        image.Compact();
        EXPECT_EQ(image.RowRuns(), 1);
        EXPECT_TRUE(image.Image() == plain);
    }
}

// A page in many colours at a large size: the kept copies stay within
// their bytes, dropping the oldest, and the pixels stay the painter's.
TEST(TeBackingImage, GlyphCopiesInManyColoursStayWithinTheirBytes)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> large = fonts.Open(ProportionalFamily(), 31, 0);
    ASSERT_NE(large, nullptr);
    constexpr int kWidth = 300;
    constexpr int kHeight = 120;
    std::string bytes;
    for (int b = 33; b < 127; ++b)
        bytes += static_cast<char>(b);
    const std::vector<std::uint32_t> glyphs = GlyphIdsOf(*large, bytes);
    std::vector<TeCanvasPoint> places;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        places.push_back(TeCanvasPoint{static_cast<float>(3 + 34 * static_cast<int>(i % 8)),
                                       static_cast<float>(40 + 40 * static_cast<int>(i / 8 % 2))});
    TeBackingImage image(QSize(kWidth, kHeight), 2.0);
    QImage plain = WhiteImage(kWidth, kHeight, 2.0);
    const TeCanvasColor kWhite{1, 1, 1, 1};
    std::size_t oneColour = 0;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const TeCanvasColor color{static_cast<float>(k) / 16.0f, 0.3f, 1.0f - static_cast<float>(k) / 16.0f, 1};
        {
            TeQtCanvas reference(plain);
            for (TeCanvas* canvas : {static_cast<TeCanvas*>(&image), static_cast<TeCanvas*>(&reference)}) {
                canvas->FillRect(TeRect{0, 0, kHeight, kWidth}, kWhite, TeBlendMode::kNormal);
                canvas->DrawGlyphs(*large, glyphs.data(), places.data(), static_cast<std::int32_t>(glyphs.size()),
                                   color);
            }
        }
        ASSERT_TRUE(image.Image() == plain);
        // Past the cap by one glyph's copy at most.
        EXPECT_LE(image.GlyphCopyBytes(), TeBackingImage::kMaxStampBytes + (std::size_t{64} << 10));
        if (k == 0)
            oneColour = image.GlyphCopyBytes();
    }
    // Kept without a cap, the sixteen colours would pass it.
    EXPECT_GT(16 * oneColour, TeBackingImage::kMaxStampBytes) << oneColour << " bytes a colour";
    EXPECT_GT(image.GlyphsStamped(), 0);
}

// Glyphs at whole pixels are copied from a drawing of each glyph alone
// where they meet only the background; the pixels must be the painter's
// to the bit, glyph over glyph, over fills, at the edges and through moves.
TEST(TeBackingImage, GlyphsCopiedFromTheirOwnDrawingGiveThePaintersPixels)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> courier = fonts.Open("Courier Marrowquill", 12, 0);
    const std::shared_ptr<TeFont> serif = fonts.Open(ProportionalFamily(), 15, kTeFontBold);
    const std::shared_ptr<TeFont> italic = fonts.Open(ProportionalFamily(), 19, kTeFontItalic);
    ASSERT_NE(courier, nullptr);
    ASSERT_NE(serif, nullptr);
    ASSERT_NE(italic, nullptr);
    constexpr int kWidth = 160;
    constexpr int kHeight = 90;
    const TeCanvasColor kPaleYellow{1, 1, 0.8f, 1};
    const TeCanvasColor kHalfBlue{0.1f, 0.2f, 0.9f, 0.5f};
    const std::shared_ptr<TeFont> largeCourier = fonts.Open("Courier Marrowquill", 36, 0);
    const std::shared_ptr<TeFont> largeItalic = fonts.Open(ProportionalFamily(), 33, kTeFontItalic);
    ASSERT_NE(largeCourier, nullptr);
    ASSERT_NE(largeItalic, nullptr);
    // Text from x along the baseline y, step pixels a glyph.
    const auto text = [](TeCanvas& canvas, const TeFont& font, float x, float y, float step,
                         const TeCanvasColor& color, const std::string& bytes = "Rain, jiggly Wq\x81\x83") {
        const std::vector<std::uint32_t> glyphs = GlyphIdsOf(font, bytes);
        std::vector<TeCanvasPoint> places;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            places.push_back(TeCanvasPoint{x + step * static_cast<float>(i), y});
        canvas.DrawGlyphs(font, glyphs.data(), places.data(), static_cast<std::int32_t>(glyphs.size()), color);
    };
    // Black text under a clip of one rectangle.
    const auto clippedText = [&](TeCanvas& canvas, const TeRect& clip, const TeFont& font, float x, float y,
                                 float step) {
        canvas.Save();
        canvas.SetClip(RegionOf(clip));
        text(canvas, font, x, y, step, kBlack);
        canvas.Restore();
    };
    struct Case {
        const char* name;
        double ratio;
        std::function<void(TeCanvas&)> draw;
        // Whether some glyphs, and whether all of them, come from copies.
        bool someCopied;
        bool allCopied;
    };
    const Case cases[] = {
        {"courier on white", 1.0, [&](TeCanvas& c) { text(c, *courier, 3, 20, 9, kBlack); }, true, true},
        {"bold proportional, twice from the same copies", 1.0,
         [&](TeCanvas& c) {
             text(c, *serif, 2, 20, 16, kBlack);
             text(c, *serif, 2, 50, 16, kBlack);
         },
         true, true},
        {"italic glyphs overlapping their neighbours", 1.0, [&](TeCanvas& c) { text(c, *italic, 2, 40, 5, kBlack); },
         true, false},
        {"over a pale fill, in half-clear blue", 1.0,
         [&](TeCanvas& c) {
             c.FillRect(TeRect{0, 0, kHeight, kWidth}, kPaleYellow, TeBlendMode::kNormal);
             text(c, *courier, 3, 30, 9, kHalfBlue);
         },
         true, true},
        {"over ink a pixel away", 1.0,
         [&](TeCanvas& c) {
             text(c, *courier, 3, 30, 8, kBlack);
             text(c, *courier, 4, 31, 8, kRed);
         },
         true, false},
        {"one glyph over other ink, the rest clear of it", 1.0,
         [&](TeCanvas& c) {
             c.FillRect(TeRect{22, 21, 24, 26}, kRed, TeBlendMode::kNormal);
             text(c, *courier, 3, 24, 9, kBlack);
         },
         true, false},
        {"clipped through the glyphs", 1.0,
         [&](TeCanvas& c) { clippedText(c, TeRect{24, 10, 36, 70}, *serif, 3, 34, 16); }, true, true},
        {"a line after another under a narrower clip", 1.0,
         [&](TeCanvas& c) {
             clippedText(c, TeRect{10, 0, 40, kWidth}, *courier, 3, 30, 9);
             clippedText(c, TeRect{40, 30, 52, 90}, *courier, 3, 49, 9);
         },
         true, true},
        {"over the image's edges", 1.0,
         [&](TeCanvas& c) {
             text(c, *serif, -20, 6, 16, kBlack);
             text(c, *courier, 100, kHeight + 3, 9, kBlack);
         },
         true, true},
        {"into rows a move put out of order", 1.0,
         [&](TeCanvas& c) {
             text(c, *courier, 3, 20, 7, kBlack);
             TeRegion uncovered;
             c.ScrollPixels(TeRect{12, 0, kHeight, kWidth}, 0, 17, uncovered);
             text(c, *courier, 3, 26, 7, kBlack);
             text(c, *serif, 3, 60, 9, kRed);
         },
         true, false},
        {"between whole pixels", 1.0, [&](TeCanvas& c) { text(c, *courier, 3.5f, 20, 7.25f, kBlack); }, false, false},
        {"a clip of two parts", 1.0,
         [&](TeCanvas& c) {
             TeRegion clip;
             clip.rects = {TeRect{0, 0, 30, 40}, TeRect{30, 50, 60, 120}};
             c.Save();
             c.SetClip(clip);
             text(c, *courier, 3, 28, 7, kBlack);
             c.Restore();
         },
         false, false},
        {"a 2x screen", 2.0,
         [&](TeCanvas& c) {
             text(c, *courier, 3, 20, 9, kBlack);
             text(c, *serif, 2, 50, 16, kRed);
             TeRegion uncovered;
             c.ScrollPixels(TeRect{12, 0, kHeight, kWidth}, 0, 11, uncovered);
             text(c, *italic, 2, 40, 5, kBlack);
         },
         true, false},
        {"a 1.5x screen", 1.5, [&](TeCanvas& c) { text(c, *courier, 3, 20, 9, kBlack); }, false, false},
        // 36 and 33 pixels at 2x are past the painter's glyph cache: it
        // fills the run as one outline, touching glyphs sharing coverage.
        {"large underscores at 2x meeting their neighbours", 2.0,
         [&](TeCanvas& c) { text(c, *largeCourier, 3, 40, 21, kBlack, "____"); }, false, false},
        {"large italics at 2x overlapping", 2.0,
         [&](TeCanvas& c) { text(c, *largeItalic, 2, 50, 9, kBlack, "ffffWW"); }, false, false},
        // Of a run reaching past the clip's sides only the glyphs that can
        // reach into it are drawn, whichever way.
        {"overlapping italics clipped to their middle", 1.0,
         [&](TeCanvas& c) { clippedText(c, TeRect{20, 40, 60, 60}, *italic, 2, 40, 5); }, true, false},
        {"large italics at 2x clipped to their middle", 2.0,
         [&](TeCanvas& c) {
             c.Save();
             c.SetClip(RegionOf(TeRect{20, 30, 60, 40}));
             text(c, *largeItalic, 2, 50, 9, kBlack, "ffffWWffff");
             c.Restore();
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage image(QSize(kWidth, kHeight), c.ratio);
        QImage plain = WhiteImage(kWidth, kHeight, c.ratio);
        {
            TeQtCanvas reference(plain);
            c.draw(image);
            c.draw(reference);
        }
        EXPECT_TRUE(image.Image() == plain);
        EXPECT_EQ(image.GlyphsStamped() > 0, c.someCopied) << image.GlyphsStamped() << " copied";
        EXPECT_EQ(image.GlyphsStamped() == image.GlyphsDrawn(), c.allCopied)
            << image.GlyphsStamped() << " of " << image.GlyphsDrawn() << " copied";
        // Glyphs on the background go a row of their box at a time.
        EXPECT_EQ(image.GlyphsStampedByRows() > 0, c.someCopied) << image.GlyphsStampedByRows() << " by rows";
        EXPECT_FALSE(InkBounds(image.Image()).isEmpty());
    }
}

// A copy goes a row at a time, the background between a row's strokes
// included, only where that background is there: ink between the strokes
// of a glyph (a pixel, dots of a mark) stays, the glyph copied run by run,
// whole or clipped; its neighbours on the background still go by rows.
TEST(TeBackingImage, GlyphCopiesByRowsKeepInkBetweenTheStrokes)
{
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> courier = fonts.Open("Courier Marrowquill", 12, 0);
    ASSERT_NE(courier, nullptr);
    constexpr int kWidth = 80;
    constexpr int kHeight = 30;
    constexpr float kBaseline = 20;
    const std::string bytes = "mWm";
    const std::vector<std::uint32_t> glyphs = GlyphIdsOf(*courier, bytes);
    std::vector<TeCanvasPoint> places;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        places.push_back(TeCanvasPoint{10.0f + 12.0f * static_cast<float>(i), kBaseline});
    // A pixel the middle glyph does not write (drawn white over black, it
    // stays black) with pixels it writes either side in the row: the
    // lowest, below rows copied before it is met.
    QImage alone(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::black);
    {
        TeQtCanvas canvas(alone);
        canvas.DrawGlyphs(*courier, &glyphs[1], &places[1], 1, TeCanvasColor{1, 1, 1, 1});
    }
    const auto unwritten = [&](int x, int y) { return alone.pixel(x, y) == 0xFF000000u; };
    QPoint between(-1, -1);
    for (int y = kHeight - 1; y >= 0 && between.x() < 0; --y) {
        for (int x = 1; x < kWidth && between.x() < 0; ++x) {
            if (!unwritten(x, y) || unwritten(x - 1, y))
                continue;
            int next = x;
            while (next < kWidth && unwritten(next, y))
                ++next;
            if (next < kWidth)
                between = QPoint(x, y);
        }
    }
    ASSERT_GE(between.x(), 0) << "no gap between the glyph's strokes";
    struct Case {
        const char* name;
        // The clip, none when empty.
        TeRect clip;
        std::int64_t byRows;
    };
    const Case cases[] = {
        {"whole", TeRect{}, 2},
        {"clipped through the gap's row", TeRect{0, 0, between.y() + 1, between.x() + 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeBackingImage image(QSize(kWidth, kHeight));
        QImage plain = WhiteImage(kWidth, kHeight);
        {
            TeQtCanvas reference(plain);
            for (TeCanvas* canvas : {static_cast<TeCanvas*>(&image), static_cast<TeCanvas*>(&reference)}) {
                const TeRect dot{between.y(), between.x(), between.y() + 1, between.x() + 1};
                canvas->FillRect(dot, kRed, TeBlendMode::kNormal);
                canvas->Save();
                if (!TeEmptyRect(c.clip))
                    canvas->SetClip(RegionOf(c.clip));
                canvas->DrawGlyphs(*courier, glyphs.data(), places.data(), static_cast<std::int32_t>(glyphs.size()),
                                   kBlack);
                canvas->Restore();
            }
        }
        EXPECT_TRUE(image.Image() == plain);
        EXPECT_EQ(QColor(image.Image().pixel(between)), QColor(Qt::red));
        EXPECT_EQ(image.GlyphsStamped(), 3);
        EXPECT_EQ(image.GlyphsStampedByRows(), c.byRows);
    }
}
