// Rectangles with exclusive bottom and right edges, fixed-point scaling
// about an origin, and shape bounds.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <ostream>

// Prints rectangles as top, left, bottom, right and points as v, h, so that a failed expectation
// shows its values in the order the literals below use. The tests then go from plain rectangle
// arithmetic to fixed-point ratios, scaling of values, points and rectangles, and the bounds kept
// in shape blocks and line records. The shape test alone needs the memory fixture, and its steps
// build on one another, as the same block is changed from check to check.
std::ostream& operator<<(std::ostream& out, const TeRect& r)
{
    return out << "{" << r.top << "," << r.left << "," << r.bottom << "," << r.right << "}";
}

std::ostream& operator<<(std::ostream& out, const TePoint& p)
{
    return out << "(" << p.v << "," << p.h << ")";
}

namespace {

TEST(TeGeometry, PointsOnTheBottomOrRightEdgeAreOutside)
{
    const TeRect r{10, 20, 30, 40};
    struct Case {
        const char* name;
        TePoint point;
        bool inside;
    };
    // The rectangle covers rows 10 to 29 and columns 20 to 39, so (29,39) is the last point
    // inside, while row 30 or column 40 is already outside.
    const Case cases[] = {
        {"topLeft", {10, 20}, true},     {"inner", {29, 39}, true},    {"bottomEdge", {30, 25}, false},
        {"rightEdge", {15, 40}, false},  {"above", {9, 25}, false},    {"left", {15, 19}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TePointInRect(c.point, r), c.inside);
    }
}

TEST(TeGeometry, UnionExtendAndSection)
{
    const TeRect real{0, 0, 10, 10};
    const TeRect caret{2, 15, 8, 15}; // zero width
    const TeRect point{5, 5, 5, 5};
    struct Case {
        const char* name;
        int operation; // 0 union, 1 extend
        TeRect a, b, out;
    };
    // Union passes over a rectangle with no area, so the caret adds nothing to it. Extend takes
    // the caret's zero width into account and moves the right edge from 10 to 15, but still
    // ignores a rectangle with neither width nor height. A union whose first operand is empty
    // gives the second, even when that one is empty too.
    const Case cases[] = {
        {"unionIgnoresZeroWidth", 0, real, caret, real},
        {"extendTakesZeroWidth", 1, real, caret, {0, 0, 10, 15}},
        {"unionFromPoint", 0, point, caret, caret},
        {"extendIgnoresPoint", 1, real, point, real},
        {"unionOfTwo", 0, real, {5, 5, 20, 30}, {0, 0, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeRect out{};
        if (c.operation == 0)
            TeUnionRect(c.a, c.b, out);
        else
            TeExtendRect(c.a, c.b, out);
        EXPECT_EQ(out, c.out);
    }

    const TeRect left{0, 0, 10, 10};
    const TeRect right{0, 10, 10, 20};
    // The -1 values show whether the output was written: without a common area it must keep its
    // old contents.
    TeRect out{-1, -1, -1, -1};
    EXPECT_FALSE(TeSectRect(&left, &right, &out));
    EXPECT_EQ(out, (TeRect{-1, -1, -1, -1}));
    // The two share the edge at column 10. With exclusive edges that is no section, but the
    // touching variant accepts it and gives a rectangle of zero width.
    EXPECT_TRUE(TeSectRectTouching(left, right, out));
    EXPECT_EQ(out, (TeRect{0, 10, 10, 10}));
    const TeRect overlapping{5, 5, 15, 15};
    EXPECT_TRUE(TeSectRect(&left, &overlapping, &out));
    EXPECT_EQ(out, (TeRect{5, 5, 10, 10}));
    // A null second rectangle puts no limit on the first, so the section is the first one whole.
    EXPECT_TRUE(TeSectRect(&left, nullptr, &out));
    EXPECT_EQ(out, left);
    const TeRect below{10, 0, 20, 10};
    // The output may be null when just the answer is wanted.
    EXPECT_FALSE(TeSectRect(&left, &below, nullptr));
}

TEST(TeGeometry, SmallRectangleHelpers)
{
    TeRect r{10, 10, 20, 30};
    // The horizontal distance comes first in the call, but the returned point has v first, so 5
    // across comes back as {0,5}.
    EXPECT_EQ(TeOffsetRect(r, 5, 0), (TePoint{0, 5}));
    EXPECT_EQ(r, (TeRect{10, 15, 20, 35}));
    // Again horizontal before vertical: 2 comes off the left and right, 3 off the top and bottom.
    TeInsetRect(r, 2, 3);
    EXPECT_EQ(r, (TeRect{13, 17, 17, 33}));
    // The outer rectangle is the first argument.
    EXPECT_TRUE(TeRectInRect(TeRect{0, 0, 50, 50}, r));
    EXPECT_FALSE(TeRectInRect(r, TeRect{0, 0, 50, 50}));
    EXPECT_TRUE(TeEmptyRect(TeRect{1, 1, 1, 9}));
    EXPECT_FALSE(TeIsPointRect(TeRect{1, 1, 1, 9}));
    TePoint distance{};
    // From (14,20) to {13,17,17,33} it is 1 to the top, 3 to the bottom, 3 to the left and 13 to
    // the right. The point gets the nearer distance in each direction, and the result is the
    // smaller of the two.
    EXPECT_EQ(TeDistanceToEdges(TePoint{14, 20}, r, distance), 1);
    EXPECT_EQ(distance, (TePoint{1, 3}));
    EXPECT_EQ(TePinCoordinate(40000), 16380);
    EXPECT_EQ(TePinCoordinate(-40000), -16380);
    std::int32_t a = 9, b = 2;
    TeSortPair(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(TeAbs(-7), 7);
    const std::int16_t words[3] = {0, 0, 1};
    // The length is in bytes: 4 cover the two zero words, 6 take in the third word, which is 1.
    EXPECT_TRUE(TeAllZero(words, 4));
    EXPECT_FALSE(TeAllZero(words, 6));
}

TEST(TeGeometry, FixedPoint)
{
    // Ratios have 16 fraction bits: 65536 / 3 is 21845.33, and the fraction is dropped.
    EXPECT_EQ(TeFixedRatio(1, 3), 21845);
    EXPECT_EQ(TeFixedRatio(72, 72), 65536);
    EXPECT_EQ(TeFixedRatio(5, 0), 5 * 65536);
    EXPECT_EQ(TeFixedMul(65536 * 3, 7), 21);
    // 131072 is 2.0, so the quotient 2.5 is rounded to 3.
    EXPECT_EQ(TeFixedDiv(5, 131072), 3);
    // A zero divisor gives the value times 65536. Here that is the lowest 32-bit number, and the
    // long long product keeps the expected value from overflowing on the way.
    EXPECT_EQ(TeFixedDiv(-32768, 0), static_cast<std::int32_t>(-32768LL * 65536));
}

TEST(TeGeometry, ScaleValueAboutTheOrigin)
{
    const std::int32_t twice = TeMakeScaleWord(2, 1);
    struct Case {
        const char* name;
        std::int32_t scale, origin, value, expected;
    };
    // A positive scale multiplies the distance from the origin: 10 + (15 - 10) * 2 = 20. A negated
    // one divides instead: 10 + (20 - 10) / 2 = 15, and 7.5 rounds to 8. For a negative value the
    // origin changes sign as well: -10 + (-20 + 10) * 2 = -30.
    const Case cases[] = {
        {"doubles", twice, 0, 15, 30},
        {"doublesAboutOrigin", twice, 10, 15, 20},
        {"negatedHalves", -twice, 0, 15, 8},
        {"negatedHalvesAboutOrigin", -twice, 10, 20, 15},
        {"negativeValueUsesNegatedOrigin", twice, 10, -20, -30},
        {"threeQuarters", TeMakeScaleWord(3, 4), 0, 100, 75},
        {"zeroDenominatorCountsAsOne", TeMakeScaleWord(3, 0), 0, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t value = c.value;
        EXPECT_EQ(TeScaleValue(c.scale, c.origin, value), c.expected);
        EXPECT_EQ(value, c.expected);
    }
    std::int32_t untouched = 33;
    // A scale of zero returns 0 and leaves the variable as it was, so the result and the variable
    // differ in this case.
    EXPECT_EQ(TeScaleValue(0, 10, untouched), 0);
    EXPECT_EQ(untouched, 33);
    std::int16_t shortValue = 300;
    TeScaleShort(twice, 100, shortValue);
    EXPECT_EQ(shortValue, 600);
}

TEST(TeGeometry, ScalePointsAndRectangles)
{
    // The vertical origin comes first: v goes from 15 to 10 + 5 * 2 = 20, h from 25 to 20 + 5 * 2
    // = 30.
    const TeScale scale{10, 20, TeMakeScaleWord(2, 1)};
    TePoint p{15, 25};
    EXPECT_EQ(TeScalePoint(scale, nullptr, p), 1);
    EXPECT_EQ(p, (TePoint{20, 30}));
    TePoint q{15, 25};
    const TePoint offset{5, 5};
    TeScalePoint(scale, &offset, q);
    // (15,25) - (5,5) = (10,20), scaled about (10,20) stays, plus the offset doubled.
    EXPECT_EQ(q, (TePoint{20, 30}));
    TeRect r{0, 0, 10, 10};
    TeScaleRect(TeScale{0, 0, 0}, nullptr, r);
    EXPECT_EQ(r, (TeRect{0, 0, 10, 10}));
    // Without a scale the rectangle is just moved by the offset.
    TeMapRect(nullptr, TeRect{0, 0, 10, 10}, r, &offset);
    EXPECT_EQ(r, (TeRect{5, 5, 15, 15}));
    const TeScale half{0, 0, -TeMakeScaleWord(2, 1)};
    TeMapRect(&half, TeRect{0, 0, 10, 10}, r, nullptr);
    EXPECT_EQ(r, (TeRect{0, 0, 5, 5}));
    const TeScale doubled{0, 0, TeMakeScaleWord(2, 1)};
    EXPECT_TRUE(TePointInScaledRect(TePoint{15, 15}, TeRect{0, 0, 10, 10}, nullptr, &doubled));
    const TePoint inset{2, 2};
    // The offset moves the rectangle to {2,2,12,12}, which leaves (1,1) outside.
    EXPECT_FALSE(TePointInScaledRect(TePoint{1, 1}, TeRect{0, 0, 10, 10}, &inset, nullptr));
}

using TeShapes = TeMemoryFixture;

TEST_F(TeShapes, BoundsEmptinessAndOffsets)
{
    const TeRect page{0, 0, 100, 50};
    const TeMemRef shape = TeNewShape(mMemory, &page);
    // The block has one element ahead of the rectangles, so a shape of one rectangle counts 2, and
    // the rectangle appended below is found at index 2.
    EXPECT_EQ(TeBlockCount(shape), 2);
    EXPECT_EQ(TeGetBlockExtra(shape), 8);
    EXPECT_FALSE(TeIsEmptyShape(shape));
    EXPECT_EQ(TeGetShapeBounds(shape), page);

    const TeRect second{100, 0, 200, 80};
    *static_cast<TeRect*>(TeAppendToBlock(shape, 1, false)) = second;
    TeUnlockBlock(shape);
    // Appending writes the element and nothing else, so the bounds have to be worked out again
    // before they are read.
    TeRecalcShapeBounds(shape);
    EXPECT_EQ(TeGetShapeBounds(shape), (TeRect{0, 0, 200, 80}));
    EXPECT_EQ(TeShapeRectCount(shape), 2);
    TeOffsetShape(shape, 5, 10);
    EXPECT_EQ(TeGetShapeBounds(shape), (TeRect{10, 5, 210, 85}));
    EXPECT_EQ(TeBlockPtr<TeRect>(shape, 2)[0], (TeRect{110, 5, 210, 85}));

    // A rectangle of zero height gives the shape no area, and its bounds become all zero.
    const TeRect flat{40, 10, 40, 90};
    TeSetShapeRect(shape, &flat);
    TeRecalcShapeBounds(shape);
    EXPECT_EQ(TeGetShapeBounds(shape), TeRect{});
    EXPECT_TRUE(TeIsEmptyShape(shape));
    // This takes away the last rectangle. Recalculating brings the block back to two elements, so
    // an empty shape still has a rectangle to read.
    TeSetBlockCount(shape, 1);
    TeRecalcShapeBounds(shape);
    EXPECT_EQ(TeBlockCount(shape), 2);
    TeDisposeShape(shape);
}

TEST(TeGeometry, LineBoundsCoverTheSegmentsOfOneLine)
{
    TeLineRecord line[4] = {};
    line[0].flags = 0x0C00;
    line[0].bounds = TeRect{0, 0, 12, 40};
    line[1].flags = 0x0800;
    line[1].bounds = TeRect{2, 40, 14, 90};
    line[2].flags = 0x8800;
    line[2].bounds = TeRect{0, 90, 12, 120};
    line[3].flags = 0xFFFF;
    line[3].bounds = TeRect{12, 0, 26, 70};
    TeRect out{};
    // The walk ends with the third record, the first to have bit 0x8000 set. The second reaches
    // down to 14 and the third across to 120, and both show in the result.
    TeLineBounds(line, out);
    EXPECT_EQ(out, (TeRect{0, 0, 14, 120}));
    TeLineBounds(line + 3, out);
    EXPECT_EQ(out, (TeRect{12, 0, 26, 70}));
}

} // namespace
