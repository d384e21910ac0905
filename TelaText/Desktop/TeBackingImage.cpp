// The backing image: a QImage, the canvas over it and its dirty part.
#include "TelaText/Desktop/TeBackingImage.h"

#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Desktop/TeQtFontService.h"
#include "TelaText/Desktop/TeQtGeometry.h"
#include "TelaText/Engine/Measure/TeFontService.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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

// The image pixels to one device-independent pixel, when whole (0 if not):
// only then do rows of the store line up with rows of the image.
int WholeRatio(double ratio)
{
    const long whole = std::lround(ratio);
    return whole >= 1 && std::abs(ratio - static_cast<double>(whole)) < 1e-9 ? static_cast<int>(whole) : 0;
}

using InkSpan = TeQtCanvas::InkSpan;

bool Inked(const InkSpan& span)
{
    return span.left < span.right;
}

InkSpan Hull(const InkSpan& a, const InkSpan& b)
{
    if (!Inked(a))
        return b;
    if (!Inked(b))
        return a;
    return InkSpan{std::min(a.left, b.left), std::max(a.right, b.right)};
}

InkSpan Within(const InkSpan& span, int left, int right)
{
    return InkSpan{std::max(span.left, left), std::min(span.right, right)};
}

constexpr int kPixelBytes = 4;

// Kept stamps: sets of a face, colour and background, and glyphs a set.
// Making a stamp costs as much as drawing its glyph many times, so there
// are sets enough for a page of many colours and faces not to take turns.
constexpr std::size_t kMaxStampSets = 16;
constexpr std::size_t kMaxStampsPerSet = 1024;
// At and above this many device pixels a glyph, the raster engine fills a
// run as one outline instead of blitting each glyph from its cache, so
// glyphs sharing a pixel combine their coverage: a copy of one alone
// would differ.
constexpr double kMaxCachedGlyphPixels = 64;
// Beyond the glyph's outline box, for its smoothed edges.
constexpr int kStampMargin = 3;

bool SameColor(const TeCanvasColor& a, const TeCanvasColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// The render hints a painter starts with, the only ones stamps are made with.
QPainter::RenderHints PlainHints()
{
    static const QPainter::RenderHints hints = [] {
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&one);
        return painter.renderHints();
    }();
    return hints;
}

// A place at a whole pixel, within a range a pixel count can hold.
bool WholePlace(const TeCanvasPoint& place)
{
    return std::floor(place.x) == place.x && std::floor(place.y) == place.y && std::abs(place.x) < 1.0e6f
           && std::abs(place.y) < 1.0e6f;
}

// The fewest units spanning whole image pixels at the ratio, when few and
// the ratio a binary fraction (0 if not): the painter then maps whole
// units to exact pixel places, so a line drawn one period further on gives
// the same pixels moved by the period's whole pixels.
int PixelPeriod(double ratio)
{
    for (int units = 1; units <= 16; units *= 2) {
        const double span = units * ratio;
        if (span == std::floor(span) && span >= 1 && span <= 64)
            return units;
    }
    return 0;
}

int FloorMod(int value, int period)
{
    const int rest = value % period;
    return rest < 0 ? rest + period : rest;
}

// Carets kept drawn: a view's caret takes a few places and heights.
constexpr std::size_t kMaxCaretShapes = 8;

} // namespace

TeBackingImage::TeBackingImage(const QSize& size, double devicePixelRatio)
    : mSize(size.expandedTo(QSize(1, 1))), mImage(NewImage(mSize, devicePixelRatio > 0 ? devicePixelRatio : 1.0)),
      mPixels(mImage.bits()), mLineBytes(mImage.bytesPerLine()), mCanvas(std::make_unique<TeQtCanvas>(mImage)),
      mInk(static_cast<std::size_t>(mImage.height()))
{
    RowsInPlace();
    mCanvas->SetClipWhenDrawn();
    mCanvas->TrackInk(&mInk);
}

TeBackingImage::~TeBackingImage() = default;

void TeBackingImage::Resize(const QSize& size, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    Compact();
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
    mPixels = mImage.bits();
    mLineBytes = mImage.bytesPerLine();
    RowsInPlace();
    mSize = size.expandedTo(QSize(1, 1));
    mCanvas = std::make_unique<TeQtCanvas>(mImage);
    mCanvas->SetClipWhenDrawn();
    InkEverywhere();
    mCanvas->TrackInk(&mInk);
    mToldDirty.clear();
    mFilled.clear();
    MarkDirty(Bounds());
}

void TeBackingImage::RowsInPlace()
{
    mRowOf.resize(static_cast<std::size_t>(mImage.height()));
    for (std::size_t y = 0; y < mRowOf.size(); ++y)
        mRowOf[y] = static_cast<int>(y);
    FindRuns();
    mComposed = QImage();
}

void TeBackingImage::FindRuns()
{
    // Every change of the mapping ends here.
    mHoldersKnown = false;
    mRuns.clear();
    const int rows = static_cast<int>(mRowOf.size());
    for (int y = 0; y < rows;) {
        const int shift = StoreRow(y) - y;
        int end = y + 1;
        while (end < rows && StoreRow(end) - end == shift)
            ++end;
        mRuns.push_back(RowRun{y, end, shift});
        y = end;
    }
}

void TeBackingImage::Compact()
{
    if (mRuns.size() <= 1)
        return;
    // Row by row round each cycle of the mapping, so each row is copied
    // once: the store row of the cycle's first image row waits aside.
    const int width = mImage.width();
    const auto rowBytes = static_cast<std::size_t>(width) * kPixelBytes;
    std::vector<uchar> aside(rowBytes);
    std::int64_t copied = 0;
    for (int start = 0; start < static_cast<int>(mRowOf.size()); ++start) {
        if (StoreRow(start) == start)
            continue;
        std::memcpy(aside.data(), Row(start), rowBytes);
        const InkSpan asideInk = mInk[static_cast<std::size_t>(start)];
        int row = start;
        for (;;) {
            const int from = StoreRow(row);
            mRowOf[static_cast<std::size_t>(row)] = row;
            const InkSpan fromInk = from == start ? asideInk : mInk[static_cast<std::size_t>(from)];
            // Where neither row holds ink both are white already.
            const InkSpan span = Hull(fromInk, mInk[static_cast<std::size_t>(row)]);
            if (Inked(span)) {
                const auto at = static_cast<std::ptrdiff_t>(span.left) * kPixelBytes;
                const auto bytes = static_cast<std::size_t>(span.right - span.left) * kPixelBytes;
                std::memcpy(Row(row) + at, (from == start ? aside.data() : Row(from)) + at, bytes);
                copied += static_cast<std::int64_t>(bytes);
            }
            mInk[static_cast<std::size_t>(row)] = fromInk;
            if (from == start)
                break;
            row = from;
        }
    }
    mMovedBefore += copied;
    ++mCompactions;
    FindRuns();
}

