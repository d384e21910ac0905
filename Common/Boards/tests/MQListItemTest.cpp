// List items: their identities, page goals in eighths of a page, and their
// display items board by board.
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQ_BeatItem.h"
#include "Common/Boards/tests/BoardsTestSupport.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <list>
#include <memory>

namespace {

// The bytes between the first and the last stay zero, so the first byte decides how two of these
// sort.
MQUUID Numbered(std::uint8_t first, std::uint8_t last)
{
    MQUUID id{};
    id[0] = first;
    id[15] = last;
    return id;
}

} // namespace

TEST(MQListItemTest, ConstructorsGiveNewIdentities)
{
    // Taken before the items are made, so their creation time must fall between this and the clock
    // read below.
    const auto before = std::chrono::system_clock::now();
    const MQListItem a(MQListItem::kBeat);
    const MQListItem b(MQListItem::kBeat);
    EXPECT_NE(a.GetUUID(), b.GetUUID());
    EXPECT_GE(a.GetCreationTime(), before);
    EXPECT_LE(a.GetCreationTime(), std::chrono::system_clock::now());
    EXPECT_EQ(a.GetItemType(), MQListItem::kBeat);
    const MQListItem none;
    // -1 is the type of an item that was given none, though it has a uuid of its own.
    EXPECT_EQ(none.GetItemType(), -1);
    EXPECT_EQ(none.GetAttributeCount(), 0u);
    EXPECT_NE(none.GetUUID(), MQUUID{});
    EXPECT_EQ(MQListItem(MQListItem::kScene, Numbered(1, 2)).GetUUID(), Numbered(1, 2));
    const MQ_SubordinateTo fresh = a.GetSubordinateTo();
    // Type -1 with position -1.0 is the record of an item that is subordinate to nothing.
    EXPECT_EQ(fresh, MQ_SubordinateTo(-1, -1.0, 0));

    const MQ_BeatItem beatItem;
    EXPECT_EQ(beatItem.GetIds(), std::make_pair(0, -1));
    EXPECT_EQ(MQItem().GetIds(), std::make_pair(-1, -1));
}

