// Drawing through the graphics interface onto offscreen images, a widget's
// paint event and a PDF page, checked pixel by pixel.
#include "Desktop/Framework/MCGraphicsImp.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRectUtils.h"
#include "Common/Framework/MQRegion.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCGraphicsFactory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QRegion>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const MQColor kWhite(65535, 65535, 65535);
const MQColor kBlack(0, 0, 0);
const MQColor kRed(65535, 0, 0);
const MQColor kBlue(0, 0, 65535);

MQFontSpec Screenplay(uint32_t style = 0, int size = 12, const MQColor& background = kWhite)
{
    return MQFontSpec("Courier Marrowquill", size, style, kBlack, background, 0, 0);
}

class MCGraphicsImpFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MCGraphicsFactory::Install(); }

    void SetUp() override
    {
        graphics = MQGraphics::CreateOffscreen(MQRect(0, 0, 200, 100));
        ASSERT_NE(graphics, nullptr);
        graphics->FillRect(MQRect(0, 0, 200, 100), kWhite);
    }

    MCGraphicsImp& Imp() { return *static_cast<MCGraphicsImp*>(graphics->GetImp()); }
    QRgb Pixel(int x, int y) { return Imp().GetBitmap()->pixel(x, y); }
    bool IsWhite(int x, int y) { return Pixel(x, y) == qRgb(255, 255, 255); }
    // Pixels in the rectangle that are not white.
    int Inked(const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += IsWhite(x, y) ? 0 : 1;
        }
        return count;
    }

    std::unique_ptr<MQGraphics> graphics;
};

} // namespace

