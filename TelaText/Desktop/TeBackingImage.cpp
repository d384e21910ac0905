// The backing image: a QImage, the canvas over it and its dirty part.
#include "TelaText/Desktop/TeBackingImage.h"

#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtGeometry.h"
#include "TelaText/Engine/TeFontService.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QImage NewImage(const QSize& size, double ratio)
{
    const QSize logical = size.expandedTo(QSize(1, 1));
    QImage image(static_cast<int>(std::ceil(logical.width() * ratio)),
                 static_cast<int>(std::ceil(logical.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

QRect Around(double left, double top, double right, double bottom)
{
    const int l = static_cast<int>(std::floor(left));
    const int t = static_cast<int>(std::floor(top));
    return QRect(l, t, static_cast<int>(std::ceil(right)) - l, static_cast<int>(std::ceil(bottom)) - t);
}

} // namespace

TeBackingImage::TeBackingImage(const QSize& size, double devicePixelRatio)
    : mSize(size.expandedTo(QSize(1, 1))), mImage(NewImage(mSize, devicePixelRatio > 0 ? devicePixelRatio : 1.0)),
      mCanvas(std::make_unique<TeQtCanvas>(mImage)), mInk(static_cast<std::size_t>(mImage.height()))
{
    mCanvas->TrackInk(&mInk);
}

TeBackingImage::~TeBackingImage() = default;

void TeBackingImage::Resize(const QSize& size, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The painter has to let go of the old image before it is read.
    mMovedBefore += mCanvas->BytesMoved();
    mCanvas.reset();
    QImage image = NewImage(size, ratio);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // At its own ratio: the old pixels keep their place in the view.
        painter.drawImage(QPointF(0, 0), mImage);
    }
    mImage = std::move(image);
    mSize = size.expandedTo(QSize(1, 1));
    mCanvas = std::make_unique<TeQtCanvas>(mImage);
    InkEverywhere();
    mCanvas->TrackInk(&mInk);
    MarkDirty(Bounds());
}

void TeBackingImage::InkEverywhere()
{
    mInk.assign(static_cast<std::size_t>(mImage.height()), TeQtCanvas::InkSpan{0, mImage.width()});
}

std::int64_t TeBackingImage::BytesMoved() const
{
    return mMovedBefore + mCanvas->BytesMoved();
}

void TeBackingImage::ResetBytesMoved()
{
    mMovedBefore = -mCanvas->BytesMoved();
}

void TeBackingImage::MarkDirty(const TeRect& rect)
{
    const QRect area = TeToQRect(rect) & QRect(QPoint(0, 0), mSize);
    if (area.isEmpty())
        return;
    mDirty |= area;
    if (mDirtyHandler)
        mDirtyHandler(area);
}

QRect TeBackingImage::TakeDirty()
{
    const QRect dirty = mDirty;
    mDirty = QRect();
    return dirty;
}

void TeBackingImage::PaintOnto(QPainter& painter, const QRect& target) const
{
    const QRect area = target & QRect(QPoint(0, 0), mSize);
    if (area.isEmpty())
        return;
    const double ratio = mImage.devicePixelRatio();
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
    painter.drawImage(QRectF(area), mImage, source);
}

void TeBackingImage::Touched(const QRect& rect, bool moved)
{
    const TeRect clip = TeMacRegionBounds(mCanvas->Clip());
    const QRect within = rect & TeToQRect(clip);
    MarkDirty(TeFromQRect(within));
    if (moved || within.isEmpty())
        return;
    const QRect pixels = DevicePixels(within);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        TeQtCanvas::InkSpan& ink = mInk[static_cast<std::size_t>(y)];
        if (ink.left >= ink.right)
            ink = TeQtCanvas::InkSpan{pixels.left(), pixels.right() + 1};
        else
            ink = TeQtCanvas::InkSpan{std::min(ink.left, pixels.left()), std::max(ink.right, pixels.right() + 1)};
    }
}

void TeBackingImage::Whitened(const QRect& rect)
{
    // Only where the fill covers whole pixels for certain.
    if (mImage.devicePixelRatio() != 1.0 || !mCanvas->Painter().isActive()
        || !mCanvas->Painter().transform().isIdentity())
        return;
    // The clip is the union of its rectangles: the fill covers each part.
    for (const TeRect& part : mCanvas->Clip().rects) {
        const QRect filled = rect & TeToQRect(part) & mImage.rect();
        if (filled.isEmpty())
            continue;
        const int left = filled.left();
        const int right = filled.right() + 1;
        for (int y = filled.top(); y <= filled.bottom(); ++y) {
            TeQtCanvas::InkSpan& ink = mInk[static_cast<std::size_t>(y)];
            if (left <= ink.left && right >= ink.right)
                ink = TeQtCanvas::InkSpan{};
            else if (left <= ink.left && right > ink.left)
                ink.left = right;
            else if (right >= ink.right && left < ink.right)
                ink.right = left;
        }
    }
}

void TeBackingImage::Save()
{
    mCanvas->Save();
}

void TeBackingImage::Restore()
{
    mCanvas->Restore();
}

void TeBackingImage::SetClip(const TeRegion& region)
{
    mCanvas->SetClip(region);
}

TeRegion TeBackingImage::Clip() const
{
    return mCanvas->Clip();
}

void TeBackingImage::Overdrawing(const QRect& rect)
{
    if (mUnderCaret.isNull())
        return;
    const TeRect clip = TeMacRegionBounds(mCanvas->Clip());
    if ((rect & TeToQRect(clip)).intersects(mCaretArea))
        EraseCaret();
}

void TeBackingImage::FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode)
{
    Overdrawing(TeToQRect(rect));
    mCanvas->FillRect(rect, color, mode);
    Touched(TeToQRect(rect));
    if (mode == TeBlendMode::kNormal && color.alpha >= 1.0f && color.red >= 1.0f && color.green >= 1.0f
        && color.blue >= 1.0f)
        Whitened(TeToQRect(rect));
}

