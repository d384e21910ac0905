// Shape blocks of rectangles with their bounds in element 0.
#include "TelaText/Engine/TeShape.h"

#include "TelaText/Engine/TeMemBlock.h"

// The null case writes nothing here, so both elements stay as TeNewBlock delivers them. Otherwise
// element 0 and element 1 start equal, which holds the rule that the bounds cover the only
// rectangle.
TeMemRef TeNewShape(TeMemGlobals& globals, const TeRect* rect)
{
    TeMemRef shape = TeNewBlock(globals, sizeof(TeRect), 2, 8, true);
    if (rect != nullptr) {
        TeRect* r = TeBlockPtr<TeRect>(shape);
        r[0] = *rect;
        r[1] = *rect;
    }
    return shape;
}

void TeSetShapeRect(TeMemRef shape, const TeRect* rect)
{
    // The count is set before the pointer is taken, so the writes go to the block at its new size.
    TeSetBlockCount(shape, 2);
    TeRect* r = TeBlockPtr<TeRect>(shape);
    r[0] = rect != nullptr ? *rect : TeRect{};
    r[1] = r[0];
}

void TeRecalcShapeBounds(TeMemRef shape)
{
    const std::int32_t n = TeBlockCount(shape);
    if (n < 2) {
        TeSetShapeRect(shape, nullptr);
        return;
    }
    TeRect* r = TeBlockPtr<TeRect>(shape);
    TeRect bounds{};
    // Starts at 1 so that old bounds never feed into the new ones.
    for (std::int32_t i = 1; i < n; ++i) {
        if (!TeEmptyRect(r[i]))
            TeUnionRect(bounds, r[i], bounds);
    }
    r[0] = bounds;
}

bool TeIsEmptyShape(TeMemRef shape)
{
    // Trusts the stored bounds, so after rectangles change TeRecalcShapeBounds has to run first.
    return TeBlockCount(shape) < 2 || TeEmptyRect(TeBlockPtr<TeRect>(shape)[0]);
}

void TeDisposeShape(TeMemRef shape)
{
    TeDisposeBlock(shape);
}

TeRect TeGetShapeBounds(TeMemRef shape)
{
    return TeBlockCount(shape) > 0 ? TeBlockPtr<TeRect>(shape)[0] : TeRect{};
}

std::int32_t TeShapeRectCount(TeMemRef shape)
{
    const std::int32_t n = TeBlockCount(shape);
    // Leaves out the bounds element: a shape reset to two zero elements still counts 1.
    return n > 0 ? n - 1 : 0;
}

void TeOffsetShape(TeMemRef shape, std::int32_t h, std::int32_t v)
{
    if (h == 0 && v == 0)
        return;
    TeRect* r = TeBlockPtr<TeRect>(shape);
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 0; i < n; ++i)
        TeOffsetRect(r[i], h, v);
}
