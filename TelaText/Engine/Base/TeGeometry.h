// Engine points, rectangles and the scale record, with the rectangle and
// scale arithmetic shared by layout, selection, tracking and scrolling.
// Bottom and right edges are exclusive; points are vertical first.
#pragma once

#include <cstdint>

struct TePoint {
    std::int32_t v;
    std::int32_t h;
};

struct TeRect {
    std::int32_t top;
    std::int32_t left;
    std::int32_t bottom;
    std::int32_t right;
};

// Origin and scale word: high 16 bits numerator, low 16 bits (signed)
// denominator; 0 unscaled; a negative word scales by the inverse ratio of
// its negation.
struct TeScale {
    std::int32_t originV;
    std::int32_t originH;
    std::int32_t scale;
};

static_assert(sizeof(TePoint) == 8);
static_assert(sizeof(TeRect) == 16);
static_assert(sizeof(TeScale) == 12);

inline bool operator==(const TePoint& a, const TePoint& b)
{
    return a.v == b.v && a.h == b.h;
}
inline bool operator==(const TeRect& a, const TeRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
inline bool operator==(const TeScale& a, const TeScale& b)
{
    return a.originV == b.originV && a.originH == b.originH && a.scale == b.scale;
}

constexpr std::int32_t TeMakeScaleWord(std::int16_t numerator, std::int16_t denominator)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(numerator)) << 16)
                                     | static_cast<std::uint16_t>(denominator));
}

// Rectangles and points.
TePoint TeOffsetRect(TeRect& rect, std::int32_t h, std::int32_t v);
void TeInsetRect(TeRect& rect, std::int32_t h, std::int32_t v);
void TeUnionRect(const TeRect& a, const TeRect& b, TeRect& out);
void TeExtendRect(const TeRect& a, const TeRect& b, TeRect& out);
bool TeSectRect(const TeRect* a, const TeRect* b, TeRect* out);
bool TeSectRectTouching(const TeRect& a, const TeRect& b, TeRect& out);
bool TePointInRect(const TePoint& point, const TeRect& rect);
bool TePointInScaledRect(const TePoint& point, const TeRect& rect, const TePoint* inset, const TeScale* scale);
bool TeRectInRect(const TeRect& outer, const TeRect& inner);
bool TeEmptyRect(const TeRect& rect);
bool TeIsPointRect(const TeRect& rect);
std::int32_t TeDistanceToEdges(const TePoint& point, const TeRect& rect, TePoint& out);
void TeMapRect(const TeScale* scale, const TeRect& source, TeRect& out, const TePoint* offset);
std::int16_t TePinCoordinate(std::int32_t value);
void TeSortPair(std::int32_t& a, std::int32_t& b);
std::int32_t TeAbs(std::int32_t value);
bool TeAllZero(const void* words, std::int32_t byteLength);

// 16.16 fixed point; none of them saturates, a zero divisor counts as 1.
std::int32_t TeFixedRatio(std::int32_t a, std::int32_t b);
std::int32_t TeFixedMul(std::int32_t a, std::int32_t b);
std::int32_t TeFixedDiv(std::int32_t a, std::int32_t b);

// Scaling.
std::int32_t TeScaleValue(std::int32_t scale, std::int32_t origin, std::int32_t& value);
void TeScaleShort(std::int32_t scale, std::int32_t origin, std::int16_t& value);
std::int32_t TeScalePoint(const TeScale& scale, const TePoint* offset, TePoint& point);
void TeScaleRect(const TeScale& scale, const TePoint* offset, TeRect& rect);
// TeScaleRect by the inverse ratio, without an offset: a rectangle of the
// canvas back in the text's units.
void TeUnscaleRect(const TeScale& scale, TeRect& rect);
