// How a dynamic table describes one of its columns to its delegate.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Carries a column's name and three integer settings as a value that cannot be changed through its
// interface except by assigning a whole new one.
class MQDynamicColumnInfo {
public:
    MQDynamicColumnInfo(std::string name, int32_t kind, int32_t colorFlag, int32_t width)
        : mName(std::move(name)), mKind(kind), mColorFlag(colorFlag), mWidth(width)
    {
    }

    const std::string& GetName() const { return mName; }
    int32_t GetKind() const { return mKind; }
    int32_t GetColorFlag() const { return mColorFlag; }
    int32_t GetWidth() const { return mWidth; }

    // Compares the name and all three integers, so a difference in width alone makes two
    // descriptions unequal.
    friend bool operator==(const MQDynamicColumnInfo&, const MQDynamicColumnInfo&) = default;

private:
    std::string mName;
    int32_t mKind = 0;
    int32_t mColorFlag = 0;
    int32_t mWidth = 0;
};
