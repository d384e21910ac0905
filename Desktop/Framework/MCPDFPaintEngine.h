// The paint engine of MCPDFPaintDevice: what a QPainter draws becomes the
// operators of a PDF page (MQPDFWriter). Text keeps its glyphs as glyphs of
// an embedded font subset, one text object a run; a font with no TrueType
// outlines to embed is drawn as the glyphs' paths. Brushes fill with their
// colour (a gradient with its first colour); blend modes other than the
// normal one draw in the normal mode.
#pragma once

#include "Common/Framework/MQPDFWriter.h"

#include <QColor>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MCPDFPaintEngine : public QPaintEngine {
public:
    static constexpr QPaintEngine::Type kType = QPaintEngine::Type(QPaintEngine::User + 67);

    explicit MCPDFPaintEngine(MQPDFWriter::Sink sink);
    ~MCPDFPaintEngine() override;

    // Pages begun from now on have this size, in points.
    void SetPageSize(const QSizeF& size) { mPageSize = size; }
    QSizeF PageSize() const { return mPageSize; }
    void SetTitle(const QString& title) { mTitle = title; }
    // Ends the page (begun at its first drawing, or now) and asks for the
    // next; false once writing failed.
    bool NewPage();
    // The first failure, empty while there is none; nothing more is
    // written after one.
    const std::string& GetFailure() const { return mFailure; }
    bool IsFinished() const { return mFinished; }

    // A glyph run of a raw font at its places, in the painter's coordinates,
    // drawn with the painter's transform and clip: the painter hands its
    // state over first (a draw of one point the engine leaves out), so that
    // what the engine holds is current.
    struct GlyphPlace {
        float x;
        float y;
    };
    void DrawGlyphs(QPainter& painter, const QRawFont& font, const std::uint32_t* glyphs, const GlyphPlace* places,
                    int count, const QColor& color);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    Type type() const override { return kType; }

private:
    struct FontEntry {
        QRawFont raw;
        int font; // the writer's, or -1: drawn as paths
    };
    // Runs the drawing, keeping the first failure.
    template <typename Draw>
    void Guard(Draw draw);
    void BeginPage();
    // Begins the page asked for, when it has not begun.
    void EnsurePage();
    void EndPage();
    // Brings the page's clip up to the painter's.
    void SyncClip();
    void SetFill(const QColor& color);
    void SetStroke(const QPen& pen);
    void SetOpacity(double fill, double stroke);
    bool HasStroke() const { return mPen.style() != Qt::NoPen && mPen.brush().style() != Qt::NoBrush; }
    bool HasFill() const { return mBrush.style() != Qt::NoBrush; }
    QColor BrushColor() const;
    // Whether the transform only moves: coordinates are then mapped here,
    // and no matrix goes into the page.
    bool Moves() const { return mTransform.type() <= QTransform::TxTranslate; }
    void BeginTransform();
    void EndTransform();
    QPointF Map(const QPointF& point) const;
    void AddPath(const QPainterPath& path, bool map);
    void FillAndStroke(const QPainterPath& path, bool fill, bool stroke);
    const FontEntry& FontOf(const QRawFont& raw);
    // Moves the places by the transform when it only moves.
    void ShowGlyphs(const FontEntry& font, const std::uint32_t* glyphs, std::vector<double>& x,
                    std::vector<double>& y, const QColor& color);
    int ImageOf(const QImage& image, qint64 key);

    MQPDFWriter mWriter;
    QSizeF mPageSize{612, 792};
    QString mTitle;
    std::string mFailure;
    bool mFinished = false;
    bool mPageOpen = false;
    bool mPagePending = false;
    bool mSkipPoints = false;

    // The painter's state, as handed over.
    QTransform mTransform;
    QPen mPen;
    QBrush mBrush;
    double mOpacity = 1;
    std::vector<QPainterPath> mClips; // in page coordinates, each cutting the last
    bool mClipEnabled = false;
    bool mClipChanged = false;

    // What the page has in force, to leave out repeats; cleared where the
    // page's state is restored.
    bool mFillSet = false;
    QRgb mFill = 0;
    bool mStrokeSet = false;
    QPen mStroke;
    double mFillOpacity = 1;
    double mStrokeOpacity = 1;

    std::vector<FontEntry> mFonts;
    QHash<QString, int> mFontsByFace; // family, style and weight to the writer's font
    QHash<QString, QRawFont> mTextFonts; // a QFont's key to its raw font
    QHash<qint64, int> mImages;
    std::vector<double> mX;
    std::vector<double> mY;
};
