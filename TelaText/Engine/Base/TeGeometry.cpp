// Rectangle and scale arithmetic of the engine.
#include "TelaText/Engine/Base/TeGeometry.h"

#include <algorithm>
#include <cstring>

namespace {

// Coordinates come from stored documents too: arithmetic on them wraps
// instead of overflowing.
std::int32_t Add(std::int32_t a, std::int32_t b)
{
    // Unsigned sums wrap modulo 2^32, where signed overflow would be undefined: 2147483647 + 1
    // gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Sub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

TeRect Hull(const TeRect& a, const TeRect& b)
{
    return TeRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                  std::max(a.right, b.right)};
}

} // namespace

TePoint TeOffsetRect(TeRect& rect, std::int32_t h, std::int32_t v)
{
    if (h != 0) {
        rect.left = Add(rect.left, h);
        rect.right = Add(rect.right, h);
    }
    if (v != 0) {
        rect.top = Add(rect.top, v);
        rect.bottom = Add(rect.bottom, v);
    }
    return TePoint{v, h};
}

void TeInsetRect(TeRect& rect, std::int32_t h, std::int32_t v)
{
    // Positive amounts shrink the rectangle from both sides and negative ones grow it: left 0 and
    // right 10 inset by 2 become 2 and 8.
    rect.left = Add(rect.left, h);
    rect.right = Sub(rect.right, h);
    rect.top = Add(rect.top, v);
    rect.bottom = Sub(rect.bottom, v);
}

void TeUnionRect(const TeRect& a, const TeRect& b, TeRect& out)
{
    // Hull returns a new value before the assignment, so out may be the same object as a or b.
    if (TeIsPointRect(a))
        out = b;
    else if (!TeEmptyRect(b))
        out = Hull(a, b);
    else
        out = a;
}

void TeExtendRect(const TeRect& a, const TeRect& b, TeRect& out)
{
    // Differs from TeUnionRect in b: one with a single zero dimension, such as a zero-width strip,
    // still stretches the result.
    if (TeIsPointRect(a))
        out = b;
    else if (!TeIsPointRect(b))
        out = Hull(a, b);
    else
        out = a;
}

bool TeSectRect(const TeRect* a, const TeRect* b, TeRect* out)
{
    // A null rectangle sets no limit: the other one is copied out as it is and the answer is true,
    // even if that one is empty.
    if (b == nullptr) {
        if (a != nullptr && out != nullptr)
            *out = *a;
        return true;
    }
    if (a == nullptr) {
        if (out != nullptr)
            *out = *b;
        return true;
    }
    // Strict comparisons, so a bottom of 10 and a top of 10 do not meet. On false, out is left
    // unchanged.
    if (!(a->top < b->bottom && b->top < a->bottom && a->left < b->right && b->left < a->right))
        return false;
    if (out != nullptr)
        *out = TeRect{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
                      std::min(a->right, b->right)};
    return true;
}

bool TeSectRectTouching(const TeRect& a, const TeRect& b, TeRect& out)
{
    // Vertically the two must truly overlap, but horizontally a shared edge is enough: an a ending
    // at 10 meets a b starting at 10.
    if (a.top >= b.bottom || b.top >= a.bottom || b.right < a.left || a.right < b.left)
        return false;
    const TeRect overlap{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                         std::min(a.right, b.right)};
    out.top = overlap.top;
    out.bottom = overlap.bottom;
    if (TeSectRect(&a, &b, nullptr)) {
        out.left = overlap.left;
        out.right = overlap.right;
    } else {
        const std::int32_t edge = a.left == b.left ? a.left : a.right;
        out.left = edge;
        out.right = edge;
    }
    return true;
}

bool TePointInRect(const TePoint& point, const TeRect& rect)
{
    // Top and left are inside, bottom and right outside, so a point on the border of two adjoining
    // rectangles belongs to just one.
    return rect.top <= point.v && point.v < rect.bottom && rect.left <= point.h && point.h < rect.right;
}

