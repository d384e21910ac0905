// The board edits' undo records over a real script and its undo history:
// an added item goes and comes back, a removed one returns to its place in
// the stacking order with its rectangle, a page goal and a move are undone
// and redone.
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/tests/BoardUndoTestSupport.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Framework/MQUndoGroup.h"

#include <gtest/gtest.h>

// The item is followed through three states: added, undone and redone, with a second undo at the
// end. Another beat stands on the board throughout, so an undo that cleared more than its own item
// would show.
TEST_F(BoardUndoTest, AnAddedItemGoesOnUndoAndComesBackOnRedo)
{
    const auto first = Place(MQRect(10, 10, 240, 100), "First");
    std::int32_t status = 0;
    const auto added = script->CreateListItem(MQListItem::kBeat, status);
    ASSERT_EQ(status, kMQListCreated);
    {
        // The group lives only to the closing brace, and the undo count is read after it. Several
        // changes made in that scope therefore make up one step.
        const MQUndoGroup group(script.get(), kMQUndoAddBoardItems, false);
        EXPECT_EQ(script->AddListItem(board->GetSubscriberId(), added), kMQListAdded);
        // The rectangle is assigned while the group is still open. Redo has to bring back these
        // very numbers, not the place a new item gets by default.
        board->GetDisplayItem(*added)->AssignRect(MQRect(300, 40, 240, 100));
    }
    ASSERT_EQ(undo.GetUndoCount(), 1U);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "New Beat");
    // The step goes through the board's own preparer.
    EXPECT_EQ(delegate->Count("PrepareUndo"), 1);

    undo.Undo();
    // The item must be gone from three places: the board's stacking order, the board's list and
    // the script's list manager.
    EXPECT_FALSE(board->HasItem(added->GetUUID()));
    EXPECT_EQ(board->GetListItem(added->GetUUID()), nullptr);
    EXPECT_EQ(script->GetListMgr().FindListItem(added->GetUUID()), nullptr);
    EXPECT_TRUE(board->HasItem(first->GetUUID()));

    undo.Redo();
    EXPECT_TRUE(board->HasItem(added->GetUUID()));
    EXPECT_EQ(RectText(RectOf(added)), "(300,40,240,100)");
    // Redo leaves the returned item as the whole selection.
    EXPECT_EQ(board->GetSelection(), (std::deque<MQUUID>{added->GetUUID()}));
    // And once more: the redo's inverse undoes as well.
    undo.Undo();
    EXPECT_FALSE(board->HasItem(added->GetUUID()));
}

TEST_F(BoardUndoTest, ARemovedItemReturnsToItsPlaceInTheStackingOrder)
{
    const auto a = Place(MQRect(10, 10, 240, 100), "A");
    const auto b = Place(MQRect(20, 20, 240, 100), "B");
    const auto c = Place(MQRect(30, 30, 240, 100), "C");
    // The order is saved before the removal. b was placed second of three, so a return to either
    // end of the order would not match it.
    const std::vector<MQUUID> order = board->GetZOrder();
    {
        const MQUndoGroup group(script.get(), kMQUndoDeleteBoardItems, false);
        board->RemoveItemById(b->GetUUID());
    }
    ASSERT_EQ(undo.GetUndoCount(), 1U);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Delete Beat");
    EXPECT_FALSE(board->HasItem(b->GetUUID()));
    EXPECT_EQ(board->GetListItem(b->GetUUID()), nullptr);

    undo.Undo();
    EXPECT_EQ(board->GetZOrder(), order);
    // This compares pointers: undo puts back the same list item, not a new one with an equal uuid.
    // Its title and rectangle therefore have to agree as well.
    EXPECT_EQ(board->GetListItem(b->GetUUID()), b);
    EXPECT_EQ(RectText(RectOf(b)), "(20,20,240,100)");
    EXPECT_EQ(Title(b), "B");
    EXPECT_EQ(board->GetSelection(), (std::deque<MQUUID>{b->GetUUID()}));

    undo.Redo();
    EXPECT_FALSE(board->HasItem(b->GetUUID()));
    EXPECT_TRUE(board->HasItem(a->GetUUID()));
    EXPECT_TRUE(board->HasItem(c->GetUUID()));
}

TEST_F(BoardUndoTest, APageGoalComesBack)
{
    const auto beat = Place(MQRect(10, 10, 240, 100));
    // The first goal is set on the item directly, outside a group, so that 2.0 is the old value
    // the record has to keep.
    beat->SetPageGoal(2.0);
    {
        const MQUndoGroup group(script.get(), kMQUndoBoardPageGoals, false);
        // The call answers with the position it stored, here 5.5.
        EXPECT_DOUBLE_EQ(script->SubordinateItem(beat->GetUUID(), MQ_SubordinateTo(MQListItem::kPageGoal, 5.5, 0)),
                         5.5);
    }
    ASSERT_EQ(undo.GetUndoCount(), 1U);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Set Page Goal");
    undo.Undo();
    EXPECT_DOUBLE_EQ(beat->GetSubordinatePosition(), 2.0);
    // Undo restores the kind of subordination along with its number.
    EXPECT_EQ(beat->GetSubordinateTo().GetType(), MQListItem::kPageGoal);
    undo.Redo();
    EXPECT_DOUBLE_EQ(beat->GetSubordinatePosition(), 5.5);
    // An unknown uuid changes nothing and records nothing.
    {
        const MQUndoGroup group(script.get(), kMQUndoBoardPageGoals, false);
        // With no item to change the answer is 0.0, and the group closes without adding a step, so
        // the count stays at 1.
        EXPECT_DOUBLE_EQ(script->SubordinateItem(NewUUID(), MQ_SubordinateTo(MQListItem::kPageGoal, 1, 0)), 0.0);
    }
    EXPECT_EQ(undo.GetUndoCount(), 1U);
}

