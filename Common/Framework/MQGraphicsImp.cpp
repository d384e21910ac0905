// The operations every implementation shares unless it overrides them.
#include "Common/Framework/MQGraphicsImp.h"

MQGraphicsImp::~MQGraphicsImp() = default;

void MQGraphicsImp::DrawLines(const SegmentList& segments, const MQPen& pen)
{
    // An empty list draws nothing; the work goes through the virtual DrawLine.
    for (const auto& [from, to] : segments)
        DrawLine(from, to, pen);
}

void MQGraphicsImp::DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment,
                                    const MQFontSpec& font, int32_t)
{
    DrawTextInRect(text, rect, alignment, font, false);
}

MQRect MQGraphicsImp::GetRotatedTextRect(int left, int top, int right, int bottom, const MQDimension&)
{
    // MQRect takes a width and a height, not edges: left 10 and right 50 give a width of 40.
    return MQRect(left, top, right - left, bottom - top);
}
