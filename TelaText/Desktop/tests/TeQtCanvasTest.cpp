// The Qt canvas on offscreen images (and a PDF writer): bounds, clipping
// with save and restore, fills in the three blend modes, strokes with dash
// and antialiasing, glyphs at exactly the given positions, pixel scrolling.
#include "TeQtTestSupport.h"

#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtFontService.h"
#include "TelaText/Engine/Measure/TeFixedFontService.h"
#include "Desktop/Framework/MCPDFPaintDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Draws with a TeQtCanvas and then looks at the pixels it left, or at what external PDF tools read
// back from the written page. The canvas is built over an image, a PDF writer, a printer or a
// painter that someone else owns, and the same drawing calls go through it in each case. Image
// checks go through helpers that turn ink into bounds, columns or runs of columns, so an
// expectation is stated in whole pixels. PDF checks first let the canvas and writer go out of
// scope, because the file has to be finished before another program opens it.
const TeCanvasColor kBlack{0, 0, 0, 1};
const TeCanvasColor kWhite{1, 1, 1, 1};
const TeCanvasColor kRed{1, 0, 0, 1};

// A TeRect lists top, left, bottom, right, the reverse of Qt's x before y. So {10, 10, 20, 30} is
// 10 high and 20 wide. The rectangles go in as given, neither merged nor sorted.
TeRegion RegionOf(std::initializer_list<TeRect> rects)
{
    TeRegion region;
    region.rects.assign(rects.begin(), rects.end());
    return region;
}

// Runs of inked columns, as (first, last) pairs.
std::vector<std::pair<int, int>> InkRuns(const std::vector<bool>& columns)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
        if (!columns[static_cast<std::size_t>(x)])
            continue;
        // Both ends of a run are inclusive. Columns 10, 11 and 14 give (10, 11) and (14, 14): 11
        // follows on from 10 and extends its run, while 14 leaves a gap and opens a new one. With
        // no ink the result is empty, so callers check that before using front() or back().
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// Each test gets its own fixture object and so a fresh white image. Tests that run several cases
// on that image must fill it again between them, or ink from one case would count in the next.
class TeQtCanvasTest : public ::testing::Test {
protected:
    QImage mImage = WhiteImage(100, 60);
};

} // namespace

TEST_F(TeQtCanvasTest, BoundsAreDeviceIndependentPixelsOnImagesAndPointsOnPdf)
{
    {
        TeQtCanvas canvas(mImage);
        EXPECT_EQ(canvas.Bounds(), (TeRect{0, 0, 60, 100}));
        EXPECT_TRUE(canvas.IsRaster());
    }
    // The third argument is the device pixel ratio: the image still measures 100 by 60 units but
    // holds twice as many pixels each way.
    QImage dense = WhiteImage(100, 60, 2.0);
    {
        TeQtCanvas canvas(dense);
        EXPECT_EQ(canvas.Bounds(), (TeRect{0, 0, 60, 100}));
        // A unit is two pixels there.
        canvas.FillRect(TeRect{10, 10, 20, 20}, kBlack, TeBlendMode::kNormal);
    }
    // Read in device pixels: units 10 to 20 become pixels 20 to 39, and QRect takes x, y, width
    // and height.
    EXPECT_EQ(InkBounds(dense), QRect(20, 20, 20, 20));

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("canvas.pdf")));
    // Letter is 8.5 by 11 inches, at 72 points an inch 612 wide and 792 high. The margins are set
    // to zero so that the bounds are those of the whole sheet.
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
        TeQtCanvas canvas(pdf);
        EXPECT_FALSE(canvas.IsRaster());
        EXPECT_EQ(canvas.Bounds(), (TeRect{0, 0, 792, 612}));
    }

    // A printer counts its own dots; the canvas still counts points.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Without full page mode a printer measures and places its origin by the printable area inside
    // the margins, and the bounds would fall short of the sheet.
    printer.setFullPage(true);
    TeQtCanvas printed(printer);
    EXPECT_FALSE(printed.IsRaster());
    EXPECT_EQ(printed.Bounds(), (TeRect{0, 0, 792, 612}));
}

