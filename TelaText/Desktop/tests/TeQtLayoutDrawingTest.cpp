// The engine from text to pixels on the Qt platform: a record of screenplay
// paragraphs and a proportional one, its lines built by line building in a
// Letter page's text area and drawn through the Qt platform into a backing
// image. Ink must be where the built lines say, lines must break where the
// measured widths say, the dirty rectangle must cover the drawing and the
// caret must show and hide. On a PDF page the lines are text, in order.
#include "TeQtTestSupport.h"

// Qt's keyword macro would swallow the name of the hook set's field.

#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtGeometry.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A Letter page at 72 units an inch with its 6-inch text area 1 inch from
// the top and 1.5 inches from the left; the view shows the whole page.
constexpr TeRect kTextArea{72, 108, 720, 540};
constexpr TeRect kPage{0, 0, 792, 612};
constexpr std::int32_t kAreaWidth = kTextArea.right - kTextArea.left;

// One laid-out line: its text offsets and bounds over its segments.
struct BuiltLine {
    std::int32_t start;
    std::int32_t end;
    TeRect bounds;
};

std::string Words(int count, int length)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + i % 26));
    }
    return text;
}

class TeQtLayoutDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TeInitMemory(mMemory, 0, &mPlatform), kTeOK);
        ASSERT_EQ(TeInitGlobals(mGlobals, mMemory), kTeOK);
        mRecord = NewScriptRecord(mPort.Port());
        ASSERT_NE(mRecord, kTeNoBlock);
        mImage.TakeDirty();
    }
    void TearDown() override
    {
        TeDisposeRecord(mRecord);
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }

    // A record on the port holding the paragraphs, its lines built.
    TeMemRef NewScriptRecord(std::uint32_t port)
    {
        const TeMemRef view = TeNewShape(mMemory, &kPage);
        const TeMemRef page = TeNewShape(mMemory, &kTextArea);
        const TeMemRef record = TeNewRecord(mGlobals, port, view, page, kTeNoBlock, 0);
        TeDisposeShape(view);
        TeDisposeShape(page);
        if (record == kTeNoBlock)
            return record;
        // Four screenplay paragraphs, the second one long, then a
        // proportional one: 12 points each, as a document is loaded.
        mParagraphs = {"INT. LIGHTHOUSE - NIGHT\r", Words(30, 9) + "\r", "MARA\r",
                       "(quietly)\r",
                       "The lamp turns above the water while Mara counts the seconds between each sweep "
                       "of light, and the keeper writes every number down in a book nobody reads."};
        mStarts.clear();
        TeStyleRecord style;
        TeGetDefaultStyle(record, style);
        style.style_words[1] = 12 << 16;
        TeFontRecord screenplay = FontNamed(kTeScreenplayFamily);
        TeFontRecord proportional = FontNamed(ProportionalFamily());
        TeBeginAppend(record, 0);
        std::int32_t at = 0;
        for (std::size_t i = 0; i < mParagraphs.size(); ++i) {
            const std::string& p = mParagraphs[i];
            mStarts.push_back(at);
            at += static_cast<std::int32_t>(p.size());
            TeAppendText(record, reinterpret_cast<const std::uint8_t*>(p.data()),
                         static_cast<std::int32_t>(p.size()), i + 1 < mParagraphs.size() ? &screenplay : &proportional,
                         &style, nullptr, kTeDrawNone);
        }
        TeEndAppend(record, true, kTeDrawNone);
        EXPECT_EQ(TeGetTextSize(record), at);
        TeRebuildAllLines(record);
        return record;
    }

    static TeFontRecord FontNamed(const std::string& family)
    {
        TeFontRecord font{};
        font.name[0] = static_cast<std::uint8_t>(family.size());
        std::memcpy(font.name + 1, family.data(), family.size());
        return font;
    }

    // The built lines of the whole text, from the blocks' line records.
    std::vector<BuiltLine> Lines() const { return LinesOf(mRecord); }
    static std::vector<BuiltLine> LinesOf(TeMemRef record)
    {
        std::vector<BuiltLine> out;
        const TeDocRecord& r = TeRecordOf(record);
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
            const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
            const std::int32_t count = TeBlockCount(block.lines);
            for (std::int32_t i = 0; i < count && lines[i].flags != kTeLineTerminator; ++i) {
                if ((lines[i].flags & kTeLineFirst) != 0 || out.empty())
                    out.push_back(BuiltLine{block.start + lines[i].offset, 0, lines[i].bounds});
                else
                    TeUnionRect(out.back().bounds, lines[i].bounds, out.back().bounds);
                out.back().end = block.start + lines[i + 1].offset;
            }
        }
        return out;
    }

    std::string Text(std::int32_t start, std::int32_t end) const
    {
        std::string all;
        for (const std::string& p : mParagraphs)
            all += p;
        return all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }

    void DrawAll() { TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0); }

    TeQtPlatform mPlatform;
    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
    TeBackingImage mImage{QSize(kPage.right, kPage.bottom)};
    TeCanvasPort mPort{mImage};
    TeMemRef mRecord = kTeNoBlock;
    std::vector<std::string> mParagraphs;
    std::vector<std::int32_t> mStarts;
};

} // namespace

