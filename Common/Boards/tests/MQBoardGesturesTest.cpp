// Mouse gestures on a script's beat board: clicks and Command-clicks,
// double clicks, lasso, move and resize drags, and auto-scroll.
#include "Common/Boards/tests/BoardTestSupport.h"
#include "Common/Foundation/MQMouseEvent.h"

#include <gtest/gtest.h>

namespace {

// Drives a beat board with made-up mouse events and checks what each gesture does to the
// selection, the item rectangles and the mouse mode. The fixture puts three boxes on the board;
// Press and Release wrap MouseDown and MouseUp, and between them a test calls MouseDraggedTo with
// the pointer and the visible rectangle. The order matters, since the outcome of a drag depends on
// where the button went down and on what was selected then. Scrolls and vetoes go through the
// delegate, which records the scrolls asked for.
MQMouseEvent Click(const MQPoint& point, bool command = false, int clicks = 1)
{
    return MQMouseEvent(command, false, false, 0, clicks, point, false);
}

// Remembers the item a double click reached.
class DoubleClickBoard : public MQDisplayBoard {
public:
    DoubleClickBoard() : MQDisplayBoard(kBeatBoard) {}
    void MouseDoubleClick(const MQMouseEvent&, const std::shared_ptr<MQListItem>& item) override
    {
        reached.push_back(item);
    }
    std::vector<std::shared_ptr<MQListItem>> reached;
};

class BoardGesturesTest : public BoardTest {
protected:
    // The boxes lie in one row with gaps of 60: a spans x 0 to 240, b 300 to 540 and c 600 to 840,
    // all from y 0 to 100. The tests' points rely on this: (10, 10) hits a, (310, 10) hits b and
    // (500, 500) hits nothing.
    void SetUp() override
    {
        BoardTest::SetUp();
        a = Place(MQRect(0, 0, 240, 100));
        b = Place(MQRect(300, 0, 240, 100));
        c = Place(MQRect(600, 0, 240, 100));
    }
    void Press(const MQPoint& point, bool command = false)
    {
        board->MouseDown(Click(point, command));
    }
    void Release(const MQPoint& point, bool command = false) { board->MouseUp(Click(point, command)); }
    // Keeps the order of the arguments, so a comparison with GetSelection checks the order as well
    // as the members.
    std::deque<MQUUID> Selected(std::initializer_list<std::shared_ptr<MQListItem>> items)
    {
        std::deque<MQUUID> ids;
        for (const auto& item : items)
            ids.push_back(item->GetUUID());
        return ids;
    }

    const MQRect visible{0, 0, 1000, 800};
    std::shared_ptr<MQListItem> a, b, c;
};

} // namespace

TEST_F(BoardGesturesTest, DownOnAnUnselectedItemSelectsItAlone)
{
    board->SelectItem(b);
    board->SelectItem(c);
    Press(MQPoint(10, 10));
    EXPECT_EQ(board->GetSelection(), Selected({a}));
}

TEST_F(BoardGesturesTest, DownOnASelectedItemKeepsAllAndTheDragMovesAll)
{
    for (const auto& item : {a, b, c})
        board->SelectItem(item);
    Press(MQPoint(310, 10));
    EXPECT_EQ(board->GetSelectedCount(), 3U);
    // Two steps of (10, 20) add up to (20, 40), and every selected box moves by that sum, not just
    // b under the pointer.
    board->MouseDraggedTo(MQPoint(320, 30), visible);
    board->MouseDraggedTo(MQPoint(330, 50), visible);
    EXPECT_EQ(board->GetMouseMode(), MQDisplayBoard::kMouseMove);
    // The pointer went from (310, 10) to (330, 50).
    EXPECT_EQ(Item(a)->GetRect(), MQRect(20, 40, 240, 100));
    EXPECT_EQ(Item(b)->GetRect(), MQRect(320, 40, 240, 100));
    EXPECT_EQ(Item(c)->GetRect(), MQRect(620, 40, 240, 100));
    Release(MQPoint(330, 50));
    EXPECT_EQ(board->GetSelectedCount(), 3U);
    EXPECT_EQ(board->GetMouseMode(), MQDisplayBoard::kMouseIdle);
}

TEST_F(BoardGesturesTest, AClickCollapsesTheSelectionToOne)
{
    for (const auto& item : {a, b, c})
        board->SelectItem(item);
    Press(MQPoint(310, 10));
    // With no drag in between, it is the button up that drops a and c; the button down alone keeps
    // all three, as the test above shows.
    Release(MQPoint(310, 10));
    EXPECT_EQ(board->GetSelection(), Selected({b}));
}

