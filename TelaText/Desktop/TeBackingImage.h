// The persistent image a view's engine drawing goes to. The engine draws
// outside paint events and relies on pixels staying put (the caret's
// pixels are kept and put back, the highlight inverts, scrolling moves
// pixels), so each view keeps its own image: drawing marks what it changed
// as dirty, and the view's paint event copies the image to the screen.
//
// The image is a canvas itself: the canvas (and a port registered for it)
// stays the same object through resizes.
#pragma once

#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Engine/TeCanvas.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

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

    const QImage& Image() const { return mImage; }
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
    // Called with each rectangle as it becomes dirty (a view updates it).
    void SetDirtyHandler(std::function<void(const QRect&)> handler) { mDirtyHandler = std::move(handler); }

    // The glyphs drawn into the image since the last reset: what a redraw
    // cost, for benchmarks and tests.
    std::int64_t GlyphsDrawn() const { return mGlyphsDrawn; }
    void ResetGlyphsDrawn() { mGlyphsDrawn = 0; }
    // The image bytes scrolling moved since the last reset (only the
    // columns of a row that may hold ink move).
    std::int64_t BytesMoved() const;
    void ResetBytesMoved();

    // Copies the part of the image under target (device-independent
    // pixels, the image's origin at the painter's) onto the painter.
    void PaintOnto(QPainter& painter, const QRect& target) const;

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

private:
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

    QSize mSize;
    QImage mImage;
    std::unique_ptr<TeQtCanvas> mCanvas;
    QRect mDirty;
    std::function<void(const QRect&)> mDirtyHandler;
    std::int64_t mGlyphsDrawn = 0;
    std::int64_t mMovedBefore = 0;
    // Per image row, the columns that may differ from white.
    std::vector<TeQtCanvas::InkSpan> mInk;
    // The caret standing in the image: where, and the pixels it covers
    // (image pixels).
    QRect mCaretArea;
    QImage mUnderCaret;
};