const QImage& TeBackingImage::Image() const
{
    if (mRuns.size() <= 1)
        return mImage;
    if (mComposed.size() != mImage.size() || mComposed.format() != mImage.format())
        mComposed = QImage(mImage.size(), mImage.format());
    mComposed.setDevicePixelRatio(mImage.devicePixelRatio());
    // Writing detaches the pixels from any copy a reader still holds.
    uchar* bits = mComposed.bits();
    const auto line = static_cast<std::ptrdiff_t>(mComposed.bytesPerLine());
    const auto bytes = static_cast<std::size_t>(mImage.width()) * kPixelBytes;
    for (int y = 0; y < mComposed.height(); ++y)
        std::memcpy(bits + y * line, Row(StoreRow(y)), bytes);
    return mComposed;
}

bool TeBackingImage::FillInStore(const QRect& rect, const TeCanvasColor& color)
{
    const int ratio = WholeRatio(mImage.devicePixelRatio());
    if (ratio == 0 || mImage.depth() != 32 || !mCanvas->PainterState().isActive() || rect.isEmpty())
        return false;
    // The pixel the painter would give the colour, worked out by it once.
    auto known = std::find_if(mFillPixels.begin(), mFillPixels.end(), [&](const FillPixel& f) {
        return f.color.red == color.red && f.color.green == color.green && f.color.blue == color.blue
               && f.color.alpha == color.alpha;
    });
    if (known == mFillPixels.end()) {
        QImage one(1, 1, mImage.format());
        one.fill(Qt::transparent);
        {
            QPainter painter(&one);
            painter.fillRect(QRect(0, 0, 1, 1), TeToQColor(color));
        }
        if (mFillPixels.size() >= 4)
            mFillPixels.erase(mFillPixels.begin());
        mFillPixels.push_back(FillPixel{color, reinterpret_cast<const std::uint32_t*>(one.constBits())[0]});
        known = mFillPixels.end() - 1;
    }
    const std::uint32_t pixel = known->pixel;
    const TeRegion& clip = mCanvas->CurrentClip();
    const QRect image(QPoint(0, 0), mSize);
    // Pixels a fill before left in this colour are not written again.
    for (const Filled& filled : mFilled) {
        if (filled.pixel != pixel)
            continue;
        bool within = true;
        bool any = false;
        for (const TeRect& part : clip.rects) {
            const QRect reached = rect & TeToQRect(part) & image;
            any = any || !reached.isEmpty();
            within = within && (reached.isEmpty() || filled.rect.contains(reached));
        }
        if (within && any) {
            ++mFillsLeftOut;
            mFilling = filled;
            return true;
        }
    }
    // White is one byte over and over: the library's byte fill
    // goes many pixels a step.
    const bool bytes = (pixel & 0xFFu) * 0x01010101u == pixel;
    mFilling = Filled{QRect(), pixel};
    int parts = 0;
    // The clip's parts may overlap: an opaque fill gives the same twice.
    for (const TeRect& part : clip.rects) {
        const QRect filled = rect & TeToQRect(part) & image;
        if (filled.isEmpty())
            continue;
        // One part alone is kept as filled.
        mFilling.rect = ++parts == 1 ? filled : QRect();
        const int left = filled.left() * ratio;
        const int width = filled.width() * ratio;
        for (int y = filled.top() * ratio; y < (filled.bottom() + 1) * ratio; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(Row(StoreRow(y))) + left;
            if (bytes)
                std::memset(row, static_cast<int>(pixel & 0xFFu), static_cast<std::size_t>(width) * kPixelBytes);
            else
                std::fill(row, row + width, pixel);
        }
    }
    return true;
}

template <class Stroke>
void TeBackingImage::StrokeInPlace(const QRect& reach, const Stroke& stroke)
{
    if (mRuns.size() <= 1 || !mCanvas->Painter().isActive()) {
        stroke(*mCanvas);
        return;
    }
    // A line moved onto its run comes out a shade different: Qt works its
    // outline out in floating point from where it lies. So the pixels it
    // may reach are put together in their places aside, the line drawn
    // there as it would be in place, and the pixels put back.
    const QRect pixels = DevicePixels(reach);
    if (pixels.isEmpty())
        return;
    if (mAside.size() != mImage.size() || mAside.format() != mImage.format()) {
        mAside = QImage(mImage.size(), mImage.format());
        mAside.fill(Qt::white);
    }
    mAside.setDevicePixelRatio(mImage.devicePixelRatio());
    const auto bytes = static_cast<std::size_t>(pixels.width()) * kPixelBytes;
    const auto at = static_cast<std::ptrdiff_t>(pixels.left()) * kPixelBytes;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        std::memcpy(mAside.scanLine(y) + at, Row(StoreRow(y)) + at, bytes);
    {
        QPainter painter(&mAside);
        const QRegion clip = TeToQRegion(mCanvas->CurrentClip()) & reach;
        if (clip.isEmpty())
            return;
        painter.setClipRegion(clip);
        TeQtCanvas aside(painter, Bounds());
        stroke(aside);
    }
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        std::memcpy(Row(StoreRow(y)) + at, mAside.constScanLine(y) + at, bytes);
}

template <class Draw>
void TeBackingImage::ThroughRuns(const QRect& reach, const Draw& draw)
{
    QPainter& painter = mCanvas->Painter();
    if (mRuns.size() <= 1 || !painter.isActive()) {
        draw(0);
        return;
    }
    // Runs exist only at a whole pixel ratio.
    const int ratio = WholeRatio(mImage.devicePixelRatio());
    const auto met = [&](const RowRun& run) { return run.bottom / ratio > reach.top() && run.top / ratio <= reach.bottom(); };
    const auto firstMet = std::find_if(mRuns.begin(), mRuns.end(), met);
    if (firstMet == mRuns.end())
        return;
    const bool alone = firstMet->top / ratio <= reach.top() && firstMet->bottom / ratio > reach.bottom();
    // Within rows kept in place, the painter's own clip holds.
    if (alone && firstMet->shift == 0) {
        draw(0);
        return;
    }
    const QRegion clip = TeToQRegion(mCanvas->CurrentClip());
    for (auto run = firstMet; run != mRuns.end() && met(*run); ++run) {
        const int top = run->top / ratio;
        const int bottom = run->bottom / ratio;
        // Drawing that stays within the run needs no clip to its rows.
        const QRegion part = alone ? clip : clip & QRect(0, top, mSize.width(), bottom - top);
        if (part.isEmpty())
            continue;
        // The drawing itself moves by the run's whole pixels, not the
        // painter: smoothing then comes out as in place, to the bit.
        const int shift = run->shift / ratio;
        painter.save();
        painter.setClipRegion(part.translated(0, shift), Qt::ReplaceClip);
        draw(shift);
        painter.restore();
    }
}

