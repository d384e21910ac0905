// What a view's paints did, for tests of drawing that moves pixels on the
// screen: the pixels its paint events painted, the window's own pixels
// where the view is, and a fresh drawing to compare them with, in the view
// or on a plain canvas.
#pragma once

#include "Desktop/Editor/MCTelaTextPP.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Draw/TeDraw.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

// Counts the pixels a widget's paint events paint from a row down.
class PaintedPixels : public QObject {
public:
    explicit PaintedPixels(QWidget& widget, int fromRow = 0) : mFrom(fromRow) { widget.installEventFilter(this); }
    long pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<long>(rect.width()) * std::max(0, rect.bottom() + 1 - std::max(rect.top(), mFrom));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int mFrom;
};

// The window's own pixels where the view is, as the paints left them.
inline QImage PixelsOnScreen(QWidget& window, QWidget& view)
{
    QPaintDevice* device = window.backingStore()->paintDevice();
    EXPECT_EQ(device->devType(), QInternal::Image);
    const QImage& all = *static_cast<QImage*>(device);
    const double ratio = all.devicePixelRatio();
    const QPoint at = view.mapTo(&window, QPoint(0, 0));
    return all
        .copy(QRect(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio),
                    static_cast<int>(view.width() * ratio), static_cast<int>(view.height() * ratio)))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pane's text drawn afresh on a white image (drawing text over itself
// darkens its edges), shown by the view.
inline QImage FreshDrawing(MCTelaTextPP& pane, QWidget& view)
{
    TeBackingImage& image = pane.GetBackingImage();
    image.FillRect(image.Bounds(), TeCanvasColor{1, 1, 1, 1}, TeBlendMode::kNormal);
    pane.Redraw();
    view.repaint();
    return image.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pane's text drawn whole on a plain canvas over a white image of the
// backing image's size, as a view without a backing image would draw it.
inline QImage CanvasDrawing(MCTelaTextPP& pane, TeMemRef record)
{
    const QImage& shown = pane.GetBackingImage().Image();
    QImage image(shown.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(shown.devicePixelRatio());
    image.fill(Qt::white);
    {
        TeQtCanvas canvas(image);
        const TeCanvasPort port(canvas);
        const std::uint32_t own = TeSwapDevicePort(record, port.Port());
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        TeSwapDevicePort(record, own);
    }
    return image;
}