bool TePointInScaledRect(const TePoint& point, const TeRect& rect, const TePoint* inset, const TeScale* scale)
{
    // Works on a copy, scaled first and inset afterwards, so the inset counts in scaled units and
    // is not itself scaled.
    TeRect r = rect;
    if (scale != nullptr)
        TeScaleRect(*scale, nullptr, r);
    if (inset != nullptr)
        TeInsetRect(r, inset->h, inset->v);
    return TePointInRect(point, r);
}

bool TeRectInRect(const TeRect& outer, const TeRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && outer.right >= inner.right
           && outer.bottom >= inner.bottom;
}

bool TeEmptyRect(const TeRect& rect)
{
    // One zero dimension is enough here, while TeIsPointRect needs both. Only equality is tested,
    // so reversed edges do not count as empty.
    return rect.top == rect.bottom || rect.left == rect.right;
}

bool TeIsPointRect(const TeRect& rect)
{
    return rect.top == rect.bottom && rect.left == rect.right;
}

std::int32_t TeDistanceToEdges(const TePoint& point, const TeRect& rect, TePoint& out)
{
    // Each component of out is a distance, not a position, to the nearer of two opposite edges: v
    // 12 between 0 and 20 gives 8. The return value is the vertical one alone.
    out.h = std::min(TeAbs(Sub(point.h, rect.left)), TeAbs(Sub(point.h, rect.right)));
    out.v = std::min(TeAbs(Sub(point.v, rect.top)), TeAbs(Sub(point.v, rect.bottom)));
    return out.v;
}

void TeMapRect(const TeScale* scale, const TeRect& source, TeRect& out, const TePoint* offset)
{
    out = source;
    // The offset goes in before scaling, and TeScaleRect gets it too, so that it can be taken off
    // and scaled about 0. At 2:1 with origin 0, left 10 and offset 5 give 15, then (15 - 5) * 2 +
    // 10 = 30.
    if (offset != nullptr)
        TeOffsetRect(out, offset->h, offset->v);
    if (scale != nullptr)
        TeScaleRect(*scale, offset, out);
}

std::int16_t TePinCoordinate(std::int32_t value)
{
    // Pinned before narrowing: 40000 becomes 16380, where a bare cast would give a negative
    // number.
    return static_cast<std::int16_t>(std::clamp(value, -16380, 16380));
}

void TeSortPair(std::int32_t& a, std::int32_t& b)
{
    if (a > b)
        std::swap(a, b);
}

std::int32_t TeAbs(std::int32_t value)
{
    // The wrapping subtraction leaves the lowest 32-bit value as it is, so the result can still be
    // negative there.
    return value < 0 ? Sub(0, value) : value;
}

bool TeAllZero(const void* words, std::int32_t byteLength)
{
    const auto* bytes = static_cast<const unsigned char*>(words);
    // Looks at whole 16-bit words, so an odd last byte is not examined, and a length of 0 or less
    // answers true. The memcpy avoids a misaligned read.
    for (std::int32_t i = 0; i + 1 < byteLength; i += 2) {
        std::uint16_t w;
        std::memcpy(&w, bytes + i, 2);
        if (w != 0)
            return false;
    }
    return true;
}

std::int32_t TeFixedRatio(std::int32_t a, std::int32_t b)
{
    // Only the low 16 bits count, read as signed. The result is 16.16 fixed point: 3 over 2 gives
    // 98304, and a zero divisor is taken as 1.
    const double na = static_cast<std::int16_t>(a & 0xFFFF);
    double nb = static_cast<std::int16_t>(b & 0xFFFF);
    if (nb == 0)
        nb = 1;
    // Through 64 bits: -32768 / -1 lies just past the 32-bit range.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(na / nb * 65536.0 + 0.5));
}