bool TeBackingImage::TurnRows(const TeRect& area, std::int32_t dv)
{
    const int ratio = WholeRatio(mImage.devicePixelRatio());
    if (ratio == 0 || mImage.depth() != 32 || !mCanvas->PainterState().isActive())
        return false;
    TeRect within;
    const TeRect bounds = Bounds();
    if (!TeSectRect(&area, &bounds, &within))
        return true;
    const QRect logical = TeToQRect(within);
    // A clip short of the area holds back some of the move.
    const TeRegion& clip = mCanvas->CurrentClip();
    if (!(clip.rects.size() == 1 && TeToQRect(clip.rects.front()).contains(logical))
        && !(QRegion(logical) - TeToQRegion(clip)).isEmpty())
        return false;
    const int top = logical.top() * ratio;
    const int bottom = (logical.bottom() + 1) * ratio;
    const int left = logical.left() * ratio;
    const int right = (logical.right() + 1) * ratio;
    const int by = dv * ratio;
    const int height = bottom - top;
    if (std::abs(by) >= height)
        return true;

    // A turn puts back, twice copied, the pixels of every row whose ink
    // reaches beside the area (a page's margins and the desk beside a
    // text column); moving the area's own pixels copies each row's part
    // once. The cheaper way is taken.
    if (right - left < mSize.width() * ratio && MoveWithinRows(top, bottom, left, right, by))
        return true;

    // The rows of the area turn round by the move: those pushed out at one
    // end come back in at the other, where the move uncovers rows.
    mWasRows.assign(mRowOf.begin() + top, mRowOf.begin() + bottom);
    const auto first = mRowOf.begin() + top;
    const auto last = mRowOf.begin() + bottom;
    std::rotate(first, by > 0 ? last - by : first - by, last);

    // Then what a move leaves where it was goes back: beside the area, the
    // rows' own pixels; in uncovered rows, all of them. A row's pixels can
    // be read after another took its store row, so they wait in scratch.
    mPuts.clear();
    mScratch.clear();
    const auto keep = [&](int to, int from, int l, int r, const InkSpan& ink) {
        if (l >= r) {
            mPuts.push_back(Put{to, 0, 0, 0, ink});
            return;
        }
        const std::size_t at = mScratch.size();
        const auto bytes = static_cast<std::size_t>(r - l) * kPixelBytes;
        // Appended as read: a resize would clear the bytes first.
        const uchar* pixels = Row(from) + static_cast<std::ptrdiff_t>(l) * kPixelBytes;
        mScratch.insert(mScratch.end(), pixels, pixels + bytes);
        mPuts.push_back(Put{to, l, r, at, ink});
    };
    const int uncoveredTop = by > 0 ? top : bottom + by;
    const int uncoveredBottom = by > 0 ? top + by : bottom;
    // A moved row needs its pixels beside the area put back only where its
    // store row held ink there, or the row that came in did: most rows hold
    // ink only within the area, which came with them.
    mBeside.clear();
    // Where such rows were and where they went: each in order, merged.
    const auto beside = [&](int shift) {
        for (int i = 0; i < height; ++i) {
            const InkSpan& ink = mInk[static_cast<std::size_t>(mWasRows[static_cast<std::size_t>(i)])];
            const int y = top + i + shift;
            if (Inked(ink) && (ink.left < left || ink.right > right) && y >= top && y < bottom
                && (y < uncoveredTop || y >= uncoveredBottom))
                mBeside.push_back(y);
        }
    };
    beside(0);
    const auto stayed = static_cast<std::ptrdiff_t>(mBeside.size());
    beside(by);
    std::inplace_merge(mBeside.begin(), mBeside.begin() + stayed, mBeside.end());
    mBeside.erase(std::unique(mBeside.begin(), mBeside.end()), mBeside.end());
    for (int y = uncoveredTop; y < uncoveredBottom; ++y) {
        const int to = StoreRow(y);
        const int from = mWasRows[static_cast<std::size_t>(y - top)];
        const InkSpan fromInk = mInk[static_cast<std::size_t>(from)];
        const InkSpan either = Hull(fromInk, mInk[static_cast<std::size_t>(to)]);
        keep(to, from, either.left, either.right, fromInk);
    }
    for (const int y : mBeside) {
        const int to = StoreRow(y);
        const int from = mWasRows[static_cast<std::size_t>(y - top)];
        const InkSpan fromInk = mInk[static_cast<std::size_t>(from)];
        const InkSpan toInk = mInk[static_cast<std::size_t>(to)];
        const InkSpan either = Hull(fromInk, toInk);
        // Inside the area the row's ink came with it; beside it, the ink
        // that was there stays.
        InkSpan ink = Within(toInk, left, right);
        ink = Hull(ink, Within(fromInk, fromInk.left, left));
        ink = Hull(ink, Within(fromInk, right, fromInk.right));
        keep(to, from, either.left, std::min(either.right, left), Inked(ink) ? ink : InkSpan{});
        keep(to, from, std::max(either.left, right), either.right, Inked(ink) ? ink : InkSpan{});
    }
    std::int64_t copied = 0;
    for (const Put& put : mPuts) {
        mInk[static_cast<std::size_t>(put.row)] = Inked(put.ink) ? put.ink : InkSpan{};
        if (put.left >= put.right)
            continue;
        const auto bytes = static_cast<std::size_t>(put.right - put.left) * kPixelBytes;
        std::memcpy(Row(put.row) + static_cast<std::ptrdiff_t>(put.left) * kPixelBytes, mScratch.data() + put.at,
                    bytes);
        copied += static_cast<std::int64_t>(bytes);
    }
    mMovedBefore += copied;
    FindRuns();
    if (static_cast<int>(mRuns.size()) > kMaxRowRuns)
        Compact();
    return true;
}

bool TeBackingImage::MoveWithinRows(int top, int bottom, int left, int right, int by)
{
    const int height = bottom - top;
    std::int64_t beside = 0;
    std::int64_t besideRows = 0;
    for (int y = top; y < bottom; ++y) {
        const InkSpan& ink = mInk[static_cast<std::size_t>(StoreRow(y))];
        if (Inked(ink)) {
            const std::int64_t out = std::max(left - ink.left, 0) + std::max(ink.right - right, 0);
            beside += out;
            besideRows += out > 0 ? 1 : 0;
        }
    }
    // Turning puts back the pixels beside the area of each such row, a copy
    // kept aside and written back that costs as much as moving some hundred
    // pixels more (a page's margins and the desk between two pages).
    constexpr std::int64_t kPutBackPixels = 512;
    const std::int64_t within = static_cast<std::int64_t>(height - std::abs(by)) * (right - left);
    if (within >= 2 * beside + kPutBackPixels * besideRows)
        return false;
    // Each row takes the area's part of the row by rows away, read before
    // that row is written: from the far end of the move back.
    const auto bytes = static_cast<std::size_t>(right - left) * kPixelBytes;
    const auto at = static_cast<std::ptrdiff_t>(left) * kPixelBytes;
    const int first = by > 0 ? bottom - 1 : top;
    const int last = by > 0 ? top + by : bottom + by - 1;
    const int step = by > 0 ? -1 : 1;
    for (int y = first; by > 0 ? y >= last : y <= last; y += step) {
        const int to = StoreRow(y);
        const int from = StoreRow(y - by);
        std::memmove(Row(to) + at, Row(from) + at, bytes);
        // Beside the area the row's own ink stays; within it, the ink that came.
        const InkSpan toInk = mInk[static_cast<std::size_t>(to)];
        InkSpan ink = Hull(Within(toInk, toInk.left, left), Within(toInk, right, toInk.right));
        ink = Hull(Inked(ink) ? ink : InkSpan{}, Within(mInk[static_cast<std::size_t>(from)], left, right));
        mInk[static_cast<std::size_t>(to)] = Inked(ink) ? ink : InkSpan{};
    }
    mMovedBefore += static_cast<std::int64_t>(bytes) * (height - std::abs(by));
    return true;
}

