// A range of offsets: start, and the end one past the last offset.
#pragma once

template <class T>
struct MQGenericRange {
    T start{};
    T end{};

    constexpr MQGenericRange() = default;
    constexpr MQGenericRange(T s, T e) : start(s), end(e) {}

    friend constexpr bool operator==(const MQGenericRange&, const MQGenericRange&) = default;
};

using MQRange = MQGenericRange<int>;
