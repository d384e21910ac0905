// Shapes: stacking of line rectangles, bounds, cutting to a height, outset.
#include "Common/Framework/MQShape.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Writes each rectangle as x, y, width, height and then the bounds, so one string comparison
// covers the whole shape and a failure prints all of it.
std::string Dump(const MQShape& shape)
{
    std::ostringstream out;
    for (const MQRect& r : shape.GetRects())
        out << '{' << r.origin.x << ',' << r.origin.y << ',' << r.size.width << ',' << r.size.height << "} ";
    const MQRect& b = shape.GetBounds();
    out << "bounds {" << b.origin.x << ',' << b.origin.y << ',' << b.size.width << ',' << b.size.height << '}';
    return out.str();
}

class MQShapeLines : public ::testing::Test {
protected:
    // Three lines with tops at 0, 12 and 30, leaving gaps of 2 and 8 between them for the stacking
    // to fill.
    void SetUp() override
    {
        shape.AddRect(MQRect(0, 0, 100, 10));
        shape.AddRect(MQRect(0, 12, 80, 10));
        shape.AddRect(MQRect(20, 30, 60, 10));
    }
    MQShape shape;
};

} // namespace

TEST_F(MQShapeLines, EachLineReachesTheNext)
{
    // Each line is stretched down to the top of the next: 12 - 0 = 12 and 30 - 12 = 18. The last
    // has no successor and keeps its 10, so the bounds end at 40.
    EXPECT_EQ(Dump(shape), "{0,0,100,12} {0,12,80,18} {20,30,60,10} bounds {0,0,100,40}");
}

TEST_F(MQShapeLines, SetHeight)
{
    MQShape shorter = shape;
    // The second line starts at 12 and is cut to 15 - 12 = 3.
    shorter.SetHeight(15);
    // The third line would end 15 above its top and goes.
    EXPECT_EQ(Dump(shorter), "{0,0,100,12} {0,12,80,3} bounds {0,0,100,15}");

    MQShape cutAtLine = shape;
    cutAtLine.SetHeight(12);
    // A line cut to no height stays.
    EXPECT_EQ(Dump(cutAtLine), "{0,0,100,12} {0,12,80,0} bounds {0,0,100,12}");

    MQShape taller = shape;
    taller.SetHeight(50);
    EXPECT_EQ(Dump(taller), "{0,0,100,12} {0,12,80,18} {20,30,60,50} bounds {0,0,100,80}");

    MQShape same = shape;
    same.SetHeight(40);
    EXPECT_EQ(same, shape);

    MQShape empty;
    empty.SetHeight(10);
    EXPECT_EQ(Dump(empty), "bounds {0,0,0,0}");
}

TEST_F(MQShapeLines, OutsetGrowsEdgeRectangles)
{
    // Only sides lying on the bounds move. The first line touches left, right and top and becomes
    // 104 by 15; the second touches only the left and becomes 82 wide; the third touches only the
    // bottom and becomes 13 high.
    shape.Outset(2, 3);
    EXPECT_EQ(Dump(shape), "{-2,-3,104,15} {-2,12,82,18} {20,30,60,13} bounds {-2,-3,104,46}");
}

TEST_F(MQShapeLines, OffsetPointsAndIntersection)
{
    shape.Offset(5, 5);
    EXPECT_EQ(shape.GetBounds(), MQRect(5, 5, 100, 40));
    EXPECT_TRUE(shape.ContainsPoint(MQPoint(5, 5)));
    // Left and top edges belong to the shape, right and bottom edges do not: after the offset the
    // first line covers x from 5 up to but not including 105.
    EXPECT_FALSE(shape.ContainsPoint(MQPoint(105, 6)));  // right edge
    EXPECT_FALSE(shape.ContainsPoint(MQPoint(90, 40)));  // beside the shorter line
    EXPECT_FALSE(shape.ContainsPoint(MQPoint(30, 45)));  // bottom edge

    EXPECT_TRUE(shape.Intersects(MQRect(100, 0, 10, 10)));
    EXPECT_FALSE(shape.Intersects(MQRect(105, 0, 10, 10)));  // touches only
    EXPECT_FALSE(shape.Intersects(MQRect(50, 50, 0, 10)));
}

TEST(MQShape, BoundsClearAndEquality)
{
    MQShape shape;
    // Stacking is turned off before the rectangles are added, so the first keeps its height of 5
    // instead of growing to 30 - 10 = 20.
    shape.SetStacking(false);
    shape.AddRects({MQRect(10, 10, 5, 5), MQRect(0, 30, 5, 5)});
    EXPECT_EQ(Dump(shape), "{10,10,5,5} {0,30,5,5} bounds {0,10,15,25}");

    MQShape same;
    same.AddRect(MQRect(10, 10, 5, 20));
    same.AddRect(MQRect(0, 30, 5, 5));
    EXPECT_FALSE(same == shape);  // the stacked first rectangle is taller

    MQShape copy = shape;
    copy.SetStacking(true);
    // Equality looks at the rectangles and not at the stacking setting; changing the setting later
    // leaves existing rectangles as they are.
    EXPECT_EQ(copy, shape);

    // An empty first rectangle does not anchor the bounds.
    MQShape startsEmpty;
    startsEmpty.SetStacking(false);
    startsEmpty.AddRects({MQRect(50, 50, 0, 0), MQRect(1, 2, 3, 4)});
    EXPECT_EQ(startsEmpty.GetBounds(), MQRect(1, 2, 3, 4));

    shape.Clear();
    EXPECT_EQ(Dump(shape), "bounds {0,0,0,0}");
}
