// Integer rectangle helpers.
#include "Common/Framework/MQRectUtils.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Computes with integer rectangles held as origin and size, whose far edges are found by addition.
// IntersectRects uses RectContains as a shortcut, and ScaleRect ends in NormalizeRect so that a
// flipped rectangle comes out with its origin at the lower edges. Arguments are left unchanged and
// results are returned by value.
bool RectContains(const MQRect& outer, const MQRect& inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

MQRect IntersectRects(const MQRect& a, const MQRect& b)
{
    if (RectContains(b, a))
        return a;
    if (RectContains(a, b))
        return b;
    // Nothing is clamped from here on: the spans 0 to 10 and 15 to 20 give x 15 and width -5, so a
    // size of zero or less means there is no common area.
    const int x = std::max(a.origin.x, b.origin.x);
    const int y = std::max(a.origin.y, b.origin.y);
    const int right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const int bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return MQRect(x, y, right - x, bottom - y);
}

MQRect UnionRects(const MQRect& a, const MQRect& b)
{
    // An empty rectangle must not stretch the result to its origin; when both are empty, b comes
    // back.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int x = std::min(a.origin.x, b.origin.x);
    const int y = std::min(a.origin.y, b.origin.y);
    const int right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const int bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return MQRect(x, y, right - x, bottom - y);
}

bool RectsOverlap(const MQRect& a, const MQRect& b)
{
    // The comparisons below would accept a rectangle of zero width inside another: for x 5, width
    // 0 in the span 0 to 10, both 0 < 5 and 5 < 10 hold.
    if (a.size.width == 0 || a.size.height == 0 || b.size.width == 0 || b.size.height == 0)
        return false;
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

MQRect NormalizeRect(const MQRect& rect)
{
    MQRect r = rect;
    // The span stays the same and only the origin moves: x 10 with width -4 becomes x 6 with width
    // 4.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

MQRect ScaleRect(const MQRect& rect, double factor)
{
    // At 100 % (a page's drawing mostly is) each edge rounds to itself,
    // unless the far edge lies past the ints and saturates.
    if (factor == 1.0) {
        // Added in 64 bits, so the range test itself cannot overflow.
        const std::int64_t right = std::int64_t{rect.origin.x} + rect.size.width;
        const std::int64_t bottom = std::int64_t{rect.origin.y} + rect.size.height;
        if (right >= INT_MIN && right <= INT_MAX && bottom >= INT_MIN && bottom <= INT_MAX)
            return NormalizeRect(rect);
    }
    const int left = RoundToInt(rect.origin.x * factor);
    const int top = RoundToInt(rect.origin.y * factor);
    // The far edge is scaled, not the width, so that neighbours still meet after rounding: at 0.3
    // the span 8 to 12 becomes 2 to 4, and a rectangle starting at 12 starts at 4 too. The sum is
    // made in double because it may not fit an int.
    const int right = RoundToInt((static_cast<double>(rect.origin.x) + rect.size.width) * factor);
    const int bottom = RoundToInt((static_cast<double>(rect.origin.y) + rect.size.height) * factor);
    return NormalizeRect(MQRect(left, top, right - left, bottom - top));
}

MQPoint ScalePoint(const MQPoint& point, double factor)
{
    return MQPoint(RoundToInt(point.x * factor), RoundToInt(point.y * factor));
}
