// The drawing surface the platform layer draws through: a device's port
// names one. Coordinates are canvas units with the origin at the top left.
#pragma once

#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Measure/TeRegion.h"

#include <cstdint>
#include <vector>

class TeFont;

// Colour components from 0 to 1.
struct TeCanvasColor {
    float red;
    float green;
    float blue;
    float alpha;
};

inline bool operator==(const TeCanvasColor& a, const TeCanvasColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

enum class TeBlendMode : std::uint8_t {
    kNormal,
    kMultiply,
    kExclusion,
};

struct TeCanvasPoint {
    float x;
    float y;
};

class TeCanvas {
public:
    virtual ~TeCanvas();

    // The graphics state (clip, nothing else is kept between calls).
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Clips to the region, within the clip already in force.
    virtual void SetClip(const TeRegion& region) = 0;
    // The clip in force: the whole canvas when nothing clips.
    virtual TeRegion Clip() const = 0;
    virtual void FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode) = 0;
    // dash: lengths of the on and off parts, none for a solid line.
    virtual void StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                            const std::vector<float>& dash, bool antialias) = 0;
    // Glyph i at positions[i] (its baseline origin).
    virtual void DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                            std::int32_t count, const TeCanvasColor& color) = 0;
    // Moves the pixels of the area by (dh, dv) within it; uncovered gets the
    // parts of the area the move left behind.
    virtual void ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered) = 0;
    virtual TeRect Bounds() const = 0;

    // The text caret: a thin line that must come off again without marking
    // the glyph ink it overlaps. A canvas whose pixels stay put keeps what
    // the caret covered and puts back whatever nothing has drawn over since;
    // one canvas holds one caret. EraseCaret answers false when the canvas
    // cannot take it off (the caller paints the background instead); with
    // no caret standing there is nothing to take off.
    virtual void DrawCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color);
    virtual bool EraseCaret();
    // Draws the caret as DrawCaret would with the clip set (within the one
    // in force) and the state saved round it, without setting either, when
    // the canvas can; false, with nothing drawn, when not.
    virtual bool PutCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, const TeRegion& clip);

    // A canvas that can tell adds the bounds of all it inks to the tally
    // set (none: nullptr), for a caller that repaints no more than that,
    // and hands back the one set before. One that cannot answers false and
    // leaves tally as it is.
    virtual bool SwapInkTally(TeRect*& tally);
};

// The parts of an area that moving its pixels by (dh, dv) leaves behind.
TeRegion TeUncoveredByScroll(const TeRect& area, std::int32_t dh, std::int32_t dv);

// Ports: the 32-bit names devices hold canvases by (never 0).
std::uint32_t TeRegisterCanvasPort(TeCanvas& canvas);
void TeUnregisterCanvasPort(std::uint32_t port);
TeCanvas* TeCanvasOfPort(std::uint32_t port);

// A canvas registered as a port for a scope.
class TeCanvasPort {
public:
    explicit TeCanvasPort(TeCanvas& canvas) : mPort(TeRegisterCanvasPort(canvas)) {}
    ~TeCanvasPort() { TeUnregisterCanvasPort(mPort); }
    TeCanvasPort(const TeCanvasPort&) = delete;
    TeCanvasPort& operator=(const TeCanvasPort&) = delete;

    std::uint32_t Port() const { return mPort; }

private:
    std::uint32_t mPort;
};