void TeBackingImage::OpenRows(const QRect& rect)
{
    const QRect area = rect & QRect(QPoint(0, 0), mSize);
    if (area.isEmpty())
        return;
    ++mRowsOpen;
    mFilled.clear();
    Overdrawing(area);
    if (mRuns.size() <= 1)
        return;
    const QRect pixels = DevicePixels(area);
    int y = pixels.top();
    while (y <= pixels.bottom() && StoreRow(y) == y)
        ++y;
    if (y > pixels.bottom())
        return;
    // Each row out of place swaps store rows with the image row that holds
    // its own; the rows and their ink trade places, no pixel changes. Who
    // holds each store row is kept while only these calls change the
    // mapping: a drawing opens band after band between two moves.
    if (!mHoldersKnown) {
        mHolders.resize(mRowOf.size());
        for (std::size_t row = 0; row < mRowOf.size(); ++row)
            mHolders[static_cast<std::size_t>(mRowOf[row])] = static_cast<int>(row);
    }
    std::int64_t copied = 0;
    for (; y <= pixels.bottom(); ++y) {
        const int from = StoreRow(y);
        if (from == y)
            continue;
        const int other = mHolders[static_cast<std::size_t>(y)];
        InkSpan& fromInk = mInk[static_cast<std::size_t>(from)];
        InkSpan& homeInk = mInk[static_cast<std::size_t>(y)];
        const InkSpan span = Hull(fromInk, homeInk);
        if (Inked(span)) {
            const auto at = static_cast<std::ptrdiff_t>(span.left) * kPixelBytes;
            const auto bytes = static_cast<std::ptrdiff_t>(span.right - span.left) * kPixelBytes;
            std::swap_ranges(Row(from) + at, Row(from) + at + bytes, Row(y) + at);
            copied += 2 * static_cast<std::int64_t>(bytes);
        }
        std::swap(fromInk, homeInk);
        mRowOf[static_cast<std::size_t>(y)] = y;
        mRowOf[static_cast<std::size_t>(other)] = from;
        mHolders[static_cast<std::size_t>(y)] = y;
        mHolders[static_cast<std::size_t>(from)] = other;
    }
    mMovedBefore += copied;
    FindRuns();
    mHoldersKnown = true;
    if (static_cast<int>(mRuns.size()) > kMaxRowRuns)
        Compact();
}

void TeBackingImage::Drawn(const QRect& rect)
{
    if (!(rect & QRect(QPoint(0, 0), mSize)).isEmpty() && mRowsOpen > 0)
        --mRowsOpen;
    Touched(rect);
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
    // Every change of a pixel is marked dirty.
    std::erase_if(mFilled, [&](const Filled& filled) { return filled.rect.intersects(area); });
    mDirty |= area;
    if (mInkTally != nullptr)
        TeUnionRect(*mInkTally, TeFromQRect(area), *mInkTally);
    if (!mDirtyHandler)
        return;
    // A key's drawing marks its line, then the runs, the decorations and
    // the caret within it: what lies in a rectangle the view was told of
    // since it last painted is dirty there already.
    if (std::any_of(mToldDirty.begin(), mToldDirty.end(), [&](const QRect& told) { return told.contains(area); }))
        return;
    constexpr std::size_t kToldDirty = 4;
    if (mToldDirty.size() >= kToldDirty)
        mToldDirty.erase(mToldDirty.begin());
    mToldDirty.push_back(area);
    mDirtyHandler(area);
}

bool TeBackingImage::SwapInkTally(TeRect*& tally)
{
    std::swap(mInkTally, tally);
    return true;
}

void TeBackingImage::SetDirtyHandler(std::function<void(const QRect&)> handler)
{
    mDirtyHandler = std::move(handler);
    mToldDirty.clear();
}

QRect TeBackingImage::TakeDirty()
{
    const QRect dirty = mDirty;
    mDirty = QRect();
    mToldDirty.clear();
    return dirty;
}

void TeBackingImage::PaintOnto(QPainter& painter, const QRect& target) const
{
    const QRect area = target & QRect(QPoint(0, 0), mSize);
    if (area.isEmpty())
        return;
    // Every pixel of the image is opaque (it starts white and only opaque
    // fills replace pixels), so a plain copy gives what blending would give
    // without its cost.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const double ratio = mImage.devicePixelRatio();
    // A device without alpha (most windows' backing stores) takes the same
    // pixels read as opaque: a plain copy of rows, where premultiplied ones
    // go through the painter's general path, split over threads when large.
    const QImage* from = &mImage;
    QImage opaque;
    if (const QPaintEngine* engine = painter.paintEngine(); engine != nullptr)
        if (const QPaintDevice* device = engine->paintDevice();
            device != nullptr && device->devType() == QInternal::Image
            && static_cast<const QImage*>(device)->format() == QImage::Format_RGB32) {
            opaque = QImage(mImage.constBits(), mImage.width(), mImage.height(), mImage.bytesPerLine(),
                            QImage::Format_RGB32);
            opaque.setDevicePixelRatio(ratio);
            from = &opaque;
        }
    if (mRuns.size() <= 1) {
        const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
        painter.drawImage(QRectF(area), *from, source);
    } else {
        // Each run of rows from where it is stored.
        const int whole = WholeRatio(ratio);
        for (const RowRun& run : mRuns) {
            const QRect part = area & QRect(0, run.top / whole, mSize.width(), (run.bottom - run.top) / whole);
            if (part.isEmpty())
                continue;
            const QRectF source(part.x() * whole, part.y() * whole + run.shift, part.width() * whole,
                                part.height() * whole);
            painter.drawImage(QRectF(part), *from, source);
        }
    }
    painter.setCompositionMode(mode);
}

