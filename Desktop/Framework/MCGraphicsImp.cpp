// Drawing on a QPainter.
#include "Desktop/Framework/MCGraphicsImp.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRectUtils.h"
#include "Desktop/Foundation/MCGeometry.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCFont.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <QStringView>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// One flag for the whole process, shared by all instances: while it is set, SetOrigin returns
// before it changes anything.
bool sOriginLocked = false;

// The function-local static is built on first use, so a provider can be set at any point of
// start-up. Until then it is an empty function, which DrawImage and DrawImageMask test for before
// calling it.
MCGraphicsImp::ImageProvider& Images()
{
    static MCGraphicsImp::ImageProvider provider;
    return provider;
}

QColor Grey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level), 1.0f);
}

// Mac Roman paragraphs end in CR; Qt breaks lines at LF.
QString ToLines(const std::string& text)
{
    QString lines = StringWithStdString(text);
    // The pair goes first: replacing CR alone would turn "a\r\nb" into two line feeds and so add a
    // blank line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// The pen's width is taken as it is, not multiplied by the zoom, so a width of 2 stays 2 at zoom
// 1.5. A negative width becomes 0, which Qt draws as a line one pixel wide whatever the transform.
// Flat caps end a line exactly at its end points, and miter joins keep rectangle corners square.
QPen StrokePen(const MQPen& pen)
{
    QPen stroke(ToQColor(pen.GetColor()));
    stroke.setWidthF(std::max(0, pen.GetSize().width));
    stroke.setCapStyle(Qt::FlatCap);
    stroke.setJoinStyle(Qt::MiterJoin);
    return stroke;
}

// Text is measured at the reference size and scaled back (MCFont).
constexpr int kReferencePixels = MCFont::kReferencePixels;

QFont ReferenceFont(const QFont& drawn)
{
    QFont reference = drawn;
    // A font sized in points reports a pixel size of -1 and is left as it is. Measurer then uses a
    // scale of 1.0; the two conditions must stay the same, or widths would be scaled by the wrong
    // factor.
    if (drawn.pixelSize() > 0)
        reference.setPixelSize(kReferencePixels);
    return reference;
}

// The advances of one font at the reference size, character by character,
// kept for the whole run: Qt keeps none at such sizes, and a line's width
// is then a sum of looked-up advances.
class AdvanceTable {
public:
    explicit AdvanceTable(const QFont& reference) : mMetrics(reference) {}

    // Adds the advance of each UTF-16 unit measured by itself, so neither kerning nor shaping
    // enters the sum. The result is in reference-size units and needs Measurer's scale before it
    // is compared with anything drawn.
    double Width(QStringView line)
    {
        double width = 0;
        for (const QChar c : line) {
            auto found = mAdvances.constFind(c.unicode());
            if (found == mAdvances.constEnd())
                found = mAdvances.insert(c.unicode(), mMetrics.horizontalAdvance(c));
            width += found.value();
        }
        return width;
    }
    const QFontMetricsF& Metrics() const { return mMetrics; }

private:
    QFontMetricsF mMetrics;
    QHash<char16_t, double> mAdvances;
};

QHash<QString, std::shared_ptr<AdvanceTable>>& AdvanceTables()
{
    static QHash<QString, std::shared_ptr<AdvanceTable>> tables;
    return tables;
}

// Font metrics must go before the application object takes the font
// database with it.
void ClearAdvanceTables()
{
    AdvanceTables().clear();
}

std::shared_ptr<AdvanceTable> AdvancesFor(const QFont& reference)
{
    QHash<QString, std::shared_ptr<AdvanceTable>>& tables = AdvanceTables();
    // The map is empty before the first font is measured, so the clean-up is registered when
    // filling starts and not again for each further font.
    if (tables.isEmpty())
        qAddPostRoutine(&ClearAdvanceTables);
    // Indexing inserts a null entry for an unknown key, and the next lines fill it at once. Fonts
    // that differ in pixel size alone become equal in ReferenceFont, so all their zooms share one
    // table.
    std::shared_ptr<AdvanceTable>& table = tables[reference.key()];
    if (!table)
        table = std::make_shared<AdvanceTable>(reference);
    return table;
}

// The clamp comes before the cast because converting a double outside the int range is undefined.
// The fraction is dropped toward zero: 12.9 gives 12, -3.7 gives -3, and 1e12 gives INT_MAX.
int Truncate(double value)
{
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// Whether the painter lays a drawing without antialiasing on whole pixels,
// opaque over what is there: a unit is a pixel, moved by whole pixels.
bool DrawsWholePixels(const QPainter& painter)
{
    // With partial opacity or another composition mode, a pixel covered by two fills would look
    // different from one covered once.
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPaintDevice* device = painter.device();
    // At a device pixel ratio of 2 a unit spans two pixels, so a fill one unit wide would no
    // longer be a one-pixel line.
    if (device == nullptr || device->devicePixelRatio() != 1.0)
        return false;
    // A printed or recorded page has no pixels: a unit stroke there is
    // centred on its line, not the fill of the pixel beside it.
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter.combinedTransform();
    // A translation by (10, 20) passes; one by (10.5, 20) fails, since its edges would fall in the
    // middle of pixels. Any scaling or rotation fails on the type test.
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// An outline and fill of axis-aligned rectangles, drawn on whole pixels
// as fills of the rows and columns they cover, in the clip's bounds: a
// stroke through a painter's path costs far more, most of it outside the
// clip. A fill covers the pixels inside a rectangle; a one-pixel pen covers
// those on its edges, the right and bottom ones included.
class WholePixelFrames {
public:
    // Takes the clip and transform as they are now, so an object must not outlive a change to
    // either. The painter must have passed DrawsWholePixels: the device is then known to be
    // non-null and the mapping back is a plain shift.
    explicit WholePixelFrames(QPainter& painter) : mPainter(painter)
    {
        if (painter.hasClipping()) {
            // Rounding outward keeps partly covered pixels in the bounds; the painter's own clip
            // still cuts them exactly.
            mBounds = painter.clipBoundingRect().toAlignedRect();
        } else {
            const QPaintDevice* device = painter.device();
            // The bounds are in drawing coordinates: on a 100 by 100 device translated by (30, 20)
            // they are (-30, -20, 100, 100).
            mBounds = painter.combinedTransform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
        }
    }

    void Fill(const QRect& rect, const QColor& color)
    {
        const QRect part = rect & mBounds;
        if (!part.isEmpty())
            mPainter.fillRect(part, color);
    }
    // The rectangle's edges run from (left, top) to (left + width, top + height).
    void Outline(int left, int top, int width, int height, const QColor& color)
    {
        // The comparisons are strict because the right and bottom edges lie on the pixels at left
        // + width and top + height, which still need drawing when they just touch the bounds.
        if (top + height < mBounds.top() || top > mBounds.bottom() || left + width < mBounds.left()
            || left > mBounds.right())
            return;
        // For (0, 0, 4, 3) the rows at y = 0 and y = 3 cover x = 0 to 4, and the sides cover y = 1
        // and 2 at x = 0 and x = 4: an outline of 5 by 4 pixels. With a height of 1 the sides are
        // empty and Fill skips them.
        Fill(QRect(left, top, width + 1, 1), color);
        Fill(QRect(left, top + height, width + 1, 1), color);
        Fill(QRect(left, top + 1, 1, height - 1), color);
        Fill(QRect(left + width, top + 1, 1, height - 1), color);
    }

private:
    QPainter& mPainter;
    QRect mBounds;
};

// Whether a brush and a pen of these colours can be drawn as whole-pixel
// fills: the pen one pixel wide, the colours opaque, so a pixel drawn twice
// looks drawn once.
bool FillsWholePixels(const QPainter& painter, const MQPen& pen, const MQBrush& brush)
{
    // A width of 0 passes as well, because StrokePen would draw it one pixel wide too. The
    // antialiasing hint is left to the callers: DrawRegion tests it, while DrawRect draws without
    // antialiasing in either case.
    return pen.GetSize().width <= 1 && ToQColor(pen.GetColor()).alpha() == 255
           && (brush.IsNoFill() || ToQColor(brush.GetColor()).alpha() == 255) && DrawsWholePixels(painter);
}

} // namespace

// Ties a font and zoom to the shared advance table and to the factor that turns its widths into
// drawn ones. The spec and zoom are kept so that MeasurerFor can tell whether the object still
// fits a request.
struct MCGraphicsImp::Measurer {
    Measurer(const MQFontSpec& font, double zoom, const QFont& drawn)
        : spec(font), zoom(zoom), advances(AdvancesFor(ReferenceFont(drawn))),
          scale(drawn.pixelSize() > 0 ? double(drawn.pixelSize()) / kReferencePixels : 1.0)
    {
    }
    const QFontMetricsF& Reference() const { return advances->Metrics(); }

    MQFontSpec spec;
    double zoom;
    std::shared_ptr<AdvanceTable> advances;
    // From the reference size to the drawn size.
    double scale;
};

MCGraphicsImp::MCGraphicsImp() = default;

// The painter goes into mPainter alone; mOwnedPainter stays null, so the destructor does not end a
// painter that belongs to the caller.
MCGraphicsImp::MCGraphicsImp(QPainter* painter, const MQRect& bounds) : mPainter(painter), mBounds(bounds) {}

MCGraphicsImp::~MCGraphicsImp()
{
    // A painter must end while its image still exists. The member order keeps this too:
    // mOwnedPainter is declared after mBitmap and is therefore destroyed first.
    if (mOwnedPainter)
        mOwnedPainter->end();
}

// Zoom, origin and state depth carry over to the new painter, so a context that starts a fresh
// drawing needs ResetState as well.
void MCGraphicsImp::SetContext(QPainter* painter, const MQRect& bounds)
{
    mPainter = painter;
    mBounds = bounds;
}

// Resets the fields alone. The painter's transform and its stack of saved states are untouched, so
// pending saves must be restored before this call or the depth no longer matches the stack.
void MCGraphicsImp::ResetState()
{
    mStateDepth = 0;
    mMode = 1;
    mZoom = 1.0;
    mOrigin = kZeroPoint;
}

void MCGraphicsImp::SetImageProvider(ImageProvider provider)
{
    Images() = std::move(provider);
}

void MCGraphicsImp::SetOriginLocked(MQGraphicsImp* imp, const MQPoint& point)
{
    // The lock is lifted first because SetOrigin ignores the point while it is set; this lets a
    // second call replace an origin locked earlier.
    sOriginLocked = false;
    imp->SetOrigin(point);
    sOriginLocked = true;
}

void MCGraphicsImp::UnlockOrigin()
{
    sOriginLocked = false;
}

// Used around drawing that changes painter state. It does not test for a painter, so callers
// return early without one, and each path that calls Save must reach Restore.
void MCGraphicsImp::Save()
{
    mPainter->save();
    ++mStateDepth;
}

void MCGraphicsImp::Restore()
{
    mPainter->restore();
    --mStateDepth;
}

bool MCGraphicsImp::CreateBitmap(const MQRect& rect)
{
    // The size alone matters: a rectangle (5, 5, 200, 100) gives a 200 by 100 image with bounds
    // (0, 0, 200, 100).
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return false;
    auto bitmap = std::make_unique<QImage>(rect.size.width, rect.size.height, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation leaves a null image. Returning here keeps any earlier bitmap and its
    // painter in use, since no member has changed yet.
    if (bitmap->isNull())
        return false;
    // A new QImage holds uninitialised memory, so it is cleared before anything is drawn over it.
    bitmap->fill(Qt::transparent);
    // The old painter has to finish before its image is freed, which happens when mBitmap is
    // replaced below.
    if (mOwnedPainter)
        mOwnedPainter->end();
    mOwnedPainter = std::make_unique<QPainter>(bitmap.get());
    mOwnedPainter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Moving the pointer leaves the image at the same address, so the painter just opened on it
    // stays valid.
    mBitmap = std::move(bitmap);
    mPainter = mOwnedPainter.get();
    mBounds = MQRect(0, 0, rect.size.width, rect.size.height);
    return true;
}

void MCGraphicsImp::DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen)
{
    DrawLines(SegmentList{{from, to}}, pen);
}

void MCGraphicsImp::DrawLines(const SegmentList& segments, const MQPen& pen)
{
    if (!mPainter)
        return;
    Save();
    mPainter->setPen(StrokePen(pen));
    mPainter->setBrush(Qt::NoBrush);
    // Each segment stands alone; joining them would draw lines between
    // unrelated segments.
    QPainterPath path;
    for (const auto& [from, to] : segments) {
        path.moveTo(MQPointToQPointF(ScalePoint(from, mZoom)));
        path.lineTo(MQPointToQPointF(ScalePoint(to, mZoom)));
    }
    mPainter->drawPath(path);
    Restore();
}

void MCGraphicsImp::DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush)
{
    if (!mPainter)
        return;
    const QRectF oval = MQRectToQRectF(ScaleRect(rect, mZoom));
    Save();
    // Fill and outline are separate passes, the outline last, so the fill cannot cover the inner
    // half of the stroke.
    if (!brush.IsNoFill()) {
        mPainter->setPen(Qt::NoPen);
        mPainter->setBrush(ToQColor(brush.GetColor()));
        mPainter->drawEllipse(oval);
    }
    mPainter->setPen(StrokePen(pen));
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawEllipse(oval);
    Restore();
}

void MCGraphicsImp::DrawImage(int image, const MQRect& rect)
{
    // The range is checked here, so a provider is asked for numbers 0 to 23 alone. It may answer
    // with a null image, in which case nothing is drawn.
    if (!mPainter || image < 0 || image >= kImageCount || !Images())
        return;
    const QImage picture = Images()(image);
    if (picture.isNull())
        return;
    Save();
    // The picture appears in full whatever mode or opacity the caller has set; Restore brings
    // those back. DrawImageMask, by contrast, draws with the caller's settings.
    mPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    mPainter->setOpacity(1.0);
    mPainter->drawImage(MQRectToQRectF(ScaleRect(rect, mZoom)), picture);
    Restore();
}

void MCGraphicsImp::DrawImageMask(int image, const MQRect& rect, const MQColor& color)
{
    if (!mPainter || image < 0 || image >= kImageCount || !Images())
        return;
    const QImage picture = Images()(image);
    if (picture.isNull())
        return;
    const MQRect target = ScaleRect(rect, mZoom);
    // Scaling to an empty size would give a null image, on which no painter can be opened.
    if (target.IsEmpty())
        return;
    // The colour through the image's opacity.
    QImage mask = picture.scaled(target.size.width, target.size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the mask is drawn.
        QPainter tint(&mask);
        // SourceIn keeps the mask's alpha and replaces its colour: a half-transparent pixel filled
        // with opaque red becomes half-transparent red, and a clear pixel stays clear.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), ToQColor(color));
    }
    Save();
    // The mask already has the target's size, so it is placed by its corner without being scaled
    // again.
    mPainter->drawImage(MQPointToQPointF(target.origin), mask);
    Restore();
}

void MCGraphicsImp::DrawGraphics(const MQGraphics& source, const MQRect&, const MQRect& destRect)
{
    if (!mPainter)
        return;
    // A source with another kind of implementation, or one drawing on a painter it was given, has
    // no bitmap to copy and draws nothing.
    const auto* imp = dynamic_cast<const MCGraphicsImp*>(source.GetImp());
    if (!imp || !imp->GetBitmap())
        return;
    Save();
    // The whole bitmap is stretched into the destination, which is taken in the painter's units
    // without the zoom.
    mPainter->drawImage(MQRectToQRectF(destRect), *imp->GetBitmap());
    Restore();
}

void MCGraphicsImp::DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush)
{
    if (!mPainter)
        return;
    // An antialiased painter goes through the path drawing at the end, as do wide pens,
    // translucent colours and transforms that do not keep to whole pixels.
    const bool wholePixels = !mPainter->testRenderHint(QPainter::Antialiasing) && FillsWholePixels(*mPainter, pen, brush);
    const QColor stroke = ToQColor(pen.GetColor());
    // Filled in the pen's colour, a rectangle and its outline are one fill a
    // pixel wider and taller, and the pixels inked do not depend on how the
    // region is split.
    const bool oneColour = wholePixels && !brush.IsNoFill() && ToQColor(brush.GetColor()) == stroke;
    std::vector<MQFloatRect> rects = region.GetRects();
    const auto onPixels = [](const MQFloatRect& r) {
        return r.size.width > 0 && r.size.height > 0 && r.origin.x == std::floor(r.origin.x)
               && r.origin.y == std::floor(r.origin.y) && r.size.width == std::floor(r.size.width)
               && r.size.height == std::floor(r.size.height);
    };
    // The rectangles can be used as they come if they are unzoomed, on whole pixels and of one
    // opaque colour, since overlaps then leave no trace. Otherwise they are scaled and rounded
    // first.
    if (!(oneColour && mZoom == 1.0 && std::all_of(rects.begin(), rects.end(), onPixels))) {
        // Scaling may make neighbours overlap; a new region splits them again.
        MQRegion scaled;
        for (const MQFloatRect& r : rects) {
            // Edges are rounded, not sizes, so neighbours still meet. At zoom 1.25 the spans 1 to
            // 3 and 3 to 5 have edges 1.25, 3.75 and 6.25, which become 1, 4 and 6: widths of 3
            // and 2 with no gap.
            const int left = RoundToInt(r.origin.x * mZoom);
            const int top = RoundToInt(r.origin.y * mZoom);
            const int right = RoundToInt((r.origin.x + r.size.width) * mZoom);
            const int bottom = RoundToInt((r.origin.y + r.size.height) * mZoom);
            scaled.AddRect(NormalizeRect(MQRect(left, top, right - left, bottom - top)));
        }
        rects = scaled.GetRects();
    }
    if (wholePixels) {
        WholePixelFrames frames(*mPainter);
        const auto whole = [](const MQFloatRect& r) {
            return QRect(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                         static_cast<int>(r.size.height));
        };
        if (oneColour) {
            for (const MQFloatRect& r : rects) {
                const QRect w = whole(r);
                // A 4 by 3 rectangle at (0, 0) fills x = 0 to 4 and y = 0 to 3, the same pixels as
                // its interior and its Outline together.
                frames.Fill(QRect(w.x(), w.y(), w.width() + 1, w.height() + 1), stroke);
            }
            return;
        }
        // All fills come before the first outline. A rectangle's right edge lies on the first
        // pixel column of its right-hand neighbour, so filling that neighbour later would erase
        // the edge.
        if (!brush.IsNoFill()) {
            const QColor fill = ToQColor(brush.GetColor());
            for (const MQFloatRect& r : rects)
                frames.Fill(whole(r), fill);
        }
        for (const MQFloatRect& r : rects) {
            const QRect w = whole(r);
            frames.Outline(w.x(), w.y(), w.width(), w.height(), stroke);
        }
        // Fills with a colour leave the painter's pen and brush alone, so this path needs no Save
        // and Restore.
        return;
    }
    QPainterPath path;
    // The rectangles stay separate shapes in the path, so the pen also strokes the edges between
    // neighbours, as the whole-pixel branch does.
    for (const MQFloatRect& r : rects)
        path.addRect(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height));
    Save();
    if (!brush.IsNoFill())
        mPainter->fillPath(path, ToQColor(brush.GetColor()));
    mPainter->setPen(StrokePen(pen));
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawPath(path);
    Restore();
}

