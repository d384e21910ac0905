// Regions of the platform layer: lists of engine rectangles that may
// overlap, covering their union. Devices name theirs by 32-bit ids.
#pragma once

#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Base/TeKeptVector.h"

#include <cstdint>
#include <vector>

struct TeRegion {
    std::vector<TeRect> rects;
};

// A region in the room its thread keeps for the slot, for the regions a
// drawing makes again for every clip. Made while the slot's room is in use
// (a drawing within a drawing), it starts with room of its own.
template <int Slot>
class TeScratchRegion {
public:
    TeScratchRegion() { TeBorrowKept<Slot>(mRegion.rects); }
    ~TeScratchRegion() { TeGiveBackKept<Slot>(mRegion.rects); }
    TeScratchRegion(const TeScratchRegion&) = delete;
    TeScratchRegion& operator=(const TeScratchRegion&) = delete;
    TeRegion& operator*() { return mRegion; }

private:
    TeRegion mRegion;
};

using TeRegionRef = std::uint32_t;

// A new empty region under an id (never 0), and its release.
TeRegionRef TeNewRectArray();
void TeReleaseRectArray(TeRegionRef region);
// The region of a live id; a stale id is a programming error.
TeRegion& TeRegionOf(TeRegionRef region);
std::size_t TeLiveRegionCount();

// The region service: every result may be one of the arguments.
void TeMacSetRegionRect(TeRegion& region, const TeRect& rect);
void TeMacAddRegionRect(TeRegion& region, const TeRect& rect);
void TeMacSectRegions(const TeRegion& a, const TeRegion& b, TeRegion& out);
// The region cut to the rectangle in place: as TeMacSectRegions with a
// region of the rectangle alone.
void TeMacSectRegionRect(TeRegion& region, const TeRect& rect);
void TeMacUnionRegions(const TeRegion& a, const TeRegion& b, TeRegion& out);
// The parts of a's rectangles outside every rectangle of b.
void TeMacDiffRegions(const TeRegion& a, const TeRegion& b, TeRegion& out);
void TeMacOffsetRegion(TeRegion& region, std::int32_t dh, std::int32_t dv);
void TeMacInsetRegion(TeRegion& region, std::int32_t dh, std::int32_t dv);
bool TeMacIsEmptyRegion(const TeRegion& region);
void TeMacClearRegion(TeRegion& region);
void TeMacCopyRegion(const TeRegion& from, TeRegion& to);
TeRect TeMacRegionBounds(const TeRegion& region);
// An engine rectangle in canvas coordinates: moved by the offset point.
TeRect TeMacEngineRectToCG(const TeRect& rect, const TePoint* offset);
// The area the region covers, overlaps counted once.
std::int64_t TeRegionArea(const TeRegion& region);