TEST_F(TeQtCanvasTest, TheClipRestrictsFillsUntilRestored)
{
    TeQtCanvas canvas(mImage);
    // With no clip set, Clip() answers the whole bounds as one rectangle, not an empty region. An
    // empty region means that nothing may be drawn.
    EXPECT_EQ(canvas.Clip().rects, std::vector<TeRect>{canvas.Bounds()});
    canvas.Save();
    canvas.SetClip(RegionOf({{10, 10, 20, 30}, {40, 60, 50, 70}}));
    // A second clip narrows the first.
    canvas.SetClip(RegionOf({{0, 0, 60, 65}}));
    // The first rectangle is 10 by 20 and lies wholly left of 65, so it stays at 200. The second
    // ran from 60 to 70 across and is cut at 65, leaving 10 by 5.
    EXPECT_EQ(TeRegionArea(canvas.Clip()), 200 + 50);
    canvas.FillRect(canvas.Bounds(), kBlack, TeBlendMode::kNormal);
    struct Case {
        const char* name;
        int x;
        int y;
        bool inked;
    };
    // These points are x then y, unlike the rectangles above. Right and bottom edges are
    // exclusive, so (29, 19) is the last pixel inside the first rectangle, while x 30 or y 20 is
    // already outside.
    const Case cases[] = {
        {"firstRect", 15, 15, true},      {"firstRectLastPixel", 29, 19, true},
        {"belowFirst", 15, 20, false},    {"rightOfFirst", 30, 15, false},
        {"secondRectKept", 62, 45, true}, {"secondRectNarrowed", 66, 45, false},
        {"between", 40, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Inked(mImage, c.x, c.y), c.inked);
    }
    canvas.Restore();
    EXPECT_EQ(canvas.Clip().rects, std::vector<TeRect>{canvas.Bounds()});
    // This single pixel is the "between" point that stayed blank under the clip; ink there now
    // shows that Restore lifted the clip from drawing and not just from what Clip() reports.
    canvas.FillRect(TeRect{30, 40, 31, 41}, kBlack, TeBlendMode::kNormal);
    EXPECT_TRUE(Inked(mImage, 40, 30));

    // Clipping to nothing lets nothing through.
    mImage.fill(Qt::white);
    canvas.Save();
    // The two rectangles share no pixel. Their intersection has to remain a clip that blocks
    // everything; if an empty region were taken for no clip at all, the fill below would blacken
    // the image.
    canvas.SetClip(RegionOf({{0, 0, 10, 10}}));
    canvas.SetClip(RegionOf({{20, 20, 30, 30}}));
    EXPECT_TRUE(TeMacIsEmptyRegion(canvas.Clip()));
    canvas.FillRect(canvas.Bounds(), kBlack, TeBlendMode::kNormal);
    canvas.Restore();
    EXPECT_TRUE(InkBounds(mImage).isEmpty());
}

TEST_F(TeQtCanvasTest, ABorrowedPainterKeepsItsOwnClipAndGetsItsStateBack)
{
    QPainter painter(&mImage);
    // The owner's clip leaves columns 0 to 49 open. The canvas may narrow it but not widen it.
    painter.setClipRect(QRect(0, 0, 50, 60));
    {
        TeQtCanvas canvas(painter, TeRect{0, 0, 60, 100});
        canvas.Save();
        // Columns 40 to 59 of the first ten rows. Cut by the painter's edge at 50, that leaves the
        // 10 by 10 square expected below.
        canvas.SetClip(RegionOf({{0, 40, 10, 60}}));
        canvas.FillRect(canvas.Bounds(), kBlack, TeBlendMode::kNormal);
        // Left open: the canvas closes what it opened.
        canvas.Save();
        canvas.SetClip(RegionOf({{0, 0, 1, 1}}));
    }
    EXPECT_EQ(InkBounds(mImage), QRect(40, 0, 10, 10)) << "within the painter's clip and the canvas's";
    // Two saves were still open when the canvas was destroyed, the inner one with a clip of one
    // pixel. Had either been left on the painter, this rectangle would be smaller and the fill
    // below would not reach (49, 55).
    EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(0, 0, 50, 60));
    painter.fillRect(QRect(0, 50, 100, 10), Qt::black);
    painter.end();
    EXPECT_TRUE(Inked(mImage, 49, 55));
    EXPECT_FALSE(Inked(mImage, 50, 55));
}