void MCGraphicsImp::DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush)
{
    if (!mPainter)
        return;
    // Drawn without antialiasing whatever the painter's hint.
    const MQRect scaled = ScaleRect(rect, mZoom);
    // An empty or negative size is left to the painter below. The hint needs no test, unlike in
    // DrawRegion, because the slower branch turns antialiasing off as well.
    if (scaled.size.width > 0 && scaled.size.height > 0 && FillsWholePixels(*mPainter, pen, brush)) {
        WholePixelFrames frames(*mPainter);
        const QRect whole(scaled.origin.x, scaled.origin.y, scaled.size.width, scaled.size.height);
        if (!brush.IsNoFill())
            frames.Fill(whole, ToQColor(brush.GetColor()));
        frames.Outline(whole.x(), whole.y(), whole.width(), whole.height(), ToQColor(pen.GetColor()));
        return;
    }
    const QRectF area = MQRectToQRectF(scaled);
    Save();
    mPainter->setRenderHint(QPainter::Antialiasing, false);
    if (!brush.IsNoFill())
        mPainter->fillRect(area, ToQColor(brush.GetColor()));
    mPainter->setPen(StrokePen(pen));
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawRect(area);
    Restore();
}

void MCGraphicsImp::FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                                 const MQColor& second)
{
    FillGradient(rect, start, end, ToQColor(first), ToQColor(second));
}