void TeBackingImage::StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                                const std::vector<float>& dash, bool antialias)
{
    // Half the width either side, and a pixel for rounding and smoothing.
    const double reach = std::max(1.0f, width) / 2.0 + 1.0;
    const QRect touched = Around(std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
                                 std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach);
    Overdrawing(touched);
    mCanvas->StrokeLine(from, to, color, width, dash, antialias);
    Touched(touched);
}

void TeBackingImage::DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                                std::int32_t count, const TeCanvasColor& color)
{
    // Lines drawn just outside the clip (drawing allows for reach) often
    // have no ink inside it; asking Qt to draw them costs as much as if
    // they had.
    if (count <= 0)
        return;
    const TeQtCanvas::GlyphPlaces places = TeQtCanvas::GlyphPlacesOf(positions, count);
    if (!mCanvas->GlyphsMayMeetClip(font, glyphs, places, count))
        return;
    const TeFontMetrics m = font.Metrics();
    // Glyphs may reach past their advance; the font's box and a pixel cover it.
    const double reach = std::max(m.max_width, font.PixelSize()) + 1.0;
    const QRect touched = Around(places.left - reach, places.top - m.ascent - 1.0, places.right + reach,
                                 places.bottom + m.descent + 1.0);
    Overdrawing(touched);
    mCanvas->DrawGlyphs(font, glyphs, positions, count, color);
    mGlyphsDrawn += count;
    Touched(touched);
}

void TeBackingImage::ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered)
{
    // A caret moved whole with the pixels is taken off where it went; one
    // the move would cut is taken off first.
    const QRect moved = TeToQRect(area);
    const bool carried = moved.contains(mCaretArea) && moved.contains(mCaretArea.translated(dh, dv));
    if (!carried && (dh != 0 || dv != 0))
        Overdrawing(moved);
    mCanvas->ScrollPixels(area, dh, dv, uncovered);
    if (!mUnderCaret.isNull() && carried)
        mCaretArea.translate(dh, dv);
    // The canvas carried the ink spans with the rows.
    if (dh != 0 || dv != 0)
        Touched(TeToQRect(area), true);
}

TeRect TeBackingImage::Bounds() const
{
    return mCanvas->Bounds();
}

QRect TeBackingImage::DevicePixels(const QRect& area) const
{
    const double ratio = mImage.devicePixelRatio();
    return Around(area.left() * ratio, area.top() * ratio, (area.right() + 1) * ratio, (area.bottom() + 1) * ratio)
        & mImage.rect();
}

void TeBackingImage::DrawCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color)
{
    // One caret per image: one still standing comes off first, or its
    // pixels would be kept as what lies under the new one.
    EraseCaret();
    // The line's pixel column and one either side for rounding.
    const double reach = 1.5;
    const QRect area = Around(std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
                              std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach)
        & QRect(QPoint(0, 0), mSize);
    const QRect pixels = DevicePixels(area);
    if (!pixels.isEmpty()) {
        mUnderCaret = mImage.copy(pixels);
        mCaretArea = area;
    }
    mCanvas->StrokeLine(from, to, color, 1.0f, {}, false);
    Touched(area);
}

bool TeBackingImage::EraseCaret()
{
    // Every caret on the image is drawn here: none kept, none standing.
    if (mUnderCaret.isNull())
        return true;
    const QImage under = std::move(mUnderCaret);
    mUnderCaret = QImage();
    const QRect pixels = DevicePixels(mCaretArea);
    // Resized to another pixel ratio or cut off: the kept pixels no longer fit.
    if (pixels.size() != under.size() || under.format() != mImage.format() || mImage.depth() != 32)
        return false;
    // Nothing else drew there since (the caret comes off first), so the
    // kept pixels are what the image would hold without it.
    const QImage& patch = under;
    if (mImage.isDetached()) {
        // Straight into the pixels: no clip or scaling in the way.
        const auto span = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
        for (int y = 0; y < patch.height(); ++y)
            std::memcpy(mImage.scanLine(pixels.top() + y) + static_cast<std::ptrdiff_t>(pixels.left() * 4),
                        patch.constScanLine(y), span);
    } else {
        QPainter& painter = mCanvas->Painter();
        painter.save();
        painter.setClipping(false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const double ratio = mImage.devicePixelRatio();
        painter.drawImage(QRectF(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio,
                                 pixels.height() / ratio),
                          patch, QRectF(patch.rect()));
        painter.restore();
    }
    MarkDirty(TeFromQRect(mCaretArea));
    return true;
}
