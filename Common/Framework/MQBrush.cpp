// Brushes.
#include "Common/Framework/MQBrush.h"

// Pairs a colour with a style and a no-fill flag; NoFill shares one constant instance.
MQBrush::MQBrush(const MQColor& color, const int32_t& style) : mColor(color), mStyle(style) {}

MQBrush::MQBrush(bool noFill, const int32_t& style) : mColor(MQColor::kBlack), mNoFill(noFill), mStyle(style) {}

const MQBrush& MQBrush::NoFill()
{
    static const MQBrush brush(true, 0);
    return brush;
}
