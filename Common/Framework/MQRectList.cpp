// Rectangle lists over plain vectors of floating-point rectangles.
#include "Common/Framework/MQRectList.h"

#include <algorithm>

namespace {

// Does area arithmetic on lists of rectangles, which are stored as origin and size but reckoned by
// their edges. Most of it rests on RectIntersection and on RectSubtract, which cuts one rectangle
// into pieces around another. Adding a rectangle cuts the stored ones around it, so a list built
// up through RegionUnionRect has no overlaps. The functions that combine two lists gather into a
// local list and move it out last, which is why the result may be one of the inputs.
double Right(const MQFloatRect& r) { return r.origin.x + r.size.width; }
double Bottom(const MQFloatRect& r) { return r.origin.y + r.size.height; }

MQFloatRect FromEdges(double left, double top, double right, double bottom)
{
    return MQFloatRect(left, top, right - left, bottom - top);
}

MQFloatRect Union(const MQFloatRect& a, const MQFloatRect& b)
{
    return FromEdges(std::min(a.origin.x, b.origin.x), std::min(a.origin.y, b.origin.y),
                     std::max(Right(a), Right(b)), std::max(Bottom(a), Bottom(b)));
}

} // namespace

MQRectListRef RegionCreate()
{
    return std::make_shared<MQRectList>();
}

std::size_t RegionRectCount(const MQRectList& list)
{
    return list.size();
}

bool RegionIsEmpty(const MQRectList& list)
{
    return list.empty();
}

MQFloatRect RegionRectAt(const MQRectList& list, std::size_t index)
{
    return index < list.size() ? list[index] : MQFloatRect();
}

MQFloatRect RegionBounds(const MQRectList& list)
{
    if (list.empty())
        return MQFloatRect();
    // Starts from the first rectangle, as a zero one would stretch the bounds to the point 0, 0.
    MQFloatRect bounds = list.front();
    for (const MQFloatRect& r : list)
        bounds = Union(bounds, r);
    return bounds;
}

void RegionClear(MQRectList& list)
{
    list.clear();
}

void RegionSetRect(MQRectList& list, const MQFloatRect& rect)
{
    list.clear();
    RegionUnionRect(list, rect);
}

void RegionCopy(const MQRectList& from, MQRectList& to)
{
    if (&from != &to)
        to = from;
}

MQFloatRect RectIntersection(const MQFloatRect& a, const MQFloatRect& b)
{
    const double left = std::max(a.origin.x, b.origin.x);
    const double top = std::max(a.origin.y, b.origin.y);
    const double right = std::min(Right(a), Right(b));
    const double bottom = std::min(Bottom(a), Bottom(b));
    // Rectangles that only touch share no area: spans 0 to 10 and 10 to 20 give left 10 and right
    // 10, hence the zero rectangle.
    if (a.IsEmpty() || b.IsEmpty() || right <= left || bottom <= top)
        return MQFloatRect();
    return FromEdges(left, top, right, bottom);
}

bool RectContainsRect(const MQFloatRect& outer, const MQFloatRect& inner)
{
    // Shared edges count as inside, so a rectangle with an area contains itself.
    return !outer.IsEmpty() && inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           Right(inner) <= Right(outer) && Bottom(inner) <= Bottom(outer);
}

bool RectContainsPoint(const MQFloatRect& rect, const MQFloatPoint& point)
{
    // A point on the seam of two neighbours belongs to one of them only: x 10 is in the span 10 to
    // 20 but not in 0 to 10.
    return point.x >= rect.origin.x && point.x < Right(rect) && point.y >= rect.origin.y && point.y < Bottom(rect);
}

std::vector<MQFloatRect> RectSubtract(const MQFloatRect& a, const MQFloatRect& b)
{
    std::vector<MQFloatRect> pieces;
    if (a.IsEmpty())
        return pieces;
    // Cutting by the overlap instead of by b itself keeps the pieces within a.
    const MQFloatRect cut = RectIntersection(a, b);
    if (cut.IsEmpty()) {
        pieces.push_back(a);
        return pieces;
    }
    // Drops pieces without area, as when the cut reaches an edge of a. Taking x 2 to 6, y 2 to 6
    // out of a 10 by 10 square at 0, 0 leaves bands of area 20 above and 40 below, then 8 on the
    // left and 16 on the right: 84, which is 100 less the 16 cut out.
    auto keep = [&pieces](const MQFloatRect& r) {
        if (!r.IsEmpty())
            pieces.push_back(r);
    };
    // Full-width bands above and below the cut, then the parts beside it.
    keep(FromEdges(a.origin.x, a.origin.y, Right(a), cut.origin.y));
    keep(FromEdges(a.origin.x, Bottom(cut), Right(a), Bottom(a)));
    keep(FromEdges(a.origin.x, cut.origin.y, cut.origin.x, Bottom(cut)));
    keep(FromEdges(Right(cut), cut.origin.y, Right(a), Bottom(cut)));
    return pieces;
}