// Shared by the public overload and DrawBevelFrame. The rectangle and both points are used without
// the zoom.
void MCGraphicsImp::FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const QColor& first,
                                 const QColor& second)
{
    if (!mPainter)
        return;
    QLinearGradient gradient(MQPointToQPointF(start), MQPointToQPointF(end));
    // The colours run backwards: `second` is at the start and `first` at the end, so swapping the
    // arguments flips the gradient.
    gradient.setColorAt(0.0, second);
    gradient.setColorAt(1.0, first);
    gradient.setSpread(QGradient::PadSpread);

    // The gradient extends before its start but stops at its end: keep the
    // half-plane on the start's side of the line through the end.
    QPainterPath area;
    area.addRect(MQRectToQRectF(rect));
    const QPointF along = MQPointToQPointF(end) - MQPointToQPointF(start);
    const double length = std::hypot(along.x(), along.y());
    // If start and end coincide there is no direction to cut along, and the whole rectangle is
    // filled.
    if (length > 0) {
        const QPointF d = along / length;
        const QPointF n(-d.y(), d.x());
        const QPointF e = MQPointToQPointF(end);
        // Long enough for the polygon to cover all of the rectangle before the end. For (0, 0, 10,
        // 100) with start (0, 0) and end (0, 50) it is 2 * (10 + 100 + 50) + 16 = 336; the polygon
        // spans x = -336 to 336 and y = -286 to 50, leaving the top 10 by 50.
        const double reach = 2.0 * (std::abs(rect.origin.x) + std::abs(rect.origin.y) + rect.size.width +
                                    rect.size.height + std::abs(e.x()) + std::abs(e.y())) + 16.0;
        QPainterPath before;
        before.addPolygon(QPolygonF({e + n * reach, e + n * reach - d * reach, e - n * reach - d * reach,
                                     e - n * reach}));
        before.closeSubpath();
        area = area.intersected(before);
    }
    Save();
    mPainter->fillPath(area, gradient);
    Restore();
}