bool TeBackingImage::CopyOnto(QImage& store, const QPoint& at, const QRegion& region) const
{
    if (mImage.devicePixelRatio() != 1.0 || store.devicePixelRatio() != 1.0
        || (store.format() != QImage::Format_RGB32 && store.format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QRect bounds(QPoint(0, 0), mSize);
    for (const QRect& rect : region)
        if (const QRect area = rect & bounds; !area.isEmpty() && !store.rect().contains(area.translated(at)))
            return false;
    // Every pixel here is opaque, so its bytes read the same as RGB32.
    for (const QRect& rect : region)
        if (const QRect area = rect & bounds; !area.isEmpty())
            TeCopyRowsOnto(store, at, area, [this](int y) { return Row(StoreRow(y)); });
    return true;
}

void TeBackingImage::Touched(const QRect& rect, bool moved)
{
    const TeRect clip = TeMacRegionBounds(mCanvas->CurrentClip());
    const QRect within = rect & TeToQRect(clip);
    MarkDirty(TeFromQRect(within));
    if (moved || within.isEmpty())
        return;
    const QRect pixels = DevicePixels(within);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        TeQtCanvas::InkSpan& ink = mInk[static_cast<std::size_t>(StoreRow(y))];
        if (ink.left >= ink.right)
            ink = TeQtCanvas::InkSpan{pixels.left(), pixels.right() + 1};
        else
            ink = TeQtCanvas::InkSpan{std::min(ink.left, pixels.left()), std::max(ink.right, pixels.right() + 1)};
    }
}

void TeBackingImage::Whitened(const QRect& rect)
{
    // Only where the fill covers whole pixels for certain.
    if (mImage.devicePixelRatio() != 1.0 || !mCanvas->PainterState().isActive()
        || !mCanvas->PainterState().transform().isIdentity())
        return;
    // The clip is the union of its rectangles: the fill covers each part.
    for (const TeRect& part : mCanvas->CurrentClip().rects) {
        const QRect filled = rect & TeToQRect(part) & mImage.rect();
        if (filled.isEmpty())
            continue;
        const int left = filled.left();
        const int right = filled.right() + 1;
        for (int y = filled.top(); y <= filled.bottom(); ++y) {
            TeQtCanvas::InkSpan& ink = mInk[static_cast<std::size_t>(StoreRow(y))];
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
    return mCanvas->CurrentClip();
}

void TeBackingImage::Overdrawing(const QRect& rect)
{
    if (!mCaretKept)
        return;
    const TeRect clip = TeMacRegionBounds(mCanvas->CurrentClip());
    if ((rect & TeToQRect(clip)).intersects(mCaretArea))
        EraseCaret();
}

void TeBackingImage::FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode)
{
    Overdrawing(TeToQRect(rect));
    const bool inStore = mode == TeBlendMode::kNormal && color.alpha >= 1.0f && FillInStore(TeToQRect(rect), color);
    if (!inStore) {
        ThroughRuns(TeToQRect(rect), [&](int shift) {
            TeRect moved = rect;
            TeOffsetRect(moved, 0, shift);
            mCanvas->FillRect(moved, color, mode);
        });
    }
    const Filled filling = inStore ? mFilling : Filled{};
    Touched(TeToQRect(rect));
    if (mode == TeBlendMode::kNormal && color.alpha >= 1.0f && color.red >= 1.0f && color.green >= 1.0f
        && color.blue >= 1.0f)
        Whitened(TeToQRect(rect));
    // Marking it dirty forgot the fills before that it met. Graphics on
    // the painter meanwhile may draw over it.
    constexpr std::size_t kFillsKept = 4;
    if (!filling.rect.isEmpty() && mRowsOpen == 0) {
        if (mFilled.size() >= kFillsKept)
            mFilled.erase(mFilled.begin());
        mFilled.push_back(filling);
    }
}

void TeBackingImage::StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                                const std::vector<float>& dash, bool antialias)
{
    // Half the width either side, and a pixel for rounding and smoothing.
    const double reach = std::max(1.0f, width) / 2.0 + 1.0;
    const QRect touched = Around(std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach,
                                 std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach);
    Overdrawing(touched);
    StrokeInPlace(touched, [&](TeCanvas& canvas) { canvas.StrokeLine(from, to, color, width, dash, antialias); });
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
    // A line drawn again from where typing began passes over the glyphs
    // before: only those whose boxes reach the clip's columns are drawn.
    const TeQtCanvas::GlyphSpan span = mCanvas->GlyphsReachingClipColumns(font, positions, count);
    const std::int32_t drawn = span.end - span.first;
    if (drawn <= 0)
        return;
    const TeQtCanvas::GlyphPlaces within = TeQtCanvas::GlyphPlacesOf(positions + span.first, drawn);
    if (!mCanvas->GlyphsMayMeetClip(font, glyphs + span.first, within, drawn))
        return;
    // What the whole run touches, as it always did: dirty where it drew.
    const TeQtCanvas::GlyphPlaces places =
        drawn == count ? within : TeQtCanvas::GlyphPlacesOf(positions, count);
    const TeFontMetrics m = font.Metrics();
    // Glyphs may reach past their advance; the font's box and a pixel cover it.
    const double reach = std::max(m.max_width, font.PixelSize()) + 1.0;
    const QRect touched = Around(places.left - reach, places.top - m.ascent - 1.0, places.right + reach,
                                 places.bottom + m.descent + 1.0);
    Overdrawing(touched);
    const auto* qtFont = dynamic_cast<const TeQtFont*>(&font);
    if (qtFont != nullptr && StampGlyphs(*qtFont, glyphs + span.first, positions + span.first, drawn, color, touched))
        mGlyphsStamped += count - drawn; // as a stamp wholly outside the clip
    else
        GlyphsByPainter(font, glyphs + span.first, positions + span.first, drawn, color, touched);
    mGlyphsDrawn += count;
    Touched(touched);
}

void TeBackingImage::GlyphsByPainter(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                                     std::int32_t count, const TeCanvasColor& color, const QRect& reach)
{
    std::vector<TeCanvasPoint> moved;
    ThroughRuns(reach, [&](int shift) {
        if (shift == 0) {
            mCanvas->DrawGlyphs(font, glyphs, positions, count, color);
            return;
        }
        moved.assign(positions, positions + count);
        for (TeCanvasPoint& place : moved)
            place.y += static_cast<float>(shift);
        mCanvas->DrawGlyphs(font, glyphs, moved.data(), count, color);
    });
}

bool TeBackingImage::StampGlyphs(const TeQtFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                                 std::int32_t count, const TeCanvasColor& color, const QRect& reach)
{
    // Only where the painter would blit each glyph at whole pixels, with
    // nothing of its state making it draw otherwise than a fresh painter.
    const int ratio = WholeRatio(mImage.devicePixelRatio());
    if (ratio == 0 || mImage.depth() != 32)
        return false;
    if (font.PixelSize() * ratio >= kMaxCachedGlyphPixels)
        return false;
    const QPainter& painter = mCanvas->PainterState();
    if (!painter.isActive() || !painter.transform().isIdentity()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || painter.renderHints() != PlainHints())
        return false;
    const TeRegion& clipRegion = mCanvas->CurrentClip();
    if (clipRegion.rects.size() != 1)
        return false;
    const QRect units = TeToQRect(clipRegion.rects.front()) & QRect(QPoint(0, 0), mSize);
    if (units.isEmpty())
        return false;
    const QRect clip(units.left() * ratio, units.top() * ratio, units.width() * ratio, units.height() * ratio);
    for (std::int32_t i = 0; i < count; ++i) {
        if (!WholePlace(positions[i]))
            return false;
    }
    // The background is what the run's corner, beside and above its ink,
    // holds (within the clip): the text's own background, as a rule. A
    // glyph that meets any other pixel is drawn by the painter.
    const int cornerX = std::clamp(reach.left() * ratio, clip.left(), clip.right());
    const int cornerY = std::clamp(reach.top() * ratio, clip.top(), clip.bottom());
    const std::uint32_t background = reinterpret_cast<const std::uint32_t*>(Row(StoreRow(cornerY)))[cornerX];
    const bool known = background == 0xFFFFFFFFu
                       || std::any_of(mFillPixels.begin(), mFillPixels.end(),
                                      [&](const FillPixel& f) { return f.pixel == background; });
    if (!known)
        return false;
    StampSet& set = StampSetFor(font, color, background, ratio);
    mLeftGlyphs.clear();
    mLeftPlaces.clear();
    mLeftInk.clear();
    // Once a glyph's ink is not known, every later one is left too.
    bool unknown = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const GlyphStamp& stamp = StampOf(set, font, glyphs[i]);
        const int x = static_cast<int>(positions[i].x) * ratio;
        const int y = static_cast<int>(positions[i].y) * ratio;
        const QRect ink = stamp.ink.translated(x, y);
        unknown = unknown || !stamp.usable;
        // A glyph whose ink meets a glyph left for the painter goes after
        // it; the others' pixels are their own, drawn in any order.
        const bool meetsLeft =
            unknown || std::any_of(mLeftInk.begin(), mLeftInk.end(), [&](const QRect& r) { return r.intersects(ink); });
        // A stamp wholly outside the clip would write nothing: a line drawn
        // again from where typing began passes over the glyphs before.
        if (!meetsLeft && ((stamp.usable && !ink.intersects(clip)) || Stamp(stamp, background, x, y, clip))) {
            ++mGlyphsStamped;
            continue;
        }
        mLeftGlyphs.push_back(glyphs[i]);
        mLeftPlaces.push_back(positions[i]);
        mLeftInk.push_back(ink);
    }
    if (!mLeftGlyphs.empty())
        GlyphsByPainter(font, mLeftGlyphs.data(), mLeftPlaces.data(), static_cast<std::int32_t>(mLeftGlyphs.size()),
                        color, reach);
    return true;
}

