// QPainter drawing as PDF pages.
#include "Desktop/Framework/MCPDFPaintEngine.h"

#include "Common/Foundation/MQException.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextItem>

#include <cmath>
#include <exception>

namespace {

constexpr QPaintEngine::PaintEngineFeatures kFeatures = QPaintEngine::AllFeatures;

// A pen's join and cap as the page numbers them.
int CapOf(Qt::PenCapStyle cap)
{
    return cap == Qt::RoundCap ? 1 : cap == Qt::SquareCap ? 2 : 0;
}

int JoinOf(Qt::PenJoinStyle join)
{
    return join == Qt::RoundJoin ? 1 : join == Qt::BevelJoin ? 2 : 0;
}

} // namespace

MCPDFPaintEngine::MCPDFPaintEngine(MQPDFWriter::Sink sink) : QPaintEngine(kFeatures), mWriter(std::move(sink)) {}

MCPDFPaintEngine::~MCPDFPaintEngine() = default;

template <typename Draw>
void MCPDFPaintEngine::Guard(Draw draw)
{
    // No exception goes back through the painter.
    if (!mFailure.empty() || mFinished)
        return;
    try {
        draw();
    } catch (const MQException& failure) {
        mFailure = failure.GetMessage();
    } catch (const std::exception&) {
        mFailure = "The PDF file could not be written.";
    }
}

void MCPDFPaintEngine::BeginPage()
{
    mWriter.BeginPage(mPageSize.width(), mPageSize.height());
    // Every clip sits inside this save, so that a new clip can replace it.
    mWriter.Content().Save();
    mPageOpen = true;
    mClipChanged = mClipEnabled && !mClips.empty();
    mFillSet = false;
    mStrokeSet = false;
    mFillOpacity = 1;
    mStrokeOpacity = 1;
}

void MCPDFPaintEngine::EnsurePage()
{
    if (mPagePending) {
        mPagePending = false;
        BeginPage();
    }
}

void MCPDFPaintEngine::EndPage()
{
    EnsurePage();
    if (mPageOpen)
        mWriter.Content().Restore();
    mPageOpen = false;
    mWriter.EndPage();
}

bool MCPDFPaintEngine::begin(QPaintDevice*)
{
    // One document a device: a finished file takes no more pages.
    if (mFinished)
        return false;
    // A page begins at its first drawing, in the size set by then.
    mPagePending = true;
    setActive(mFailure.empty());
    return mFailure.empty();
}

bool MCPDFPaintEngine::NewPage()
{
    Guard([this] {
        EndPage();
        mPagePending = true;
    });
    return mFailure.empty();
}

bool MCPDFPaintEngine::end()
{
    Guard([this] {
        EndPage();
        mWriter.Finish(mTitle.toStdU16String(), "Marrowquill");
    });
    mFinished = true;
    setActive(false);
    return mFailure.empty();
}

void MCPDFPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        mTransform = state.transform();
    if (flags & DirtyPen)
        mPen = state.pen();
    if (flags & DirtyBrush)
        mBrush = state.brush();
    if (flags & DirtyOpacity)
        mOpacity = state.opacity();
    // Clips come in the coordinates of their time; the page keeps them in
    // its own.
    auto clipWith = [this](const QPainterPath& path, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            mClips.clear();
            mClipEnabled = false;
        } else {
            if (operation == Qt::ReplaceClip)
                mClips.clear();
            mClips.push_back(path);
            mClipEnabled = true;
        }
        mClipChanged = true;
    };
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        if (Moves()) {
            for (const QRect& rect : state.clipRegion())
                path.addRect(QRectF(rect).translated(mTransform.dx(), mTransform.dy()));
        } else {
            path.addRegion(state.clipRegion());
            path = mTransform.map(path);
        }
        clipWith(path, state.clipOperation());
    }
    if (flags & DirtyClipPath)
        clipWith(mTransform.map(state.clipPath()), state.clipOperation());
    if (flags & DirtyClipEnabled) {
        mClipEnabled = state.isClipEnabled();
        mClipChanged = true;
    }
}

