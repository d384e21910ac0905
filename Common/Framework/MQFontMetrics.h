// Ascent, descent (positive) and leading of a font; the height leaves the
// leading out.
#pragma once

#include <cstdint>

class MQFontMetrics {
public:
    constexpr MQFontMetrics() = default;
    constexpr MQFontMetrics(int32_t ascent, int32_t descent, int32_t leading)
        : mAscent(ascent), mDescent(descent), mLeading(leading)
    {
    }

    constexpr int32_t GetAscent() const { return mAscent; }
    constexpr int32_t GetDescent() const { return mDescent; }
    constexpr int32_t GetLeading() const { return mLeading; }
    constexpr int32_t GetHeight() const { return mAscent + mDescent; }

    friend constexpr bool operator==(const MQFontMetrics&, const MQFontMetrics&) = default;

private:
    int32_t mAscent = 0;
    int32_t mDescent = 0;
    int32_t mLeading = 0;
};
