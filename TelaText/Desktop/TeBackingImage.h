// The persistent image a view's engine drawing goes to. The engine draws
// outside paint events and relies on pixels staying put (the caret's
// pixels are kept and put back, the highlight inverts, scrolling moves
// pixels), so each view keeps its own image: drawing marks what it changed
// as dirty, and the view's paint event copies the image to the screen.
//
// The image is a canvas itself: the canvas (and a port registered for it)
// stays the same object through resizes.
//
// A vertical move does not copy the rows it moves: the image keeps, for
// each of its rows, the row of its pixel store that holds it, and a move
// only turns that mapping round. Drawing then goes through each run of
// rows stored together, the painter moved and clipped to it; when the
// runs grow too many, one copy puts every row back in its place.
#pragma once

#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Engine/Measure/TeCanvas.h"

#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class TeQtFont;

// Copies the 32-bit pixels of `area` into `store` at `at`, row y's bytes
// read from rowOf(y); the caller has checked that the area lands inside.
template <typename RowOf>
void TeCopyRowsOnto(QImage& store, const QPoint& at, const QRect& area, RowOf rowOf)
{
    uchar* const pixels = store.bits();
    const auto line = static_cast<std::ptrdiff_t>(store.bytesPerLine());
    const auto bytes = static_cast<std::size_t>(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(pixels + (y + at.y()) * line + static_cast<std::ptrdiff_t>(area.left() + at.x()) * 4,
                    rowOf(y) + static_cast<std::ptrdiff_t>(area.left()) * 4, bytes);
}

class TeBackingImage : public TeCanvas {
public:
    // A size in device-independent pixels and the screen's pixel ratio;
    // the image starts white.
    explicit TeBackingImage(const QSize& size, double devicePixelRatio = 1.0);
    ~TeBackingImage() override;
    TeBackingImage(const TeBackingImage&) = delete;
    TeBackingImage& operator=(const TeBackingImage&) = delete;

    // A new image; the old pixels stay where they still fit, the rest is
    // white. Drawing state (saved states, the clip) starts afresh, so it is
    // done between drawings, never during one. The whole image is dirty.
    void Resize(const QSize& size, double devicePixelRatio);

    // The pixels in their places; when rows are stored out of order, a copy
    // put together on each call (the same object every time).
    const QImage& Image() const;
    QSize Size() const { return mSize; }
    double DevicePixelRatio() const { return mImage.devicePixelRatio(); }
    // The canvas underneath, for what only a Qt canvas offers; drawing goes
    // through the image, which keeps track of where its ink may be.
    TeQtCanvas& Canvas() { return *mCanvas; }

    // The part changed since the last TakeDirty, in device-independent
    // pixels. Every drawing call adds what it may have touched (within the
    // clip); engine drawing can add more.
    void MarkDirty(const TeRect& rect);
    QRect Dirty() const { return mDirty; }
    QRect TakeDirty();
    // Called with each rectangle as it becomes dirty (a view updates it),
    // unless it lies in one told since the last TakeDirty or move.
    void SetDirtyHandler(std::function<void(const QRect&)> handler);
    // Called with each vertical move of the image's pixels (the area within
    // the image and the move, device-independent pixels). Answering true
    // says the screen's pixels moved the same way (a view scrolled them),
    // so the moved area is not handed to the dirty handler: the rows the
    // move uncovered are the ones to show anew.
    void SetMoveHandler(std::function<bool(const QRect&, int)> handler) { mMoveHandler = std::move(handler); }

    // The glyphs drawn into the image since the last reset: what a redraw
    // cost, for benchmarks and tests.
    std::int64_t GlyphsDrawn() const { return mGlyphsDrawn; }
    void ResetGlyphsDrawn()
    {
        mGlyphsDrawn = 0;
        mGlyphsStamped = 0;
        mGlyphsStampedByRows = 0;
    }
    // Of those, the glyphs copied from a kept drawing of the glyph instead
    // of drawn by the painter.
    std::int64_t GlyphsStamped() const { return mGlyphsStamped; }
    // Of the copied, those copied a whole row of their box at a time.
    std::int64_t GlyphsStampedByRows() const { return mGlyphsStampedByRows; }
    // The carets drawn since the image was made, and of those the ones
    // written as pixels the painter's stroke was seen to give.
    std::int64_t CaretsDrawn() const { return mCaretsDrawn; }
    std::int64_t CaretsWritten() const { return mCaretsWritten; }
    // The bytes the kept glyph copies hold, never much past the cap (the
    // oldest copies go first).
    std::size_t GlyphCopyBytes() const { return mStampBytes; }
    static constexpr std::size_t kMaxStampBytes = std::size_t{2} << 20;
    // The image bytes scrolling moved since the last reset (only the
    // columns of a row that may hold ink move; rows moved by their mapping
    // cost nothing).
    std::int64_t BytesMoved() const;
    void ResetBytesMoved();
    // The runs of image rows stored together (1 when every row is in its
    // place), and the times rows were all put back in their places.
    int RowRuns() const { return static_cast<int>(mRuns.size()); }
    std::int64_t Compactions() const { return mCompactions; }
    // The opaque fills left out since the image was made: every pixel they
    // would write held their colour already, from a fill before with
    // nothing drawn there or moved since (a line erased again over the
    // strip a move uncovered and erased).
    std::int64_t FillsLeftOut() const { return mFillsLeftOut; }
    // Puts every row back in its place in the store (one copy).
    void Compact();
    // Runs beyond which a move puts the rows back in their places.
    static constexpr int kMaxRowRuns = 48;

    // For drawing on the canvas's painter itself (graphics other than the
    // engine's calls). OpenRows puts the image rows of the rectangle back in
    // their places in the store, where the painter reaches them, and takes
    // the caret off where the rectangle meets it; Drawn then counts the
    // rectangle, within the clip, as drawn: dirty, and it may hold ink.
    void OpenRows(const QRect& rect);
    void Drawn(const QRect& rect);

    // Copies the part of the image under target (device-independent
    // pixels, the image's origin at the painter's) onto the painter.
    void PaintOnto(QPainter& painter, const QRect& target) const;
    // Copies the rows under each rectangle of the region straight into a
    // window store's image, the image's origin at `at` there: a painter's
    // set-up and clips cost more than a key's few rows. Only where a copy of
    // bytes is what painting gives (both at one pixel a unit, a 32-bit
    // store whose pixels are opaque or premultiplied) and every rectangle
    // lands inside the store; false, with nothing copied, otherwise.
    bool CopyOnto(QImage& store, const QPoint& at, const QRegion& region) const;

    void Save() override;
    void Restore() override;
    void SetClip(const TeRegion& region) override;
    TeRegion Clip() const override;
    void FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode) override;
    void StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                    const std::vector<float>& dash, bool antialias) override;
    void DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                    std::int32_t count, const TeCanvasColor& color) override;
    void ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered) override;
    TeRect Bounds() const override;
    // Keeps the pixels under the caret and puts back those nothing else
    // drew over since, so the glyph ink beside it comes back whole.
    void DrawCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color) override;
    bool EraseCaret() override;
    // Where it is written as pixels.
    bool PutCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, const TeRegion& clip) override;
    // Whatever is marked dirty counts as inked.
    bool SwapInkTally(TeRect*& tally) override;

