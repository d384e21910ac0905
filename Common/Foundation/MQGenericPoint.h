// A point in integer (or other) coordinates; y grows downward in every view.
#pragma once

template <class T>
struct MQGenericPoint {
    T x{};
    T y{};

    constexpr MQGenericPoint() = default;
    constexpr MQGenericPoint(T px, T py) : x(px), y(py) {}

    friend constexpr bool operator==(const MQGenericPoint&, const MQGenericPoint&) = default;
};

using MQPoint = MQGenericPoint<int>;

inline constexpr MQGenericPoint<int> kZeroPoint{};