TEST_F(MCGraphicsImpFixture, RectangleWithoutFillIsFramedOnly)
{
    graphics->DrawRect(MQRect(10, 10, 20, 20), MQPen(MQColor(kRed), 0), MQBrush::NoFill());
    EXPECT_EQ(Pixel(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(20, 20));
    EXPECT_TRUE(IsWhite(15, 15));

    // Filled: the frame over the fill, and no blended pixels either way.
    graphics->DrawRect(MQRect(50, 10, 20, 20), MQPen(MQColor(kRed), 0), MQBrush(kBlue, 0));
    EXPECT_EQ(Pixel(60, 20), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(50, 20), qRgb(255, 0, 0));
    for (int y = 5; y < 35; ++y) {
        for (int x = 5; x < 75; ++x) {
            const QRgb p = Pixel(x, y);
            EXPECT_TRUE(p == qRgb(255, 255, 255) || p == qRgb(255, 0, 0) || p == qRgb(0, 0, 255))
                << x << "," << y;
        }
    }
}

TEST_F(MCGraphicsImpFixture, LineAtZoomTwoKeepsThePenWidth)
{
    graphics->SetZoomPermille(2000);
    EXPECT_EQ(graphics->GetZoomPermille(), 2000);
    graphics->DrawLine(MQPoint(0, 5), MQPoint(10, 5), MQPen(2, 2, kRed, 0));
    // Scaled to (0, 10)-(20, 10), two pixels thick as the pen says.
    int thick = 0;
    for (int y = 0; y < 30; ++y)
        thick += IsWhite(10, y) ? 0 : 1;
    EXPECT_EQ(thick, 2);
    EXPECT_EQ(Pixel(15, 9), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(19, 10), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(21, 10));

    // Separate segments are not joined.
    graphics->SetZoomPermille(1000);
    graphics->DrawLines({{MQPoint(100, 10), MQPoint(150, 10)}, {MQPoint(100, 50), MQPoint(150, 50)}},
                        MQPen(2, 2, kRed, 0));
    EXPECT_EQ(Inked(QRect(100, 20, 51, 20)), 0);
}

TEST_F(MCGraphicsImpFixture, ZoomPermille)
{
    graphics->SetZoomPermille(1500);
    EXPECT_EQ(graphics->GetZoomPermille(), 1500);
    Imp().SetZoom(0.3333);
    EXPECT_EQ(graphics->GetZoomPermille(), 333);
    Imp().SetZoom(1.0);
    // The clip is given back in unzoomed units.
    EXPECT_EQ(graphics->GetClipRect(), MQRect(0, 0, 200, 100));
    graphics->SetZoomPermille(2000);
    EXPECT_EQ(graphics->GetClipRect(), MQRect(0, 0, 100, 50));
}

TEST_F(MCGraphicsImpFixture, ScreenplayFontMeasuresTenCharactersAnInch)
{
    // 12 points advance exactly 7.2 each, at every length.
    const std::string ten(10, 'x');
    EXPECT_EQ(graphics->MeasureText(ten, Screenplay()).width, 72);
    EXPECT_EQ(graphics->MeasureText(std::string(60, 'M'), Screenplay()).width, 432);
    EXPECT_EQ(graphics->MeasureText(std::string(61, 'i'), Screenplay(MQFontSpec::kBold)).width, 439);

    EXPECT_EQ(MCFont::FontWithFontSpec(Screenplay(), 1.5).pixelSize(), 18);
    EXPECT_EQ(MCFont::FontWithFontSpec(Screenplay(), 1.45).pixelSize(), 17);
    const QFont bold = MCFont::FontWithFontSpec(Screenplay(MQFontSpec::kBold | MQFontSpec::kItalic), 1.0);
    EXPECT_TRUE(bold.bold());
    EXPECT_TRUE(bold.italic());
    EXPECT_EQ(bold.family(), QStringLiteral("Courier Marrowquill"));
    // A family that is not installed falls back to the screenplay font.
    MQFontSpec missing = Screenplay();
    missing.SetName("No Such Family");
    EXPECT_EQ(MCFont::FontWithFontSpec(missing, 1.0).family(), QStringLiteral("Courier Marrowquill"));
}

TEST_F(MCGraphicsImpFixture, MetricsDoNotChangeWithTheZoom)
{
    const MQFontMetrics atOne = graphics->GetFontMetrics(Screenplay());
    EXPECT_GT(atOne.GetAscent(), 0);
    EXPECT_GT(atOne.GetDescent(), 0);
    const MQDimension measured = graphics->MeasureText("INT. HOUSE", Screenplay());

    graphics->SetZoomPermille(2000);
    EXPECT_EQ(graphics->GetFontMetrics(Screenplay()), atOne);
    const MQDimension zoomed = graphics->MeasureText("INT. HOUSE", Screenplay());
    EXPECT_EQ(zoomed.width, 144);
    EXPECT_EQ(measured.width, 72);
    // The height is ascent plus descent at zoom 1.
    EXPECT_EQ(zoomed.height, atOne.GetHeight());
    EXPECT_EQ(measured.height, atOne.GetHeight());
}

TEST_F(MCGraphicsImpFixture, AllCapsMeasuresTheCapitals)
{
    MQFontSpec sans("DejaVu Sans", 12, 0, kBlack, kWhite, 0, 0);
    MQFontSpec caps = sans;
    caps.SetStyle(MQFontSpec::kAllCaps);
    EXPECT_EQ(graphics->MeasureText("abc", caps), graphics->MeasureText("ABC", sans));
    EXPECT_NE(graphics->MeasureText("abc", caps).width, graphics->MeasureText("abc", sans).width);
    EXPECT_EQ(graphics->MeasureText("", caps), kZeroDimension);
}

TEST_F(MCGraphicsImpFixture, TruncateText)
{
    const MQFontSpec font = Screenplay();
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        {"fits", "abcdef", 50, "abcdef"},
        {"cut at the tail", "abcdefghij", 50, "abcde\xC9"},
        {"exactly seven", "abcdefghij", 51, "abcdef\xC9"},
        {"never shorter than one and the ellipsis", "abcdefghij", 2, "a\xC9"},
        {"width of one", "ab", 1, ""},
        {"empty", "", 100, ""},
        {"one character stays", "W", 2, "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graphics->TruncateText(c.text, c.width, font, false), c.expected);
    }
    // Shortened in the font's letter case, measured at zoom 1.
    graphics->SetZoomPermille(3000);
    EXPECT_EQ(graphics->TruncateText("abcdefghij", 50, Screenplay(MQFontSpec::kAllCaps), true), "ABCDE\xC9");
}

TEST_F(MCGraphicsImpFixture, TextInRectWrapsOrTruncates)
{
    const std::string words = "WWWW WWWW WWWW";
    graphics->DrawTextInRect(words, MQRect(0, 0, 60, 60), kAlignLeft, Screenplay(), false);
    EXPECT_GT(Inked(QRect(0, 0, 60, 14)), 0);
    EXPECT_GT(Inked(QRect(0, 16, 60, 14)), 0);  // wrapped onto a second line

    graphics->DrawTextInRect(words, MQRect(100, 0, 60, 60), kAlignLeft, Screenplay(), true);
    EXPECT_GT(Inked(QRect(100, 0, 60, 14)), 0);
    EXPECT_EQ(Inked(QRect(100, 16, 100, 44)), 0);  // one line, cut at its tail
    EXPECT_EQ(Inked(QRect(161, 0, 39, 16)), 0);

    // Right alignment ends at the right edge.
    graphics->FillRect(MQRect(0, 0, 200, 100), kWhite);
    graphics->DrawTextInRect("WW", MQRect(0, 40, 200, 20), kAlignRight, Screenplay(), false);
    EXPECT_EQ(Inked(QRect(0, 40, 180, 20)), 0);
    EXPECT_GT(Inked(QRect(180, 40, 20, 20)), 0);
}

// A label in a rectangle as wide as its measure (which drops the fraction
// of a pixel) stays on its line: "p.1" in Verdana bold broke after the dot.
TEST_F(MCGraphicsImpFixture, ALineAsWideAsItsMeasureStaysOneLine)
{
    const MQFontSpec bold("Verdana", 12, MQFontSpec::kBold, MQColor::kBlack, kWhite, 0, 0);
    const int width = graphics->MeasureText("p.1", bold).width;
    graphics->DrawTextInRect("p.1", MQRect(100, 10, width, 22), kAlignRight, bold, false);
    // The whole label on the first line: ink from its left end, the "p".
    EXPECT_GT(Inked(QRect(100, 5, 3, 16)), 0) << "the p starts the line";
    EXPECT_GT(Inked(QRect(100 + width - 5, 5, 5, 16)), 0) << "the 1 ends it";
    // A line that does not fit still wraps.
    graphics->DrawTextInRect("p.1 p.2", MQRect(0, 40, width, 44), kAlignLeft, bold, false);
    EXPECT_GT(Inked(QRect(0, 64, width + 4, 20)), 0);
}

TEST_F(MCGraphicsImpFixture, ShortRectanglesGrowUpward)
{
    // A 10-high rectangle at y 50 is drawn into y 48, 12 high; the
    // background covers the measured text only.
    const MQFontSpec font = Screenplay(0, 12, kBlue);
    graphics->DrawTextInRect("abcde", MQRect(20, 50, 150, 10), kAlignLeft, font, false);
    EXPECT_EQ(Pixel(21, 48), qRgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(21, 47));
    EXPECT_EQ(Pixel(21, 59), qRgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(21, 60));
    EXPECT_EQ(Pixel(55, 49), qRgb(0, 0, 255));  // 20 + 36 = 56 is the end
    EXPECT_TRUE(IsWhite(57, 49));
}

TEST_F(MCGraphicsImpFixture, TextIsDrawnAtItsPoint)
{
    graphics->DrawText("XXXX", MQPoint(50, 30), Screenplay(), false);
    const QRect around(40, 20, 60, 40);
    EXPECT_GT(Inked(around), 0);
    EXPECT_EQ(Inked(around), Inked(QRect(50, 30, 29, 15)));
    // The point is scaled with the zoom, the text drawn at the zoomed size.
    graphics->FillRect(MQRect(0, 0, 200, 100), kWhite);
    graphics->SetZoomPermille(2000);
    graphics->DrawText("XX", MQPoint(25, 15), Screenplay(), false);
    EXPECT_EQ(Inked(QRect(0, 0, 50, 100)), 0);
    EXPECT_GT(Inked(QRect(50, 30, 29, 30)), 0);

    // Rotated text runs upward from the rectangle's bottom-left corner.
    graphics->SetZoomPermille(1000);
    graphics->FillRect(MQRect(0, 0, 200, 100), kWhite);
    graphics->DrawRotatedText("XXXXXX", MQRect(100, 10, 20, 80), kAlignLeft, Screenplay(), 90);
    EXPECT_GT(Inked(QRect(86, 40, 14, 50)), 0);
    EXPECT_EQ(Inked(QRect(100, 0, 100, 100)), 0);
}

TEST_F(MCGraphicsImpFixture, OvalsRegionsAndGradients)
{
    graphics->DrawOval(MQRect(0, 0, 40, 40), MQPen(kBlack, 0), MQBrush(kRed, 0));
    EXPECT_EQ(Pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(2, 2));

    MQRegion region(MQRect(50, 0, 20, 20));
    region.AddRect(MQRect(60, 10, 20, 20));
    graphics->SetAntialias(false);
    graphics->DrawRegion(region, MQPen(kRed, 0), MQBrush(kBlue, 0));
    EXPECT_EQ(Pixel(55, 5), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(75, 25), qRgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(55, 28));
    EXPECT_TRUE(IsWhite(78, 3));
    EXPECT_EQ(Pixel(50, 5), qRgb(255, 0, 0));  // the frames
    EXPECT_EQ(Pixel(80, 25), qRgb(255, 0, 0));
    graphics->SetAntialias(true);

    // The second colour at the start, the first at the end; extended before
    // the start, nothing beyond the end.
    graphics->FillGradient(MQRect(0, 60, 200, 10), MQPoint(50, 60), MQPoint(150, 60), kRed, kBlue);
    EXPECT_EQ(Pixel(10, 65), qRgb(0, 0, 255));
    EXPECT_NEAR(qRed(Pixel(148, 65)), 250, 3);
    EXPECT_TRUE(IsWhite(160, 65));
    EXPECT_GT(qRed(Pixel(100, 65)), 100);
    EXPECT_GT(qBlue(Pixel(100, 65)), 100);

    graphics->DrawBevelFrame(MQRect(100, 0, 50, 40), false);
    // Greys: the line along the top, the gradient strip at the left.
    for (const QRgb p : {Pixel(120, 0), Pixel(100, 20)}) {
        EXPECT_LT(qRed(p), 255);
        EXPECT_EQ(qRed(p), qGreen(p));
        EXPECT_EQ(qRed(p), qBlue(p));
    }
}

TEST_F(MCGraphicsImpFixture, ImagesMasksAndOffscreenCopies)
{
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    dot.setPixel(0, 0, qRgba(0, 0, 0, 255));
    MCGraphicsImp::SetImageProvider([&](int image) { return image == 0 ? red : image == 23 ? dot : QImage(); });

    graphics->DrawImage(0, MQRect(10, 10, 20, 20));
    EXPECT_EQ(Pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(29, 29), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(31, 15));
    graphics->DrawImage(24, MQRect(40, 10, 20, 20));
    graphics->DrawImage(5, MQRect(40, 10, 20, 20));
    EXPECT_EQ(Inked(QRect(40, 10, 20, 20)), 0);

    // The colour where the image is opaque: the top-left quarter only.
    graphics->DrawImageMask(23, MQRect(40, 40, 40, 40), kBlue);
    EXPECT_EQ(Pixel(42, 42), qRgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(75, 75));
    MCGraphicsImp::SetImageProvider(nullptr);

    // An off-screen drawing copied into the destination, unscaled.
    std::unique_ptr<MQGraphics> source = MQGraphics::CreateOffscreen(MQRect(0, 0, 10, 10));
    source->FillRect(MQRect(0, 0, 10, 10), kRed);
    graphics->SetZoomPermille(2000);
    graphics->DrawGraphics(*source, MQRect(0, 0, 10, 10), MQRect(150, 50, 20, 20));
    EXPECT_EQ(Pixel(165, 65), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(172, 65));
}

TEST_F(MCGraphicsImpFixture, OriginAndItsLock)
{
    graphics->SetOrigin(MQPoint(100, 50));
    graphics->FillRect(MQRect(0, 0, 5, 5), kRed);
    EXPECT_EQ(Pixel(102, 52), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(2, 2));
    EXPECT_EQ(graphics->GetOrigin(), MQPoint(100, 50));

    MCGraphicsImp::SetOriginLocked(graphics->GetImp(), MQPoint(10, 10));
    graphics->SetOrigin(MQPoint(150, 80));
    EXPECT_EQ(graphics->GetOrigin(), MQPoint(10, 10));
    graphics->FillRect(MQRect(0, 0, 5, 5), kBlue);
    EXPECT_EQ(Pixel(12, 12), qRgb(0, 0, 255));
    MCGraphicsImp::UnlockOrigin();
    graphics->SetOrigin(MQPoint(0, 0));
    EXPECT_EQ(graphics->GetOrigin(), MQPoint(0, 0));

    graphics->SaveState();
    graphics->SetOrigin(MQPoint(20, 20));
    graphics->RestoreState();
    EXPECT_EQ(Imp().GetStateDepth(), 0);
    graphics->FillRect(MQRect(0, 90, 5, 5), kRed);
    EXPECT_EQ(Pixel(2, 92), qRgb(255, 0, 0));
}

TEST_F(MCGraphicsImpFixture, WithoutPainterNothingHappens)
{
    MCGraphicsImp imp;
    imp.DrawRect(MQRect(0, 0, 5, 5), MQPen(kRed, 0), MQBrush(kRed, 0));
    imp.DrawText("x", MQPoint(0, 0), Screenplay(), false);
    imp.DrawTextInRect("x", MQRect(0, 0, 10, 10), kAlignLeft, Screenplay(), true);
    EXPECT_EQ(imp.MeasureText("abc", Screenplay()), kZeroDimension);
    EXPECT_EQ(imp.MeasureTextInRect("abc", Screenplay(), MQRect(0, 0, 100, 100)), kZeroDimension);
    EXPECT_EQ(imp.GetClipRect(), MQRect());
    EXPECT_FALSE(imp.CreateBitmap(MQRect(0, 0, 0, 10)));
    EXPECT_EQ(MQGraphics::CreateOffscreen(MQRect(0, 0, 10, -1)), nullptr);
}

TEST_F(MCGraphicsImpFixture, MeasureTextInRect)
{
    // Three words of four: two fit on a 60-wide line.
    const MQDimension wrapped = graphics->MeasureTextInRect("WWWW WWWW WWWW", Screenplay(), MQRect(0, 0, 60, 1000));
    EXPECT_EQ(wrapped.width, 28);  // 4 x 7.2, truncated
    const MQDimension line = graphics->MeasureTextInRect("WWWW", Screenplay(), MQRect(0, 0, 60, 1000));
    EXPECT_EQ(wrapped.height / line.height, 3);
    // At most the rectangle's height.
    EXPECT_EQ(graphics->MeasureTextInRect("WWWW WWWW WWWW", Screenplay(), MQRect(0, 0, 60, 20)).height, 20);
}

namespace {

// Draws through the interface from its paint event, as views do.
class PaintedWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, width(), height())));
        graphics.FillRect(MQRect(0, 0, width(), height()), kWhite);
        graphics.DrawRect(MQRect(10, 10, 30, 30), MQPen(kRed, 0), MQBrush(kBlue, 0));
    }
};

} // namespace

