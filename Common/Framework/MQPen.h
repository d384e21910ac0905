// What lines and frames are drawn with: a width (not scaled by the zoom),
// a colour, and a style word carried for callers.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>

class MQPen {
public:
    MQPen(const MQDimension& size, const MQColor& color, const int32_t& style);
    MQPen(int width, int height, const MQColor& color, const int32_t& style);
    // One unit wide.
    MQPen(const MQColor& color, const int32_t& style);

    // Only the width is drawn; the height is kept for callers.
    const MQDimension& GetSize() const { return mSize; }
    void SetSize(const MQDimension& size) { mSize = size; }
    const MQColor& GetColor() const { return mColor; }
    void SetColor(const MQColor& color) { mColor = color; }
    int32_t GetStyle() const { return mStyle; }
    void SetStyle(const int32_t& style) { mStyle = style; }

private:
    MQDimension mSize;
    MQColor mColor;
    int32_t mStyle = 0;
};
