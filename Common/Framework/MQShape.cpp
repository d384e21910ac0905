// Rectangle lists in insertion order, with stacking for line rectangles.
#include "Common/Framework/MQShape.h"

#include "Common/Framework/MQRectUtils.h"

#include <algorithm>

// Keeps a list of rectangles with a cached bounding box, which GetBounds, SetHeight and Outset use
// as stored. Methods that change rectangles therefore recalculate the box or move it along.
// StackRects called on its own changes heights without touching the box, so RecalcBounds must
// follow it.
MQShape::~MQShape() = default;

void MQShape::Clear()
{
    mRects.clear();
    mBounds = kZeroRect;
}

void MQShape::AddRect(const MQRect& rect)
{
    mRects.push_back(rect);
    // Stacking rewrites heights, so it has to come before the bounds are taken.
    if (mStack)
        StackRects();
    RecalcBounds();
}

void MQShape::AddRects(const std::vector<MQRect>& rects)
{
    for (const MQRect& r : rects)
        AddRect(r);
}

void MQShape::StackRects()
{
    // Tops at 0, 12 and 30 give heights 12 and 18; the last rectangle keeps its own. Writing i + 1
    // on the left avoids the unsigned wrap of size() - 1 on an empty list.
    for (std::size_t i = 0; i + 1 < mRects.size(); ++i)
        mRects[i].size.height = mRects[i + 1].origin.y - mRects[i].origin.y;
}

void MQShape::RecalcBounds()
{
    MQRect bounds = kZeroRect;
    for (const MQRect& r : mRects) {
        // Bounds without area are replaced, not joined, so a leading empty rectangle leaves no
        // trace; one after a real rectangle still stretches the box.
        if (bounds.size.width <= 0 || bounds.size.height <= 0) {
            bounds = r;
            continue;
        }
        const int left = std::min(bounds.origin.x, r.origin.x);
        const int top = std::min(bounds.origin.y, r.origin.y);
        const int right = std::max(bounds.origin.x + bounds.size.width, r.origin.x + r.size.width);
        const int bottom = std::max(bounds.origin.y + bounds.size.height, r.origin.y + r.size.height);
        bounds = MQRect(left, top, right - left, bottom - top);
    }
    mBounds = bounds;
}

void MQShape::SetHeight(int height)
{
    if (mRects.empty() || height == mBounds.size.height)
        return;
    if (height > mBounds.size.height) {
        mRects.back().size.height = height;
    } else {
        // With a top of 10 and a height of 20 the cut is at 30: a rectangle from 25 to 40 keeps
        // height 5, and one starting at 35 gets -5 and is erased below.
        const int cut = mBounds.origin.y + height;
        for (MQRect& r : mRects)
            r.size.height = std::min(cut, r.origin.y + r.size.height) - r.origin.y;
        // A rectangle that starts exactly at the cut has height 0 and stays.
        std::erase_if(mRects, [](const MQRect& r) { return r.size.width < 0 || r.size.height < 0; });
    }
    RecalcBounds();
}

void MQShape::Outset(int dx, int dy)
{
    const MQRect b = mBounds;
    for (MQRect& r : mRects) {
        const bool onBottom = r.origin.y + r.size.height == b.origin.y + b.size.height;
        const bool onTop = r.origin.y == b.origin.y;
        const bool onRight = r.origin.x + r.size.width == b.origin.x + b.size.width;
        const bool onLeft = r.origin.x == b.origin.x;
        // A rectangle on both the top and bottom edge grows twice: y 10, height 20 and dy 3 give y
        // 7, height 26.
        if (onBottom)
            r.size.height += dy;
        if (onTop) {
            r.origin.y -= dy;
            r.size.height += dy;
        }
        if (onRight)
            r.size.width += dx;
        if (onLeft) {
            r.origin.x -= dx;
            r.size.width += dx;
        }
    }
    RecalcBounds();
}

void MQShape::Offset(int dx, int dy)
{
    mBounds.origin.x += dx;
    mBounds.origin.y += dy;
    for (MQRect& r : mRects) {
        r.origin.x += dx;
        r.origin.y += dy;
    }
}

bool MQShape::ContainsPoint(const MQPoint& p) const
{
    return std::any_of(mRects.begin(), mRects.end(), [&p](const MQRect& r) {
        // Right and bottom edges are outside, so a point on the border of two adjacent rectangles
        // lies in only one.
        return r.origin.x <= p.x && p.x < r.origin.x + r.size.width && r.origin.y <= p.y &&
               p.y < r.origin.y + r.size.height;
    });
}

bool MQShape::Intersects(const MQRect& rect) const
{
    return std::any_of(mRects.begin(), mRects.end(), [&rect](const MQRect& r) { return RectsOverlap(r, rect); });
}
