// Integer rectangle helpers shared by drawing and layout: intersection,
// overlap, and scaling by a zoom factor edge by edge.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

// Every edge of inner on or inside outer's.
bool RectContains(const MQRect& outer, const MQRect& inner);
// When one contains the other, the inner one; otherwise the common part,
// with a width or height of 0 or less when the two do not meet.
MQRect IntersectRects(const MQRect& a, const MQRect& b);
// The smallest rectangle holding both; an empty one adds nothing.
MQRect UnionRects(const MQRect& a, const MQRect& b);
// Rectangles that only touch do not overlap; a side of 0 never overlaps.
bool RectsOverlap(const MQRect& a, const MQRect& b);
// A negative width or height moves the origin by it and turns positive.
MQRect NormalizeRect(const MQRect& rect);
// Each edge is scaled and rounded half up on its own, so that adjacent
// rectangles stay adjacent at every zoom.
MQRect ScaleRect(const MQRect& rect, double factor);
MQPoint ScalePoint(const MQPoint& point, double factor);
