// The canvas over a QPainter.
#include "TelaText/Desktop/TeQtCanvas.h"

#include "TelaText/Desktop/TeQtFontService.h"
#include "TelaText/Desktop/TeQtGeometry.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "Desktop/Framework/MCPDFPaintDevice.h"
#include "Desktop/Framework/MCPDFPaintEngine.h"

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Printers and PDF writers.
bool IsPaged(const QPaintDevice& device)
{
    return dynamic_cast<const QPagedPaintDevice*>(&device) != nullptr
           || dynamic_cast<const MCPDFPaintDevice*>(&device) != nullptr;
}

QPainter::CompositionMode ModeOf(TeBlendMode mode)
{
    switch (mode) {
    case TeBlendMode::kMultiply:
        return QPainter::CompositionMode_Multiply;
    case TeBlendMode::kExclusion:
        return QPainter::CompositionMode_Exclusion;
    case TeBlendMode::kNormal:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

TeQtCanvas::TeQtCanvas(QPaintDevice& device)
    : mOwnPainter(std::make_unique<QPainter>()), mPainter(mOwnPainter.get()), mBounds{0, 0, 0, 0}
{
    if (!mPainter->begin(&device))
        return;
    if (IsPaged(device)) {
        // Printers and PDF writers count device dots; the engine counts points.
        const double dotsPerPoint = device.logicalDpiX() / 72.0;
        mPainter->scale(dotsPerPoint, device.logicalDpiY() / 72.0);
        mBounds = TeRect{0, 0, static_cast<std::int32_t>(device.height() * 72.0 / device.logicalDpiY()),
                         static_cast<std::int32_t>(device.width() * 72.0 / device.logicalDpiX())};
    } else {
        // The painter maps device-independent pixels onto a dense image.
        const double ratio = device.devicePixelRatioF();
        mBounds = TeRect{0, 0, static_cast<std::int32_t>(device.height() / ratio),
                         static_cast<std::int32_t>(device.width() / ratio)};
    }
    TeMacSetRegionRect(mClip, mBounds);
}

TeQtCanvas::TeQtCanvas(QPainter& painter, const TeRect& bounds) : mPainter(&painter), mBounds(bounds)
{
    TeMacSetRegionRect(mClip, mBounds);
}

TeQtCanvas::~TeQtCanvas()
{
    // A borrowed painter gets back the state it came with.
    if (mPainter->isActive() && mClipWhenDrawn && mOwnPainter == nullptr && mClipSynced)
        mPainter->setClipping(false);
    if (mPainter->isActive() && !mClipWhenDrawn) {
        for (std::size_t i = 0; i < mDepth; ++i)
            mPainter->restore();
    }
    if (mOwnPainter != nullptr && mOwnPainter->isActive())
        mOwnPainter->end();
}

QImage* TeQtCanvas::Image() const
{
    QPaintDevice* device = mPainter->isActive() ? mPainter->device() : nullptr;
    return device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

bool TeQtCanvas::IsRaster() const
{
    return Image() != nullptr;
}

std::uint8_t TeQtCanvas::Target() const
{
    QPaintDevice* device = mPainter->isActive() ? mPainter->device() : nullptr;
    if (device == nullptr)
        return kTeTargetRaster;
    if (device->devType() == QInternal::Printer)
        return static_cast<QPrinter*>(device)->outputFormat() == QPrinter::PdfFormat ? kTeTargetPdf
                                                                                     : kTeTargetPrinter;
    if (dynamic_cast<QPdfWriter*>(device) != nullptr || mPainter->paintEngine()->type() == QPaintEngine::Pdf
        || MCPDFPaintDevice::EngineOf(*mPainter) != nullptr)
        return kTeTargetPdf;
    // Other paged devices have no pixels to blend with either.
    return IsPaged(*device) ? kTeTargetPrinter : kTeTargetRaster;
}

void TeQtCanvas::SetClipWhenDrawn()
{
    // A borrowed painter without a clip of its own loses nothing when the
    // canvas's clip replaces its.
    if (mDepth == 0 && (mOwnPainter != nullptr || (mPainter->isActive() && !mPainter->hasClipping())))
        mClipWhenDrawn = true;
}

void TeQtCanvas::SyncClip()
{
    if (!mClipStale || !mPainter->isActive())
        return;
    mClipStale = false;
    // A restore mostly gives back the clip the painter has: a PDF writes
    // every clip it is given into the page.
    if (mClipSynced && mSyncedClip.rects == mClip.rects && mPainter->hasClipping())
        return;
    mSyncedClip.rects.assign(mClip.rects.begin(), mClip.rects.end());
    mClipSynced = true;
    const QRegion clip = TeToQRegion(mClip);
    if (clip.isEmpty()) {
        // An empty clip region would count as no clip at all.
        mPainter->setClipRect(QRect(mBounds.left, mBounds.top, 0, 0), Qt::ReplaceClip);
        return;
    }
    mPainter->setClipRegion(clip, Qt::ReplaceClip);
}

void TeQtCanvas::Save()
{
    // The saved clips keep their room: a drawing saves the clip for every
    // line and run it draws.
    if (mDepth == mSaved.size())
        mSaved.push_back(mClip);
    else
        mSaved[mDepth].rects.assign(mClip.rects.begin(), mClip.rects.end());
    ++mDepth;
    if (mPainter->isActive() && !mClipWhenDrawn)
        mPainter->save();
}

void TeQtCanvas::Restore()
{
    if (mDepth == 0)
        return;
    --mDepth;
    mClip.rects.assign(mSaved[mDepth].rects.begin(), mSaved[mDepth].rects.end());
    if (mClipWhenDrawn)
        mClipStale = true;
    else if (mPainter->isActive())
        mPainter->restore();
}

void TeQtCanvas::SetClip(const TeRegion& region)
{
    TeMacSectRegions(mClip, region, mClip);
    if (mClipWhenDrawn) {
        mClipStale = true;
        return;
    }
    if (!mPainter->isActive())
        return;
    // Within the clip in force, the caller's own included.
    const QRegion clip = TeToQRegion(mClip);
    if (clip.isEmpty()) {
        // An empty clip region would count as no clip at all.
        mPainter->setClipRect(QRect(mBounds.left, mBounds.top, 0, 0), Qt::IntersectClip);
        return;
    }
    mPainter->setClipRegion(clip, Qt::IntersectClip);
}

TeRegion TeQtCanvas::Clip() const
{
    return mClip;
}

void TeQtCanvas::FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode)
{
    const QRect area = TeToQRect(rect);
    if (area.isEmpty() || !mPainter->isActive())
        return;
    SyncClip();
    const bool blends = mPainter->paintEngine()->hasFeature(QPaintEngine::BlendModes);
    const QPainter::CompositionMode old = mPainter->compositionMode();
    mPainter->setCompositionMode(blends ? ModeOf(mode) : QPainter::CompositionMode_SourceOver);
    mPainter->fillRect(area, TeToQColor(color));
    mPainter->setCompositionMode(old);
}

void TeQtCanvas::StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                            const std::vector<float>& dash, bool antialias)
{
    if (!mPainter->isActive())
        return;
    SyncClip();
    QPen pen(TeToQColor(color));
    pen.setWidthF(std::max(0.0f, width));
    pen.setCapStyle(Qt::FlatCap);
    // Qt measures dashes in pen widths (a cosmetic pen's width is one
    // unit); an odd list repeats to make on and off pairs.
    const double unit = width > 0 ? width : 1.0;
    QList<qreal> pattern;
    bool any = false;
    for (int pass = 0; pass < (dash.size() % 2 == 1 ? 2 : 1); ++pass) {
        for (float length : dash) {
            pattern.append(std::max(0.0, length / unit));
            any = any || length > 0;
        }
    }
    if (any)
        pen.setDashPattern(pattern);
    const bool oldAntialias = mPainter->testRenderHint(QPainter::Antialiasing);
    mPainter->setRenderHint(QPainter::Antialiasing, antialias);
    mPainter->setPen(pen);
    mPainter->drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    mPainter->setRenderHint(QPainter::Antialiasing, oldAntialias);
}

void TeQtCanvas::DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                            std::int32_t count, const TeCanvasColor& color)
{
    const auto* qtFont = dynamic_cast<const TeQtFont*>(&font);
    if (qtFont == nullptr || count <= 0 || !mPainter->isActive())
        return;
    SyncClip();
    if (MCPDFPaintEngine* pdf = MCPDFPaintDevice::EngineOf(*mPainter)) {
        // Our PDF writer takes the run as it is, glyphs and places.
        static_assert(sizeof(TeCanvasPoint) == sizeof(MCPDFPaintEngine::GlyphPlace)
                      && offsetof(TeCanvasPoint, y) == offsetof(MCPDFPaintEngine::GlyphPlace, y));
        pdf->DrawGlyphs(*mPainter, qtFont->RawFont(), glyphs,
                        reinterpret_cast<const MCPDFPaintEngine::GlyphPlace*>(positions), count, TeToQColor(color));
        return;
    }
    QList<quint32> ids(glyphs, glyphs + count);
    QList<QPointF> places;
    places.reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
        places.append(QPointF(positions[i].x, positions[i].y));
    QGlyphRun run;
    run.setRawFont(qtFont->RawFont());
    run.setGlyphIndexes(ids);
    run.setPositions(places);
    mPainter->setPen(TeToQColor(color));
    mPainter->drawGlyphRun(QPointF(0, 0), run);
}

