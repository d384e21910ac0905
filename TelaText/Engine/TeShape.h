// Engine shapes: a block of rectangles whose element 0 is the bounds and
// elements 1 and up are the rectangles.
#pragma once

#include "TelaText/Engine/TeEngine.h"
#include "TelaText/Engine/TeGeometry.h"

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