TEST_F(MCGraphicsImpFixture, WidgetPaintEvent)
{
    PaintedWidget widget;
    widget.resize(60, 60);
    QImage shot(60, 60, QImage::Format_ARGB32);
    shot.fill(Qt::black);
    widget.render(&shot);
    EXPECT_EQ(shot.pixel(25, 25), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(10, 25), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(50, 50), qRgb(255, 255, 255));
}

TEST_F(MCGraphicsImpFixture, PdfPageCarriesTheScreenplayFont)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        QPainter painter(&writer);
        MQGraphics page(new MCGraphicsImp(&painter, MQRect(0, 0, 612, 792)));
        page.SetOrigin(MQPoint(72, 72));
        page.DrawText("INT. HOUSE - DAY", MQPoint(0, 0), Screenplay(), false);
        page.DrawRect(MQRect(0, 20, 432, 1), MQPen(kBlack, 0), MQBrush(kBlack, 0));
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("CourierMarrowquill"));
}

// Regions and framed rectangles drawn without antialiasing give the
// pixels Qt's own fill and one-pixel stroke of their rectangles give, as
// the frames around pages were drawn: under every clip (none, a row, a
// column, the shape's first and last rows, two separate bands), moved by
// whole pixels or not, zoomed, and on images whose pixels are not units.
TEST(MCGraphicsImpFrames, RegionsAndFramesDrawnOnWholePixelsEqualQtsStroke)
{
    MCGraphicsFactory::Install();
    // A page's desk with the page cut out, and the ring around a page.
    MQRegion desk(MQRect(0, 3, 70, 40));
    desk.Subtract(MQRegion(MQRect(9, 8, 50, 30)));
    MQRegion ring(MQRect(9, 8, 50, 30));
    ring.SubtractRect(MQRect(12, 9, 44, 28));
    const MQRect framed(12, 9, 44, 28);
    struct Clip {
        const char* name;
        std::vector<QRect> rects;
    };
    const Clip clips[] = {
        {"no clip", {}},
        {"one row across", {QRect(0, 20, 90, 1)}},
        {"the first rows", {QRect(0, 2, 90, 2)}},
        {"the desk's last row", {QRect(0, 42, 90, 1)}},
        {"the ring's first row", {QRect(0, 8, 90, 1)}},
        {"the frame's last row", {QRect(0, 37, 90, 1)}},
        {"a column on an edge", {QRect(58, 0, 2, 60)}},
        {"two bands", {QRect(0, 9, 90, 1), QRect(30, 36, 40, 3)}},
    };
    struct Device {
        const char* name;
        double ratio;
        QPoint shift;
        int zoom;
    };
    const Device devices[] = {
        {"plain", 1.0, {0, 0}, 1000},      {"moved", 1.0, {3, -2}, 1000},     {"zoom 1.25", 1.0, {0, 0}, 1250},
        {"zoom 1.5 moved", 1.0, {1, 1}, 1500}, {"zoom 2", 1.0, {0, 0}, 2000},  {"ratio 1.25", 1.25, {0, 0}, 1000},
        {"ratio 1.5", 1.5, {0, 0}, 1000},  {"ratio 2", 2.0, {0, 0}, 1000},
    };
    int compared = 0;
    for (const bool antialias : {false, true}) {
        for (const Device& d : devices) {
            for (const Clip& c : clips) {
                for (const int shape : {0, 1, 2}) {
                    SCOPED_TRACE(std::string(antialias ? "antialiased, " : "") + d.name + ", " + c.name + ", shape "
                                 + std::to_string(shape));
                    const auto draw = [&](bool reference) {
                        QImage image(QSize(200, 140), QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(d.ratio);
                        image.fill(QColor(255, 0, 255));
                        QPainter painter(&image);
                        painter.setRenderHint(QPainter::Antialiasing, antialias);
                        painter.translate(d.shift);
                        if (!c.rects.empty()) {
                            QRegion clip;
                            for (const QRect& r : c.rects)
                                clip += r;
                            painter.setClipRegion(clip);
                        }
                        // Source over with opaque colours gives the same pixels
                        // as a plain source, through the painter's stroke.
                        if (reference)
                            painter.setCompositionMode(QPainter::CompositionMode_Source);
                        MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, 200, 140)));
                        graphics.SetZoomPermille(d.zoom);
                        const MQPen pen(shape == 2 ? kBlack : MQColor(34952, 34952, 34952), 0);
                        const MQBrush brush(shape == 0 ? MQColor(34952, 34952, 34952) : kWhite, 0);
                        if (shape == 2)
                            graphics.DrawRect(framed, pen, brush);
                        else
                            graphics.DrawRegion(shape == 0 ? desk : ring, pen, brush);
                        painter.end();
                        return image;
                    };
                    const QImage expected = draw(true);
                    const QImage actual = draw(false);
                    ++compared;
                    if (actual != expected) {
                        int first = -1;
                        for (int y = 0; y < expected.height() && first < 0; ++y)
                            for (int x = 0; x < expected.width() && first < 0; ++x)
                                if (actual.pixel(x, y) != expected.pixel(x, y))
                                    first = y * 1000 + x;
                        ADD_FAILURE() << "first differing pixel at (" << first % 1000 << ", " << first / 1000 << "): "
                                      << std::hex << actual.pixel(first % 1000, first / 1000) << " instead of "
                                      << expected.pixel(first % 1000, first / 1000) << std::dec;
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 2 * 8 * 8 * 3);
}

// A frame drawn for a printer or a PDF is the painter's stroke, centred on
// its edges: only pixels make a one-unit stroke the fill of the pixel row
// beside it, so a page drawn as fills would move its frames half a point.
// Recorded and laid onto pixels four times finer, as a printer's, it is
// what a screen four times as fine draws.
TEST(MCGraphicsImpFrames, FramesOnADeviceWithoutPixelsAreTheStrokesOfTheirEdges)
{
    MCGraphicsFactory::Install();
    const MQRect framed(12, 9, 44, 28);
    MQRegion ring(MQRect(9, 8, 50, 30));
    ring.SubtractRect(framed);
    for (const int shape : {0, 1}) {
        SCOPED_TRACE(shape == 0 ? "a framed rectangle" : "a region");
        const auto draw = [&](QPainter& painter) {
            MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, 80, 60)));
            const MQPen pen(kBlack, 0);
            const MQBrush brush(kWhite, 0);
            if (shape == 0)
                graphics.DrawRect(framed, pen, brush);
            else
                graphics.DrawRegion(ring, pen, brush);
        };
        const auto fourTimes = [&](const std::function<void(QPainter&)>& paint) {
            QImage image(QSize(320, 240), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(255, 0, 255));
            QPainter painter(&image);
            painter.scale(4, 4);
            paint(painter);
            painter.end();
            return image;
        };
        QPicture picture;
        {
            QPainter recorder(&picture);
            draw(recorder);
        }
        const QImage printed = fourTimes([&](QPainter& painter) { painter.drawPicture(0, 0, picture); });
        const QImage screen = fourTimes(draw);
        EXPECT_EQ(printed, screen);
    }
}