TeQtCanvas::GlyphPlaces TeQtCanvas::GlyphPlacesOf(const TeCanvasPoint* positions, std::int32_t count)
{
    GlyphPlaces box{positions[0].x, positions[0].y, positions[0].x, positions[0].y};
    for (std::int32_t i = 1; i < count; ++i) {
        box.left = std::min<double>(box.left, positions[i].x);
        box.right = std::max<double>(box.right, positions[i].x);
        box.top = std::min<double>(box.top, positions[i].y);
        box.bottom = std::max<double>(box.bottom, positions[i].y);
    }
    return box;
}

bool TeQtCanvas::GlyphsMayMeetClip(const TeFont& font, const std::uint32_t* glyphs, const GlyphPlaces& places,
                                   std::int32_t count) const
{
    const auto* qtFont = dynamic_cast<const TeQtFont*>(&font);
    double above = 0;
    double below = 0;
    double aside = 0;
    // A turned or sheared painter moves ink off the box.
    if (count <= 0 || qtFont == nullptr || !qtFont->InkReach(glyphs, count, above, below, aside)
        || mPainter->worldTransform().type() > QTransform::TxScale)
        return true;
    // Smoothing colours only pixels the outline enters, so a pixel covers
    // rounding; a face the font engine makes bold grows by a little more.
    const double slack = 1.0 + ((font.Traits() & kTeFontBold) != 0 ? font.PixelSize() / 16.0 : 0.0);
    const TeRect clip = TeMacRegionBounds(mClip);
    return places.left - aside - slack < clip.right && places.right + aside + slack > clip.left
           && places.top - above - slack < clip.bottom && places.bottom + below + slack > clip.top;
}

