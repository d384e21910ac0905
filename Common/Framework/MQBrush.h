// What areas are filled with: a colour, or no fill at all (the operations
// that fill and frame then only frame).
#pragma once

#include "Common/Framework/MQColor.h"

#include <cstdint>

class MQBrush {
public:
    // Fills with the colour.
    MQBrush(const MQColor& color, const int32_t& style);
    // Black.
    MQBrush(bool noFill, const int32_t& style);

    const MQColor& GetColor() const { return mColor; }
    bool IsNoFill() const { return mNoFill; }
    void SetNoFill(bool noFill) { mNoFill = noFill; }
    int32_t GetStyle() const { return mStyle; }
    void SetStyle(const int32_t& style) { mStyle = style; }

    // Black, no fill, style 0.
    static const MQBrush& NoFill();

private:
    MQColor mColor;
    bool mNoFill = false;
    int32_t mStyle = 0;
};