TEST_F(TeQtCanvasTest, BlendModesMixWithWhatIsThere)
{
    struct Case {
        const char* name;
        QColor base;
        TeCanvasColor fill;
        TeBlendMode mode;
        QColor expected;
    };
    // Multiply takes the product per channel: yellow (255, 255, 0) times magenta (1, 0, 1) keeps
    // red alone. Exclusion is a + b - 2ab, which with white becomes 1 - a, so (40, 120, 200) turns
    // into (215, 135, 55).
    const Case cases[] = {
        {"normalReplaces", QColor(0, 0, 255), kRed, TeBlendMode::kNormal, QColor(255, 0, 0)},
        {"multiplyKeepsCommonParts", QColor(255, 255, 0), TeCanvasColor{1, 0, 1, 1}, TeBlendMode::kMultiply,
         QColor(255, 0, 0)},
        {"multiplyWithWhiteKeeps", QColor(40, 120, 200), kWhite, TeBlendMode::kMultiply, QColor(40, 120, 200)},
        {"exclusionWithWhiteInvertsWhite", QColor(255, 255, 255), kWhite, TeBlendMode::kExclusion,
         QColor(0, 0, 0)},
        {"exclusionWithWhiteInvertsBlack", QColor(0, 0, 0), kWhite, TeBlendMode::kExclusion,
         QColor(255, 255, 255)},
        {"exclusionWithWhiteInvertsColour", QColor(40, 120, 200), kWhite, TeBlendMode::kExclusion,
         QColor(215, 135, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mImage.fill(c.base);
        TeQtCanvas canvas(mImage);
        canvas.FillRect(TeRect{0, 0, 10, 10}, c.fill, c.mode);
        const QColor got = mImage.pixelColor(5, 5);
        // One step of tolerance per channel allows for rounding in the blend. The pixel outside
        // the rectangle is compared exactly, since nothing should have touched it.
        EXPECT_NEAR(got.red(), c.expected.red(), 1);
        EXPECT_NEAR(got.green(), c.expected.green(), 1);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 1);
        EXPECT_EQ(mImage.pixelColor(15, 15), c.base) << "outside the rectangle";
    }
    // Inverting twice gives the picture back, as a highlight does.
    mImage.fill(QColor(40, 120, 200));
    TeQtCanvas canvas(mImage);
    canvas.FillRect(TeRect{0, 0, 10, 10}, kWhite, TeBlendMode::kExclusion);
    canvas.FillRect(TeRect{0, 0, 10, 10}, kWhite, TeBlendMode::kExclusion);
    // Exact, unlike the checks above: 255 - (255 - v) is v again, so any rounding loss here would
    // build up each time a highlight is switched on and off.
    EXPECT_EQ(mImage.pixelColor(5, 5), QColor(40, 120, 200));
}

TEST_F(TeQtCanvasTest, PdfFillsTakeTheNormalModeWithoutComplaint)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("blend.pdf"));
    // Qt takes the handler as a plain function pointer, so the lambda cannot capture and the
    // counter has to be static. It is set to zero separately because a static keeps its value if
    // the test is repeated in one process.
    static int sWarnings;
    sWarnings = 0;
    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            ++sWarnings;
    });
    {
        // The writer is declared before the canvas and so outlives it. Both are gone before the
        // handler is put back and the file size is read, so warnings raised while the page is
        // closed count too.
        QPdfWriter pdf(file);
        TeQtCanvas canvas(pdf);
        canvas.FillRect(TeRect{10, 10, 100, 200}, kWhite, TeBlendMode::kExclusion);
        canvas.FillRect(TeRect{10, 10, 100, 200}, kRed, TeBlendMode::kMultiply);
        TeRegion uncovered;
        canvas.ScrollPixels(TeRect{0, 0, 100, 100}, 0, 10, uncovered);
        // Nothing moves on paper: all of it is to be drawn again.
        EXPECT_EQ(uncovered.rects, std::vector<TeRect>{(TeRect{0, 0, 100, 100})});
    }
    // The handler is process-wide and must not stay installed for later tests. The checks above
    // are EXPECTs, which do not leave the function, so this line is reached even when one fails.
    qInstallMessageHandler(old);
    EXPECT_EQ(sWarnings, 0);
    EXPECT_GT(QFileInfo(file).size(), 0);
}