TeQtCanvas::GlyphSpan TeQtCanvas::GlyphsReachingClipColumns(const TeFont& font, const TeCanvasPoint* positions,
                                                          std::int32_t count) const
{
    const auto* qtFont = dynamic_cast<const TeQtFont*>(&font);
    double above = 0;
    double below = 0;
    double aside = 0;
    if (count <= 0 || qtFont == nullptr || !qtFont->InkReach(nullptr, 0, above, below, aside)
        || mPainter->worldTransform().type() > QTransform::TxScale)
        return GlyphSpan{0, std::max(count, 0)};
    // The reach GlyphsMayMeetClip allows a run, for each glyph.
    const double slack = 1.0 + ((font.Traits() & kTeFontBold) != 0 ? font.PixelSize() / 16.0 : 0.0);
    const TeRect clip = TeMacRegionBounds(mClip);
    const auto beside = [&](const TeCanvasPoint& place) {
        return place.x - aside - slack >= clip.right || place.x + aside + slack <= clip.left;
    };
    GlyphSpan span{0, count};
    while (span.first < span.end && beside(positions[span.first]))
        ++span.first;
    while (span.end > span.first && beside(positions[span.end - 1]))
        --span.end;
    return span;
}

// A vertical move in place, row by row, where nothing scales or clips it:
// half the copying of drawing a copy back, and no image to allocate. The
// image must own its pixels, as a shared one would be copied away from the
// painter.
bool TeQtCanvas::MoveRows(QImage& image, const QRect& area, std::int32_t dv)
{
    if (image.devicePixelRatio() != 1.0 || !image.isDetached() || image.depth() % 8 != 0
        || !mPainter->transform().isIdentity())
        return false;
    if (mPainter->hasClipping() && !(QRegion(area) - mPainter->clipRegion()).isEmpty())
        return false;
    const QRect whole = area.intersected(image.rect());
    if (whole.isEmpty())
        return true;
    const int rows = whole.height() - std::abs(dv);
    if (rows <= 0)
        return true;
    const auto bytesPerPixel = static_cast<std::size_t>(image.depth() / 8);
    const std::size_t span = static_cast<std::size_t>(whole.width()) * bytesPerPixel;
    const std::size_t left = static_cast<std::size_t>(whole.left()) * bytesPerPixel;
    uchar* bits = image.bits();
    const auto line = static_cast<std::ptrdiff_t>(image.bytesPerLine());
    const int top = whole.top();
    const bool spans = mInk != nullptr && mInk->size() == static_cast<std::size_t>(image.height());
    // Rows go in the order that never overwrites a row still to be read.
    for (int i = 0; i < rows; ++i) {
        const int row = dv > 0 ? rows - 1 - i : i;
        const int from = dv > 0 ? top + row : top - dv + row;
        if (!spans) {
            std::memmove(bits + (from + dv) * line + static_cast<std::ptrdiff_t>(left),
                         bits + from * line + static_cast<std::ptrdiff_t>(left), span);
            mBytesMoved += static_cast<std::int64_t>(span);
            continue;
        }
        // Within the area, the columns where either row holds ink: the
        // source's white columns there whiten the target's ink.
        InkSpan& target = (*mInk)[static_cast<std::size_t>(from + dv)];
        const InkSpan source = (*mInk)[static_cast<std::size_t>(from)];
        const InkSpan in{std::max(source.left, whole.left()), std::min(source.right, whole.right() + 1)};
        const InkSpan was{std::max(target.left, whole.left()), std::min(target.right, whole.right() + 1)};
        const bool inkIn = in.left < in.right;
        const bool inkWas = was.left < was.right;
        if (inkIn || inkWas) {
            const int l = !inkWas ? in.left : !inkIn ? was.left : std::min(in.left, was.left);
            const int r = !inkWas ? in.right : !inkIn ? was.right : std::max(in.right, was.right);
            const auto at = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(l) * bytesPerPixel);
            const auto bytes = static_cast<std::size_t>(r - l) * bytesPerPixel;
            std::memmove(bits + (from + dv) * line + at, bits + from * line + at, bytes);
            mBytesMoved += static_cast<std::int64_t>(bytes);
        }
        // The target keeps its ink outside the area and takes the source's
        // inside it.
        InkSpan kept{target.left, target.right};
        if (kept.left >= whole.left() && kept.right <= whole.right() + 1)
            kept = InkSpan{};
        if (!inkIn)
            target = kept;
        else if (kept.left >= kept.right)
            target = in;
        else
            target = InkSpan{std::min(kept.left, in.left), std::max(kept.right, in.right)};
    }
    return true;
}