TEST(MQListItemTest, PageGoalsAreRoundedToEighths)
{
    // A goal is rounded to the nearest whole eighth: 3.9375 pages are 31.5 eighths, which gives 32
    // and so 4.0, while 3.93 pages are 31.44 eighths, which gives 31 and so 3.875. In the same way
    // 2.06 is 16.48 eighths and 2.07 is 16.56, on either side of the half.
    const struct {
        const char* name;
        double pages;
        double stored;
    } cases[] = {
        {"zero is the first page", 0, 0.0},
        {"a sixteenth below rounds up", 3.9375, 4.0},
        {"just below the half eighth", 3.93, 3.875},
        {"2.06 rounds down", 2.06, 2.0},
        {"2.07 rounds up", 2.07, 2.125},
        {"an eighth stays", 11.5, 11.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQListItem beat(MQListItem::kBeat);
        // Made after the beat, so the two changes counted below come from SetPageGoal.
        ValueChangeLog log;
        EXPECT_EQ(beat.SetPageGoal(c.pages), c.stored);
        // Type 1 marks a page goal, with the rounded page as the position.
        EXPECT_EQ(beat.GetSubordinateTo(), MQ_SubordinateTo(1, c.stored, 0));
        EXPECT_EQ(beat.GetSubordinatePosition(), c.stored);
        EXPECT_EQ(beat.GetAttribute(PageGoalKey())->GetValue(), c.stored);
        EXPECT_EQ(beat.GetAttribute(PageGoalLabelKey())->GetValue(), "Page Goal:");
        // The goal and the label.
        EXPECT_EQ(log.subjects.size(), 2u);
    }
}

TEST(MQListItemTest, ANegativePageGoalClearsOnlyAPageGoal)
{
    MQListItem beat(MQListItem::kBeat);
    beat.SetPageGoal(2);
    // A negative goal is not merely rounded: -0.5 is a whole number of eighths, yet the answer is
    // -1.0, the mark for no goal.
    EXPECT_EQ(beat.SetPageGoal(-0.5), -1.0);
    EXPECT_EQ(beat.GetSubordinateTo(), MQ_SubordinateTo(-1, -1.0, 0));
    EXPECT_EQ(beat.GetAttribute(PageGoalKey())->GetValue(), -1.0);
    EXPECT_EQ(beat.GetAttribute(PageGoalLabelKey())->GetValue(), "");

    // Subordinate to a scene: cleared values, the record kept.
    beat.GetSubordinateTo() = MQ_SubordinateTo(3, 4.0, 2);
    EXPECT_EQ(beat.SetPageGoal(-0.5), -1.0);
    EXPECT_EQ(beat.GetSubordinateTo(), MQ_SubordinateTo(3, 4.0, 2));
    // NaN compares false with everything, so a bare test for less than zero would let it through.
    EXPECT_EQ(beat.SetPageGoal(std::numeric_limits<double>::quiet_NaN()), -1.0);
    EXPECT_EQ(beat.GetAttribute(PageGoalKey())->GetValue(), -1.0);

    // A scene has no goal to show: nothing breaks.
    MQListItem scene(MQListItem::kScene);
    EXPECT_EQ(scene.SetPageGoal(1.0), 1.0);
    scene.ClearPageGoal();
    EXPECT_EQ(scene.GetSubordinateTo().GetType(), -1);
}

TEST(MQListItemTest, OneDisplayItemPerBoard)
{
    MQListItem beat(MQListItem::kBeat);
    EXPECT_TRUE(beat.GetSubscriberIds().empty());
    EXPECT_EQ(beat.GetItemForSubscriber(Numbered(1, 0)), nullptr);
    MQDisplayBoard first(MQDisplayBoard::kBeatBoard);
    MQDisplayBoard second(MQDisplayBoard::kBeatBoard);
    // The subscriber id is the key under which the item is kept; 0 is the registry index of the
    // kind to make.
    const std::shared_ptr<MQItem> shown = beat.GetOrAddItemForSubscriber(Numbered(9, 0), 0, &first);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetRegistryIndex(), 0);
    EXPECT_EQ(shown->GetListItem(), &beat);
    EXPECT_EQ(shown->GetBoard(), &first);
    EXPECT_EQ(shown->GetSubscriberId(), Numbered(9, 0));
    EXPECT_EQ(shown->GetRect(), MQRect(0, 0, 240, 100));
    // Asked again, with no board: the same item on the same board.
    EXPECT_EQ(beat.GetOrAddItemForSubscriber(Numbered(9, 0), 0, nullptr), shown);
    EXPECT_EQ(shown->GetBoard(), &first);
    // A board that is given replaces the one kept, while the null above left it alone.
    EXPECT_EQ(beat.GetOrAddItemForSubscriber(Numbered(9, 0), 0, &second), shown);
    EXPECT_EQ(shown->GetBoard(), &second);
    EXPECT_EQ(beat.GetItemForSubscriber(Numbered(9, 0)), shown);

    // A story map marker starts small.
    const std::shared_ptr<MQItem> marker = beat.GetOrAddItemForSubscriber(Numbered(1, 0), 3, nullptr);
    EXPECT_EQ(marker->GetRect(), MQRect(0, 0, 12, 12));
    // Sorted by uuid, not by when they were added: 9 came first.
    EXPECT_EQ(beat.GetSubscriberIds(), (std::list<MQUUID>{Numbered(1, 0), Numbered(9, 0)}));

    beat.RemoveItemForSubscriber(Numbered(9, 0));
    // The beat has no item under this id; removing it changes nothing.
    beat.RemoveItemForSubscriber(Numbered(7, 0));
    EXPECT_EQ(beat.GetSubscriberIds(), (std::list<MQUUID>{Numbered(1, 0)}));
    EXPECT_EQ(beat.GetItemForSubscriber(Numbered(9, 0)), nullptr);
}