TEST_F(TeQtLayoutDrawing, LinesBreakWhereTheMeasuredWidthsSay)
{
    const std::vector<BuiltLine> lines = Lines();
    // The long screenplay paragraph: six words of ten characters (70 units)
    // fit the 432-unit area, a seventh does not, so five lines of 60.
    std::vector<std::int32_t> longStarts;
    for (const BuiltLine& line : lines) {
        if (line.start >= mStarts[1] && line.start < mStarts[2])
            longStarts.push_back(line.start - mStarts[1]);
    }
    EXPECT_EQ(longStarts, (std::vector<std::int32_t>{0, 60, 120, 180, 240}));
    // Screenplay lines run six an inch: 12 units at 12 points.
    for (const BuiltLine& line : lines) {
        if (line.start < mStarts[4]) {
            EXPECT_EQ(line.bounds.bottom - line.bounds.top, 12) << "line at " << line.start;
        }
    }

    // The proportional paragraph: each line's text up to its trailing blank
    // fits, and with the next word it would not.
    const std::string family = ProportionalFamily();
    auto width = [&](const std::string& text) {
        const DesignAdvances design = DesignAdvancesOf(family, text);
        std::int32_t sum = 0;
        for (int units : design.units)
            sum += static_cast<std::int32_t>(units * 12.0 / design.unitsPerEm + 0.5);
        return sum;
    };
    const std::int32_t end = TeGetTextSize(mRecord);
    std::vector<BuiltLine> proportional;
    for (const BuiltLine& line : lines) {
        if (line.start >= mStarts[4])
            proportional.push_back(line);
    }
    ASSERT_GE(proportional.size(), 2u);
    for (std::size_t i = 0; i < proportional.size(); ++i) {
        SCOPED_TRACE(i);
        const BuiltLine& line = proportional[i];
        std::string text = Text(line.start, line.end);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        EXPECT_LE(width(text), kAreaWidth);
        EXPECT_EQ(line.bounds.left, kTextArea.left);
        if (i + 1 < proportional.size()) {
            const std::string rest = Text(line.end, end);
            const std::string withNext = Text(line.start, line.end) + rest.substr(0, rest.find(' '));
            EXPECT_GT(width(withNext), kAreaWidth) << withNext;
        }
    }
}