TeBackingImage::StampSet& TeBackingImage::StampSetFor(const TeQtFont& font, const TeCanvasColor& color,
                                                      std::uint32_t background, int ratio)
{
    for (std::size_t k = 0; k < mStamps.size(); ++k) {
        const StampSet& set = mStamps[k];
        if (set.background == background && set.ratio == ratio && SameColor(set.color, color)
            && set.font == font.RawFont()) {
            if (k > 0)
                std::rotate(mStamps.begin(), mStamps.begin() + static_cast<std::ptrdiff_t>(k),
                            mStamps.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            return mStamps.front();
        }
    }
    if (mStamps.size() >= kMaxStampSets) {
        mStampBytes -= mStamps.back().bytes;
        mStamps.pop_back();
    }
    mStamps.insert(mStamps.begin(), StampSet{font.RawFont(), color, background, ratio, {}, 0});
    return mStamps.front();
}

const TeBackingImage::GlyphStamp& TeBackingImage::StampOf(StampSet& set, const TeQtFont& font, std::uint32_t glyph)
{
    const auto found = set.glyphs.find(glyph);
    if (found != set.glyphs.end())
        return found->second;
    // The oldest sets go first when the copies grow past their bytes; the
    // set in use goes last, all at once, as it does past its count.
    while (mStampBytes > kMaxStampBytes && mStamps.size() > 1 && &mStamps.back() != &set) {
        mStampBytes -= mStamps.back().bytes;
        mStamps.pop_back();
    }
    if (set.glyphs.size() >= kMaxStampsPerSet || mStampBytes > kMaxStampBytes) {
        mStampBytes -= set.bytes;
        set.bytes = 0;
        set.glyphs.clear();
    }
    GlyphStamp& stamp = set.glyphs[glyph];
    // Counted once made, whichever way it returns.
    struct Count {
        StampSet& set;
        const GlyphStamp& stamp;
        std::size_t& total;
        ~Count()
        {
            const std::size_t bytes = sizeof(GlyphStamp)
                                      + (stamp.written.size() + stamp.rows.size()) * sizeof(GlyphStamp::Written)
                                      + stamp.pixels.size() * sizeof(std::uint32_t);
            set.bytes += bytes;
            total += bytes;
        }
    } count{set, stamp, mStampBytes};
    const QRectF outline = font.RawFont().boundingRect(glyph);
    // A face the font engine makes bold grows past its outline.
    const int margin =
        kStampMargin + ((font.Traits() & kTeFontBold) != 0 ? static_cast<int>(std::ceil(font.PixelSize() / 16.0)) : 0);
    if (!std::isfinite(outline.left()) || !std::isfinite(outline.top()) || !std::isfinite(outline.right())
        || !std::isfinite(outline.bottom()) || outline.width() > 256 || outline.height() > 256)
        return stamp;
    // The box in units, drawn at the image's ratio.
    const int left = static_cast<int>(std::floor(outline.left())) - margin;
    const int top = static_cast<int>(std::floor(outline.top())) - margin;
    const int ratio = set.ratio;
    stamp.left = left * ratio;
    stamp.top = top * ratio;
    stamp.width = (static_cast<int>(std::ceil(outline.right())) + margin - left) * ratio;
    stamp.height = (static_cast<int>(std::ceil(outline.bottom())) + margin - top) * ratio;
    const int width = stamp.width;
    const int height = stamp.height;
    // Over the background in the set's colour; and white over black, which
    // shows every pixel written, however faint.
    QImage over(width, height, QImage::Format_ARGB32_Premultiplied);
    over.setDevicePixelRatio(ratio);
    over.fill(set.background);
    QImage written(width, height, QImage::Format_ARGB32_Premultiplied);
    written.setDevicePixelRatio(ratio);
    written.fill(0xFF000000u);
    const TeCanvasPoint origin{static_cast<float>(-left), static_cast<float>(-top)};
    {
        TeQtCanvas canvas(over);
        canvas.DrawGlyphs(font, &glyph, &origin, 1, set.color);
    }
    {
        TeQtCanvas canvas(written);
        canvas.DrawGlyphs(font, &glyph, &origin, 1, TeCanvasColor{1, 1, 1, 1});
    }
    bool edge = false;
    for (int y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(over.constScanLine(y));
        const auto* marks = reinterpret_cast<const std::uint32_t*>(written.constScanLine(y));
        const auto unwritten = [&](int x) { return marks[x] == 0xFF000000u && pixels[x] == set.background; };
        int rowLeft = 0;
        while (rowLeft < width && unwritten(rowLeft))
            ++rowLeft;
        if (rowLeft == width)
            continue;
        int rowRight = width;
        while (unwritten(rowRight - 1))
            --rowRight;
        // Between its runs the row holds the background the glyph left.
        const std::size_t rowAt = stamp.pixels.size();
        stamp.rows.push_back(GlyphStamp::Written{y, rowLeft, rowRight, rowAt});
        stamp.pixels.insert(stamp.pixels.end(), pixels + rowLeft, pixels + rowRight);
        for (int x = rowLeft; x < rowRight;) {
            if (unwritten(x)) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < rowRight && !unwritten(x))
                ++x;
            stamp.written.push_back(GlyphStamp::Written{y, first, x, rowAt + static_cast<std::size_t>(first - rowLeft)});
            stamp.ink |= QRect(stamp.left + first, stamp.top + y, x - first, 1);
            edge = edge || first == 0 || x == width || y == 0 || y == height - 1;
        }
    }
    stamp.usable = !edge;
    return stamp;
}

