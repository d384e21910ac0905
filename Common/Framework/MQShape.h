// A list of integer rectangles in insertion order with their bounds; line
// rectangles can be stacked so that each reaches down to the next.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <vector>

class MQShape {
public:
    MQShape() = default;
    virtual ~MQShape();

    void Clear();
    // With stacking on, every rectangle but the last then reaches the next one's top.
    void AddRect(const MQRect& rect);
    void AddRects(const std::vector<MQRect>& rects);
    void StackRects();
    void RecalcBounds();

    const MQRect& GetBounds() const { return mBounds; }
    std::vector<MQRect> GetRects() const { return mRects; }
    bool IsStacking() const { return mStack; }
    void SetStacking(bool stack) { mStack = stack; }

    // Taller: the last rectangle takes the height; shorter: every rectangle
    // is cut at the bounds' top plus the height.
    void SetHeight(int height);
    // Grows the rectangles that lie on the bounds' edges outward.
    void Outset(int dx, int dy);
    void Offset(int dx, int dy);
    bool ContainsPoint(const MQPoint& point) const;
    bool Intersects(const MQRect& rect) const;

    // The stacking flag is not compared.
    friend bool operator==(const MQShape& a, const MQShape& b)
    {
        return a.mRects == b.mRects && a.mBounds == b.mBounds;
    }

private:
    std::vector<MQRect> mRects;
    MQRect mBounds;
    bool mStack = true;
};
