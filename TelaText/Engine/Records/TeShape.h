// Engine shapes: a block of rectangles whose element 0 is the bounds and
// elements 1 and up are the rectangles.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"

#include <cstdint>

struct TeMemGlobals;

// A new shape of two elements (bounds and one rectangle, both the given
// rectangle or zero), growth extra 8.
TeMemRef TeNewShape(TeMemGlobals& globals, const TeRect* rect);
void TeSetShapeRect(TeMemRef shape, const TeRect* rect);
// Bounds = union of the rectangles that have an area, from zero bounds;
// fewer than two elements reset the shape to two zero elements.
void TeRecalcShapeBounds(TeMemRef shape);
bool TeIsEmptyShape(TeMemRef shape);
void TeDisposeShape(TeMemRef shape);
TeRect TeGetShapeBounds(TeMemRef shape);
std::int32_t TeShapeRectCount(TeMemRef shape);
// Moves every element, bounds included; nothing when both amounts are 0.
void TeOffsetShape(TeMemRef shape, std::int32_t h, std::int32_t v);

struct TeSelectPair;

// The pieces of r outside c (above, left, right, below; empty ones left
// out): none when c holds r, r itself when they do not meet.
int TeCutRect(const TeRect& r, const TeRect& c, TeRect out[4]);

// Set operations; after each, element 0 is the union of the rectangles.
bool TeEqualShapes(TeMemRef a, TeMemRef b);
void TeAddRectToShape(TeMemRef shape, const TeRect& rect);
// Adds the rectangle so that no two rectangles of the shape overlap.
void TeUnionRectIntoShape(TeMemRef shape, const TeRect& rect);
// True when some rectangle of a meets one of b; out (when given) becomes
// the shape of all such overlaps.
bool TeSectShapes(TeMemRef a, TeMemRef b, TeMemRef out);
// out becomes the parts of b's rectangles outside a's rectangles.
void TeDiffShapes(TeMemRef a, TeMemRef b, TeMemRef out);
// Moves the edges inward, except inner edges (ones lying on the opposite
// edge of some rectangle of the shape); the bounds stay.
void TeInsetShape(TeMemRef shape, std::int32_t h, std::int32_t v);

// Queries: 1-based indexes of rectangles, 0 when none.
std::int32_t TeFindRectInShape(TeMemRef shape, const TeRect& rect, const TePoint* offset, TeRect* overlap);
std::int32_t TeFirstTouchingRect(TeMemRef shape, const TeRect& rect, TeRect* out);
std::int32_t TeFindRectMeeting(TeMemRef shape, const TeRect& rect, TeRect* out);
std::int32_t TePointInShape(TeMemRef shape, const TePoint& point, const TePoint* offset, const TePoint* inset,
                            const TeScale* scale);

// Layout bits of a page area.
constexpr std::uint32_t kTeShapeSeveral = 0x01;
constexpr std::uint32_t kTeShapeWidthsDiffer = 0x02;
constexpr std::uint32_t kTeShapeColumns = 0x04;
constexpr std::uint32_t kTeShapeOverlapping = 0x08;
constexpr std::uint32_t kTeShapeTouching = 0x10;
std::uint32_t TeShapeKind(TeMemRef shape);

// Repeating page areas: the pattern index of page rectangle index, and the
// (vertical, horizontal) offset of its repeat.
std::int32_t TeRepeatIndex(TeMemRef record, std::int32_t index, TePoint* offset);
std::int32_t TePageIndexAt(TeMemRef record, const TePoint& point, std::int32_t* page, TePoint& offset);

// Fits a line rectangle into stacked rectangles from rectangle index (0-based)
// on; true when its height is covered at least minimum wide.
bool TeFitRectInColumn(TeMemRef shape, TeRect& rect, std::int32_t minimumWidth, std::int32_t& index,
                       const TePoint& offset);
// The exclusion spans a line meets, into a block of rectangles ending with
// an end marker; narrows the line where too little room is left beside a
// span. Answers the number of spans.
constexpr std::int32_t kTeGapEndMarker = 0x7FFFFFF0;
std::int32_t TeExclusionGaps(TeMemRef record, TeRect& line, std::int32_t minimumWidth, std::int32_t& top,
                             std::int32_t keyOffset, TeMemRef gaps);
// The area hook over the shape: verb 0 with the bounds (clipped), verb 2 for
// each rectangle meeting the clip, verb 1 with the bounds.
void TeWalkShapeRects(TeMemRef record, TeMemRef shape, const void* argument, const void* context,
                      const TeRect* clip);
void TeScaleShapeBy(TeMemRef record, TeMemRef shape, std::int16_t numerator, std::int16_t denominator);
void TeScaleShape(TeMemRef shape, const TeScale& scale);

// Anchored exclusion rectangles: each rectangle anchored at the line's
// first offset moves vertically to top; when one moved, the exclusion
// area's bounds are recomputed and the change is noted (device flag 4,
// second flag word 0x400000). True when one moved.
bool TeMoveAnchoredExclusion(TeMemRef record, std::int32_t lineStart, std::int32_t top);

// The record's areas.
void TeGetAreaBounds(TeMemRef record, TeRect* page, TeRect* view);
void TeSetAreaRects(TeMemRef record, const TeRect* page, const TeRect* view);

// View to engine coordinates: the display scale undone, the scroll position
// and the extra offset added, the device origin taken away.
void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out);

// The page of a repeating page pattern that holds an engine point: its
// index, the page offset and the steps between pages. With relative the
// page area is taken at the scroll position.
std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative);

// True when a view point lies in a rectangle of the page area, moved to the
// point's page.
bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra);

// The rectangle of the page area that holds an area index, moved to its
// page.
TeRect TeAreaRectOf(TeMemRef record, std::int32_t areaIndex);
