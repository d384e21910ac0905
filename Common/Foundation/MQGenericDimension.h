// A width and a height.
#pragma once

// Holds two values of one type that start at zero and compare member by member, with a short name
// for the int form.
template <class T>
struct MQGenericDimension {
    T width{};
    T height{};

    constexpr MQGenericDimension() = default;
    constexpr MQGenericDimension(T w, T h) : width(w), height(h) {}

    friend constexpr bool operator==(const MQGenericDimension&, const MQGenericDimension&) = default;
};

using MQDimension = MQGenericDimension<int>;

inline constexpr MQGenericDimension<int> kZeroDimension{};
