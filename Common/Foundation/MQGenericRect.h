// A rectangle: its top-left origin followed by its size.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericPoint.h"

template <class T>
struct MQGenericRect {
    MQGenericPoint<T> origin;
    MQGenericDimension<T> size;

    constexpr MQGenericRect() = default;
    constexpr MQGenericRect(T x, T y, T width, T height) : origin(x, y), size(width, height) {}
    constexpr MQGenericRect(const MQGenericPoint<T>& o, const MQGenericDimension<T>& s) : origin(o), size(s) {}

    // Empty when either side is not positive.
    constexpr bool IsEmpty() const { return size.width <= T{} || size.height <= T{}; }

    friend constexpr bool operator==(const MQGenericRect&, const MQGenericRect&) = default;
};

using MQRect = MQGenericRect<int>;

inline constexpr MQGenericRect<int> kZeroRect{};
