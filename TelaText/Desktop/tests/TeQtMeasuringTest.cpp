// The engine's measuring on the Qt platform: the fixed-pitch rule holds for
// the registered screenplay font whatever Qt measures, a proportional font
// accumulates its rounded design advances, and block positions, metrics and
// the fallback behave as on the test platform.
#include "TeQtTestSupport.h"

// Qt's keyword macro would swallow the name of the hook set's field.

#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <QColor>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Borrows the string's own storage, so the pointer is good only while that string lives unchanged.
// A temporary made from a literal, as in Bytes("I"), lasts to the end of the full call.
const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Positions as the engine's rule makes them from exact advances: each
// advance rounded on its own, then added up.
std::vector<std::int32_t> Accumulated(const DesignAdvances& design, double size)
{
    // The leading 0 is the left edge of the first character, so the result has one entry more than
    // there are bytes.
    std::vector<std::int32_t> positions{0};
    // Adding 0.5 and cutting off rounds each advance by itself: 1229 units of 2048 at 12 points
    // are 7.2, so five of them end at 35, where rounding the sum would give 36.
    for (int units : design.units)
        positions.push_back(positions.back() + static_cast<std::int32_t>(units * size / design.unitsPerEm + 0.5));
    return positions;
}

// Gives each test its own memory, globals and empty record. Measure and
// StylesTakeTheMetricsOfTheRealFont leave a font selected on the record, which the tests then read
// back through CurrentFont().
class TeQtMeasuring : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Memory comes first because the globals are built on it, and the record on both. A failed
        // ASSERT here skips the test's body, but TearDown still runs.
        ASSERT_EQ(TeInitMemory(mMemory, 0, &mPlatform), kTeOK);
        ASSERT_EQ(TeInitGlobals(mGlobals, mMemory), kTeOK);
        // TeRect lists top, left, bottom, right, so this is 1000 high and 2000 wide.
        const TeRect page{0, 0, 1000, 2000};
        const TeMemRef shape = TeNewShape(mMemory, &page);
        mRecord = TeNewRecord(mGlobals, 0xFFFFFFFFu, shape, shape, kTeNoBlock, 0);
        TeDisposeShape(shape);
        ASSERT_NE(mRecord, kTeNoBlock);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, since the record lives in the globals and
        // memory that go after it.
        TeDisposeRecord(mRecord);
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }

    // Registers the family as a font of the record and returns a copy of the record's first style
    // that points to it. The stored style itself stays as it was.
    TeStyleRecord StyleWith(const std::string& family, std::int32_t points)
    {
        TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(mRecord).style_records);
        TeFontRecord font{};
        // The name is a length byte followed by the characters with no terminator: "Courier
        // Marrowquill" stores 19 and then its 19 bytes. The family must fit in what the array has
        // left after the length.
        font.name[0] = static_cast<std::uint8_t>(family.size());
        std::memcpy(font.name + 1, family.data(), family.size());
        style.font_index = TeAddFont(mRecord, font);
        // The size sits in the upper 16 bits of the word, so 12 points are stored as 0x000C0000.
        style.style_words[1] = points << 16;
        style.style_words[8] = 0;
        return style;
    }

    // Selects the font before measuring, because TeMacMeasureText is given no style and works with
    // what is selected on the record.
    std::vector<std::int32_t> Measure(const TeStyleRecord& style, const std::string& text, bool scaled = false)
    {
        TeFontRecord font = *TeBlockPtr<TeFontRecord>(TeRecordOf(mRecord).font_records, style.font_index);
        TeMacSelectFont(mRecord, style, font);
        // One position for each character's left edge and one for the end of the last: "INT."
        // needs five.
        std::vector<std::int32_t> positions(text.size() + 1);
        TeMacMeasureText(mRecord, Bytes(text), static_cast<std::int32_t>(text.size()), 0, positions.data(), scaled);
        return positions;
    }

    // The text with one style, and the positions of its first block.
    std::vector<std::int32_t> BlockPositions(const std::string& text, const TeStyleRecord& style)
    {
        // The text goes in at offset 0 and stays in the record, so a caller that wants to measure
        // another text alone must delete this one first.
        TeInsertText(mRecord, Bytes(text), static_cast<std::int32_t>(text.size()), 0, 2, 0, 0);
        TeStyleRecord mask;
        // All bits of the mask are set so that the whole style is applied and not just some of its
        // fields.
        TeFillStyle(mask, 0xFF);
        const TeSelectPair range{0, static_cast<std::int32_t>(text.size())};
        TeApplyStyleRecord(mRecord, &range, style, mask, 0);
        const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(mRecord).text_blocks);
        TeMemRef positions = kTeNoBlock;
        const std::int32_t* p = TeGetBlockPositions(mRecord, block, positions, nullptr);
        // Copied out before TeReleasePositions, after which p may no longer be read.
        std::vector<std::int32_t> out(p, p + (block.end - block.start) + 1);
        TeReleasePositions(mRecord, positions);
        return out;
    }

    // TeInitMemory is handed this object's address, so it must stay alive until TearDown has shut
    // the memory down.
    TeQtPlatform mPlatform;
    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
    TeMemRef mRecord = kTeNoBlock;
};

} // namespace