// The corner size takes no part in the drawing. Unlike DrawRect, this keeps the painter's
// antialiasing hint and has no whole-pixel branch.
void MCGraphicsImp::DrawRoundRect(const MQRect& rect, const MQDimension&, const MQPen& pen, const MQBrush& brush)
{
    if (!mPainter)
        return;
    const QRectF area = MQRectToQRectF(ScaleRect(rect, mZoom));
    Save();
    if (!brush.IsNoFill())
        mPainter->fillRect(area, ToQColor(brush.GetColor()));
    QPen stroke = StrokePen(pen);
    stroke.setCapStyle(Qt::RoundCap);
    mPainter->setPen(stroke);
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawRect(area);
    Restore();
}

void MCGraphicsImp::FillRect(const MQRect& rect, const MQColor& color)
{
    if (!mPainter)
        return;
    // Filling with a colour does not touch the painter's state, so callers can use this outside or
    // inside their own Save.
    mPainter->fillRect(MQRectToQRectF(ScaleRect(rect, mZoom)), ToQColor(color));
}

// Works in the painter's units without the zoom, from the inside out. For (0, 0, 100, 20) the
// light frames are 96 by 16 at (2, 2) and 98 by 18 at (1, 1); the top line, the sides and the
// bottom line follow, later strokes lying over earlier ones.
void MCGraphicsImp::DrawBevelFrame(const MQRect& rect, bool)
{
    if (!mPainter)
        return;
    const double x = rect.origin.x;
    const double y = rect.origin.y;
    const double w = rect.size.width;
    const double h = rect.size.height;
    Save();
    mPainter->setBrush(Qt::NoBrush);
    auto stroke = [this](const QColor& colour) {
        QPen pen(colour);
        pen.setWidthF(1.0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        mPainter->setPen(pen);
    };
    stroke(Grey(0.95));
    mPainter->drawRect(QRectF(x + 2, y + 2, w - 4, h - 4));
    stroke(Grey(0.86));
    mPainter->drawRect(QRectF(x + 1, y + 1, w - 2, h - 2));
    stroke(Grey(0.54));
    mPainter->drawLine(QPointF(x, y), QPointF(x + w, y));
    const MQPoint top(rect.origin.x, rect.origin.y);
    const MQPoint bottom(rect.origin.x, rect.origin.y + rect.size.height);
    // The sides run from 0.65 at the top to 0.95 at the bottom, because FillGradient puts its
    // first colour at the end point.
    FillGradient(MQRect(rect.origin.x, rect.origin.y, 1, rect.size.height), top, bottom, Grey(0.95), Grey(0.65));
    FillGradient(MQRect(rect.origin.x + rect.size.width - 1, rect.origin.y, 1, rect.size.height), top, bottom,
                 Grey(0.95), Grey(0.65));
    stroke(Grey(0.67));
    mPainter->drawLine(QPointF(x, y + h), QPointF(x + w, y + h));
    Restore();
}

QFont MCGraphicsImp::TextFont(const MQFontSpec& font, double zoom) const
{
    QFont qfont = MCFont::FontWithFontSpec(font, zoom);
    if (font.HasStyle(MQFontSpec::kUnderline))
        qfont.setUnderline(true);
    return qfont;
}

// Holds one font and zoom at a time, so the reference is valid until a call with another pair
// replaces the object. Replacing it is cheap: the advances live on in the shared tables. Being a
// mutable cache, it changes even in const methods.
const MCGraphicsImp::Measurer& MCGraphicsImp::MeasurerFor(const MQFontSpec& font, double zoom) const
{
    if (!mMeasurer || mMeasurer->zoom != zoom || !(mMeasurer->spec == font))
        mMeasurer = std::make_unique<Measurer>(font, zoom, TextFont(font, zoom));
    return *mMeasurer;
}

double MCGraphicsImp::LineWidth(const QString& text, const MQFontSpec& font, double zoom) const
{
    const Measurer& measurer = MeasurerFor(font, zoom);
    double widest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
        widest = std::max(widest, measurer.advances->Width(line));
    // Scaling once, after the widest line is known, keeps full precision; callers that need whole
    // units truncate the result themselves.
    return widest * measurer.scale;
}

void MCGraphicsImp::DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool)
{
    // A string drawn at a point has no width to be cut at, so the truncate
    // flag changes nothing here.
    if (!mPainter)
        return;
    const QPointF at = MQPointToQPointF(ScalePoint(point, mZoom));
    Save();
    mPainter->setFont(TextFont(font, mZoom));
    mPainter->setPen(ToQColor(font.GetTextColor()));
    // The point is the top-left corner of the first line, not its baseline. The huge box stands
    // for no limit, so neither wrapping nor clipping comes into play.
    mPainter->drawText(QRectF(at, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, ToLines(text));
    Restore();
}

void MCGraphicsImp::DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment,
                                   const MQFontSpec& font, bool truncate)
{
    if (!mPainter)
        return;
    // Short rectangles grow upward by a quarter so that descenders and
    // accents are not cut off.
    MQRect adjusted = rect;
    if (adjusted.size.height <= MQGraphics::kShortTextHeight) {
        // If a height of 16 counts as short, the top rises by 4 and the height becomes 20, so the
        // bottom edge stays where it was.
        const int quarter = adjusted.size.height / 4;
        adjusted.origin.y -= quarter;
        adjusted.size.height += quarter;
    }
    const MQColor background = font.GetBackgroundColor();
    // White counts as no background: nothing is painted, and whatever lies behind the text shows
    // through.
    if (background != MQColor::White()) {
        MQRect behind = adjusted;
        // MeasureText answers in zoomed units and FillRect multiplies by the zoom again, hence the
        // division: 300 measured at zoom 2 becomes 150 and is filled 300 wide.
        behind.size.width = Truncate(MeasureText(text, font).width / mZoom);
        FillRect(behind, background);
    }
    const QRectF area = MQRectToQRectF(ScaleRect(adjusted, mZoom));
    const QFont qfont = TextFont(font, mZoom);
    QString lines = ToLines(text);
    QTextOption option(AlignmentForParagraph(alignment));
    if (truncate) {
        // Each paragraph stays on one line, cut at its tail.
        const QFontMetricsF metrics(qfont);
        QStringList cut = lines.split(QLatin1Char('\n'));
        // The metrics come from the zoomed font, so line widths and the area's width are in the
        // same units.
        for (QString& line : cut)
            line = metrics.elidedText(line, Qt::ElideRight, area.width());
        lines = cut.join(QLatin1Char('\n'));
        option.setWrapMode(QTextOption::NoWrap);
    } else if (!lines.contains(QLatin1Char('\n')) && LineWidth(lines, font, mZoom) < area.width() + 1) {
        // A line in a rectangle as wide as its measured (truncated) width
        // stays one line: the fraction the measure dropped never wraps it.
        option.setWrapMode(QTextOption::NoWrap);
    } else {
        option.setWrapMode(QTextOption::WordWrap);
    }
    Save();
    // Intersecting keeps any clip the caller has set in force. The background was painted earlier
    // and is not cut by this clip.
    mPainter->setClipRect(area, Qt::IntersectClip);
    mPainter->setFont(qfont);
    mPainter->setPen(ToQColor(font.GetTextColor()));
    mPainter->drawText(area, lines, option);
    Restore();
}