std::int32_t TeFixedMul(std::int32_t a, std::int32_t b)
{
    // Adding half a unit before the shift rounds to nearest: 3 times 0x8000 (one half) is 98304,
    // plus 32768 is 131072, which gives 2.
    const std::int64_t product = static_cast<std::int64_t>(a) * b + 0x8000;
    return static_cast<std::int32_t>(product >> 16);
}

std::int32_t TeFixedDiv(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        b = 1;
    // Half the divisor is added for rounding: 5 over 0x20000 (2.0) is (327680 + 65536) / 131072 =
    // 3.
    const std::int64_t n = static_cast<std::int64_t>(a) * 65536 + (b >> 1);
    return static_cast<std::int32_t>(n / b);
}

std::int32_t TeScaleValue(std::int32_t scale, std::int32_t origin, std::int32_t& value)
{
    // A scale of 0 means no scaling, and value stays untouched.
    if (scale == 0)
        return 0;
    // Mirrors the origin for negative values, so both signs scale alike: at 2:1 with origin 4, 10
    // becomes 16 and -10 becomes -16.
    if (value < 0)
        origin = Sub(0, origin);
    const std::int32_t relative = Sub(value, origin);
    const bool inverse = scale < 0;
    // The scale packs numerator and denominator in its high and low words, and a negative one asks
    // for the inverse. 0x00030002 turns 10 into 15, and its negation turns 15 back into 10.
    // Negating as unsigned avoids signed overflow.
    const std::uint32_t word = inverse ? 0u - static_cast<std::uint32_t>(scale) : static_cast<std::uint32_t>(scale);
    const std::int32_t ratio = TeFixedRatio(static_cast<std::int32_t>(word >> 16), static_cast<std::int32_t>(word & 0xFFFF));
    const std::int32_t scaled = inverse ? TeFixedDiv(relative, ratio) : TeFixedMul(ratio, relative);
    value = Add(scaled, origin);
    return value;
}

void TeScaleShort(std::int32_t scale, std::int32_t origin, std::int16_t& value)
{
    (void)origin; // short values are always scaled about 0
    std::int32_t wide = value;
    TeScaleValue(scale, 0, wide);
    value = static_cast<std::int16_t>(wide & 0xFFFF);
}

std::int32_t TeScalePoint(const TeScale& scale, const TePoint* offset, TePoint& point)
{
    if (scale.scale == 0)
        return 0;
    // Taking the offset off first keeps it out of the scaling about the origin; it is scaled
    // separately about 0 and added back below.
    if (offset != nullptr) {
        point.v = Sub(point.v, offset->v);
        point.h = Sub(point.h, offset->h);
    }
    TeScaleValue(scale.scale, scale.originH, point.h);
    TeScaleValue(scale.scale, scale.originV, point.v);
    if (offset != nullptr) {
        TePoint moved = *offset;
        TeScaleValue(scale.scale, 0, moved.h);
        TeScaleValue(scale.scale, 0, moved.v);
        point.v = Add(point.v, moved.v);
        point.h = Add(point.h, moved.h);
    }
    return 1;
}

void TeScaleRect(const TeScale& scale, const TePoint* offset, TeRect& rect)
{
    if (scale.scale == 0)
        return;
    // Each edge is scaled on its own, so rectangles sharing an edge still share it after rounding.
    TePoint topLeft{rect.top, rect.left};
    TePoint bottomRight{rect.bottom, rect.right};
    TeScalePoint(scale, offset, topLeft);
    TeScalePoint(scale, offset, bottomRight);
    rect = TeRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void TeUnscaleRect(const TeScale& scale, TeRect& rect)
{
    TeScale inverse = scale;
    // Negating the scale selects the inverse ratio. Rounding can keep the round trip from being
    // exact: at 1:2 an edge at 5 scales to 3, and unscaling gives 6.
    inverse.scale = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(scale.scale));
    TeScaleRect(inverse, nullptr, rect);
}