TEST_F(TeQtLayoutDrawing, InkLiesOnTheBuiltLinesAndTheDirtyRectangleCoversThem)
{
    DrawAll();
    const QImage& image = mImage.Image();
    const std::vector<BuiltLine> lines = Lines();
    // Eight screenplay lines and the proportional paragraph's.
    ASSERT_GE(lines.size(), 8u + 2u);
    QRect drawn;
    for (const BuiltLine& line : lines) {
        SCOPED_TRACE(Text(line.start, line.end));
        const QRect box = TeToQRect(line.bounds);
        drawn |= box;
        // Ink on the line's rows, starting at the area's left edge and
        // ending within the line's measured text.
        QImage rows = image.copy(0, box.top(), image.width(), box.height());
        const QRect ink = InkBounds(rows);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), kTextArea.left);
        EXPECT_LE(ink.left(), kTextArea.left + 2);
        EXPECT_LE(ink.right(), line.bounds.right);
        EXPECT_LE(ink.right(), kTextArea.right);
        // A full line of the long paragraph reaches its 59th character.
        if (line.start >= mStarts[1] && line.end - line.start == 60) {
            EXPECT_GE(ink.right(), kTextArea.left + 58 * 7);
        }
    }
    // Lines follow each other down the area from its top, evenly in the
    // screenplay font.
    EXPECT_EQ(lines.front().bounds.top, kTextArea.top);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].bounds.top, lines[i - 1].bounds.bottom);
    for (std::size_t i = 1; i < 8; ++i)
        EXPECT_EQ(lines[i].bounds.bottom - lines[i].bounds.top, lines[0].bounds.bottom - lines[0].bounds.top);
    // Nothing above the first line or below the last.
    const QRect allInk = InkBounds(image);
    EXPECT_GE(allInk.top(), kTextArea.top);
    EXPECT_LT(allInk.bottom(), lines.back().bounds.bottom);
    // What drawing changed is marked for the view to copy.
    EXPECT_TRUE(mImage.Dirty().contains(drawn)) << "dirty " << mImage.Dirty().x() << "," << mImage.Dirty().y()
                                                 << " " << mImage.Dirty().width() << "x" << mImage.Dirty().height();
    EXPECT_TRUE(mImage.Dirty().contains(allInk));
}

TEST_F(TeQtLayoutDrawing, TheCaretTogglesItsPixelsAtTheStartOfTheText)
{
    DrawAll();
    const QImage drawn = mImage.Image().copy();
    mImage.TakeDirty();
    TeDrawCursor(mRecord, kTeCaretToggle);
    const QImage shown = mImage.Image().copy();
    ASSERT_NE(shown, drawn);
    // Only pixels on the first line's rows near the text's start changed.
    const BuiltLine first = Lines().front();
    QRect changed;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != drawn.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_GE(changed.top(), first.bounds.top - 1);
    EXPECT_LE(changed.bottom(), first.bounds.bottom);
    EXPECT_LE(std::abs(changed.left() - kTextArea.left), 2);
    EXPECT_LE(changed.width(), 3);
    EXPECT_TRUE(mImage.Dirty().contains(changed));
    // The second toggle puts back what was there.
    TeDrawCursor(mRecord, kTeCaretToggle);
    EXPECT_EQ(mImage.Image(), drawn);
}

TEST_F(TeQtLayoutDrawing, OnAPdfPageTheLinesAreTextInTheirOrder)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("script.pdf"));
    std::vector<BuiltLine> lines;
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        TeQtCanvas canvas(pdf);
        const TeCanvasPort port(canvas);
        const TeMemRef record = NewScriptRecord(port.Port());
        ASSERT_NE(record, kTeNoBlock);
        EXPECT_EQ(TeRecordOf(record).device.target, kTeTargetPdf);
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        lines = LinesOf(record);
        TeDisposeRecord(record);
    }
    QProcess process;
    process.start(pdftotext, {file, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    std::vector<std::string> extracted;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && trimmed != QStringLiteral("\f"))
            extracted.push_back(trimmed.toStdString());
    }
    std::vector<std::string> expected;
    for (const BuiltLine& line : lines) {
        const QString text = QString::fromLatin1(Text(line.start, line.end)).trimmed();
        if (!text.isEmpty())
            expected.push_back(text.toStdString());
    }
    EXPECT_EQ(extracted, expected);
}