TEST_F(TeQtMeasuring, TheScreenplayFontMeasuresByTheFixedPitchRuleThoughQtSaysSevenPointTwo)
{
    struct Case {
        std::int32_t points;
        std::vector<std::int32_t> positions;
    };
    // The positions round the running sum, not each advance: 12 points give 7.2, 14.4, 21.6 and
    // 28.8, so 7, 14, 22 and 29. Rounding each advance alone would end at 28.
    for (const Case& c : {Case{12, {0, 7, 14, 22, 29}}, Case{13, {0, 8, 16, 23, 31}}, Case{10, {0, 6, 12, 18, 24}},
                          Case{11, {0, 7, 13, 20, 26}}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(Measure(StyleWith("Courier Marrowquill", c.points), "INT."), c.positions);
        // The font itself answers the design advance.
        const auto& font = *TeCanvasPlatformOf(mRecord).CurrentFont().font;
        EXPECT_EQ(font.FamilyName(), "Courier Marrowquill");
        double advance = 0;
        font.Advances(Bytes("I"), 1, &advance);
        // The font reports the unrounded 7.2 at 12 points, so the whole-number positions above
        // come from the engine's rule and not from Qt.
        EXPECT_DOUBLE_EQ(advance, c.points * 0.6);
    }
    // Scaled, the first character's measured width decides: 14.4 at 24 points.
    TeSetScale(mRecord, TeScale{0, 0, TeMakeScaleWord(2, 1)}, 0);
    // Multiples of 14.4 are 14.4, 28.8 and 43.2. Doubling the unscaled positions 7, 14 and 22
    // would give 14, 28 and 44 instead.
    EXPECT_EQ(Measure(StyleWith("Courier Marrowquill", 12), "abc", true), (std::vector<std::int32_t>{0, 14, 29, 43}));
}

TEST_F(TeQtMeasuring, AProportionalFontAddsUpItsRoundedDesignAdvances)
{
    const std::string family = ProportionalFamily();
    // The bytes D2 and D3 are the curly double quotes in Mac Roman. The Q after the first also
    // ends its hex escape; a letter from A to F there would be read as part of the number.
    const std::string text = "Wim, il.\xD2Q\xD3 MMMM";
    // Design units do not depend on the size, so one reading serves all four sizes.
    const DesignAdvances design = DesignAdvancesOf(family, text);
    for (std::int32_t points : {9, 12, 13, 24}) {
        SCOPED_TRACE(points);
        EXPECT_EQ(Measure(StyleWith(family, points), text), Accumulated(design, points));
    }
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), family);
    // Widths of text longer than any fixed buffer.
    const std::string longText(6000, 'M');
    // Called only to select the 12 point font, as the loop above left 24 points selected and
    // TeMacTextWidth takes no style.
    Measure(StyleWith(family, 12), "M");
    const DesignAdvances m = DesignAdvancesOf(family, "M");
    // The width is 6000 times the rounded advance: an M of 9.4 would give 54000, not 56400.
    EXPECT_EQ(TeMacTextWidth(mRecord, Bytes(longText), 6000, false),
              6000 * static_cast<std::int32_t>(m.units[0] * 12.0 / m.unitsPerEm + 0.5));
}

