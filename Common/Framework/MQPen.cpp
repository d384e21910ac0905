// Pens.
#include "Common/Framework/MQPen.h"

// Fills a pen's size, colour and style; the three constructors differ only in how the size is
// given.
MQPen::MQPen(const MQDimension& size, const MQColor& color, const int32_t& style)
    : mSize(size), mColor(color), mStyle(style)
{
}

MQPen::MQPen(int width, int height, const MQColor& color, const int32_t& style)
    : mSize(width, height), mColor(color), mStyle(style)
{
}

MQPen::MQPen(const MQColor& color, const int32_t& style) : mSize(1, 1), mColor(color), mStyle(style) {}
