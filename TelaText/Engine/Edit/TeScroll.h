// Scrolling a record's document under its view: the position and its
// limits, units and alignment, scroll bar values, scrolling by units, by
// amounts or to an offset, pinning after edits, and redrawing only what a
// scroll uncovers.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TePoint;

// The largest value a scroll bar works with.
constexpr std::int32_t kTeScrollBarLimit = 16367;

void TeGetScrollPosition(TeMemRef record, TePoint& out);
// Previous minus current position.
void TeGetScrollDelta(TeMemRef record, std::int32_t* horizontal, std::int32_t* vertical);
// The unit amounts (0: derived) and the extra room added to the extent.
void TeSetScrollValues(TeMemRef record, std::int16_t hUnit, std::int16_t vUnit, std::int16_t hExtra,
                       std::int16_t vExtra);
void TeGetScrollValues(TeMemRef record, std::int16_t* hUnit, std::int16_t* vUnit, std::int16_t* hExtra,
                       std::int16_t* vExtra);
// An exponent n above 1 makes the unit 2^(n-1); 1 or less leaves it.
void TeSetScrollUnits(TeMemRef record, std::int16_t horizontal, std::int16_t vertical);
void TeGetScrollUnits(TeMemRef record, std::int16_t* horizontal, std::int16_t* vertical);
void TeGetScrollLimits(TeMemRef record, std::int32_t* horizontal, std::int32_t* vertical);
// The scroll bar values; true when any differs from the last report.
bool TeGetScrollBarValues(TeMemRef record, std::int16_t* hValue, std::int16_t* vValue, std::int16_t* hMax,
                          std::int16_t* vMax);
void TeSetScrollBarValues(TeMemRef record, std::int16_t hValue, std::int16_t vValue, bool lineAlign,
                          std::int16_t drawMode);
// Units: 1 a line or column step, 2 a view, 3 to the start, 4 to the end
// (vertical 4 the bottom); the sign gives the direction.
void TeScrollByUnits(TeMemRef record, std::int32_t hUnits, std::int32_t vUnits, std::int16_t drawMode);
// Amounts are taken from the position: positive scrolls towards the top or
// left.
void TeScrollBy(TeMemRef record, std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode);
// Brings the caret position of an offset into view, keeping the margins;
// true when it scrolled.
bool TeScrollToOffset(TeMemRef record, std::int32_t offset, std::int32_t hMargin, std::int32_t vMargin,
                      bool lineStep, std::int16_t drawMode);
// Pulls the position back inside the limits after the text shrank; true
// when it moved.
bool TePinScrollPosition(TeMemRef record, std::int16_t drawMode);
// The distance that brings the line cut by the view's bottom (top) edge
// fully into view; 0 (or 16 for the bottom with a default) when none.
std::int32_t TeLineDownDistance(TeMemRef record, bool withDefault);
std::int32_t TeLineUpDistance(TeMemRef record);
// Redraws the strips of the view a scroll of that size uncovers, after the
// view was scrolled by someone else.
void TeRedrawScrolledStrips(TeMemRef record, std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode);
// Applies a unit scroll without drawing and reports the deltas (previous
// minus new); with moveView the view area follows. Unless keep, the
// position and attributes are put back.
void TeTrialScroll(TeMemRef record, std::int32_t hUnits, std::int32_t vUnits, bool keep, bool moveView,
                   std::int32_t* hDelta, std::int32_t* vDelta);
// Moves the view area so that its bounds' top-left sits at the home
// position plus the point (none: the scroll position) minus the offset.
void TeMoveViewArea(TeMemRef record, const TePoint* point, const TePoint* offset);
// The display step of every scroll: pixels moved, the uncovered area
// redrawn, the caret placed again.
void TeScrollDisplay(TeMemRef record, const TePoint& from, std::int16_t drawMode);
