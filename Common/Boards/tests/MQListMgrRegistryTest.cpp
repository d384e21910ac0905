// The list manager's status answers for adding, finding and removing items
// by board and by type, and the registry of display item kinds.
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQItemRegistry.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

class ListMgrTest : public ::testing::Test {
protected:
    // The status is checked on the way. The item is in no list until a test adds it.
    std::shared_ptr<MQListItem> Make(MQListItemType type)
    {
        std::int32_t status = 0;
        std::shared_ptr<MQListItem> item = mgr.CreateListItem(type, status);
        EXPECT_EQ(status, kMQListCreated);
        return item;
    }
    // Counts the manager's list for one type, which its boards share.
    std::size_t Listed(MQListItemType type) const { return mgr.GetItemList(type)->size(); }

    MQListMgr mgr;
};

} // namespace

TEST_F(ListMgrTest, CreatedItemsAreInNoList)
{
    EXPECT_EQ(mgr.GetItemTypes(), (std::vector<MQListItemType>{0, 1, 2}));
    const auto beat = Make(MQListItem::kBeat);
    EXPECT_EQ(beat->GetItemType(), MQListItem::kBeat);
    EXPECT_EQ(Listed(MQListItem::kBeat), 0u);
    EXPECT_NE(Make(MQListItem::kBeat)->GetUUID(), beat->GetUUID());
    std::int32_t status = 0;
    const MQUUID id = NewUUID();
    EXPECT_EQ(mgr.CreateListItemWithId(MQListItem::kScene, id, status)->GetUUID(), id);
    EXPECT_EQ(status, kMQListCreated);
}

TEST_F(ListMgrTest, AddingToBoards)
{
    const MQUUID board = mgr.CreateSubscriber(0);
    const MQUUID map = mgr.CreateSubscriber(2);
    const auto beat = Make(MQListItem::kBeat);
    EXPECT_EQ(mgr.AddListItem(board, beat), kMQListAdded);
    // Being present is judged board by board: the map below accepts the same beat, while the list
    // by type still holds it once.
    EXPECT_EQ(mgr.AddListItem(board, beat), kMQListAlreadyPresent);
    EXPECT_EQ(Listed(MQListItem::kBeat), 1u);
    EXPECT_EQ(mgr.AddListItem(map, beat), kMQListAdded);
    EXPECT_EQ(Listed(MQListItem::kBeat), 1u);
    EXPECT_EQ(mgr.GetSubscriberList(map)->size(), 1u);
    EXPECT_EQ(mgr.AddListItem(board, nullptr), kMQListEmptyPointer);
    // The board's own list gives the same answer to a null item as the manager does.
    EXPECT_EQ(mgr.GetSubscriberList(board)->AddItem(nullptr), kMQListEmptyPointer);

    std::int32_t status = 0;
    EXPECT_EQ(mgr.GetListItem(MQListItem::kBeat, beat->GetUUID(), status), beat);
    EXPECT_EQ(status, kMQListFound);
    // The type is part of the lookup: the beat exists, but not among the scenes. The manager has
    // its own not-found status, different from the one that a board's list gives below.
    EXPECT_EQ(mgr.GetListItem(MQListItem::kScene, beat->GetUUID(), status), nullptr);
    EXPECT_EQ(status, kMQListNotFoundInManager);
    EXPECT_EQ(mgr.GetSubscriberListItem(map, beat->GetUUID(), status), beat);
    EXPECT_EQ(status, kMQListFound);
    mgr.GetSubscriberList(map)->FindItem(NewUUID(), status);
    EXPECT_EQ(status, kMQListNotFound);
}

TEST_F(ListMgrTest, OffOneBoardOfTwoTheItemStaysListed)
{
    const MQUUID board = mgr.CreateSubscriber(0);
    // The beat is not put on this second board. That the board exists is enough to keep the beat
    // in the list by type; with a single board, the same removal takes it out of there too.
    mgr.CreateSubscriber(2);
    const auto beat = Make(MQListItem::kBeat);
    mgr.AddListItem(board, beat);
    // Gives the beat a display item, so that the removal can be seen to drop it as well.
    beat->GetOrAddItemForSubscriber(board, 0, nullptr);
    EXPECT_EQ(mgr.RemoveListItemFromSubscriber(board, beat->GetUUID()), kMQListRemoved);
    EXPECT_TRUE(mgr.GetSubscriberList(board)->empty());
    EXPECT_EQ(beat->GetItemForSubscriber(board), nullptr);
    EXPECT_EQ(Listed(MQListItem::kBeat), 1u);
    EXPECT_EQ(mgr.RemoveListItemFromSubscriber(board, NewUUID()), kMQListNotFound);
}

TEST_F(ListMgrTest, OffTheOnlyBoardTheItemLeaves)
{
    const MQUUID board = mgr.CreateSubscriber(0);
    const auto point = Make(MQListItem::kStructurePoint);
    mgr.AddListItem(board, point);
    EXPECT_EQ(mgr.RemoveListItemFromSubscriber(board, point->GetUUID()), kMQListRemoved);
    EXPECT_EQ(Listed(MQListItem::kStructurePoint), 0u);
    // The manager no longer knows the point, which lives on through the test's own pointer.
    EXPECT_EQ(mgr.FindListItem(point->GetUUID()), nullptr);
}