TEST_F(TeQtCanvasTest, StrokesFollowWidthDashAndAntialiasing)
{
    struct Case {
        const char* name;
        float width;
        std::vector<float> dash;
        std::vector<std::pair<int, int>> runs;
    };
    // The line runs from x 10 to 30 and inks columns 10 to 29, with no cap beyond its ends. The
    // single 3 means three on and three off, its last dash cut short at 29. Qt measures a pen's
    // dashes in pen widths, so at width 2 an unconverted {4, 4} would give dashes of 8; the
    // expected runs are 4 long.
    const Case cases[] = {
        {"solid", 1, {}, {{10, 29}}},
        {"twoOnTwoOff", 1, {2, 2}, {{10, 11}, {14, 15}, {18, 19}, {22, 23}, {26, 27}}},
        {"oddListRepeats", 1, {3}, {{10, 12}, {16, 18}, {22, 24}, {28, 29}}},
        {"dashesInUnitsNotWidths", 2, {4, 4}, {{10, 13}, {18, 21}, {26, 29}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mImage.fill(Qt::white);
        TeQtCanvas canvas(mImage);
        canvas.StrokeLine(TeCanvasPoint{10, 20}, TeCanvasPoint{30, 20}, kBlack, c.width, c.dash, false);
        EXPECT_EQ(InkRuns(InkedColumns(mImage, 15, 25)), c.runs);
        // Without antialiasing only the stroke colour is laid down.
        for (int y = 15; y <= 25; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QColor p = mImage.pixelColor(x, y);
                EXPECT_TRUE(p == QColor(Qt::white) || p == QColor(Qt::black)) << x << "," << y;
            }
        }
    }
    // A slanted antialiased line has shades in between.
    mImage.fill(Qt::white);
    TeQtCanvas canvas(mImage);
    canvas.StrokeLine(TeCanvasPoint{10, 10}, TeCanvasPoint{60, 40}, kBlack, 1, {}, true);
    bool shaded = false;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QColor p = mImage.pixelColor(x, y);
            shaded = shaded || (p != QColor(Qt::white) && p != QColor(Qt::black));
        }
    }
    EXPECT_TRUE(shaded);
}