void MCPDFPaintEngine::SyncClip()
{
    EnsurePage();
    if (!mClipChanged)
        return;
    mClipChanged = false;
    MQPDFContent& page = mWriter.Content();
    page.Restore();
    page.Save();
    mFillSet = false;
    mStrokeSet = false;
    mFillOpacity = 1;
    mStrokeOpacity = 1;
    if (!mClipEnabled)
        return;
    for (const QPainterPath& clip : mClips) {
        // An empty clip (an empty region among them) lets nothing through.
        if (clip.isEmpty())
            page.Rectangle(0, 0, 0, 0);
        else
            AddPath(clip, false);
        page.ClipPath(clip.fillRule() == Qt::OddEvenFill);
    }
}

void MCPDFPaintEngine::SetOpacity(double fill, double stroke)
{
    if (fill == mFillOpacity && stroke == mStrokeOpacity)
        return;
    mWriter.Content().SetOpacity(fill, stroke);
    mFillOpacity = fill;
    mStrokeOpacity = stroke;
}

void MCPDFPaintEngine::SetFill(const QColor& color)
{
    const QRgb rgb = color.rgb();
    if (!mFillSet || rgb != mFill) {
        mWriter.Content().SetFillColor(qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0);
        mFill = rgb;
        mFillSet = true;
    }
}

void MCPDFPaintEngine::SetStroke(const QPen& pen)
{
    if (mStrokeSet && pen == mStroke)
        return;
    MQPDFContent& page = mWriter.Content();
    const QRgb rgb = pen.color().rgb();
    page.SetStrokeColor(qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0);
    const double width = pen.widthF();
    page.SetLineWidth(width);
    std::vector<double> dash;
    if (pen.style() != Qt::SolidLine) {
        // Qt counts dashes in pen widths.
        const double unit = width > 0 ? width : 1;
        for (qreal length : pen.dashPattern())
            dash.push_back(length * unit);
    }
    page.SetLineStyle(CapOf(pen.capStyle()), JoinOf(pen.joinStyle()), dash, pen.dashOffset() * (width > 0 ? width : 1));
    mStroke = pen;
    mStrokeSet = true;
}

QColor MCPDFPaintEngine::BrushColor() const
{
    // A gradient fills with its first colour.
    if (const QGradient* gradient = mBrush.gradient(); gradient != nullptr && !gradient->stops().isEmpty())
        return gradient->stops().front().second;
    return mBrush.color();
}