void MCGraphicsImp::DrawRotatedText(const std::string& text, const MQRect& rect, int32_t, const MQFontSpec& font,
                                    int32_t angle)
{
    if (!mPainter)
        return;
    const MQColor background = font.GetBackgroundColor();
    if (background != MQColor::White()) {
        MQRect behind = rect;
        // Divided by the zoom for the same reason as in DrawTextInRect: FillRect applies it again.
        behind.size.width = Truncate(MeasureText(text, font).width / mZoom);
        FillRect(behind, background);
    }
    const QFont qfont = TextFont(font, mZoom);
    Save();
    // The string starts at the rectangle's bottom-left corner and turns
    // counter-clockwise by the angle.
    mPainter->translate(rect.origin.x, rect.origin.y + rect.size.height);
    // QPainter turns clockwise for positive angles, so the sign is reversed; an angle of 90 makes
    // the text run upward.
    mPainter->rotate(-angle);
    mPainter->setFont(qfont);
    mPainter->setPen(ToQColor(font.GetTextColor()));
    // The y given to drawText is the baseline; raising it by the descent puts the bottom of the
    // letters on the corner.
    mPainter->drawText(QPointF(0, -QFontMetricsF(qfont).descent()), ToLines(text));
    Restore();
}

namespace {

// The clip in drawing coordinates. Without one, the device's whole area is mapped back through the
// transform, so both cases answer in the same units; a painter without a device gives an empty
// rectangle.
QRectF PainterClip(QPainter& painter)
{
    if (painter.hasClipping())
        return painter.clipBoundingRect();
    if (const QPaintDevice* device = painter.device())
        return painter.combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    return QRectF();
}

} // namespace