void RegionUnionRect(MQRectList& list, const MQFloatRect& rect)
{
    if (rect.IsEmpty())
        return;
    if (list.empty()) {
        list.push_back(rect);
        return;
    }
    for (const MQFloatRect& stored : list) {
        if (RectContainsRect(stored, rect))
            return;
    }
    MQRectList result;
    // Only an estimate: one stored rectangle may turn into four pieces, and the vector grows if
    // need be.
    result.reserve(list.size() + 4);
    // A stored rectangle that lies wholly under the new one yields no pieces and so disappears.
    for (const MQFloatRect& stored : list) {
        for (const MQFloatRect& piece : RectSubtract(stored, rect))
            result.push_back(piece);
    }
    result.push_back(rect);
    list = std::move(result);
}

void RegionSubtractRect(MQRectList& list, const MQFloatRect& rect)
{
    if (list.empty())
        return;
    // A cut that covers the bounds covers every stored rectangle, so there is nothing to piece
    // together.
    if (RectContainsRect(rect, RegionBounds(list))) {
        list.clear();
        return;
    }
    MQRectList result;
    for (const MQFloatRect& stored : list) {
        for (const MQFloatRect& piece : RectSubtract(stored, rect))
            result.push_back(piece);
    }
    list = std::move(result);
}

void RegionOffset(MQRectList& list, int dx, int dy)
{
    for (MQFloatRect& r : list) {
        r.origin.x += dx;
        r.origin.y += dy;
    }
}

void RegionInset(MQRectList& list, int dx, int dy)
{
    // Each rectangle is inset by itself, not the outline of the whole area, so gaps open along
    // edges that neighbours share. With dx 2 a width of 10 becomes 6, and a width of 4 becomes 0
    // and is dropped below.
    for (MQFloatRect& r : list) {
        r.origin.x += dx;
        r.origin.y += dy;
        r.size.width -= 2.0 * dx;
        r.size.height -= 2.0 * dy;
    }
    std::erase_if(list, [](const MQFloatRect& r) { return r.IsEmpty(); });
}

void RegionUnion(const MQRectList& first, const MQRectList& second, MQRectList& result)
{
    // Rectangles of the second list go in whole and displace parts of the first, unless a single
    // stored one already covers them.
    MQRectList combined = first;
    for (const MQFloatRect& r : second)
        RegionUnionRect(combined, r);
    result = std::move(combined);
}

void RegionIntersect(const MQRectList& first, const MQRectList& second, MQRectList& result)
{
    MQRectList combined;
    for (const MQFloatRect& s : first) {
        for (const MQFloatRect& t : second) {
            const MQFloatRect overlap = RectIntersection(s, t);
            // Overlaps found for different pairs may cover each other when an input list overlaps
            // itself, so they are added as a union and not just appended.
            if (!overlap.IsEmpty())
                RegionUnionRect(combined, overlap);
        }
    }
    result = std::move(combined);
}

void RegionDifference(const MQRectList& first, const MQRectList& second, MQRectList& result)
{
    // Each rectangle is cut by every rectangle of the second list in turn, so
    // the result is the true difference whatever the second list holds.
    MQRectList pieces;
    for (const MQFloatRect& s : first) {
        // What is left of s so far. The span 0 to 10 cut by 0 to 4 becomes 4 to 10, and cut by 8
        // to 10 it becomes 4 to 8.
        MQRectList remainder{s};
        for (const MQFloatRect& t : second) {
            MQRectList next;
            for (const MQFloatRect& r : remainder) {
                for (const MQFloatRect& piece : RectSubtract(r, t))
                    next.push_back(piece);
            }
            remainder = std::move(next);
        }
        pieces.insert(pieces.end(), remainder.begin(), remainder.end());
    }
    result = std::move(pieces);
}

bool RegionContainsPoint(const MQRectList& list, const MQFloatPoint& point)
{
    return std::any_of(list.begin(), list.end(),
                       [&point](const MQFloatRect& r) { return RectContainsPoint(r, point); });
}