void MCPDFPaintEngine::BeginTransform()
{
    MQPDFContent& page = mWriter.Content();
    page.Save();
    const QTransform& t = mTransform;
    page.Transform(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
}

void MCPDFPaintEngine::EndTransform()
{
    mWriter.Content().Restore();
}

QPointF MCPDFPaintEngine::Map(const QPointF& point) const
{
    return QPointF(point.x() + mTransform.dx(), point.y() + mTransform.dy());
}

void MCPDFPaintEngine::AddPath(const QPainterPath& path, bool map)
{
    MQPDFContent& page = mWriter.Content();
    const double dx = map ? mTransform.dx() : 0;
    const double dy = map ? mTransform.dy() : 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            page.MoveTo(e.x + dx, e.y + dy);
            break;
        case QPainterPath::LineToElement:
            page.LineTo(e.x + dx, e.y + dy);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                const QPainterPath::Element& b = path.elementAt(i + 1);
                const QPainterPath::Element& c = path.elementAt(i + 2);
                page.CurveTo(e.x + dx, e.y + dy, b.x + dx, b.y + dy, c.x + dx, c.y + dy);
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

void MCPDFPaintEngine::FillAndStroke(const QPainterPath& path, bool fill, bool stroke)
{
    if ((!fill && !stroke) || path.isEmpty())
        return;
    Guard([&] {
        SyncClip();
        if (fill)
            SetFill(BrushColor());
        if (stroke)
            SetStroke(mPen);
        SetOpacity(fill ? BrushColor().alphaF() * mOpacity : mFillOpacity,
                   stroke ? mPen.color().alphaF() * mOpacity : mStrokeOpacity);
        const bool moves = Moves();
        if (!moves)
            BeginTransform();
        AddPath(path, moves);
        mWriter.Content().PaintPath(fill, stroke, path.fillRule() == Qt::OddEvenFill);
        if (!moves)
            EndTransform();
    });
}

void MCPDFPaintEngine::drawPath(const QPainterPath& path)
{
    FillAndStroke(path, HasFill(), HasStroke());
}

void MCPDFPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    if (count <= 0)
        return;
    QPainterPath path(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        FillAndStroke(path, false, HasStroke());
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    FillAndStroke(path, HasFill(), HasStroke());
}

void MCPDFPaintEngine::drawPoints(const QPointF* points, int count)
{
    if (mSkipPoints) {
        mSkipPoints = false;
        return;
    }
    // A dot the pen's width, square or round as its cap.
    const double width = mPen.widthF() > 0 ? mPen.widthF() : 1;
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        if (mPen.capStyle() == Qt::RoundCap)
            path.addEllipse(points[i], width / 2, width / 2);
        else
            path.addRect(QRectF(points[i].x() - width / 2, points[i].y() - width / 2, width, width));
    }
    const QBrush brush = mBrush;
    mBrush = mPen.brush();
    FillAndStroke(path, true, false);
    mBrush = brush;
}

void MCPDFPaintEngine::drawRects(const QRectF* rects, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i)
        path.addRect(rects[i]);
    FillAndStroke(path, HasFill(), HasStroke());
}

void MCPDFPaintEngine::drawLines(const QLineF* lines, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
    }
    FillAndStroke(path, false, HasStroke());
}

void MCPDFPaintEngine::drawEllipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    FillAndStroke(path, HasFill(), HasStroke());
}

int MCPDFPaintEngine::ImageOf(const QImage& image, qint64 key)
{
    // An image drawn again goes into the file once.
    if (key != 0) {
        if (const auto found = mImages.constFind(key); found != mImages.constEnd())
            return found.value();
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    std::string rgb;
    std::string mask;
    rgb.reserve(std::size_t(width) * std::size_t(height) * 3);
    bool translucent = false;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = alpha ? qUnpremultiply(qPremultiply(row[x])) : row[x];
            rgb.push_back(char(qRed(p)));
            rgb.push_back(char(qGreen(p)));
            rgb.push_back(char(qBlue(p)));
            if (alpha) {
                mask.push_back(char(qAlpha(row[x])));
                translucent = translucent || qAlpha(row[x]) != 255;
            }
        }
    }
    if (!translucent)
        mask.clear();
    const int id = mWriter.AddImage(width, height, rgb, mask);
    if (key != 0)
        mImages.insert(key, id);
    return id;
}

void MCPDFPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                                 Qt::ImageConversionFlags)
{
    if (image.isNull() || rect.isEmpty())
        return;
    Guard([&] {
        const QRect part = source.toAlignedRect() & image.rect();
        if (part.isEmpty())
            return;
        const bool whole = part == image.rect();
        const int id = whole ? ImageOf(image, image.cacheKey()) : ImageOf(image.copy(part), 0);
        SyncClip();
        SetOpacity(mOpacity, mStrokeOpacity);
        const bool moves = Moves();
        if (!moves)
            BeginTransform();
        const QPointF at = moves ? Map(rect.topLeft()) : rect.topLeft();
        mWriter.Content().DrawImage(id, at.x(), at.y(), rect.width(), rect.height());
        if (!moves)
            EndTransform();
    });
}

void MCPDFPaintEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source)
{
    drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
}