bool MCGraphicsImp::GetClipBounds(MQGenericRect<double>& bounds)
{
    if (!mPainter)
        return false;
    const QRectF clip = PainterClip(*mPainter);
    // Dividing by the zoom returns to the caller's coordinates: a clip 300 wide at zoom 1.5 is
    // reported as 200. The zoom must not be 0, and `bounds` is left alone when the method returns
    // false.
    bounds = MQGenericRect<double>(clip.x() / mZoom, clip.y() / mZoom, clip.width() / mZoom, clip.height() / mZoom);
    return true;
}

MQRect MCGraphicsImp::GetClipRect()
{
    if (!mPainter)
        return MQRect();
    const QRectF clip = PainterClip(*mPainter);
    // Fractions are dropped before the zoom is taken out. At zoom 2 a clip from x = 10.7 with
    // width 100.6 becomes 10 and 100, giving edges 5 and 55 and a width of 50. GetClipBounds keeps
    // the fractions.
    const double x = Truncate(clip.x());
    const double y = Truncate(clip.y());
    const double w = Truncate(clip.width());
    const double h = Truncate(clip.height());
    const int left = RoundToInt(x / mZoom);
    const int top = RoundToInt(y / mZoom);
    const int right = RoundToInt((x + w) / mZoom);
    const int bottom = RoundToInt((y + h) / mZoom);
    return NormalizeRect(MQRect(left, top, right - left, bottom - top));
}

