// QPainter drawing through our PDF writer, checked from outside: pdftoppm's
// pixels against the same drawing on an image and through Qt's own PDF
// writer, pdftotext's text, and a full disk that ends the writing cleanly.
#include "Desktop/Framework/MCPDFPaintDevice.h"
#include "Desktop/Framework/MCPDFPaintEngine.h"

#include "Common/Foundation/MQException.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <string>

// A namespace of its own: the test files are compiled in batches.
namespace pdf_engine_test {

namespace fs = std::filesystem;

// Draws one set of marks through the PDF device, on a QImage and through QPdfWriter, and compares
// the results. The 400 by 300 units are pixels on the image and points in the PDFs; rendered at 72
// dpi a point is a pixel, so the pages can be laid over each other. DrawMarks is the shared
// drawing, WriteOurs makes the PDF, and Render and Tool run the external programs. CellsApart
// counts differences and InkCells gives the scale to judge them by.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Marks of every kind a printed page may hold.
void DrawMarks(QPainter& painter)
{
    painter.fillRect(QRect(20, 20, 60, 40), Qt::black);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawLine(QPointF(110, 20), QPointF(110, 120));
    QPen dashed(Qt::black, 2);
    dashed.setStyle(Qt::DashLine);
    painter.setPen(dashed);
    painter.drawLine(QPointF(20, 90), QPointF(90, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::darkGray);
    painter.translate(150, 20);
    painter.drawEllipse(QRectF(0, 0, 60, 60));
    painter.resetTransform();
    // Only the clip's part of a wide fill.
    painter.setClipRect(QRect(20, 150, 40, 40));
    // Of this fill, x 0 to 200 and y 130 to 230, only x 20 to 60 and y 150 to 190 may appear.
    painter.fillRect(QRect(0, 130, 200, 100), Qt::black);
    // An empty clip lets nothing through.
    painter.setClipRect(QRect(300, 200, 0, 0));
    painter.fillRect(QRect(300, 200, 80, 80), Qt::black);
    // Without this the empty clip would also swallow the image, the scaled fill and the text
    // below.
    painter.setClipping(false);
    // An image whose right half is transparent.
    QImage image(8, 8, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the right half has to be cleared explicitly.
    image.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    }
    // Scaled five times, the four opaque columns cover x 250 to 270 and the rest must leave the
    // paper white.
    painter.drawImage(QRect(250, 20, 40, 40), image);
    painter.save();
    painter.translate(300, 150);
    painter.scale(2, 2);
    // Moved and doubled, this covers x 300 to 340 and y 150 to 170.
    painter.fillRect(QRectF(0, 0, 20, 10), Qt::black);
    painter.restore();
    QFont font(QStringLiteral("Liberation Mono"));
    // A pixel size is in the painter's units; a point size would vary with each device's
    // resolution.
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 260), QStringLiteral("FADE IN: \u00c7a va"));
}

std::string Tool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // waitForFinished also returns false when the program can't be started. The text returned then
    // matches no expected output and names the program in the failed check.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return "(" + program.toStdString() + " failed)";
    return tool.readAllStandardOutput().toStdString();
}