const MCPDFPaintEngine::FontEntry& MCPDFPaintEngine::FontOf(const QRawFont& raw)
{
    // Most runs are in the font of the run before.
    for (auto it = mFonts.rbegin(); it != mFonts.rend(); ++it) {
        if (it->raw == raw)
            return *it;
    }
    // Sizes of one face share the face's embedded font.
    const QString face = raw.familyName() + QChar(0) + raw.styleName() + QChar(0) + QString::number(raw.weight())
                         + QChar(0) + QString::number(int(raw.style()));
    int font = -1;
    if (const auto found = mFontsByFace.constFind(face); found != mFontsByFace.constEnd()) {
        font = found.value();
    } else {
        try {
            font = mWriter.AddTrueTypeFont(raw.familyName().toStdString() + "-" + raw.styleName().toStdString(),
                                           [&raw](std::uint32_t tag) {
                                               const char name[5] = {char(tag >> 24), char((tag >> 16) & 0xFF),
                                                                     char((tag >> 8) & 0xFF), char(tag & 0xFF), 0};
                                               return raw.fontTable(name).toStdString();
                                           });
        } catch (const MQException&) {
            // Drawn as outlines.
            font = -1;
        }
        mFontsByFace.insert(face, font);
    }
    mFonts.push_back(FontEntry{raw, font});
    return mFonts.back();
}

void MCPDFPaintEngine::ShowGlyphs(const FontEntry& font, const std::uint32_t* glyphs, std::vector<double>& x,
                                  std::vector<double>& y, const QColor& color)
{
    const int count = static_cast<int>(x.size());
    SyncClip();
    SetFill(color);
    SetOpacity(color.alphaF() * mOpacity, mStrokeOpacity);
    const bool moves = Moves();
    if (!moves)
        BeginTransform();
    if (font.font >= 0) {
        if (moves) {
            for (double& value : x)
                value += mTransform.dx();
            for (double& value : y)
                value += mTransform.dy();
        }
        mWriter.Content().ShowGlyphs(font.font, font.raw.pixelSize(), glyphs, x.data(), y.data(), count);
    } else {
        QPainterPath path;
        for (int i = 0; i < count; ++i)
            path.addPath(font.raw.pathForGlyph(glyphs[i]).translated(x[std::size_t(i)], y[std::size_t(i)]));
        AddPath(path, moves);
        mWriter.Content().PaintPath(true, false, false);
    }
    if (!moves)
        EndTransform();
}

void MCPDFPaintEngine::DrawGlyphs(QPainter& painter, const QRawFont& font, const std::uint32_t* glyphs,
                                  const GlyphPlace* places, int count, const QColor& color)
{
    if (count <= 0 || !font.isValid())
        return;
    // The painter's state reaches the engine with a draw, this one left out.
    mSkipPoints = true;
    const QPointF nowhere(0, 0);
    painter.drawPoints(&nowhere, 1);
    mSkipPoints = false;
    Guard([&] {
        mX.resize(std::size_t(count));
        mY.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            mX[std::size_t(i)] = places[i].x;
            mY[std::size_t(i)] = places[i].y;
        }
        ShowGlyphs(FontOf(font), glyphs, mX, mY, color);
    });
}

void MCPDFPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item)
{
    const QString text = item.text();
    if (text.isEmpty())
        return;
    Guard([&] {
        const QFont font = item.font();
        // The page counts points: a point size is the size in units.
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        const QString key = font.key() + QChar(0) + QString::number(size);
        auto found = mTextFonts.find(key);
        if (found == mTextFonts.end()) {
            QRawFont raw = QRawFont::fromFont(font);
            raw.setPixelSize(size);
            found = mTextFonts.insert(key, raw);
        }
        const QRawFont& raw = found.value();
        if (!raw.isValid())
            return;
        const QList<quint32> ids = raw.glyphIndexesForString(text);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(ids);
        const int count = static_cast<int>(ids.size());
        std::vector<std::uint32_t> glyphs(ids.begin(), ids.end());
        std::vector<double> x(static_cast<std::size_t>(count));
        std::vector<double> y(std::size_t(count), origin.y());
        double pen = origin.x();
        for (int i = 0; i < count; ++i) {
            x[std::size_t(i)] = pen;
            pen += advances[i].x();
        }
        ShowGlyphs(FontOf(raw), glyphs.data(), x, y, mPen.color());
    });
}