MQFontMetrics MCGraphicsImp::GetFontMetrics(const MQFontSpec& font)
{
    const Measurer& measurer = MeasurerFor(font, 1.0);
    const QFontMetricsF& metrics = measurer.Reference();
    // Adding 0.5 before the cast rounds positive values to the nearest whole number: 11.6 gives 12
    // and 11.4 gives 11.
    auto rounded = [&measurer](double value) { return static_cast<int32_t>(value * measurer.scale + 0.5); };
    return MQFontMetrics(rounded(metrics.ascent()), rounded(metrics.descent()), rounded(metrics.leading()));
}

int MCGraphicsImp::GetZoomPermille()
{
    // The cast drops what is finer than a thousandth: a zoom of 1.2346 reads as 1234.
    return static_cast<int>(mZoom * 1000.0);
}

void MCGraphicsImp::SetZoomPermille(int permille)
{
    // 1500 gives 1.5. Zero must be avoided, because the clip queries and the text backgrounds
    // divide by the zoom.
    mZoom = permille / 1000.0;
}

void MCGraphicsImp::SetClipRegion(const MQRegion& region)
{
    mClipRegion = region;
}

void MCGraphicsImp::SetOrigin(const MQPoint& point)
{
    if (sOriginLocked)
        return;
    // The point is recorded even without a painter, so GetOrigin can still report it.
    mOrigin = point;
    if (!mPainter)
        return;
    // Only the translation changes: the drawing's (0, 0) lands on the point.
    const QTransform t = mPainter->worldTransform();
    // The translation is replaced, not added to: setting (10, 10) twice leaves the origin at (10,
    // 10). Scale and shear are carried over.
    mPainter->setWorldTransform(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), point.x, point.y));
}