TEST_F(BoardGesturesTest, CommandClickTogglesOnButtonUp)
{
    board->SelectItem(a);
    // The button down must leave the selection as it is, for a press may still turn into a drag.
    // The release then takes a out, and the second pair puts b in.
    Press(MQPoint(10, 10), true);
    EXPECT_EQ(board->GetSelection(), Selected({a}));
    Release(MQPoint(10, 10), true);
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    Press(MQPoint(310, 10), true);
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    Release(MQPoint(310, 10), true);
    EXPECT_EQ(board->GetSelection(), Selected({b}));
}

TEST_F(BoardGesturesTest, ClickOnEmptySpaceDeselectsAndTellsTheSelection)
{
    board->SelectItem(a);
    // Created after SelectItem, so that the notice for selecting a is not counted.
    BoardNoticeLog changed("Board Item Selection Changed");
    Press(MQPoint(500, 500));
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    ASSERT_FALSE(changed.subjects.empty());
    EXPECT_EQ(changed.subjects.front(), board.get());
}

TEST_F(BoardGesturesTest, DoubleClickReachesTheHookOnceOnButtonUp)
{
    DoubleClickBoard own;
    own.SetSubscriberId(board->GetSubscriberId());
    own.SetScript(script.get());
    own.AddDelegate(delegate);
    // Gives this board its display item for a before the press, so that the click at (10, 10) has
    // something to hit.
    own.GetDisplayItem(*a);
    BoardNoticeLog changed("Board Item Selection Changed");
    own.MouseDown(Click(MQPoint(10, 10), false, 2));
    EXPECT_TRUE(own.reached.empty());
    own.MouseUp(Click(MQPoint(10, 10), false, 2));
    ASSERT_EQ(own.reached.size(), 1U);
    EXPECT_EQ(own.reached[0], a);
    // The log was opened before the button went down, so neither half of the double click may
    // announce a selection change.
    EXPECT_TRUE(changed.subjects.empty());
    // The item goes back to the script's own board before this one goes.
    board->GetDisplayItem(*a);
}

TEST_F(BoardGesturesTest, DragFromEmptySpaceIsALassoEvenOverItems)
{
    Press(MQPoint(100, 300));
    board->MouseDraggedTo(MQPoint(350, 50), visible);
    EXPECT_EQ(board->GetMouseMode(), MQDisplayBoard::kMouseLasso);
    // The corners are the press at (100, 300) and the pointer at (350, 50), normalised to a
    // positive size: x 100 to 350, y 50 to 300. That touches a and b but not c, which starts at
    // 600.
    EXPECT_EQ(board->GetLassoRect(), MQRect(100, 50, 250, 250));
    EXPECT_EQ(board->GetSelectedCount(), 2U);
    EXPECT_EQ(Item(a)->GetRect(), MQRect(0, 0, 240, 100));
    Release(MQPoint(350, 50));
    EXPECT_FALSE(board->GetLassoState());
}

TEST_F(BoardGesturesTest, DragFromAnItemWithNothingSelectedDoesNothing)
{
    board->SelectItem(a);
    Press(MQPoint(10, 10), true);
    Release(MQPoint(10, 10), true);
    ASSERT_EQ(board->GetSelectedCount(), 0U);
    // A Command press on an unselected item selects only on release, so the drag begins with an
    // empty selection and has nothing to move.
    Press(MQPoint(10, 10), true);
    board->MouseDraggedTo(MQPoint(60, 60), visible);
    EXPECT_EQ(board->GetMouseMode(), MQDisplayBoard::kMouseIdle);
    EXPECT_EQ(Item(a)->GetRect(), MQRect(0, 0, 240, 100));
}

TEST_F(BoardGesturesTest, LeftEdgeResizeStopsAtTheLimit)
{
    board->SelectItem(b);
    // The zone is set by hand before the press; it makes the drag a resize instead of a move.
    board->SetHitZone(MQDisplayBoard::kZoneLeft);
    Press(MQPoint(301, 50));
    board->MouseDraggedTo(MQPoint(250, 50), MQRect(200, 0, 800, 800));
    // The left edge goes to the pointer and the right edge stays at 540, so the width is 540 - 250
    // = 290.
    EXPECT_EQ(Item(b)->GetRect(), MQRect(250, 0, 290, 100));
    board->MouseDraggedTo(MQPoint(100, 50), MQRect(200, 0, 800, 800));
    EXPECT_EQ(board->GetMouseMode(), MQDisplayBoard::kMouseResize);
    // The pointer is at 100 but the visible rectangle starts at 200, so the edge stops there and
    // the width is 540 - 200 = 340.
    EXPECT_EQ(Item(b)->GetRect(), MQRect(200, 0, 340, 100));
}

