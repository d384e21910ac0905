/*
 * Checks that a rectangle counts as empty once either side is zero or negative, wherever its
 * origin lies, and that the zero constants and the two ways of building a rectangle agree on the
 * order x, y, width, height.
 */
#include "Common/Foundation/MQGenericRect.h"

#include <gtest/gtest.h>

namespace {

TEST(MQGenericRect, EmptyWhenASideIsNotPositive)
{
    struct Case {
        const char* name;
        MQRect rect;
        bool empty;
    } cases[] = {
        {"width 0", MQRect(5, 5, 0, 10), true},
        {"negative height", MQRect(0, 0, 10, -1), true},
        {"both negative", MQRect(0, 0, -3, -3), true},
        {"one by one", MQRect(0, 0, 1, 1), false},
        {"negative origin does not matter", MQRect(-10, -20, 3, 4), false},
        {"default", MQRect(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect.IsEmpty(), c.empty);
    }
}

TEST(MQGenericRect, ZeroConstantsAndLayout)
{
    EXPECT_EQ(kZeroRect.origin, kZeroPoint);
    EXPECT_EQ(kZeroRect.size, kZeroDimension);
    EXPECT_EQ(kZeroPoint, MQPoint(0, 0));
    EXPECT_EQ(kZeroDimension, MQDimension(0, 0));

    const MQRect r(MQPoint(1, 2), MQDimension(3, 4));
    EXPECT_EQ(r, MQRect(1, 2, 3, 4));
    EXPECT_EQ(r.origin.x, 1);
    EXPECT_EQ(r.origin.y, 2);
    EXPECT_EQ(r.size.width, 3);
    EXPECT_EQ(r.size.height, 4);
    // Only the height differs here, so an inequality that compared just the origin or the width
    // would fail.
    EXPECT_NE(r, MQRect(1, 2, 3, 5));
}

} // namespace