TEST_F(TeQtCanvasTest, GlyphsLandWhereTheyAreToldToWithTheirInkInsideTheirCells)
{
    TeQtFontService fonts;
    struct Case {
        std::string family;
        std::string text;
        // 0: the font's own advances; else this spacing.
        double spacing;
    };
    // The wide spacings differ from the fonts' own advances, so a canvas that laid out the run by
    // itself and ignored the positions would fail. The letters also have to leave a blank column
    // between them, or their runs would merge.
    const Case cases[] = {
        {"Courier Marrowquill", "IIIII", 0},
        {"Courier Marrowquill", "IIIII", 15},
        {ProportionalFamily(), "IiIiI", 0},
        {ProportionalFamily(), "WIWIW", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family + " " + c.text + " " + std::to_string(c.spacing));
        mImage.fill(Qt::white);
        const std::shared_ptr<TeFont> font = fonts.Open(c.family, 12, 0);
        ASSERT_NE(font, nullptr);
        // One byte gives one glyph and one advance, so the same count serves the glyphs, the
        // advances and the positions.
        const auto count = static_cast<std::int32_t>(c.text.size());
        std::vector<std::uint32_t> glyphs(c.text.size());
        std::vector<double> advances(c.text.size());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.text.data());
        font->GlyphIds(bytes, count, glyphs.data());
        font->Advances(bytes, count, advances.data());
        std::vector<TeCanvasPoint> positions;
        std::vector<double> cellEnds;
        double x = 10;
        for (std::int32_t i = 0; i < count; ++i) {
            positions.push_back(TeCanvasPoint{static_cast<float>(x), 40});
            const double advance = c.spacing > 0 ? c.spacing : advances[static_cast<std::size_t>(i)];
            // The cell ends by the font's advance even when the next glyph is placed by the
            // spacing. With an advance of 7.2 and a spacing of 15, the first cell is 10 to 17.2
            // and the second glyph starts at 25.
            cellEnds.push_back(x + advances[static_cast<std::size_t>(i)]);
            x += advance;
        }
        TeQtCanvas canvas(mImage);
        canvas.DrawGlyphs(*font, glyphs.data(), positions.data(), count, kBlack);
        const std::vector<std::pair<int, int>> runs = InkRuns(InkedColumns(mImage, 0, 59));
        // Asserted before the loop, which pairs run i with letter i; merged or split letters would
        // make that pairing meaningless.
        ASSERT_EQ(runs.size(), c.text.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            // A pixel of smoothing either side at most.
            EXPECT_GE(runs[i].first, static_cast<int>(positions[i].x) - 1);
            EXPECT_LE(runs[i].second, static_cast<int>(cellEnds[i]) + 1);
        }
        // Capitals stand on the baseline.
        const QRect ink = InkBounds(mImage);
        // QRect's bottom() is the last row inside it, so ink ending right above the baseline at y
        // 40 ends in row 39.
        EXPECT_EQ(ink.bottom(), 39);
        EXPECT_GE(ink.top(), 40 - 12);
    }
}

TEST_F(TeQtCanvasTest, GlyphsOnAPdfPageAreTextAtTheirPositionsInPoints)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("text.pdf"));
    TeQtFontService fonts;
    const std::string text = "INT. HOUSE - DAY";
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        TeQtCanvas canvas(pdf);
        const std::shared_ptr<TeFont> font = fonts.Open("Courier Marrowquill", 12, 0);
        ASSERT_NE(font, nullptr);
        std::vector<std::uint32_t> glyphs(text.size());
        font->GlyphIds(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()),
                       glyphs.data());
        std::vector<TeCanvasPoint> positions;
        // Steps of 7 points, not the font's own 7.2. By the thirteenth step the two differ by 2.6
        // points, far more than the half point allowed below, so positions taken from the font's
        // advances would be noticed.
        for (std::size_t i = 0; i < text.size(); ++i)
            positions.push_back(TeCanvasPoint{static_cast<float>(72 + 7 * i), 100});
        canvas.DrawGlyphs(*font, glyphs.data(), positions.data(), static_cast<std::int32_t>(glyphs.size()), kBlack);
    }
    QProcess process;
    // With -bbox the tool writes each word with its box in points, and the final "-" sends that to
    // standard output.
    process.start(pdftotext, {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Each word with its box: xMin="..." of INT., HOUSE, -, DAY.
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<std::pair<std::string, double>> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(out))
        words.emplace_back(m.captured(2).toStdString(), m.captured(1).toDouble());
    ASSERT_EQ(words.size(), 4u) << out.toStdString();
    // The number is the index of the word's first character in the text. DAY starts at 13 and so
    // is expected at 72 + 7 * 13 = 163.
    const std::pair<const char*, int> expected[] = {{"INT.", 0}, {"HOUSE", 5}, {"-", 11}, {"DAY", 13}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(words[i].first, expected[i].first);
        EXPECT_NEAR(words[i].second, 72 + 7 * expected[i].second, 0.5);
    }
}

