// Clip regions of a record for drawing (the visible page area without the
// exclusion area, at the scroll position, pattern and scale), the tracking
// of what changed since the last clip, and small helpers of the drawing
// code.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeGlobals;
struct TeDevice;
struct TePoint;
struct TeRect;
struct TeRegion;
struct TeScale;
struct TeStyleRecord;

// The union of the shape's rectangles, each cut to the clip (when given),
// then scaled about the offset (h, v) when the scale word is set or else
// moved by it, and shrunk by the inset at its top left.
void TeShapeToRegion(TeMemRef shape, std::int32_t h, std::int32_t v, const TeScale* scale, std::int32_t inset,
                     const TeRect* clip, TeRegion& region);
// The page area visible in the view at the current scroll position. With
// within, only that of the pages meeting it: the same within it.
void TePageClipRegion(TeMemRef record, const TeScale* scale, TeRegion& region, const TeRect* within = nullptr);
// While one lives, the drawings of the record clip to the pages in view
// from one page clip of the whole view, cut to each drawing's area (as
// TePageClipRegion within it gives), instead of asking the page hook for
// each page's margins at each drawing: a key's view shift draws several
// parts of the view, and nothing it draws changes the margins. A change of
// the areas, the origin, the scroll position or the scale since the last
// clip (TeClipChanged) builds it again. Scopes of one record nest. A
// scope starts from the clip the last one built when none of what it is
// built from (the areas, origin, scroll position, scale, pattern, the
// text's extent and the margins, told alike for every page) changed.
class TePageClipScope {
public:
    explicit TePageClipScope(TeMemRef record);
    ~TePageClipScope();
    TePageClipScope(const TePageClipScope&) = delete;
    TePageClipScope& operator=(const TePageClipScope&) = delete;

private:
    TeMemRef mRecord;
};
// The page clip within the area for a drawing: the scope's, built again
// when changed (or taken from the last scope's when nothing it is built
// from changed since), or TePageClipRegion's in scratch when no scope
// holds the record. The scope's lasts till the next drawing's.
const TeRegion& TeDrawingPageClipRegion(TeMemRef record, const TeScale* scale, bool changed, const TeRect& within,
                                        TeRegion& scratch);
// The exclusion area at the current origin when it meets the view; true
// when the region is not empty.
bool TeExclusionClipRegion(TeMemRef record, const TeScale* scale, TeRegion& region);
// True when the areas, the origin, the scroll position, the scale or the
// area bounds changed since the last clip; with update the clip cache takes
// the current values.
bool TeClipChanged(TeMemRef record, bool update);

void TeRectFromShort(const std::int16_t* rect, TeRect& out);
// Moved by the offset and pinned to -16380..16380.
void TeRectToShort(const TeRect& rect, const TePoint* offset, std::int16_t* out);
void TeScaleShortRect(const TeScale& scale, std::int16_t* rect);
bool TeIsDefaultColor(const TeGlobals& globals, const TeColor& color);
bool TeEqualRGB(const TeColor& a, const TeColor& b);
std::int32_t TeDeviceResolution(const TeDevice& device);
void TeCToCounted(std::uint8_t* out, const char* text);
void TeCountedToC(char* out, const std::uint8_t* counted);
