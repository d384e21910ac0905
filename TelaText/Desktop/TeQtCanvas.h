// The engine's canvas on a QPainter: over a QImage, a QPrinter or a
// QPdfWriter given by the caller, or over a painter the caller keeps (a
// paint event's, a print job's). Units are pixels on images (device
// independent, so a high-density image draws sharper, not larger) and
// points on printers and PDF writers.
#pragma once

#include "TelaText/Engine/Measure/TeCanvas.h"

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QRect;
class QPaintDevice;
class QPainter;

class TeQtCanvas : public TeCanvas {
public:
    // A painter of its own on the device, active while the canvas lives;
    // the caller keeps the device alive that long.
    explicit TeQtCanvas(QPaintDevice& device);
    // Over the caller's active painter, whose coordinates are canvas units.
    TeQtCanvas(QPainter& painter, const TeRect& bounds);
    ~TeQtCanvas() override;
    TeQtCanvas(const TeQtCanvas&) = delete;
    TeQtCanvas& operator=(const TeQtCanvas&) = delete;

    void Save() override;
    void Restore() override;
    void SetClip(const TeRegion& region) override;
    TeRegion Clip() const override;
    // The same, without a copy; valid until the clip next changes.
    const TeRegion& CurrentClip() const { return mClip; }
    // Multiply and exclusion need a raster target; printers and PDF writers
    // fill in the normal mode.
    void FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode) override;
    void StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                    const std::vector<float>& dash, bool antialias) override;
    // Draws only fonts of the Qt font service.
    void DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                    std::int32_t count, const TeCanvasColor& color) override;
    // Moves real pixels on an image; on other targets nothing can move, so
    // the whole area is uncovered and gets redrawn.
    void ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered) override;
    TeRect Bounds() const override { return mBounds; }

    // Whether pixels stay put on the target (an image): blend modes and
    // scrolling work there.
    bool IsRaster() const;
    // What the painter draws for (kTeTarget...): a printer, a PDF file (a
    // PDF writer, or a printer writing PDF) or pixels.
    std::uint8_t Target() const;
    // With the canvas's clip on it.
    QPainter& Painter()
    {
        SyncClip();
        return *mPainter;
    }
    // The painter as it stands, for questions about its state that need
    // no clip (a clip handed over just to ask would be wasted work).
    const QPainter& PainterState() const { return *mPainter; }
    // The clip goes to the painter only when something is drawn, in one
    // step, instead of with every Save, SetClip and Restore (a painter's
    // save and restore copy its whole state). Only for a canvas with a
    // painter of its own, whose clip is the canvas's alone, or a borrowed
    // one that has no clip (it has none again when the canvas goes); set
    // before any Save.
    void SetClipWhenDrawn();
    // Gives the painter the canvas's clip, when it does not have it.
    void SyncClip();
    // The box a glyph run's places span (the glyphs' origins, before any
    // reach of their ink); a draw works it out once for all that needs it.
    struct GlyphPlaces {
        double left;
        double top;
        double right;
        double bottom;
    };
    // count must be above 0.
    static GlyphPlaces GlyphPlacesOf(const TeCanvasPoint* positions, std::int32_t count);
    // Whether the glyphs drawn at places spanning the box could put ink
    // inside the clip: false only when their boxes lie wholly outside it,
    // so that drawing them would change no pixel.
    bool GlyphsMayMeetClip(const TeFont& font, const std::uint32_t* glyphs, const GlyphPlaces& places,
                           std::int32_t count) const;
    // The glyphs of a run from first up to end, outside which each one's
    // box lies wholly beside the clip's columns: drawing those would change
    // no pixel. All of them when the font cannot bound its ink.
    struct GlyphSpan {
        std::int32_t first;
        std::int32_t end;
    };
    GlyphSpan GlyphsReachingClipColumns(const TeFont& font, const TeCanvasPoint* positions, std::int32_t count) const;
    int Depth() const { return static_cast<int>(mDepth); }

    // The columns of an image row that may hold other than white, kept by
    // the image's owner a row each: a move of rows copies only these (the
    // rest of both rows is white) and carries the spans with their rows.
    struct InkSpan {
        int left = 0;
        int right = 0; // left >= right: the row is white
    };
    void TrackInk(std::vector<InkSpan>* rows) { mInk = rows; }
    // Image bytes moved by scrolling since the canvas was made.
    std::int64_t BytesMoved() const { return mBytesMoved; }

private:
    QImage* Image() const;
    bool MoveRows(QImage& image, const QRect& area, std::int32_t dv);

    std::unique_ptr<QPainter> mOwnPainter;
    QPainter* mPainter;
    TeRect mBounds;
    TeRegion mClip;
    // The clips saved, the first mDepth of them: those past it keep their
    // room for the next saves.
    std::vector<TeRegion> mSaved;
    std::size_t mDepth = 0;
    std::vector<InkSpan>* mInk = nullptr;
    std::int64_t mBytesMoved = 0;
    bool mClipWhenDrawn = false;
    bool mClipStale = false;
    // The clip last handed to the painter, while mClipSynced.
    TeRegion mSyncedClip;
    bool mClipSynced = false;
};