TEST_F(TeQtMeasuring, BlockPositionsComeThroughTheQtFonts)
{
    {
        SCOPED_TRACE("screenplay");
        const std::vector<std::int32_t> p = BlockPositions("EXT. LAKE", StyleWith("Courier Marrowquill", 12));
        // Nine characters and the end position; this also shows that the first block holds the
        // whole text.
        ASSERT_EQ(p.size(), 10u);
        // Multiples of 7.2 never fall on a half, so the way lrint treats ties does not matter
        // here.
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_EQ(p[i], static_cast<std::int32_t>(std::lrint(7.2 * static_cast<double>(i))));
    }
    // Covers the nine characters of "EXT. LAKE" and must change with that text, or the second half
    // would measure a block with leftovers in it.
    const TeSelectPair all{0, 9};
    TeDeleteText(mRecord, &all, 0);
    {
        SCOPED_TRACE("proportional");
        const std::string family = ProportionalFamily();
        const std::string text = "Wim, il";
        EXPECT_EQ(BlockPositions(text, StyleWith(family, 12)), Accumulated(DesignAdvancesOf(family, text), 12));
    }
}

TEST_F(TeQtMeasuring, StylesTakeTheMetricsOfTheRealFont)
{
    for (const std::string& family : {std::string("Courier Marrowquill"), ProportionalFamily()}) {
        SCOPED_TRACE(family);
        TeStyleRecord style = StyleWith(family, 12);
        TeFontRecord font = *TeBlockPtr<TeFontRecord>(TeRecordOf(mRecord).font_records, style.font_index);
        // Fills in the style's ascent and descent and leaves its font selected, which is the font
        // the next line asks for its metrics.
        TeMacStyleInit(mRecord, &style, &font);
        const TeFontMetrics m = TeCanvasPlatformOf(mRecord).CurrentFont().font->Metrics();
        EXPECT_EQ(style.ascent, static_cast<std::int16_t>(m.ascent + 0.5));
        EXPECT_EQ(style.descent, static_cast<std::int16_t>(m.descent + 0.5));
        // Both expectations above come from the same Metrics() call, so a font opened at a wrong
        // size could still agree with itself. These limits tie the height to the 12 points asked
        // for.
        EXPECT_GE(style.ascent + style.descent, 12);
        EXPECT_LE(style.ascent + style.descent, 16);
    }
}

TEST_F(TeQtMeasuring, AFamilyThatIsNotInstalledMeasuresWithTheScreenplayFont)
{
    // These are the screenplay font's positions, 7.2 and 14.4 rounded.
    EXPECT_EQ(Measure(StyleWith("No Such Family Anywhere", 12), "ab"), (std::vector<std::int32_t>{0, 7, 14}));
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), "Courier Marrowquill");
}

// Reading gave the missing family a substitute in the alternate name: the
// text measures (and draws) in the substitute, not in the fallback.
TEST_F(TeQtMeasuring, AFamilyThatIsNotInstalledMeasuresInItsSubstitute)
{
    const std::string family = ProportionalFamily();
    const std::string missing = "No Such Family Anywhere";
    TeFontRecord font{};
    font.name[0] = static_cast<std::uint8_t>(missing.size());
    std::memcpy(font.name + 1, missing.data(), missing.size());
    font.alternate_name[0] = static_cast<std::uint8_t>(family.size());
    std::memcpy(font.alternate_name + 1, family.data(), family.size());
    font.font_flags = kTeFontSubstituted;
    font.platform_id = kTePlatformCode;
    // StyleWith registers the missing family without an alternate name, so the next line points
    // the style at the font record that carries the substitute.
    TeStyleRecord style = StyleWith(missing, 12);
    style.font_index = TeAddFont(mRecord, font);
    const std::string text = "Wim, il";
    EXPECT_EQ(Measure(style, text), Accumulated(DesignAdvancesOf(family, text), 12));
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), family);
    // The missing family itself still stands for the fallback.
    Measure(StyleWith(missing, 12), "ab");
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), "Courier Marrowquill");
}

TEST_F(TeQtMeasuring, ScratchCanvasesAreWhiteImages)
{
    const std::unique_ptr<TeCanvas> canvas = mPlatform.NewBitmapCanvas(10, 10);
    auto* image = dynamic_cast<TeBackingImage*>(canvas.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Bounds(), (TeRect{0, 0, 10, 10}));
    EXPECT_EQ(image->Image().pixelColor(5, 5), QColor(Qt::white));
    // Repeated installs must answer with one and the same platform object.
    EXPECT_EQ(&TeInstallQtPlatform(), &TeInstallQtPlatform());
}