private:
    // Image rows [top, bottom) stored at [top + shift, bottom + shift).
    struct RowRun {
        int top;
        int bottom;
        int shift;
    };
    // Draws through each run of rows the image rectangle (device-independent
    // pixels) meets, the painter moved onto the run's store and clipped to
    // it; straight on when every row is in its place.
    template <class Draw>
    void ThroughRuns(const QRect& reach, const Draw& draw);
    // An opaque fill written straight into the store rows; false when the
    // painter has to do it.
    bool FillInStore(const QRect& rect, const TeCanvasColor& color);
    // Strokes onto the canvas, or while rows are out of order onto them
    // put together in place: reach holds every pixel the stroke may touch.
    template <class Stroke>
    void StrokeInPlace(const QRect& reach, const Stroke& stroke);
    struct CaretShape;
    // The pixels the painter gave the same line at the same place within
    // the pixel ratio's period, and the image pixel they are placed from,
    // when nothing but the line's own place can make the painter draw
    // otherwise and writing them would change nothing outside reach; null
    // to stroke it.
    const CaretShape* CaretToWrite(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color,
                                   const TeRegion& clip, const QRect& reach, QPoint& at);
    // The line's pixel column and one either side for rounding.
    static QRect CaretReach(TeCanvasPoint from, TeCanvasPoint to);
    // Takes off the caret standing, keeps the pixels the shape writes at
    // and writes them.
    void WriteCaret(const CaretShape& shape, const QPoint& at);
    // Keeps the pixels under the area (device-independent pixels) as those
    // the caret to stand there covers.
    void KeepUnderCaret(const QRect& area);
    // A vertical move by turning the row mapping round, when the pixel
    // ratio is whole and the clip holds the area; false to move pixels.
    bool TurnRows(const TeRect& area, std::int32_t dv);
    // The move of TurnRows as copies of the area's part of each row, when
    // that copies less than turning (rows of device pixels); false to turn.
    bool MoveWithinRows(int top, int bottom, int left, int right, int by);
    // The image rows' runs, worked out again from the mapping.
    void FindRuns();
    // The store row of an image row, and the row's pixels.
    int StoreRow(int row) const { return mRowOf[static_cast<std::size_t>(row)]; }
    uchar* Row(int storeRow) const { return mPixels + static_cast<std::ptrdiff_t>(storeRow) * mLineBytes; }
    // Every row in its place, for a new image.
    void RowsInPlace();
    // Adds the rectangle as far as the clip lets drawing reach, to the
    // dirty part and, unless only moved, to where ink may be.
    void Touched(const QRect& rect, bool moved = false);
    // An opaque fill of the background's white took the ink off.
    void Whitened(const QRect& rect);
    // Every row may hold ink anywhere.
    void InkEverywhere();
    // Drawing about to reach the rectangle takes the caret off first, so
    // what it kept stays true.
    void Overdrawing(const QRect& rect);
    // The image's own pixels under a rectangle of device-independent ones.
    QRect DevicePixels(const QRect& area) const;

    // A glyph drawn alone by the painter over one background pixel, in a
    // box around its origin (image pixels). Where every pixel it writes
    // holds that background, copying those pixels gives what the painter
    // would draw, at a fraction of its cost: a glyph's pixels depend only
    // on the glyph, its colour and what lies under it.
    struct GlyphStamp {
        // The box's corner from the glyph's origin, and its size.
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        // False when the glyph's pixels may reach past the box.
        bool usable = false;
        // Around every pixel written, from the glyph's origin.
        QRect ink;
        // The pixels the painter wrote (a faint edge can come out as the
        // background itself), in runs along the box's rows.
        struct Written {
            int row;
            int left;
            int right;
            std::size_t at;
        };
        std::vector<Written> written;
        // Each row from its first pixel written to its last, with the
        // background between runs: where all of it lies on the background,
        // one copy a row gives what the runs give.
        std::vector<Written> rows;
        // The rows' pixels, which hold the runs'.
        std::vector<std::uint32_t> pixels;
    };
    struct StampSet {
        QRawFont font;
        TeCanvasColor color;
        std::uint32_t background;
        // Image pixels a unit.
        int ratio;
        std::unordered_map<std::uint32_t, GlyphStamp> glyphs;
        // What its copies hold, in bytes.
        std::size_t bytes = 0;
    };
    // The glyphs by the painter, through each run of rows reach meets.
    void GlyphsByPainter(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                         std::int32_t count, const TeCanvasColor& color, const QRect& reach);
    // Draws the glyphs by their stamps where the painter is in its plain
    // state, whole pixels a unit and the clip one rectangle, each glyph at
    // whole units; a glyph whose pixels meet other than the background is
    // left to the painter, after the copies: so is every later glyph whose
    // ink would meet one left, which keeps each pixel's order of drawing.
    // False when the painter must draw them all.
    bool StampGlyphs(const TeQtFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                     std::int32_t count, const TeCanvasColor& color, const QRect& reach);
    StampSet& StampSetFor(const TeQtFont& font, const TeCanvasColor& color, std::uint32_t background, int ratio);
    const GlyphStamp& StampOf(StampSet& set, const TeQtFont& font, std::uint32_t glyph);
    // Copies the stamp with its origin at image pixel (x, y) within the
    // clip (image pixels), when every pixel it writes there holds the
    // background.
    bool Stamp(const GlyphStamp& stamp, std::uint32_t background, int x, int y, const QRect& clip);
    // Copies the stamp's rows with its box's corner at image pixel (left,
    // top) within the clip, when each row lies on the background there.
    bool StampRows(const GlyphStamp& stamp, std::uint32_t background, int left, int top, const QRect& clip);

    QSize mSize;
    // The pixel store; its rows in image order only when mRuns has one run.
    QImage mImage;
    // mImage's pixels, taken while it owned them alone: writing through the
    // image would copy them away from the painter when a copy is held.
    uchar* mPixels = nullptr;
    std::ptrdiff_t mLineBytes = 0;
    // Per image row (the image's own pixels), its store row.
    std::vector<int> mRowOf;
    std::vector<RowRun> mRuns;
    std::int64_t mCompactions = 0;
    // The image put together for readers while rows are out of order.
    mutable QImage mComposed;
    // What a move puts back where it was: a store row's columns [left,
    // right) from scratch at at, and the row's ink then.
    struct Put {
        int row;
        int left;
        int right;
        std::size_t at;
        TeQtCanvas::InkSpan ink;
    };
    std::vector<Put> mPuts;
    std::vector<uchar> mScratch;
    std::vector<int> mWasRows;
    // Per store row, the image row that holds it, while mHoldersKnown.
    std::vector<int> mHolders;
    bool mHoldersKnown = false;
    std::vector<int> mBeside;
    QImage mAside;
    // The pixels of the last opaque colours filled.
    struct FillPixel {
        TeCanvasColor color;
        std::uint32_t pixel;
    };
    std::vector<FillPixel> mFillPixels;
    // Where the last opaque fills in the store left every pixel their
    // pixel value, each while nothing has drawn there or moved pixels
    // since (all a drawing's changes are marked dirty). mFilling carries a
    // fill's part until it is marked dirty.
    struct Filled {
        QRect rect;
        std::uint32_t pixel;
    };
    std::vector<Filled> mFilled;
    Filled mFilling{};
    std::int64_t mFillsLeftOut = 0;
    // Graphics drawing on the painter between OpenRows and Drawn: what
    // they draw is known only when they are done.
    int mRowsOpen = 0;
    std::unique_ptr<TeQtCanvas> mCanvas;
    QRect mDirty;
    TeRect* mInkTally = nullptr;
    std::function<void(const QRect&)> mDirtyHandler;
    // The last rectangles the dirty handler was told of.
    std::vector<QRect> mToldDirty;
    std::function<bool(const QRect&, int)> mMoveHandler;
    std::int64_t mGlyphsDrawn = 0;
    std::int64_t mGlyphsStamped = 0;
    std::int64_t mGlyphsStampedByRows = 0;
    // Most recently used first.
    std::vector<StampSet> mStamps;
    std::size_t mStampBytes = 0;
    // The glyphs a copy could not stand for, and where their ink lies.
    std::vector<std::uint32_t> mLeftGlyphs;
    std::vector<TeCanvasPoint> mLeftPlaces;
    std::vector<QRect> mLeftInk;
    std::int64_t mMovedBefore = 0;
    // Per store row, the columns that may differ from white.
    std::vector<TeQtCanvas::InkSpan> mInk;
    // The caret standing in the image: where (device-independent pixels,
    // only the pixels it wrote when written), the image pixels it covers at
    // the ratio then, and their values before it, row by row (the buffer
    // stays for the next caret).
    bool mCaretKept = false;
    QRect mCaretArea;
    QRect mCaretPixels;
    double mCaretRatio = 0;
    std::vector<std::uint32_t> mUnderCaret;
    // The pixels a caret stroke wrote, from the line's top at its place
    // within the period (image pixels), by ratio, place, length and colour;
    // bounds holds them all.
    struct CaretShape {
        double ratio;
        int x;
        int y;
        int length;
        TeCanvasColor color;
        struct Pixel {
            int x;
            int y;
            std::uint32_t value;
        };
        std::vector<Pixel> pixels;
        QRect bounds;
    };
    // Most recently used first.
    std::vector<CaretShape> mCaretShapes;
    std::int64_t mCaretsDrawn = 0;
    std::int64_t mCaretsWritten = 0;
};
