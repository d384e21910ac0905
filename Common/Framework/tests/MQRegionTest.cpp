// Rectangle lists and regions: no overlaps after adding, exact subtraction,
// shared lists between region copies.
#include "Common/Framework/MQRectList.h"
#include "Common/Framework/MQRegion.h"
#include "Common/Framework/MQRectUtils.h"
#include "Common/Framework/MQShape.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes the rectangles in their stored order, so the expected strings below fix not only the area
// but also how it is cut and in which order the pieces are kept.
std::string Dump(const MQRectList& list)
{
    std::ostringstream out;
    for (const MQFloatRect& r : list) {
        // The stream position is 0 only before the first rectangle, so the space comes between
        // entries and not in front.
        if (out.tellp() > 0)
            out << ' ';
        out << '{' << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height << '}';
    }
    return out.str();
}

MQFloatRect R(double x, double y, double w, double h)
{
    return MQFloatRect(x, y, w, h);
}

// Goes through RegionUnionRect instead of filling the list directly, so the inputs of the other
// tests are already free of overlaps and of rectangles without area.
MQRectList Build(const std::vector<MQFloatRect>& rects)
{
    MQRectList list;
    for (const MQFloatRect& r : rects)
        RegionUnionRect(list, r);
    return list;
}

// A plain sum is the covered area only because the rectangles of a list do not overlap.
double Area(const MQRectList& list)
{
    double area = 0;
    for (const MQFloatRect& r : list)
        area += r.size.width * r.size.height;
    return area;
}

} // namespace

TEST(MQRectList, UnionRectKeepsRectanglesApart)
{
    // A new rectangle is kept whole and the stored one is cut around it: 0,0,10,10 loses the
    // corner from 5,5 and leaves a strip of height 5 above and a 5 by 5 piece at the left. A
    // rectangle already covered adds nothing, and a stored one that gets covered disappears.
    struct Case {
        const char* name;
        std::vector<MQFloatRect> added;
        const char* expected;
    } cases[] = {
        {"overlapping corner", {R(0, 0, 10, 10), R(5, 5, 10, 10)}, "{0,0,10,5} {0,5,5,5} {5,5,10,10}"},
        {"inside a stored one", {R(0, 0, 10, 10), R(2, 2, 3, 3)}, "{0,0,10,10}"},
        {"disjoint", {R(0, 0, 2, 2), R(5, 5, 2, 2)}, "{0,0,2,2} {5,5,2,2}"},
        {"covering the stored one", {R(2, 2, 2, 2), R(0, 0, 10, 10)}, "{0,0,10,10}"},
        {"no area", {R(0, 0, 10, 10), R(20, 20, 0, 5)}, "{0,0,10,10}"},
        {"no area into an empty list", {R(3, 3, 5, 0)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dump(Build(c.added)), c.expected);
    }
}

TEST(MQRectList, UnionOfManyNeverOverlaps)
{
    MQRectList list;
    // Each rectangle is 8 wide but moves only 3 to the right, and the remainder scatters the
    // heights, so many of them overlap when added.
    for (int i = 0; i < 12; ++i)
        RegionUnionRect(list, R(i * 3, (i * 7) % 11, 8, 6));
    // Compares each pair once; the inner loop starts after i, so no rectangle is compared with
    // itself.
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j)
            EXPECT_TRUE(RectIntersection(list[i], list[j]).IsEmpty()) << Dump({list[i], list[j]});
    }
}

