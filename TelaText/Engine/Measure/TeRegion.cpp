// Regions as rectangle lists; differences cut rectangles the way shapes do.
#include "TelaText/Engine/Measure/TeRegion.h"

#include "TelaText/Engine/Base/TeIdRegistry.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <algorithm>
#include <memory>

namespace {

using Registry = TeIdRegistry<TeRegion>;

// Only TeNewRectArray and TeReleaseRectArray change this count, so regions built directly as
// values do not show up in it.
std::size_t& LiveCount()
{
    static std::size_t count = 0;
    return count;
}

} // namespace

TeRegionRef TeNewRectArray()
{
    ++LiveCount();
    return Registry::Add(new TeRegion());
}

void TeReleaseRectArray(TeRegionRef region)
{
    if (region == 0)
        return;
    // The unique_ptr takes the region back and frees it on return, after its id has left the
    // registry. An id that finds nothing changes neither the registry nor the count.
    std::unique_ptr<TeRegion> owned(Registry::Find(region));
    if (owned != nullptr) {
        Registry::Remove(region);
        --LiveCount();
    }
}

TeRegion& TeRegionOf(TeRegionRef region)
{
    return Registry::Get(region);
}

std::size_t TeLiveRegionCount()
{
    return LiveCount();
}

void TeMacSetRegionRect(TeRegion& region, const TeRect& rect)
{
    region.rects.clear();
    TeMacAddRegionRect(region, rect);
}

void TeMacAddRegionRect(TeRegion& region, const TeRect& rect)
{
    // Empty rectangles are dropped here, so setting a region to an empty rectangle leaves it with
    // no rectangles.
    if (!TeEmptyRect(rect))
        region.rects.push_back(rect);
}

// Pairs each rectangle of a with each of b, so 2 against 3 can give up to 6 overlaps. They are not
// merged: where rectangles within one input overlap, the result can overlap too.
void TeMacSectRegions(const TeRegion& a, const TeRegion& b, TeRegion& out)
{
    // A drawing cuts clips many times: the overlaps gather in a kept
    // buffer and are copied into the room out already has, which may be
    // a's or b's.
    thread_local std::vector<TeRect> overlaps;
    overlaps.clear();
    for (const TeRect& ra : a.rects) {
        for (const TeRect& rb : b.rects) {
            TeRect overlap;
            if (TeSectRect(&ra, &rb, &overlap) && !TeEmptyRect(overlap))
                overlaps.push_back(overlap);
        }
    }
    out.rects.assign(overlaps.begin(), overlaps.end());
}

void TeMacSectRegionRect(TeRegion& region, const TeRect& rect)
{
    if (TeEmptyRect(rect)) {
        region.rects.clear();
        return;
    }
    // Each rectangle leaves at most one overlap, kept in its place.
    std::size_t kept = 0;
    // Compacts in place: kept never runs ahead of the rectangle being read, so a write cannot
    // destroy one still to come.
    for (const TeRect& r : region.rects) {
        TeRect overlap;
        if (TeSectRect(&r, &rect, &overlap) && !TeEmptyRect(overlap))
            region.rects[kept++] = overlap;
    }
    region.rects.resize(kept);
}

void TeMacUnionRegions(const TeRegion& a, const TeRegion& b, TeRegion& out)
{
    // Copying a into out first would wipe b when they are the same object, so this case builds the
    // union aside. Either way the lists are just joined, and shared area stays listed twice.
    if (&out == &b) {
        TeRegion result = a;
        for (const TeRect& r : b.rects)
            TeMacAddRegionRect(result, r);
        out = std::move(result);
        return;
    }
    // Into out's own room, a's rectangles first.
    if (&out != &a)
        out.rects.assign(a.rects.begin(), a.rects.end());
    for (const TeRect& r : b.rects)
        TeMacAddRegionRect(out, r);
}

void TeMacDiffRegions(const TeRegion& a, const TeRegion& b, TeRegion& out)
{
    std::vector<TeRect> pieces = a.rects;
    // Each cutter works on what the earlier ones left, and one piece can become up to four; with
    // no parts left, the piece vanishes. out is written only at the end, so it may be a or b.
    for (const TeRect& cutter : b.rects) {
        std::vector<TeRect> next;
        for (const TeRect& piece : pieces) {
            TeRect parts[4];
            const int n = TeCutRect(piece, cutter, parts);
            next.insert(next.end(), parts, parts + n);
        }
        pieces = std::move(next);
    }
    out.rects = std::move(pieces);
}

void TeMacOffsetRegion(TeRegion& region, std::int32_t dh, std::int32_t dv)
{
    for (TeRect& r : region.rects)
        TeOffsetRect(r, dh, dv);
}

void TeMacInsetRegion(TeRegion& region, std::int32_t dh, std::int32_t dv)
{
    std::vector<TeRect> kept;
    for (TeRect r : region.rects) {
        TeInsetRect(r, dh, dv);
        // An inset can leave a rectangle without width or height, or turn it inside out; both are
        // dropped, so left 5 with right 5 goes as well.
        if (r.top < r.bottom && r.left < r.right)
            kept.push_back(r);
    }
    region.rects = std::move(kept);
}

bool TeMacIsEmptyRegion(const TeRegion& region)
{
    // Also true for a list with no rectangles at all.
    return std::all_of(region.rects.begin(), region.rects.end(), [](const TeRect& r) { return TeEmptyRect(r); });
}

void TeMacClearRegion(TeRegion& region)
{
    region.rects.clear();
}

void TeMacCopyRegion(const TeRegion& from, TeRegion& to)
{
    to = from;
}

TeRect TeMacRegionBounds(const TeRegion& region)
{
    // A region without rectangles returns this zero rectangle.
    TeRect bounds{};
    for (const TeRect& r : region.rects)
        TeUnionRect(bounds, r, bounds);
    return bounds;
}

TeRect TeMacEngineRectToCG(const TeRect& rect, const TePoint* offset)
{
    TeRect out = rect;
    if (offset != nullptr)
        TeOffsetRect(out, offset->h, offset->v);
    return out;
}

std::int64_t TeRegionArea(const TeRegion& region)
{
    // Each rectangle counts only its part outside the ones before it.
    std::int64_t area = 0;
    // Keeps shared area from counting twice: two 10 by 10 rectangles sharing a 5 by 10 strip give
    // 100 and then 50, so 150. Every rectangle is cut by all earlier ones, so the cost climbs
    // steeply with long lists.
    for (std::size_t i = 0; i < region.rects.size(); ++i) {
        TeRegion piece;
        piece.rects.push_back(region.rects[i]);
        TeRegion before;
        before.rects.assign(region.rects.begin(), region.rects.begin() + static_cast<std::ptrdiff_t>(i));
        TeMacDiffRegions(piece, before, piece);
        for (const TeRect& r : piece.rects)
            area += static_cast<std::int64_t>(r.bottom - r.top) * (r.right - r.left);
    }
    return area;
}
