// One end of a selection range as the record's selection list holds it, and
// the (start, end) pairs that ranges are listed as.
#pragma once

#include <cstdint>

struct TeSelectPoint {
    std::int32_t offset;
    std::int32_t unit_start;
    std::int32_t unit_end;
    std::int32_t point_v;
    std::int32_t point_h;
    std::uint16_t line_index;
    std::uint16_t flags;
    std::int32_t line_start;
    std::int32_t horizontal;
    std::int32_t remembered_horizontal;
};
static_assert(sizeof(TeSelectPoint) == 36);

// Selection point flags.
constexpr std::uint16_t kTeSelectLocate = 0x1;
constexpr std::uint16_t kTeSelectLineEndSide = 0x2;
constexpr std::uint16_t kTeSelectColumn = 0x4;
constexpr std::uint16_t kTeSelectGranular = 0x10;

// A point at an offset that must be located before use.
inline TeSelectPoint TeNewSelectPoint(std::int32_t offset)
{
    TeSelectPoint point{};
    point.offset = offset;
    point.unit_start = offset;
    point.unit_end = offset;
    point.flags = kTeSelectLocate;
    return point;
}

struct TeSelectPair {
    std::int32_t start;
    std::int32_t end;
};
static_assert(sizeof(TeSelectPair) == 8);