void TeQtCanvas::ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered)
{
    QImage* image = Image();
    if (image == nullptr) {
        TeMacSetRegionRect(uncovered, area);
        return;
    }
    SyncClip();
    uncovered = TeUncoveredByScroll(area, dh, dv);
    TeRect within;
    if ((dh == 0 && dv == 0) || !TeSectRect(&area, &mBounds, &within))
        return;
    const QRect logical = TeToQRect(within);
    if (dh == 0 && MoveRows(*image, logical, dv))
        return;
    const double ratio = image->devicePixelRatio();
    const QRect pixels(static_cast<int>(std::lround(logical.x() * ratio)),
                       static_cast<int>(std::lround(logical.y() * ratio)),
                       static_cast<int>(std::lround(logical.width() * ratio)),
                       static_cast<int>(std::lround(logical.height() * ratio)));
    const QImage moved = image->copy(pixels);
    if (mInk != nullptr && mInk->size() == static_cast<std::size_t>(image->height())) {
        // Moved by drawing: the target rows may hold anything now.
        const QRect to = pixels.translated(static_cast<int>(std::lround(dh * ratio)),
                                           static_cast<int>(std::lround(dv * ratio)))
                         & image->rect();
        for (int y = to.top(); y <= to.bottom(); ++y)
            (*mInk)[static_cast<std::size_t>(y)] = InkSpan{0, image->width()};
    }
    mBytesMoved += static_cast<std::int64_t>(pixels.width()) * pixels.height() * (image->depth() / 8);
    mPainter->save();
    mPainter->setClipRect(logical, Qt::IntersectClip);
    mPainter->setCompositionMode(QPainter::CompositionMode_Source);
    mPainter->drawImage(QRectF(logical.translated(dh, dv)), moved, QRectF(moved.rect()));
    mPainter->restore();
}