TEST_F(BoardUndoTest, AMoveOfTheSelectionIsUndoneAndRedone)
{
    const auto a = Place(MQRect(10, 10, 240, 100));
    const auto b = Place(MQRect(300, 10, 240, 100));
    // This one is never selected, so neither the drag nor its undo may touch it.
    const auto still = Place(MQRect(600, 10, 240, 100));
    board->SelectItem(a);
    board->SelectItem(b);
    // The drag is 30 right and 15 down, from (20,20) to (50,35). That takes a from (10,10) to
    // (40,25) and b from (300,10) to (330,25).
    board->DragSelected(MQPoint(20, 20), MQPoint(50, 35));
    ASSERT_EQ(undo.GetUndoCount(), 1U);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Move");
    EXPECT_EQ(RectText(RectOf(a)), "(40,25,240,100)");
    EXPECT_EQ(RectText(RectOf(b)), "(330,25,240,100)");

    // Calls made by the drag are dropped here, so the count below covers the undo alone: one for
    // a, one for b, none for the third item.
    delegate->calls.clear();
    undo.Undo();
    EXPECT_EQ(RectText(RectOf(a)), "(10,10,240,100)");
    EXPECT_EQ(RectText(RectOf(b)), "(300,10,240,100)");
    EXPECT_EQ(RectText(RectOf(still)), "(600,10,240,100)");
    // The views hear of each item put back.
    EXPECT_EQ(delegate->Count("ItemRectChanged"), 2);

    undo.Redo();
    EXPECT_EQ(RectText(RectOf(a)), "(40,25,240,100)");
    EXPECT_EQ(RectText(RectOf(b)), "(330,25,240,100)");
}

TEST_F(BoardUndoTest, RecordsTakeOnlyTheirOwnData)
{
    struct Case {
        std::int32_t type;
        const char* title;
    };
    for (const Case& c : {Case{kMQUndoAddBoardItems, "New Beat"}, Case{kMQUndoDeleteBoardItems, "Delete Beat"},
                          Case{kMQUndoCutBoardItems, "Cut Beat"}, Case{kMQUndoBoardPageGoals, "Set Page Goal"},
                          Case{kMQUndoMoveBoardItems, "Move"}}) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<MQUndoObject> record = MQCreateBoardUndoObject(c.type, script.get());
        ASSERT_NE(record, nullptr);
        // The title follows from the type alone; it is there before a change has been recorded.
        EXPECT_EQ(record->GetTitle().str(), c.title);
        EXPECT_TRUE(record->IsEmpty());
        // A kind of another family leaves the record empty.
        const MQBoardListItems items{Place(MQRect(0, 0, 240, 100))};
        record->RecordChange(kMQUndoSceneTitle, &items);
        EXPECT_TRUE(record->IsEmpty());
    }
    // A type that the factory does not serve gives a null pointer, not an empty record.
    EXPECT_EQ(MQCreateBoardUndoObject(1048, script.get()), nullptr);
}

TEST_F(BoardUndoTest, TheStepsOfOneDragAreOneStepToUndo)
{
    const auto a = Place(MQRect(10, 10, 240, 100));
    const auto b = Place(MQRect(300, 10, 240, 100));
    board->SelectItem(a);
    board->SelectItem(b);
    const MQRect visible(0, 0, 2000, 2000);
    for (const int drag : {0, 1}) {
        // On b each time, which keeps both selected.
        const MQPoint down(350 + drag * 40, 50);
        board->MouseDown(MQMouseEvent(false, false, false, 0, 1, down, false));
        // Each step is measured from the press, not from the step before: (10,5), (20,10),
        // (30,15). One drag therefore moves the items by 30 and 15, not by the sum of the steps.
        for (int step = 1; step <= 3; ++step)
            board->MouseDraggedTo(MQPoint(down.x + 10 * step, down.y + 5 * step), visible);
        // The button is released where the last step ended, so the release adds no movement of its
        // own.
        board->MouseUp(MQMouseEvent(false, false, false, 0, 1, MQPoint(down.x + 30, down.y + 15), false));
    }
    // Two drags, two steps, each of three moves.
    ASSERT_EQ(undo.GetUndoCount(), 2U);
    // Two drags of (30,15) take a from (10,10) to (70,40). The first undo goes back to (40,25),
    // past all three steps of the second drag at once.
    EXPECT_EQ(RectText(RectOf(a)), "(70,40,240,100)");
    undo.Undo();
    EXPECT_EQ(RectText(RectOf(a)), "(40,25,240,100)");
    EXPECT_EQ(RectText(RectOf(b)), "(330,25,240,100)");
    undo.Undo();
    EXPECT_EQ(RectText(RectOf(a)), "(10,10,240,100)");
    EXPECT_EQ(RectText(RectOf(b)), "(300,10,240,100)");
}
