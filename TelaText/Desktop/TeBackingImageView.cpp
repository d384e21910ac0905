// Showing a backing image in a widget.
#include "TelaText/Desktop/TeBackingImageView.h"

#include "TelaText/Desktop/TeBackingImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtDebug>

#include <exception>

void TePaintBackingImage(QWidget& widget, const TeBackingImage& image, const QPaintEvent& event)
{
    QPainter painter(&widget);
    // Each rectangle within a clip of its own: within a plain rectangle a
    // copy is a copy of rows, within a region of several rectangles it goes
    // through the painter's general path.
    const QRegion& region = event.region();
    const bool several = region.rectCount() > 1;
    for (const QRect& rect : region) {
        if (several)
            painter.setClipRect(rect);
        image.PaintOnto(painter, rect);
    }
}

TeBackingImageView::TeBackingImageView(QWidget* parent)
    : QWidget(parent), mImage(std::make_unique<TeBackingImage>(size(), devicePixelRatioF()))
{
    // Every pixel comes from the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mImage->SetDirtyHandler([this](const QRect& rect) { update(rect); });
    // Moved pixels move on the screen too: only what comes into view paints.
    mImage->SetMoveHandler([this](const QRect& area, int dv) {
        scroll(0, dv, area);
        return true;
    });
}

TeBackingImageView::~TeBackingImageView()
{
    mImage->SetDirtyHandler(nullptr);
    mImage->SetMoveHandler(nullptr);
}

void TeBackingImageView::paintEvent(QPaintEvent* event)
{
    try {
        // A window moved to a screen of another density gets no resize.
        if (mImage->DevicePixelRatio() != devicePixelRatioF())
            ResizeImage();
        TePaintBackingImage(*this, *mImage, *event);
        mImage->TakeDirty();
    } catch (const std::exception& e) {
        qWarning("Backing image not shown: %s", e.what());
    } catch (...) {
        qWarning("Backing image not shown");
    }
}

void TeBackingImageView::resizeEvent(QResizeEvent* event)
{
    try {
        ResizeImage();
    } catch (const std::exception& e) {
        qWarning("Backing image not resized: %s", e.what());
    } catch (...) {
        qWarning("Backing image not resized");
    }
    QWidget::resizeEvent(event);
}

void TeBackingImageView::ResizeImage()
{
    mImage->Resize(size(), devicePixelRatioF());
    Q_EMIT imageResized();
}
