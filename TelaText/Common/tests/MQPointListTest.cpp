/*
 * Builds point lists from points and flags and compares what the getters give back. A changed copy
 * of the points must leave the list as it was.
 */
#include "TelaText/Common/MQPointList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MQPointListTest, KeepsItsPointsInOrderAndHandsOutCopies)
{
    const MQPointList empty({}, 1);
    EXPECT_TRUE(empty.GetPoints().empty());
    EXPECT_EQ(empty.GetFlags(), 1);
    EXPECT_EQ(MQPointList().GetFlags(), 0);

    // The diamond of a 40 x 20 beat item.
    const MQPointList diamond({MQPoint(20, 0), MQPoint(0, 10), MQPoint(20, 20), MQPoint(40, 10)}, 1);
    MQPointList::Points copy = diamond.GetPoints();
    EXPECT_EQ(std::vector<MQPoint>(copy.begin(), copy.end()),
              (std::vector<MQPoint>{MQPoint(20, 0), MQPoint(0, 10), MQPoint(20, 20), MQPoint(40, 10)}));
    copy.front() = MQPoint(-1, -1);
    copy.pop_back();
    // The copy now starts with (-1, -1) and holds three points; the list must still start with
    // (20, 0) and hold four.
    EXPECT_EQ(diamond.GetPoints().front(), MQPoint(20, 0));
    EXPECT_EQ(diamond.GetPoints().size(), 4U);
    const MQPointList assigned = diamond;
    EXPECT_EQ(assigned.GetPoints(), diamond.GetPoints());
}

} // namespace