TEST(MQRectList, SubtractRect)
{
    // The pieces around a hole come as top, bottom, left and right, with top and bottom over the
    // full width: 12 + 12 + 4 + 4 = 32, which is 36 less the hole of 4. A removed rectangle may
    // reach past the list, and only the common part goes.
    struct Case {
        const char* name;
        std::vector<MQFloatRect> list;
        MQFloatRect removed;
        const char* expected;
    } cases[] = {
        {"hole in the middle", {R(0, 0, 6, 6)}, R(2, 2, 2, 2), "{0,0,6,2} {0,4,6,2} {0,2,2,2} {4,2,2,2}"},
        {"equal rectangle clears", {R(0, 0, 6, 6)}, R(0, 0, 6, 6), ""},
        {"covering the bounds clears", {R(0, 0, 2, 2), R(5, 5, 2, 2)}, R(-1, -1, 10, 10), ""},
        {"disjoint leaves all", {R(0, 0, 2, 2)}, R(5, 5, 1, 1), "{0,0,2,2}"},
        {"right half", {R(0, 0, 10, 4)}, R(5, 0, 10, 4), "{0,0,5,4}"},
        {"empty list", {}, R(0, 0, 1, 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQRectList list = Build(c.list);
        RegionSubtractRect(list, c.removed);
        EXPECT_EQ(Dump(list), c.expected);
    }
}

TEST(MQRectList, IntersectAndUnionOfLists)
{
    const MQRectList a = Build({R(0, 0, 10, 10)});
    const MQRectList far = Build({R(20, 20, 5, 5)});
    const MQRectList touching = Build({R(10, 0, 5, 10)});
    const MQRectList overlapping = Build({R(5, 5, 10, 10), R(-5, -5, 7, 7)});

    // Starts with an unrelated rectangle to show that the call replaces the result instead of
    // adding to it.
    MQRectList result = Build({R(100, 100, 1, 1)});
    RegionIntersect(a, far, result);
    EXPECT_TRUE(RegionIsEmpty(result));
    // The two share only the edge at x = 10, which has no area and so gives no rectangle.
    RegionIntersect(a, touching, result);
    EXPECT_TRUE(RegionIsEmpty(result));
    RegionIntersect(a, overlapping, result);
    // The pieces follow the order of the second list, each cut to the first: the one from -5 to 2
    // leaves 0,0,2,2.
    EXPECT_EQ(Dump(result), "{5,5,5,5} {0,0,2,2}");

    RegionUnion(a, far, result);
    EXPECT_EQ(Dump(result), "{0,0,10,10} {20,20,5,5}");
    // The result may be an input.
    MQRectList inPlace = a;
    // The same list is input and output here, so the function must not clear the result before it
    // has read its inputs.
    RegionUnion(inPlace, touching, inPlace);
    EXPECT_EQ(Dump(inPlace), "{0,0,10,10} {10,0,5,10}");
    EXPECT_EQ(Dump({RegionBounds(inPlace)}), "{0,0,15,10}");
}

TEST(MQRectList, DifferenceIsExact)
{
    const MQRectList a = Build({R(0, 0, 10, 10)});
    MQRectList result;

    RegionDifference(a, Build({R(0, 0, 5, 10)}), result);
    EXPECT_EQ(Dump(result), "{5,0,5,10}");

    // Two rectangles together take away their whole area, not just the
    // part both of them cover.
    RegionDifference(a, Build({R(0, 0, 5, 10), R(5, 0, 5, 5)}), result);
    // The 50 on the left and the 25 at the upper right are both taken from the 100, which leaves
    // the 25 at the lower right.
    EXPECT_EQ(Dump(result), "{5,5,5,5}");
    EXPECT_EQ(Area(result), 25);

    // Taking nothing away keeps everything.
    RegionDifference(a, MQRectList(), result);
    EXPECT_EQ(Dump(result), "{0,0,10,10}");
}

// The left and top edges belong to a rectangle and the right and bottom ones do not, so a point on
// the border between two neighbours lies in just one of them.
TEST(MQRectList, ContainsPointOnEdges)
{
    const MQRectList list = Build({R(0, 0, 10, 10)});
    struct Case {
        const char* name;
        MQFloatPoint point;
        bool inside;
    } cases[] = {
        {"top-left corner", {0, 0}, true},
        {"inside", {9.5, 9.5}, true},
        {"right edge", {10, 5}, false},
        {"bottom edge", {5, 10}, false},
        {"left of it", {-0.1, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegionContainsPoint(list, c.point), c.inside);
    }
    EXPECT_FALSE(RegionContainsPoint(MQRectList(), MQFloatPoint(0, 0)));
}

TEST(MQRectList, OffsetInsetAndAccessors)
{
    MQRectList list = Build({R(0, 0, 10, 10), R(20, 0, 2, 2)});
    RegionOffset(list, 3, -2);
    EXPECT_EQ(Dump(list), "{3,-2,10,10} {23,-2,2,2}");
    // Insetting by 2 and 1 takes 4 from the width and 2 from the height. The 2 by 2 rectangle
    // would get a width of -2.
    RegionInset(list, 2, 1);
    // The small one is inset to nothing and goes.
    EXPECT_EQ(Dump(list), "{5,-1,6,8}");
    // A negative inset grows the rectangle that is left; the one dropped before does not come
    // back.
    RegionInset(list, -1, -1);
    EXPECT_EQ(Dump(list), "{4,-2,8,10}");

    EXPECT_EQ(RegionRectCount(list), 1u);
    EXPECT_EQ(RegionRectAt(list, 0), R(4, -2, 8, 10));
    // An index past the end gives an empty rectangle, so callers need not check the count first.
    EXPECT_EQ(RegionRectAt(list, 1), MQFloatRect());
    EXPECT_EQ(RegionBounds(MQRectList()), MQFloatRect());

    MQRectList copy = Build({R(0, 0, 1, 1), R(5, 5, 1, 1)});
    RegionSetRect(copy, R(7, 7, 2, 2));
    EXPECT_EQ(Dump(copy), "{7,7,2,2}");
    // The source comes first and the target second. The target's old rectangle is replaced, and
    // clearing the source afterwards leaves the copy untouched.
    RegionCopy(list, copy);
    EXPECT_EQ(copy, list);
    RegionClear(list);
    EXPECT_TRUE(RegionIsEmpty(list));
    EXPECT_FALSE(RegionIsEmpty(copy));
}

TEST(MQRegion, CopiesShareTheirList)
{
    MQRegion first(MQRect(0, 0, 10, 10));
    // A copied region refers to the same list, so the rectangle added through the second is seen
    // through the first. Code that needs an independent region has to copy the list itself.
    MQRegion second(first);
    second.AddRect(MQRect(20, 0, 5, 5));
    EXPECT_EQ(first.GetRects().size(), 2u);
    EXPECT_EQ(first.GetList(), second.GetList());

    MQRegion third;
    third = first;
    // Assigning a region to itself must not let go of the list it shares.
    third = third;
    EXPECT_EQ(third.GetList(), first.GetList());
    // Covers everything in the shared list, which empties the first region as well.
    third.SubtractRect(MQRect(0, 0, 100, 100));
    EXPECT_TRUE(first.IsEmpty());

    // A list made elsewhere (the text engine's) is shared, not copied.
    MQRectListRef list = RegionCreate();
    MQRegion over(list);
    over.AddRect(MQRect(1, 2, 3, 4));
    EXPECT_EQ(Dump(*list), "{1,2,3,4}");
}

TEST(MQRegion, SubtractAndBounds)
{
    MQRegion page(MQRect(0, 0, 100, 100));
    page.Subtract(MQRegion(MQRect(10, 10, 80, 80)));
    // Cutting out the middle leaves a frame of four pieces, whose bounds are still the whole page.
    EXPECT_EQ(page.GetRects().size(), 4u);
    EXPECT_EQ(page.GetBounds(), MQRect(0, 0, 100, 100));
    page.Subtract(MQRegion());
    EXPECT_EQ(page.GetRects().size(), 4u);

    MQRectListRef fractional = RegionCreate();
    // Put into the list directly, as the region's own methods are used here with whole-number
    // rectangles.
    fractional->push_back(MQFloatRect(0.5, 1.5, 2.7, 3.9));
    // The fraction is dropped from each of the four numbers separately: 0.5, 1.5, 2.7 and 3.9
    // become 0, 1, 2 and 3.
    EXPECT_EQ(MQRegion(fractional).GetBounds(), MQRect(0, 1, 2, 3));
    EXPECT_TRUE(MQRegion(MQRect(5, 5, 0, 10)).IsEmpty());
}

TEST(MQRegion, FromShapeAddsTheStackedLines)
{
    MQShape shape;
    shape.AddRect(MQRect(0, 0, 50, 10));
    shape.AddRect(MQRect(10, 12, 60, 10));
    const MQRegion region = MQRegion::FromShape(shape);
    // The first line ends at 10 and the second starts at 12. The first is made 12 high, so no gap
    // is left between them.
    EXPECT_EQ(Dump(*region.GetList()), "{0,0,50,12} {10,12,60,10}");
    EXPECT_EQ(region.GetBounds(), MQRect(0, 0, 70, 22));
}

TEST(MQRectUtils, IntersectOverlapAndScale)
{
    EXPECT_EQ(IntersectRects(MQRect(2, 2, 3, 3), MQRect(0, 0, 10, 10)), MQRect(2, 2, 3, 3));
    EXPECT_EQ(IntersectRects(MQRect(0, 0, 10, 10), MQRect(2, 2, 3, 3)), MQRect(2, 2, 3, 3));
    EXPECT_EQ(IntersectRects(MQRect(0, 0, 10, 10), MQRect(5, 5, 10, 10)), MQRect(5, 5, 5, 5));
    // Rectangles that do not meet give a negative size, here from the larger left edge 20 to the
    // smaller right edge 10, so a caller has to test the result for being empty.
    EXPECT_EQ(IntersectRects(MQRect(0, 0, 10, 10), MQRect(20, 0, 10, 10)), MQRect(20, 0, -10, 10));
    EXPECT_EQ(UnionRects(MQRect(0, 0, 10, 10), MQRect(20, 5, 10, 10)), MQRect(0, 0, 30, 15));
    // An empty rectangle does not take part in a union; otherwise its position would stretch the
    // result, here to 0,0 and below to 9,9.
    EXPECT_EQ(UnionRects(MQRect(), MQRect(2, 2, 3, 3)), MQRect(2, 2, 3, 3));
    EXPECT_EQ(UnionRects(MQRect(2, 2, 3, 3), MQRect(9, 9, 0, 4)), MQRect(2, 2, 3, 3));

    EXPECT_TRUE(RectsOverlap(MQRect(0, 0, 10, 10), MQRect(9, 9, 5, 5)));
    // Touching edges are no overlap, and neither is a rectangle without width that lies inside the
    // other.
    EXPECT_FALSE(RectsOverlap(MQRect(0, 0, 10, 10), MQRect(10, 0, 5, 5)));
    EXPECT_FALSE(RectsOverlap(MQRect(0, 0, 10, 10), MQRect(2, 2, 0, 5)));

    // The edges are scaled and rounded, and the size is what lies between them. Halving x 1 and
    // width 3 turns the edges 0.5 and 2 into 1 and 2, so the width is 1. Halves go up, also below
    // zero: -2.5 becomes -2. A far edge past the largest int stops there, which leaves a width of
    // 1 in the last case.
    struct Case {
        const char* name;
        MQRect rect;
        double factor;
        MQRect expected;
    } cases[] = {
        {"half rounds each edge", {1, 1, 3, 3}, 0.5, {1, 1, 1, 1}},
        {"double", {1, 2, 3, 4}, 2.0, {2, 4, 6, 8}},
        {"halves round up", {5, -5, 10, 10}, 0.5, {3, -2, 5, 5}},
        {"negative width turns", {10, 10, -4, 2}, 1.0, {6, 10, 4, 2}},
        {"one keeps the rectangle", {-7, 13, 612, 792}, 1.0, {-7, 13, 612, 792}},
        {"one saturates a far edge past the ints", {INT_MAX - 1, 0, 10, 1}, 1.0, {INT_MAX - 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaleRect(c.rect, c.factor), c.expected);
    }
    // Points follow the same rounding as rectangle edges, so 2.5 becomes 3 and -2.5 becomes -2,
    // and a scaled point stays on the edge it was on.
    EXPECT_EQ(ScalePoint(MQPoint(5, -5), 0.5), MQPoint(3, -2));
}