TEST_F(BoardGesturesTest, MoveAutoScrollNearTheEdges)
{
    const struct {
        const char* name;
        MQPoint point;
        // Expected both as the scroll asked of the delegate and as the distance the dragged box
        // moves with it.
        int dx;
    } cases[] = {
        {"10 inside the left edge", MQPoint(110, 300), -30},
        {"10 inside the right edge", MQPoint(690, 300), 30},
        {"50 inside the right edge", MQPoint(650, 300), 0},
    };
    const MQRect view(100, 200, 600, 400);
    for (const auto& c : cases) {
        board->SetDisplayArea(MQRect(0, 0, 3000, 3000));
        board->SelectOnly(b);
        // The case before has moved b, so each round starts again from the same place.
        Item(b)->AssignRect(MQRect(300, 300, 240, 100));
        Press(MQPoint(310, 310));
        board->MouseDraggedTo(MQPoint(320, 310), view);
        board->MouseDraggedTo(MQPoint(330, 310), view);
        // Forgets whatever the two drag steps asked for, so that only the scroll from AutoScroll
        // is counted.
        delegate->scrolls.clear();
        const MQRect before = Item(b)->GetRect();
        // True even for the case that scrolls nothing: the result tells that a drag is under way,
        // not that the view moved. After the release it is false.
        EXPECT_TRUE(board->AutoScroll(c.point, view, nullptr)) << c.name;
        const MQRect after = Item(b)->GetRect();
        EXPECT_EQ(after.origin.x - before.origin.x, c.dx) << c.name;
        if (c.dx == 0) {
            EXPECT_TRUE(delegate->scrolls.empty()) << c.name;
        } else {
            ASSERT_EQ(delegate->scrolls.size(), 1U) << c.name;
            EXPECT_EQ(delegate->scrolls[0], MQPoint(c.dx, 0)) << c.name;
        }
        Release(c.point);
        EXPECT_FALSE(board->AutoScroll(c.point, view, nullptr)) << c.name;
    }
}

TEST_F(BoardGesturesTest, LassoAutoScrollStopsAtTheArea)
{
    board->SetDisplayArea(MQRect(0, 0, 2000, 2000));
    Press(MQPoint(400, 700));
    board->MouseDraggedTo(MQPoint(300, 650), MQRect(5, 500, 800, 800));
    // The pointer in the left band, left of the lasso; 5 of the area left.
    board->AutoScroll(MQPoint(10, 600), MQRect(5, 500, 800, 800), nullptr);
    // The view starts at 5 and the area at 0, so the scroll is cut to -5 instead of the full -30
    // seen in the move test. The second call has a view starting at 0, with no room left, and adds
    // no scroll.
    ASSERT_EQ(delegate->scrolls.size(), 1U);
    EXPECT_EQ(delegate->scrolls[0], MQPoint(-5, 0));
    board->AutoScroll(MQPoint(5, 600), MQRect(0, 500, 800, 800), nullptr);
    EXPECT_EQ(delegate->scrolls.size(), 1U);
}

TEST_F(BoardGesturesTest, AVetoStopsOnlyThatStep)
{
    board->SelectOnly(b);
    delegate->allowDrag = false;
    board->DragSelected(MQPoint(0, 0), MQPoint(10, 0));
    EXPECT_EQ(Item(b)->GetRect(), MQRect(300, 0, 240, 100));
    delegate->allowDrag = true;
    // The same step as the refused one. The box ends at 310 and not 320, so a refused step is not
    // saved up for later.
    board->DragSelected(MQPoint(0, 0), MQPoint(10, 0));
    EXPECT_EQ(Item(b)->GetRect(), MQRect(310, 0, 240, 100));
    EXPECT_EQ(board->GetLastMousePoint(), MQPoint(10, 0));
}

TEST_F(BoardGesturesTest, EditingTheSelectedItem)
{
    EXPECT_FALSE(board->IsEditingSelectedItem());
    board->SelectItem(a);
    board->SelectItem(b);
    // Replaces the selection of a and b with c alone. Selecting another item afterwards ends the
    // editing state.
    board->SelectItemForEditing(c);
    EXPECT_EQ(board->GetSelection(), Selected({c}));
    EXPECT_TRUE(board->IsEditingSelectedItem());
    board->SelectItem(a);
    EXPECT_FALSE(board->IsEditingSelectedItem());
}
