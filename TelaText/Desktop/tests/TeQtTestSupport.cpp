// The Qt engine tests' helpers.
#include "TeQtTestSupport.h"

#include "Common/Foundation/MQMacRoman.h"

#include <QFont>
#include <QFontDatabase>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

// The first installed family in the list wins. With none, the failure is recorded but the test
// goes on with a name that Qt will replace.
std::string ProportionalFamily()
{
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "Liberation Serif"}) {
        if (QFontDatabase::families().contains(QLatin1String(family)))
            return family;
    }
    ADD_FAILURE() << "no proportional test font is installed";
    return "Liberation Sans";
}

DesignAdvances DesignAdvancesOf(const std::string& family, const std::string& text)
{
    QFont font(QString::fromStdString(family));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(100);
    QRawFont raw = QRawFont::fromFont(font);
    DesignAdvances out;
    out.unitsPerEm = static_cast<int>(raw.unitsPerEm());
    // At one pixel a unit the advances in pixels are the design units themselves; the size of 100
    // above only served to find the font.
    raw.setPixelSize(out.unitsPerEm);
    for (unsigned char byte : text) {
        // Each byte is looked up alone, so no kerning or ligature enters its advance.
        const QString one(QChar(static_cast<char16_t>(MQMacRoman::ToUnicode(byte))));
        const QList<QPointF> advances =
            raw.advancesForGlyphIndexes(raw.glyphIndexesForString(one), QRawFont::UseDesignMetrics);
        // A byte without an advance still adds a 0, which keeps units in step with the text.
        out.units.push_back(advances.isEmpty() ? 0 : static_cast<int>(std::lround(advances.first().x())));
    }
    return out;
}

bool Inked(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) != QColor(Qt::white);
}

// Both rows must lie inside the image; a top below bottom gives no ink.
std::vector<bool> InkedColumns(const QImage& image, int top, int bottom)
{
    std::vector<bool> columns(static_cast<std::size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (Inked(image, x, y))
                columns[static_cast<std::size_t>(x)] = true;
        }
    }
    return columns;
}

// Uniting with the empty rectangle yields the other one, so pixels at 2,3 and 5,4 give QRect(2, 3,
// 4, 2).
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Inked(image, x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QImage WhiteImage(int width, int height, double ratio)
{
    // 100 by 50 at a ratio of 2 makes 200 by 100 real pixels, which is what Inked counts in.
    QImage image(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}