bool TeBackingImage::Stamp(const GlyphStamp& stamp, std::uint32_t background, int x, int y, const QRect& clip)
{
    if (!stamp.usable)
        return false;
    const int left = x + stamp.left;
    const int top = y + stamp.top;
    if (StampRows(stamp, background, left, top, clip)) {
        ++mGlyphsStampedByRows;
        return true;
    }
    // Other ink between the runs of a row: each run of written pixels as
    // far as the clip lets it.
    const bool inside = clip.contains(stamp.ink.translated(x, y));
    const auto within = [&](const GlyphStamp::Written& run, int& from, int& to) {
        if (inside) {
            from = run.left;
            to = run.right;
            return from < to;
        }
        const int row = top + run.row;
        from = std::max(run.left, clip.left() - left);
        to = std::min(run.right, clip.right() + 1 - left);
        return row >= clip.top() && row <= clip.bottom() && from < to;
    };
    int from = 0;
    int to = 0;
    for (const GlyphStamp::Written& run : stamp.written) {
        if (!within(run, from, to))
            continue;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(Row(StoreRow(top + run.row)));
        for (int i = left + from; i < left + to; ++i) {
            if (pixels[i] != background)
                return false;
        }
    }
    for (const GlyphStamp::Written& run : stamp.written) {
        if (!within(run, from, to))
            continue;
        auto* pixels = reinterpret_cast<std::uint32_t*>(Row(StoreRow(top + run.row)));
        const std::uint32_t* source = stamp.pixels.data() + run.at;
        std::copy(source + (from - run.left), source + (to - run.left), pixels + left + from);
    }
    return true;
}

bool TeBackingImage::StampRows(const GlyphStamp& stamp, std::uint32_t background, int left, int top,
                               const QRect& clip)
{
    // The clip from the box's corner.
    const int firstRow = clip.top() - top;
    const int endRow = clip.bottom() + 1 - top;
    const int firstColumn = clip.left() - left;
    const int endColumn = clip.right() + 1 - left;
    const auto within = [&](const GlyphStamp::Written& row, int& from, int& to) {
        from = std::max(row.left, firstColumn);
        to = std::min(row.right, endColumn);
        return row.row >= firstRow && row.row < endRow && from < to;
    };
    // Each row is looked at whole, two pixels a step, and written at once:
    // the rows before one that meets other ink held the background only,
    // which puts them back.
    const std::uint64_t twice = background * std::uint64_t{0x100000001u};
    int from = 0;
    int to = 0;
    for (std::size_t k = 0; k < stamp.rows.size(); ++k) {
        const GlyphStamp::Written& row = stamp.rows[k];
        if (!within(row, from, to))
            continue;
        auto* pixels = reinterpret_cast<std::uint32_t*>(Row(StoreRow(top + row.row))) + left + from;
        const int width = to - from;
        const auto pair = [&](int i) {
            std::uint64_t two = 0;
            std::memcpy(&two, pixels + i, sizeof two);
            return two ^ twice;
        };
        // The last pair may overlap the one before.
        std::uint64_t differs = width < 2 ? pixels[0] ^ background : pair(width - 2);
        for (int i = 0; i + 2 < width; i += 2)
            differs |= pair(i);
        if (differs != 0) {
            for (std::size_t back = 0; back < k; ++back) {
                if (!within(stamp.rows[back], from, to))
                    continue;
                auto* written = reinterpret_cast<std::uint32_t*>(Row(StoreRow(top + stamp.rows[back].row))) + left;
                std::fill(written + from, written + to, background);
            }
            return false;
        }
        const std::uint32_t* source = stamp.pixels.data() + row.at + (from - row.left);
        std::copy(source, source + width, pixels);
    }
    return true;
}

void TeBackingImage::ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered)
{
    // A caret moved whole with the pixels is taken off where it went; one
    // the move would cut is taken off first.
    const QRect moved = TeToQRect(area);
    mFilled.clear();
    // The view may carry what it was told is dirty along with the pixels.
    if (dh != 0 || dv != 0)
        mToldDirty.clear();
    const bool carried = moved.contains(mCaretArea) && moved.contains(mCaretArea.translated(dh, dv));
    if (!carried && (dh != 0 || dv != 0))
        Overdrawing(moved);
    const bool turned = dh == 0 && dv != 0 && TurnRows(area, dv);
    if (turned) {
        uncovered = TeUncoveredByScroll(area, dh, dv);
    } else {
        // Pixels move within the store only with every row in its place.
        if (dh != 0 || dv != 0)
            Compact();
        mCanvas->ScrollPixels(area, dh, dv, uncovered);
    }
    if (mCaretKept && carried)
        mCaretArea.translate(dh, dv);
    // The canvas carried the ink spans with the rows.
    const QRect inImage = TeToQRect(area) & QRect(QPoint(0, 0), mSize);
    // Only a move the clip did not hold back is the screen's to make.
    if (turned && !inImage.isEmpty() && mMoveHandler && mMoveHandler(inImage, dv))
        mDirty |= inImage & TeToQRect(TeMacRegionBounds(mCanvas->CurrentClip()));
    else if (dh != 0 || dv != 0)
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

QRect TeBackingImage::CaretReach(TeCanvasPoint from, TeCanvasPoint to)
{
    const double reach = 1.5;
    return Around(std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach, std::max(from.x, to.x) + reach,
                  std::max(from.y, to.y) + reach);
}

void TeBackingImage::DrawCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color)
{
    const QRect whole = CaretReach(from, to);
    QPoint at;
    if (const CaretShape* shape = CaretToWrite(from, to, color, mCanvas->CurrentClip(), whole, at)) {
        WriteCaret(*shape, at);
        return;
    }
    // One caret per image: one still standing comes off first, or its
    // pixels would be kept as what lies under the new one.
    EraseCaret();
    ++mCaretsDrawn;
    const QRect area = whole & QRect(QPoint(0, 0), mSize);
    KeepUnderCaret(area);
    StrokeInPlace(area, [&](TeCanvas& canvas) { canvas.StrokeLine(from, to, color, 1.0f, {}, false); });
    Touched(area);
}

bool TeBackingImage::PutCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, const TeRegion& clip)
{
    // Within the whole image, the clip in force at rest, the clip given is
    // the one a drawing would set.
    const TeRegion& rest = mCanvas->CurrentClip();
    TeRegion within;
    const bool whole = rest.rects.size() == 1
                       && TeToQRect(rest.rects.front()).contains(TeToQRect(TeMacRegionBounds(clip)));
    if (!whole)
        TeMacSectRegions(rest, clip, within);
    QPoint at;
    const CaretShape* shape = CaretToWrite(from, to, color, whole ? clip : within, CaretReach(from, to), at);
    if (shape == nullptr)
        return false;
    WriteCaret(*shape, at);
    return true;
}

void TeBackingImage::WriteCaret(const CaretShape& shape, const QPoint& at)
{
    EraseCaret();
    ++mCaretsDrawn;
    // Only what it writes is kept and dirty: the caret then lies within
    // the band of its line's rows, and the screen is told of one part.
    const QRect written = shape.bounds.translated(at);
    const double ratio = mImage.devicePixelRatio();
    const QRect area = Around(written.left() / ratio, written.top() / ratio, (written.right() + 1) / ratio,
                              (written.bottom() + 1) / ratio);
    KeepUnderCaret(area);
    for (const CaretShape::Pixel& p : shape.pixels)
        reinterpret_cast<std::uint32_t*>(Row(StoreRow(at.y() + p.y)))[at.x() + p.x] = p.value;
    ++mCaretsWritten;
    Touched(area);
}