TEST_F(TeQtCanvasTest, GlyphRunsHandedToOurPdfWriterKeepTheClipAndTheTransformOfQtsWriter)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    TeQtFontService fonts;
    const std::shared_ptr<TeFont> font = fonts.Open("Courier Marrowquill", 12, 0);
    ASSERT_NE(font, nullptr);
    const std::string text = "WWWWWWWWWW";
    std::vector<std::uint32_t> glyphs(text.size());
    font->GlyphIds(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()),
                   glyphs.data());
    std::vector<TeCanvasPoint> positions;
    for (std::size_t i = 0; i < text.size(); ++i)
        positions.push_back(TeCanvasPoint{static_cast<float>(7 * i), 30});
    // As a printed page draws: a borrowed painter moved to the page origin,
    // the canvas's clip over the left half of the run; then the painter
    // moves down with the clip as it was, and the run is drawn again.
    auto draw = [&](QPaintDevice& device) {
        QPainter painter(&device);
        painter.translate(50, 20);
        // Declared after the painter, so it is destroyed first and can still hand back the
        // painter's state.
        TeQtCanvas canvas(painter, TeRect{0, 0, 200, 200});
        canvas.Save();
        // The run is ten letters at 7 units, 70 wide, and the clip ends at 35. After the move by
        // 50 that edge lies at 85 on the page.
        canvas.SetClip(RegionOf({TeRect{0, 0, 200, 35}}));
        canvas.DrawGlyphs(*font, glyphs.data(), positions.data(), static_cast<std::int32_t>(glyphs.size()), kBlack);
        // A clip stays where it was on the page when the transform changes later. The baseline
        // goes from 20 + 30 = 50 to 80, and the second run must still be cut at 85.
        painter.translate(0, 30);
        canvas.DrawGlyphs(*font, glyphs.data(), positions.data(), static_cast<std::int32_t>(glyphs.size()), kBlack);
        canvas.Restore();
    };
    // The ink of the first run's row band, then of the second's.
    auto inked = [&](const QString& pdf) {
        const QString stem = dir.filePath(QFileInfo(pdf).baseName());
        // At 72 dots an inch one pixel is one point, so page coordinates can be used as pixel
        // columns and rows. -singlefile keeps the page number out of the name, which is why the
        // image is found at the stem plus ".png".
        QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, stem});
        const QImage page(stem + ".png");
        return std::make_pair(InkRuns(InkedColumns(page, 38, 52)), InkRuns(InkedColumns(page, 68, 82)));
    };
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    {
        QFile out(ours);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The device is declared after the file and goes away first, so bytes it writes while
        // finishing still find the file open.
        MCPDFPaintDevice device([&out](std::string_view bytes) { out.write(bytes.data(), qint64(bytes.size())); });
        device.SetPageSize(QSizeF(200, 200));
        draw(device);
    }
    const QString theirs = dir.filePath(QStringLiteral("qt.pdf"));
    {
        QPdfWriter pdf(theirs);
        // The drawing uses its own painter in raw device units. At the writer's much finer default
        // resolution, a move by 50 would be a small fraction of an inch; 72 makes a unit a point,
        // as the 200 by 200 page expects.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        draw(pdf);
    }
    const auto [first, second] = inked(ours);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Ink from the page origin to the clip's edge, and none past it.
    EXPECT_GE(first.front().first, 50);
    EXPECT_LE(first.back().second, 85);
    // The fifth letter starts at 50 + 28 = 78 and is cut by the clip. Ink past 80 shows it was
    // drawn in part and not dropped whole.
    EXPECT_GE(first.back().second, 80);
    // Compares both bands column for column, so the second run's clip is checked here as well.
    EXPECT_EQ(std::make_pair(first, second), inked(theirs));
}