TEST_F(TeQtMeasuring, ARecordDrawsThroughTheBackingImageItsDeviceNames)
{
    // QSize takes width first, while the page below is top, left, bottom, right: both describe 200
    // wide and 100 high.
    TeBackingImage image(QSize(200, 100));
    const TeCanvasPort port(image);
    const TeRect page{0, 0, 100, 200};
    const TeMemRef shape = TeNewShape(mMemory, &page);
    const TeMemRef record = TeNewRecord(mGlobals, port.Port(), shape, shape, kTeNoBlock, 0);
    TeDisposeShape(shape);
    ASSERT_NE(record, kTeNoBlock);
    // The record stores only the port, and the canvas is found from it. The TeCanvasPort therefore
    // has to outlive the record, which is disposed of at the end of the test.
    EXPECT_EQ(TeCanvasOfPort(TeRecordOf(record).device.port), &image);

    // Drawing brackets keep the image's state in pairs.
    TeMacPortHook(record, 0, &TeRecordOf(record).device, nullptr);
    EXPECT_EQ(mGlobals.current_device, &TeRecordOf(record).device);
    EXPECT_EQ(image.Canvas().Depth(), 1);
    TeRegion clip;
    TeMacSetRegionRect(clip, TeRect{0, 0, 10, 10});
    image.SetClip(clip);
    // Deliberately larger than the clip: ink and dirty area must both stop at 10 by 10, and
    // closing the bracket must bring back the clip of the whole image.
    image.FillRect(TeRect{0, 0, 100, 200}, TeCanvasColor{0, 0, 0, 1}, TeBlendMode::kNormal);
    TeMacPortHook(record, 1, nullptr, nullptr);
    EXPECT_EQ(image.Canvas().Depth(), 0);
    EXPECT_EQ(image.Clip().rects, std::vector<TeRect>{(TeRect{0, 0, 100, 200})});
    EXPECT_EQ(InkBounds(image.Image()), QRect(0, 0, 10, 10));
    EXPECT_EQ(image.TakeDirty(), QRect(0, 0, 10, 10));
    TeDisposeRecord(record);
}

TEST_F(TeQtMeasuring, DevicesTakeTheTargetOfThePaintDeviceUnderTheirCanvas)
{
    // Declared first so that it is destroyed last, and its files are removed only after the
    // writers using them are gone.
    QTemporaryDir dir;
    QImage image = WhiteImage(100, 100);
    QPdfWriter pdf(dir.filePath(QStringLiteral("target.pdf")));
    QPdfWriter keptPdf(dir.filePath(QStringLiteral("kept.pdf")));
    QPrinter printerToPdf;
    printerToPdf.setOutputFormat(QPrinter::PdfFormat);
    printerToPdf.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    TeBackingImage backing(QSize(50, 50));
    TeQtCanvas onImage(image);
    TeQtCanvas onPdf(pdf);
    TeQtCanvas onPrinterToPdf(printerToPdf);
    // A paint device takes one active painter at a time, so the borrowed painter gets a writer of
    // its own.
    QPainter kept(&keptPdf);
    TeQtCanvas onKeptPainter(kept, TeRect{0, 0, 100, 100});
    struct Case {
        const char* name;
        TeCanvas* canvas;
        std::uint8_t target;
    };
    const Case cases[] = {
        {"backingImage", &backing, kTeTargetRaster},
        {"image", &onImage, kTeTargetRaster},
        {"pdfWriter", &onPdf, kTeTargetPdf},
        {"printerWritingPdf", &onPrinterToPdf, kTeTargetPdf},
        {"borrowedPdfPainter", &onKeptPainter, kTeTargetPdf},
    };
    const TeRect page{0, 0, 100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeCanvasPort port(*c.canvas);
        const TeMemRef shape = TeNewShape(mMemory, &page);
        const TeMemRef record = TeNewRecord(mGlobals, port.Port(), shape, shape, kTeNoBlock, 0);
        TeDisposeShape(shape);
        ASSERT_NE(record, kTeNoBlock);
        EXPECT_EQ(TeRecordOf(record).device.target, c.target);
        // A device opened like the record's draws for the same target.
        TeDevice like{};
        // Opens a device of its own, which has to be closed separately from the record's.
        TeOpenDeviceLike(record, like);
        EXPECT_EQ(like.target, c.target);
        mPlatform.CloseDevice(mGlobals, like);
        TeDisposeRecord(record);
    }
    // The scratch device draws on an image.
    TeDevice scratch{};
    mPlatform.OpenScratchDevice(mGlobals, scratch);
    EXPECT_EQ(scratch.target, kTeTargetRaster);
    mPlatform.CloseDevice(mGlobals, scratch);
    // Ends the painting while its writer still exists; onKeptPainter must not draw after this.
    kept.end();
}