void TeBackingImage::KeepUnderCaret(const QRect& area)
{
    const QRect pixels = DevicePixels(area);
    if (pixels.isEmpty())
        return;
    const auto width = static_cast<std::size_t>(pixels.width());
    mUnderCaret.resize(width * static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(mUnderCaret.data() + static_cast<std::size_t>(y) * width,
                    Row(StoreRow(pixels.top() + y)) + static_cast<std::ptrdiff_t>(pixels.left()) * kPixelBytes,
                    width * kPixelBytes);
    mCaretKept = true;
    mCaretArea = area;
    mCaretPixels = pixels;
    mCaretRatio = mImage.devicePixelRatio();
}

const TeBackingImage::CaretShape* TeBackingImage::CaretToWrite(TeCanvasPoint from, TeCanvasPoint to,
                                                               const TeCanvasColor& color, const TeRegion& clip,
                                                               const QRect& reach, QPoint& at)
{
    // A vertical, opaque line at whole units, wholly inside the image and
    // one rectangle of the clip: then no edge cuts what the painter draws,
    // and the pixels it writes depend only on the line's place within the
    // ratio's period, its length and its colour.
    const double ratio = mImage.devicePixelRatio();
    const int period = PixelPeriod(ratio);
    if (period == 0 || mImage.depth() != 32 || color.alpha < 1.0f || from.x != to.x || from.y > to.y
        || !WholePlace(from) || !WholePlace(to) || !QRect(QPoint(0, 0), mSize).contains(reach))
        return nullptr;
    const QPainter& painter = mCanvas->PainterState();
    const auto hints = [](QPainter::RenderHints h) { return h & ~QPainter::RenderHints(QPainter::Antialiasing); };
    if (!painter.isActive() || !painter.transform().isIdentity()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || hints(painter.renderHints()) != hints(PlainHints()))
        return nullptr;
    // A caret at a clip edge (a line at the top or bottom of a page's text)
    // is still written when every pixel it writes lies wholly inside one
    // part of the clip: the painter's clip then cuts nothing it draws.
    const bool withinOnePart = std::any_of(clip.rects.begin(), clip.rects.end(),
                                           [&](const TeRect& part) { return TeToQRect(part).contains(reach); });
    const int x = static_cast<int>(from.x);
    const int y = static_cast<int>(from.y);
    const int length = static_cast<int>(to.y - from.y);
    const int placeX = FloorMod(x, period);
    const int placeY = FloorMod(y, period);
    const auto span = static_cast<int>(period * ratio);
    auto shape = std::find_if(mCaretShapes.begin(), mCaretShapes.end(), [&](const CaretShape& c) {
        return c.ratio == ratio && c.x == placeX && c.y == placeY && c.length == length && SameColor(c.color, color);
    });
    if (shape == mCaretShapes.end()) {
        // The painter strokes the line once over black and once over
        // white, a few periods in from the corner: what it wrote is the
        // same in both.
        const int margin = period * 4;
        const QSize units(placeX + 2 * margin, placeY + length + 2 * margin);
        const auto device = [&](int n) { return static_cast<int>(std::ceil(n * ratio)); };
        QImage dark(device(units.width()), device(units.height()), mImage.format());
        dark.setDevicePixelRatio(ratio);
        dark.fill(0xFF000000u);
        QImage light(dark.size(), mImage.format());
        light.setDevicePixelRatio(ratio);
        light.fill(0xFFFFFFFFu);
        const TeCanvasPoint top{static_cast<float>(placeX + margin), static_cast<float>(placeY + margin)};
        const TeCanvasPoint bottom{top.x, top.y + static_cast<float>(length)};
        for (QImage* image : {&dark, &light}) {
            TeQtCanvas canvas(*image);
            canvas.StrokeLine(top, bottom, color, 1.0f, {}, false);
        }
        CaretShape made{ratio, placeX, placeY, length, color, {}, {}};
        // Pixels from the device pixel of the place's period start.
        const int corner = margin / period * span;
        for (int row = 0; row < dark.height(); ++row) {
            const auto* over = reinterpret_cast<const std::uint32_t*>(dark.constScanLine(row));
            const auto* under = reinterpret_cast<const std::uint32_t*>(light.constScanLine(row));
            for (int column = 0; column < dark.width(); ++column)
                if (over[column] == under[column]) {
                    made.pixels.push_back(CaretShape::Pixel{column - corner, row - corner, over[column]});
                    made.bounds |= QRect(column - corner, row - corner, 1, 1);
                }
        }
        if (mCaretShapes.size() >= kMaxCaretShapes)
            mCaretShapes.pop_back();
        mCaretShapes.insert(mCaretShapes.begin(), std::move(made));
        shape = mCaretShapes.begin();
    } else if (shape != mCaretShapes.begin()) {
        std::rotate(mCaretShapes.begin(), shape, shape + 1);
        shape = mCaretShapes.begin();
    }
    const int left = (x - placeX) / period * span;
    const int top = (y - placeY) / period * span;
    if (!DevicePixels(reach).contains(shape->bounds.translated(left, top)))
        return nullptr;
    if (!withinOnePart) {
        // Device pixels wholly inside a part, however the painter rounds its edges.
        const auto inside = [&](const TeRect& part, int x, int y) {
            return x >= std::ceil(part.left * ratio) && x + 1 <= std::floor(part.right * ratio)
                   && y >= std::ceil(part.top * ratio) && y + 1 <= std::floor(part.bottom * ratio);
        };
        for (const CaretShape::Pixel& p : shape->pixels)
            if (std::none_of(clip.rects.begin(), clip.rects.end(),
                             [&](const TeRect& part) { return inside(part, left + p.x, top + p.y); }))
                return nullptr;
    }
    at = QPoint(left, top);
    return &*shape;
}

bool TeBackingImage::EraseCaret()
{
    // Every caret on the image is drawn here: none kept, none standing.
    if (!mCaretKept)
        return true;
    mCaretKept = false;
    // Resized to another pixel ratio or cut off: the kept pixels no longer fit.
    const QRect pixels = DevicePixels(mCaretArea);
    if (mCaretRatio != mImage.devicePixelRatio() || pixels.size() != mCaretPixels.size() || mImage.depth() != 32)
        return false;
    // Nothing else drew there since (the caret comes off first), so the
    // kept pixels are what the image would hold without it. They go
    // straight into the store, where a copy held elsewhere shares them as
    // it shares what the painter draws.
    const auto width = static_cast<std::size_t>(pixels.width());
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(Row(StoreRow(pixels.top() + y)) + static_cast<std::ptrdiff_t>(pixels.left()) * kPixelBytes,
                    mUnderCaret.data() + static_cast<std::size_t>(y) * width, width * kPixelBytes);
    MarkDirty(TeFromQRect(mCaretArea));
    return true;
}