TEST_F(ListMgrTest, RemovingEverywhere)
{
    // No board: nothing to look in.
    EXPECT_EQ(mgr.RemoveListItem(NewUUID()), kMQListNotFoundOnRemoval);
    const MQUUID board = mgr.CreateSubscriber(0);
    const MQUUID map = mgr.CreateSubscriber(2);
    // With boards to search, an unknown uuid gets a different status than with none.
    EXPECT_EQ(mgr.RemoveListItem(NewUUID()), kMQListNotFound);
    const auto scene = Make(MQListItem::kScene);
    mgr.AddListItem(board, scene);
    mgr.AddListItem(map, scene);
    // A display item on the map, to be dropped together with the list entries.
    scene->GetOrAddItemForSubscriber(map, 4, nullptr);
    EXPECT_EQ(mgr.RemoveListItem(scene->GetUUID()), kMQListRemoved);
    EXPECT_TRUE(mgr.GetSubscriberList(board)->empty());
    EXPECT_TRUE(mgr.GetSubscriberList(map)->empty());
    EXPECT_TRUE(scene->GetSubscriberIds().empty());
    EXPECT_EQ(Listed(MQListItem::kScene), 0u);

    // Read from a file, on no board.
    const auto beat = Make(MQListItem::kBeat);
    // AddToItemList puts the item in the list by type without a board. RemoveListItem cannot find
    // it through a board, yet has to take it out and report it removed.
    EXPECT_EQ(mgr.AddToItemList(beat), kMQListAdded);
    EXPECT_EQ(mgr.AddToItemList(beat), kMQListAlreadyPresent);
    EXPECT_EQ(mgr.RemoveListItem(beat->GetUUID()), kMQListRemoved);
    EXPECT_EQ(Listed(MQListItem::kBeat), 0u);
}

TEST_F(ListMgrTest, FindingItemsAndSubscribers)
{
    const MQUUID board = mgr.CreateSubscriber(0);
    const auto scene = Make(MQListItem::kScene);
    mgr.AddListItem(board, scene);
    // 7 is neither a type in use nor the failure value, so both the find and the miss have to
    // write to it.
    MQListItemType type = 7;
    EXPECT_EQ(mgr.FindListItem(scene->GetUUID(), &type), scene);
    EXPECT_EQ(type, MQListItem::kScene);
    EXPECT_EQ(mgr.FindListItem(NewUUID(), &type), nullptr);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(mgr.GetSubscriberType(NewUUID()), -1);
    EXPECT_EQ(mgr.GetSubscriberType(board), 0);
    EXPECT_EQ(mgr.GetSubscriberIdOfType(1), MQUUID{});
    EXPECT_EQ(mgr.GetSubscriberIdOfType(0), board);
    // One subscriber per type: asking again gives the id that is there, not a new one.
    EXPECT_EQ(mgr.CreateSubscriber(0), board);
}

TEST(MQItemRegistryTest, FilledOnceWithTheSevenKinds)
{
    const MQListMgr first;
    // DefineItem throws on a name it already has, so a second manager that filled the registry
    // again would fail here.
    const MQListMgr second;
    const MQItemRegistry& registry = MQItemRegistry::GetInstance();
    ASSERT_EQ(registry.GetNames().size(), 7u);
    // The order is a contract: the position is the registry index that callers pass, such as 3 for
    // the story map's beat marker.
    const char* const names[] = {"MQ_BeatItem",          "MQ_SceneItem",
                                 "MQ_StructurePointItem", "MQ_StoryMapBeatItem",
                                 "MQ_StoryMapSceneItem",  "MQ_StoryMapStructurePointItem",
                                 "MQ_SceneOutlineItem"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(registry.GetName(i), names[i]);
        const std::shared_ptr<MQItem> item = registry.create(names[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetRegistryIndex(), i);
    }
    // One past the end gives an empty name, not an exception.
    EXPECT_EQ(registry.GetName(7), "");
}

TEST(MQItemRegistryTest, NamesAreRegisteredOnce)
{
    MQItemRegistry& registry = MQItemRegistry::GetInstance();
    // Caught by hand because the message is checked too, which EXPECT_THROW would not do.
    try {
        registry.DefineItem("MQ_BeatItem", [] { return std::make_shared<MQItem>(); });
        ADD_FAILURE() << "a second registration was taken";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "DefineItem: name already registered");
    }
    try {
        registry.create("MQ_NavigatorItem");
        ADD_FAILURE() << "an unknown kind was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "create: key not registered");
    }
    // Nothing is stored for a kind that cannot be made.
    MQListItem beat(MQListItem::kBeat);
    // Index 9 is past the seven kinds. The throw must come before anything is stored, or the beat
    // would keep an entry for this board.
    EXPECT_THROW(beat.GetOrAddItemForSubscriber(NewUUID(), 9, nullptr), std::invalid_argument);
    EXPECT_TRUE(beat.GetSubscriberIds().empty());
}