// The depth is counted without a painter too, so pairs of calls stay balanced. What gets saved is
// the painter's state; mZoom, mMode and mOrigin are not part of it.
void MCGraphicsImp::SaveState()
{
    ++mStateDepth;
    if (mPainter)
        mPainter->save();
}

void MCGraphicsImp::RestoreState()
{
    if (mPainter)
        mPainter->restore();
    --mStateDepth;
}

void MCGraphicsImp::SetAntialias(bool antialias)
{
    if (mPainter)
        mPainter->setRenderHint(QPainter::Antialiasing, antialias);
}

bool MCGraphicsImp::IsAntialiased() const
{
    // Without a painter the answer is true, which agrees with the hints CreateBitmap gives a new
    // painter.
    return !mPainter || mPainter->testRenderHint(QPainter::Antialiasing);
}

MQDimension MCGraphicsImp::MeasureText(const std::string& text, const MQFontSpec& font)
{
    if (!mPainter)
        return kZeroDimension;
    // The width follows the current zoom, while the height comes from GetFontMetrics at zoom 1 and
    // is that of one line, however many lines the text has.
    const int width = Truncate(LineWidth(ToLines(text), font, mZoom));
    return MQDimension(width, GetFontMetrics(font).GetHeight());
}

MQDimension MCGraphicsImp::MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect)
{
    if (!mPainter)
        return kZeroDimension;
    const Measurer& measurer = MeasurerFor(font, mZoom);
    // Wrapping is worked out at the reference size, so the limit is enlarged first and the result
    // scaled back: with a scale of 0.1 a width of 200 becomes 2000, and bounds 1500 wide return as
    // 150.
    const QRectF limit(0, 0, rect.size.width / measurer.scale, 1e9);
    const QRectF bounds = measurer.Reference().boundingRect(limit, Qt::TextWordWrap, ToLines(text));
    const int width = Truncate(bounds.width() * measurer.scale);
    // The text is laid out with practically unlimited height, then the answer is capped at the
    // rectangle's own height.
    const int height = std::min(Truncate(bounds.height() * measurer.scale), rect.size.height);
    return MQDimension(width, height);
}

std::string MCGraphicsImp::TruncateText(const std::string& text, int width, const MQFontSpec& font, bool)
{
    if (text.empty() || width <= 1)
        return std::string();
    // One character cannot be shortened and is returned even if it is too wide. The loop below can
    // thus rely on at least two.
    if (text.size() == 1)
        return text;
    // Each Mac Roman byte is one character of the platform string, so the
    // two are cut in step.
    const QChar ellipsis(0x2026);
    std::string working = text;
    std::string candidate = text;
    QString platformWorking = QString::fromStdString(MQMacRoman::ToUtf8(text));
    QString platformCandidate = platformWorking;
    // The first pass tests the whole text; each failure drops the last character and sets an
    // ellipsis after the rest. "Hello" becomes "Hell…", "Hel…", "He…" and at last "H…", which is
    // returned without a further test.
    for (std::size_t n = text.size() - 1; n >= 1; --n) {
        // Measured at zoom 1, so `width` is in unzoomed units and the cut stays the same when the
        // zoom changes.
        if (LineWidth(platformCandidate, font, 1.0) <= width)
            break;
        working.erase(n, 1);
        platformWorking.remove(qsizetype(n), 1);
        candidate = working + '\xC9'; // the ellipsis in Mac Roman
        platformCandidate = platformWorking + ellipsis;
    }
    return candidate;
}
