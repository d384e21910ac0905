// The main-screen frame and tinted swatches.
#include "Desktop/Framework/MCDesktopUtilities.h"

#include "Common/Framework/MQColor.h"
#include "Desktop/Framework/MCColor.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>


namespace {

// Computes the main screen's frame below a fixed menu bar height and composes tinted images
// through a mask.
constexpr int kMenuBarHeight = 22;

} // namespace

MQRect MainScreenFrameOf(const QRect& screen)
{
    // A 1920 by 1080 screen at the origin gives (0, 22, 1920, 1058).
    return MQRect(screen.x(), screen.y() + kMenuBarHeight, screen.width(), screen.height() - kMenuBarHeight);
}

MQRect GetMainScreenFrame()
{
    const QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return MainScreenFrameOf(screen ? screen->geometry() : QRect(0, 0, 0, 0));
}

QImage TintImage(const MQColor& color, const QImage& image, const QImage& mask)
{
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    // An empty image gives a null result, which could not be painted on.
    if (result.isNull())
        return result;
    result.fill(ToQColor(color));
    {
        QPainter painter(&result);
        painter.drawImage(0, 0, image);
    }
    // Scaled to the image's size first, so that both buffers have the same rows and columns in the
    // loop.
    QImage grey = mask.scaled(image.size()).convertToFormat(QImage::Format_Grayscale8);
    QImage alpha(image.size(), QImage::Format_Alpha8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = alpha.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            out[x] = static_cast<uchar>(255 - in[x]);
    }
    QPainter painter(&result);
    // DestinationIn multiplies what is already painted by the source's alpha, hence the inversion
    // above: grey 0 becomes 255 and keeps the pixel, 255 becomes 0 and clears it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, alpha);
    return result;
}
