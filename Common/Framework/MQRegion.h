// An area made of integer rectangles; copies share one rectangle list, so a
// change made through one copy is seen by all.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQRectList.h"

#include <vector>

class MQShape;

class MQRegion {
public:
    MQRegion();
    MQRegion(const MQRegion& other) = default;
    // Shares the list.
    explicit MQRegion(MQRectListRef list);
    explicit MQRegion(const MQRect& rect);
    MQRegion& operator=(const MQRegion& other) = default;
    virtual ~MQRegion();

    bool IsEmpty() const;
    void AddRect(const MQRect& rect);
    void SubtractRect(const MQRect& rect);
    void Subtract(const MQRegion& other);
    // Truncated to integers.
    MQRect GetBounds() const;
    std::vector<MQFloatRect> GetRects() const;

    const MQRectListRef& GetList() const { return mList; }

    // A new region holding the shape's rectangles, added in order.
    static MQRegion FromShape(const MQShape& shape);

private:
    MQRectListRef mList;
};