QImage Render(const fs::path& pdf)
{
    const QString stem = QString::fromStdString((pdf.parent_path() / pdf.stem()).native());
    // With -singlefile the name gets no page number, so ours.pdf becomes ours.png beside it.
    Tool(QStringLiteral("pdftoppm"), {"-gray", "-r", "72", "-singlefile", "-png",
                                      QString::fromStdString(pdf.native()), stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
}

// Cells of 4 x 4 pixels whose mean greys differ by more than a quarter of
// the scale: edges may shade apart, marks in the wrong place may not.
int CellsApart(const QImage& a, const QImage& b)
{
    int apart = 0;
    for (int cy = 0; cy + 4 <= kHeight; cy += 4) {
        for (int cx = 0; cx + 4 <= kWidth; cx += 4) {
            int sumA = 0;
            int sumB = 0;
            for (int y = cy; y < cy + 4; ++y) {
                for (int x = cx; x < cx + 4; ++x) {
                    sumA += qGray(a.pixel(x, y));
                    sumB += qGray(b.pixel(x, y));
                }
            }
            // Each sum covers 16 pixels, and the integer mean must differ by at least 65. Four
            // black pixels against white give 1020 / 16 = 63 and pass; five give 1275 / 16 = 79
            // and count as one cell apart.
            apart += std::abs(sumA - sumB) / 16 > 64;
        }
    }
    return apart;
}

int InkCells(const QImage& image)
{
    // Compared with a white page, a cell counts as ink when it is more than about a quarter black.
    return CellsApart(image, [] {
        QImage white(kWidth, kHeight, QImage::Format_Grayscale8);
        white.fill(Qt::white);
        return white;
    }());
}

class MCPDFPaintEngineTest : public ::testing::Test {
protected:
    fs::path WriteOurs(const std::string& name)
    {
        const fs::path path = mFolder.Path() / name;
        std::ofstream out(path, std::ios::binary);
        // The device writes through a reference to out, so out is declared first and outlives it.
        // The stream closes as the function returns, and the caller finds a complete file.
        MCPDFPaintDevice device([&out](std::string_view bytes) { out.write(bytes.data(), std::streamsize(bytes.size())); });
        device.SetPageSize(QSizeF(kWidth, kHeight));
        device.SetTitle(QStringLiteral("Marks"));
        QPainter painter(&device);
        DrawMarks(painter);
        EXPECT_TRUE(painter.end());
        EXPECT_EQ(device.GetFailure(), "");
        return path;
    }

    MQTempFolder mFolder;
};

TEST_F(MCPDFPaintEngineTest, PagesLookAsTheSameDrawingOnAnImageAndThroughQtsWriter)
{
    const fs::path ours = WriteOurs("ours.pdf");

    QImage raster(kWidth, kHeight, QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        // The block ends the painter before the image is read; the one below likewise finishes the
        // PDF file before it is rendered.
        QPainter painter(&raster);
        DrawMarks(painter);
    }
    const fs::path theirs = mFolder.Path() / "qt.pdf";
    {
        QPdfWriter writer(QString::fromStdString(theirs.native()));
        // At 72 dpi a unit is a point, and with the margins at zero the origin is the page's
        // corner, as on the image.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(kWidth, kHeight), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        DrawMarks(painter);
    }

    const QImage page = Render(ours);
    // Stops here on a page that failed to render or has the wrong size, since CellsApart reads
    // pixels up to 400 by 300 unchecked.
    ASSERT_EQ(page.size(), QSize(kWidth, kHeight));
    const int ink = InkCells(raster.convertToFormat(QImage::Format_Grayscale8));
    // Keeps the limits below meaningful: a blank drawing would match a blank page. Two percent of
    // the inked cells may differ, so 201 cells allow 4.
    ASSERT_GT(ink, 200);
    EXPECT_LE(CellsApart(page, raster.convertToFormat(QImage::Format_Grayscale8)), ink / 50);
    EXPECT_LE(CellsApart(page, Render(theirs)), ink / 50);
}

TEST_F(MCPDFPaintEngineTest, TextStaysTextInAnEmbeddedSubset)
{
    const fs::path pdf = WriteOurs("text.pdf");
    const QString file = QString::fromStdString(pdf.native());
    EXPECT_EQ(Tool(QStringLiteral("pdftotext"), {"-raw", file, "-"}), "FADE IN: \u00c7a va\n\f");
    const std::string fonts = Tool(QStringLiteral("pdffonts"), {file});
    // In a PDF the name of a subset font is a tag, a plus sign and the font's name.
    EXPECT_NE(fonts.find("+LiberationMono"), std::string::npos) << fonts;
    // The three answers stand for embedded, subset and a Unicode map; the map lets pdftotext turn
    // glyphs back into characters.
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
    const std::string info = Tool(QStringLiteral("pdfinfo"), {file});
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Marks"), std::string::npos) << info;
}

TEST_F(MCPDFPaintEngineTest, AFullDiskEndsTheWritingWithItsFailureAndNothingThrowsThroughThePainter)
{
    std::size_t written = 0;
    MCPDFPaintDevice device([&written](std::string_view bytes) {
        // Refuses a whole chunk before counting it: at 1990 bytes a chunk of 20 throws and written
        // stays 1990, so the total can't pass 2000.
        if (written + bytes.size() > 2000)
            throw MQDiskFullException(28);
        written += bytes.size();
    });
    device.SetPageSize(QSizeF(kWidth, kHeight));
    QPainter painter(&device);
    // Drawing goes on whatever NewPage answers; an exception getting out of any of these calls
    // would fail the test.
    for (int page = 0; page < 40; ++page) {
        DrawMarks(painter);
        device.NewPage();
    }
    // The failure shows up in end() and GetFailure(), not as an exception.
    EXPECT_FALSE(painter.end());
    EXPECT_NE(device.GetFailure(), "");
    EXPECT_FALSE(device.NewPage());
    EXPECT_LE(written, 2000u);
    // The file is over: nothing more begins on it.
    QPainter again;
    EXPECT_FALSE(again.begin(&device));
}

} // namespace pdf_engine_test