TEST_F(TeQtCanvasTest, FontsOfOtherServicesDrawNothing)
{
    TeFixedFontService fixed;
    const std::shared_ptr<TeFont> font = fixed.Open("Serif", 12, 0);
    const std::uint32_t glyph = 'A';
    // Well inside the image, so a blank result comes from the font being refused and not from the
    // glyph landing outside.
    const TeCanvasPoint at{10, 30};
    TeQtCanvas canvas(mImage);
    canvas.DrawGlyphs(*font, &glyph, &at, 1, kBlack);
    EXPECT_TRUE(InkBounds(mImage).isEmpty());
}

TEST_F(TeQtCanvasTest, ScrollingMovesPixelsWithinTheAreaAndAnswersWhatItUncovered)
{
    struct Case {
        const char* name;
        double ratio;
        TeRect area;
        std::int32_t dh;
        std::int32_t dv;
    };
    // A positive dh moves right and a positive dv moves down. The cases with an area at the
    // image's edge take the red mark along, the inner one leaves it out.
    const Case cases[] = {
        {"up", 1, {0, 0, 60, 100}, 0, -10},
        {"downAndRight", 1, {0, 0, 60, 100}, 7, 5},
        {"withinAnArea", 1, {10, 10, 50, 90}, -4, 3},
        {"denseImage", 2, {0, 0, 60, 100}, 3, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = WhiteImage(100, 60, c.ratio);
        TeQtCanvas canvas(image);
        // A black square inside the area and a red mark outside it.
        canvas.FillRect(TeRect{20, 30, 30, 40}, kBlack, TeBlendMode::kNormal);
        canvas.FillRect(TeRect{0, 0, 5, 5}, kRed, TeBlendMode::kNormal);
        TeRegion uncovered;
        canvas.ScrollPixels(c.area, c.dh, c.dv, uncovered);
        EXPECT_EQ(uncovered.rects, TeUncoveredByScroll(c.area, c.dh, c.dv).rects);
        const std::int64_t width = c.area.right - c.area.left;
        const std::int64_t height = c.area.bottom - c.area.top;
        // Counts the uncovered area independently of the rectangles. For "withinAnArea" the area
        // is 80 by 40, and 76 by 37 of it still holds moved pixels: 3200 - 2812 = 388. This holds
        // only while the shift is no larger than the area.
        EXPECT_EQ(TeRegionArea(uncovered), width * height - (width - std::abs(c.dh)) * (height - std::abs(c.dv)));
        const auto px = [&](int v) { return static_cast<int>(v * c.ratio); };
        // The square moved whole, in device pixels.
        EXPECT_EQ(image.pixelColor(px(30 + c.dh), px(20 + c.dv)), QColor(Qt::black));
        // The 1 is taken off after scaling, so it is one device pixel and not one unit. In
        // "denseImage" the right edge 40 + 3 becomes 86, and the last black column is 85.
        EXPECT_EQ(image.pixelColor(px(40 + c.dh) - 1, px(30 + c.dv) - 1), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(px(40 + c.dh), px(30 + c.dv)), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(px(30 + c.dh) - 1, px(20 + c.dv) - 1), QColor(Qt::white));
        const bool markInArea = c.area.left == 0;
        if (!markInArea) {
            EXPECT_EQ(image.pixelColor(px(2), px(2)), QColor(Qt::red)) << "outside the area nothing moves";
        }
    }
    // No move, nothing uncovered.
    TeQtCanvas canvas(mImage);
    // Filled beforehand to show that ScrollPixels replaces what the caller's region held instead
    // of adding to it, even when there is nothing to move.
    TeRegion uncovered = RegionOf({{1, 1, 2, 2}});
    canvas.ScrollPixels(TeRect{0, 0, 60, 100}, 0, 0, uncovered);
    EXPECT_TRUE(TeMacIsEmptyRegion(uncovered));
}
