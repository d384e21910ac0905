// New Beat and New Structure Point on a beat board that makes its items
// the way the beat board does, and the board's command numbers.
#include "Common/Boards/MQInsertBoardItemCommands.h"
#include "Common/Boards/tests/BoardTestSupport.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"

#include <gtest/gtest.h>

namespace {

// Beats and structure points of the default size at the point.
class ItemMakingBoard : public MQDisplayBoard {
public:
    explicit ItemMakingBoard(std::int32_t kind) : MQDisplayBoard(kind) {}
    // Type 0 makes a beat, any other number a structure point. The rectangle starts exactly at the
    // given position, so a test can read back the point that the command chose.
    MQUUID CreateListItemAt(const MQPoint& position, int type) override
    {
        std::int32_t status = 0;
        MQListMgr& lists = GetScript()->GetListMgr();
        const auto item = lists.CreateListItem(type == 0 ? MQListItem::kBeat : MQListItem::kStructurePoint, status);
        lists.AddListItem(GetSubscriberId(), item);
        SetItemRect(*GetDisplayItem(*item), MQRect(position.x, position.y, 240, 100));
        created.push_back(item);
        return item->GetUUID();
    }
    std::vector<std::shared_ptr<MQListItem>> created;
};

class ItemMakingBoards : public MQDisplayBoardFactory {
public:
    std::shared_ptr<MQDisplayBoard> CreateBoard(std::int32_t kind, MQScript&) override
    {
        // Whatever the kind, the board is an ItemMakingBoard, which is what makes the static_casts
        // in these tests valid.
        return std::make_shared<ItemMakingBoard>(kind);
    }
};

class InsertCommandsTest : public BoardTest {
protected:
    void SetUp() override
    {
        // The factory has to be in place before the base SetUp, where the board is made; installed
        // later, the fixture would hold a plain board.
        MQDisplayBoardFactory::SetInstance(&factory);
        BoardTest::SetUp();
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The recorder writes into events, so it goes while
        // that member still exists.
        MQUsageEventSender::DeleteInstance();
        BoardTest::TearDown();
        MQDisplayBoardFactory::SetInstance(nullptr);
    }
    MQRect NewItemRect()
    {
        const auto& made = static_cast<ItemMakingBoard&>(*board).created;
        return made.empty() ? MQRect() : Item(made.back())->GetRect();
    }

    ItemMakingBoards factory;
    std::vector<std::string> events;
};

} // namespace

TEST_F(InsertCommandsTest, NewItemGoesBelowTheLatestSelection)
{
    MQInsertBeatCommand beat(board.get());
    EXPECT_TRUE(beat.Execute());
    // With nothing selected, the item goes to the fixed point (5, 5).
    EXPECT_EQ(NewItemRect(), MQRect(5, 5, 240, 100));
    EXPECT_EQ(board->GetSelectedCount(), 1U);

    // The latest selection ends at y 40 + 100 = 140, and the new item stands 5 below it in the
    // same column, at (100, 145). Going by the older one would give (500, 605).
    const auto older = Place(MQRect(500, 500, 240, 100));
    const auto latest = Place(MQRect(100, 40, 240, 100));
    board->UnSelectAll();
    board->SelectItem(older);
    board->SelectItem(latest);
    MQInsertStructurePointCommand point(board.get());
    EXPECT_TRUE(point.Execute());
    EXPECT_EQ(NewItemRect(), MQRect(100, 145, 240, 100));
    const auto& made = static_cast<ItemMakingBoard&>(*board).created;
    EXPECT_EQ(made.back()->GetItemType(), MQListItem::kStructurePoint);
    EXPECT_EQ(board->GetSelection(), std::deque<MQUUID>{made.back()->GetUUID()});
    EXPECT_EQ(events, (std::vector<std::string>{"InsertBeat"}));
}

TEST_F(InsertCommandsTest, DisabledAndInertOnTheStoryMap)
{
    MQDisplayBoard& map = *script->GetBoard(MQDisplayBoard::kStoryMap, 0);
    for (const int number : {2800, 2801}) {
        auto ui = std::make_shared<MQTestUIObject>(number);
        // True means that the board knows the number, not that it can be used: both numbers are
        // answered here, yet disabled, and DoCommand takes them without making an item.
        EXPECT_TRUE(map.UpdateCommand(MQCommandUIObject(ui))) << number;
        EXPECT_FALSE(ui->enabled) << number;
        EXPECT_TRUE(map.DoCommand(number));
        auto onBeats = std::make_shared<MQTestUIObject>(number);
        // Starts disabled, so that being enabled afterwards is the board's doing.
        onBeats->enabled = false;
        EXPECT_TRUE(board->UpdateCommand(MQCommandUIObject(onBeats))) << number;
        EXPECT_TRUE(onBeats->enabled) << number;
    }
    EXPECT_TRUE(static_cast<ItemMakingBoard&>(map).created.empty());
    EXPECT_TRUE(events.empty());

    // A number the board does not know is left to others: the answer is false and the UI object is
    // not touched.
    auto unknown = std::make_shared<MQTestUIObject>(4711);
    EXPECT_FALSE(board->UpdateCommand(MQCommandUIObject(unknown)));
    EXPECT_EQ(unknown->changes, 0);
    EXPECT_FALSE(board->DoCommand(4711));
}

TEST_F(InsertCommandsTest, AddItemAtOnThePlainBoardMakesNothing)
{
    MQDisplayBoard plain(MQDisplayBoard::kBeatBoard);
    // The plain board makes no item, so the empty uuid comes back and there is nothing to select.
    EXPECT_EQ(plain.AddItemAt(MQPoint(5, 5), 0), MQUUID{});
    EXPECT_EQ(plain.GetSelectedCount(), 0U);
}
