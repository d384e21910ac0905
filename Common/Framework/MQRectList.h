// Rectangle lists: areas held as floating-point rectangles, kept free of
// overlaps as rectangles are added. The regions of the framework and of the
// text engine's platform layer are built on these functions.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstddef>
#include <memory>
#include <vector>

using MQFloatPoint = MQGenericPoint<double>;
using MQFloatRect = MQGenericRect<double>;
using MQRectList = std::vector<MQFloatRect>;
// Lists are shared by reference: every holder sees the same rectangles.
using MQRectListRef = std::shared_ptr<MQRectList>;

MQRectListRef RegionCreate();

std::size_t RegionRectCount(const MQRectList& list);
bool RegionIsEmpty(const MQRectList& list);
// The zero rectangle for an index outside the list.
MQFloatRect RegionRectAt(const MQRectList& list, std::size_t index);
// Union of every rectangle; the zero rectangle for an empty list.
MQFloatRect RegionBounds(const MQRectList& list);
void RegionClear(MQRectList& list);
// The list then holds the one rectangle (nothing when it has no area).
void RegionSetRect(MQRectList& list, const MQFloatRect& rect);
void RegionCopy(const MQRectList& from, MQRectList& to);

// Stores the rectangle whole and cuts the stored ones around it; a rectangle
// that a stored one already covers, or that has no area, changes nothing.
void RegionUnionRect(MQRectList& list, const MQFloatRect& rect);
void RegionSubtractRect(MQRectList& list, const MQFloatRect& rect);
void RegionOffset(MQRectList& list, int dx, int dy);
// Negative amounts grow the rectangles; rectangles inset to nothing are dropped.
void RegionInset(MQRectList& list, int dx, int dy);

// The result may be one of the inputs; its contents are replaced.
void RegionUnion(const MQRectList& first, const MQRectList& second, MQRectList& result);
void RegionIntersect(const MQRectList& first, const MQRectList& second, MQRectList& result);
// The area of the first list outside the second, as pieces of the first
// list's rectangles in their order.
void RegionDifference(const MQRectList& first, const MQRectList& second, MQRectList& result);

// Left and top edges are inside a rectangle, right and bottom edges outside.
bool RegionContainsPoint(const MQRectList& list, const MQFloatPoint& point);
bool RectContainsPoint(const MQFloatRect& rect, const MQFloatPoint& point);

// The intersection, or an empty rectangle when the two do not overlap.
MQFloatRect RectIntersection(const MQFloatRect& a, const MQFloatRect& b);
// True when inner lies wholly inside outer.
bool RectContainsRect(const MQFloatRect& outer, const MQFloatRect& inner);
// The pieces of a outside b, at most four, not overlapping: the band above
// b, the band below it, then the parts left and right of it.
std::vector<MQFloatRect> RectSubtract(const MQFloatRect& a, const MQFloatRect& b);
