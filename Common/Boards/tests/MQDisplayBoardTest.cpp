// The board base on a script's beat board with a recording delegate:
// broadcast, detachment, messages, selection, focus, lasso, z-order, hit
// test, display area, scrolling and zoom.
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/tests/BoardTestSupport.h"
#include "Common/Framework/MQUndoObject.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The uuids keep the order in which the items are listed, so the result can be compared directly
// with a stacking order.
std::vector<MQUUID> Ids(std::initializer_list<std::shared_ptr<MQListItem>> items)
{
    std::vector<MQUUID> ids;
    for (const auto& item : items)
        ids.push_back(item->GetUUID());
    return ids;
}

} // namespace

TEST(DisplayBoardBaseTest, TypeOrderRanksTypesWhateverTheInsertionOrder)
{
    // The list gives the ranks: type 0 first, then 2, then 1. The scene goes in first, yet the
    // point and the beat are both put before it. The second scene has the same type as the first
    // and goes behind it.
    MQDisplayBoard map(MQDisplayBoard::kStoryMap, {0, 2, 1});
    const MQUUID scene = NewUUID(), point = NewUUID(), beat = NewUUID(), scene2 = NewUUID();
    map.AddToZOrder(1, scene);
    map.AddToZOrder(2, point);
    map.AddToZOrder(0, beat);
    map.AddToZOrder(1, scene2);
    EXPECT_EQ(map.GetZOrder(), (std::vector<MQUUID>{beat, point, scene, scene2}));
    // An unknown type ranks after all of them and still keeps its place.
    const MQUUID odd = NewUUID();
    map.AddToZOrder(7, odd);
    // A type 0 item added after the odd one must still go in ahead of it. The count is then the
    // four first items, the odd one and this one.
    map.AddToZOrder(0, NewUUID());
    EXPECT_EQ(map.GetZOrder().back(), odd);
    EXPECT_EQ(map.GetItemCount(), 6);
}

TEST(DisplayBoardBaseTest, FlagsBySelector)
{
    MQDisplayBoard board(MQDisplayBoard::kBeatBoard);
    // Selector 2 is accepted, as the true answer shows, but it turns none of the four flags on.
    EXPECT_TRUE(board.SetFlagBySelector(2, true));
    for (const int selector : {0, 1, 2, 3})
        EXPECT_FALSE(board.GetFlagBySelector(selector)) << selector;
    // Selector 3 stands for 0 and 1 together. It reads true only once both are set, and setting it
    // to false clears both.
    board.SetFlagBySelector(1, true);
    EXPECT_TRUE(board.GetFlagBySelector(1));
    EXPECT_FALSE(board.GetFlagBySelector(3));
    board.SetFlagBySelector(0, true);
    EXPECT_TRUE(board.GetFlagBySelector(3));
    board.SetFlagBySelector(3, false);
    EXPECT_FALSE(board.GetFlagBySelector(1));
    EXPECT_FALSE(board.GetFlagBySelector(0));
    EXPECT_DOUBLE_EQ(board.GetZoomFactor(), 1.0);
}

TEST_F(BoardTest, ReleasedDelegateLeavesAtTheNextBroadcast)
{
    auto second = std::make_shared<RecordingBoardDelegate>("second");
    auto third = std::make_shared<RecordingBoardDelegate>("third");
    board->AddDelegate(second);
    board->AddDelegate(third);
    EXPECT_EQ(board->GetDelegateCount(), 3U);
    // This drops the last reference to the delegate, which shows that the board does not keep its
    // delegates alive. The entry itself goes with the broadcast that follows, taking the count
    // from 3 to 2.
    second.reset();
    board->SetEnabled(false);
    EXPECT_EQ(board->GetDelegateCount(), 2U);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"SetEnabled"}));
    // Delegates after the released one must still be reached, and once each.
    EXPECT_EQ(third->calls, (std::vector<std::string>{"third:SetEnabled"}));
}

TEST_F(BoardTest, PrepareUndoAnswersTheDelegateAddedLast)
{
    int ran = 0;
    auto view = std::make_shared<RecordingBoardDelegate>();
    // Each preparer leaves its own number in ran, so the value tells which one was called. If both
    // ran, the result would depend on their order.
    view->ownPreparer = [&](MQUndoObject&, MQUndoObject&) { ran = 1; };
    auto last = std::make_shared<RecordingBoardDelegate>();
    last->ownPreparer = [&](MQUndoObject&, MQUndoObject&) { ran = 2; };
    board->AddDelegate(view);
    board->AddDelegate(last);
    MQUndoObject a, b;
    board->PrepareUndo()(a, b);
    EXPECT_EQ(ran, 2);
    // The plain delegate's preparer runs the object's own action.
    MQDisplayBoard alone(MQDisplayBoard::kBeatBoard);
    // With no delegate the answer is an empty function, which has to be tested before it is
    // called.
    EXPECT_FALSE(alone.PrepareUndo());
    auto plain = std::make_shared<MQDisplayBoardDelegate>();
    alone.AddDelegate(plain);
    // The action is set on the first of the two objects passed in, the one whose action the plain
    // preparer runs.
    a.SetAction([&](MQUndoObject&, MQUndoObject&) { ran = 3; });
    alone.PrepareUndo()(a, b);
    EXPECT_EQ(ran, 3);
}

TEST_F(BoardTest, ScriptDestroyedDetachesOnlyForItsOwnScript)
{
    const auto beat = Place(MQRect(10, 10, 240, 100));
    MQScript other;
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    // Notices about another script and about none at all come first, while the board is still
    // attached, so that wrongly reacting to either would be seen.
    center.PostNotification(MQString(kMQScriptDestroyedNotification), &other);
    center.PostNotification(MQString(kMQScriptDestroyedNotification), nullptr);
    EXPECT_EQ(board->GetScript(), script.get());
    EXPECT_EQ(board->GetListItem(beat->GetUUID()), beat);
    // The subscriber type is 0 while the board has its script and -1 once it is detached.
    EXPECT_EQ(board->GetSubscriberType(), 0);

    center.PostNotification(MQString(kMQScriptDestroyedNotification), script.get());
    EXPECT_EQ(board->GetScript(), nullptr);
    EXPECT_EQ(board->GetListItem(beat->GetUUID()), nullptr);
    EXPECT_EQ(board->GetItem(beat->GetUUID()), nullptr);
    EXPECT_EQ(board->GetSubscriberType(), -1);
    // From here on the board has neither script nor items. Selecting, clearing and searching must
    // simply do nothing.
    board->SelectItemById(beat->GetUUID());
    board->UnSelectAll();
    // The flag starts as true, so that finding false afterwards proves the call wrote to it.
    bool found = true;
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(20, 20), &found), nullptr);
    EXPECT_FALSE(found);
}

TEST_F(BoardTest, ItemsRemovedInvalidatesOnlyAnEmptyBoard)
{
    const auto beat = Place(MQRect(10, 10, 240, 100));
    BoardNoticeLog removed(MQUpdateBoardMessage::kName);
    // With the beat still on the board this posts one update notice. The removal and the second
    // call together bring two more, and the last of these has the board itself as its subject.
    board->PostItemsRemoved({beat->GetUUID()});
    ASSERT_EQ(removed.names.size(), 1U);
    board->RemoveItemById(beat->GetUUID());
    board->PostItemsRemoved({beat->GetUUID()});
    EXPECT_EQ(removed.names.size(), 3U);
    EXPECT_EQ(removed.subjects.back(), board.get());
}

TEST_F(BoardTest, SelectionAndFocus)
{
    const auto a = Place(MQRect(0, 0, 240, 100));
    const auto b = Place(MQRect(300, 0, 240, 100));
    board->SelectItem(a);
    // Focus belongs to a single selected item. As soon as b joins a, the focused uuid is the empty
    // one and a loses its focus flag.
    EXPECT_EQ(board->GetCurrentFocusedItem(), a->GetUUID());
    EXPECT_TRUE(Item(a)->HasFocus());
    board->SelectItem(b);
    EXPECT_EQ(board->GetCurrentFocusedItem(), MQUUID{});
    EXPECT_FALSE(Item(a)->HasFocus());
    // Selecting an item that is already selected does not enter it twice.
    board->SelectItem(a);
    EXPECT_EQ(board->GetSelection(), (std::deque<MQUUID>{a->GetUUID(), b->GetUUID()}));

    // With false as second argument only the item's own flag is cleared. Its uuid stays in the
    // selection, so the count is still 2 until UnSelectAll empties the list.
    board->UnSelectItem(a->GetUUID(), false);
    EXPECT_EQ(board->GetSelectedCount(), 2U);
    EXPECT_FALSE(Item(a)->IsSelected());
    EXPECT_TRUE(Item(a)->WasSelected());
    board->UnSelectAll();
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    EXPECT_FALSE(Item(b)->IsSelected());
}

TEST_F(BoardTest, SelectOnly)
{
    const auto a = Place(MQRect(0, 0, 240, 100));
    const auto b = Place(MQRect(300, 0, 240, 100));
    const auto c = Place(MQRect(600, 0, 240, 100));
    board->SelectItem(a);
    board->SelectItem(b);
    // The call answers true when it changed something. It also brings the item to the front, drops
    // the others from the selection and gives it the focus.
    EXPECT_TRUE(board->SelectOnly(c));
    EXPECT_EQ(board->GetZOrder().front(), c->GetUUID());
    EXPECT_EQ(board->GetSelection(), (std::deque<MQUUID>{c->GetUUID()}));
    EXPECT_FALSE(Item(a)->IsSelected());
    EXPECT_EQ(board->GetCurrentFocusedItem(), c->GetUUID());

    delegate->calls.clear();
    // c goes to the back so that an unwanted move to the front would show. The calls this causes
    // are then cleared, since the second SelectOnly has to be silent: c is already the only one
    // selected.
    board->PushListItemToBack(c->GetUUID());
    delegate->calls.clear();
    EXPECT_FALSE(board->SelectOnly(c));
    EXPECT_EQ(board->GetZOrder().back(), c->GetUUID());
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(BoardTest, LassoTogglesWhatItCovers)
{
    const auto a = Place(MQRect(0, 0, 100, 100));
    const auto b = Place(MQRect(200, 0, 100, 100));
    const auto c = Place(MQRect(400, 0, 100, 100));
    ASSERT_TRUE(Item(a)->IsLassoSelectable());
    // c is selected before the lasso starts, so being covered has to turn it off, while a and b
    // are turned on.
    board->SelectItem(c);
    board->StartLasso(MQPoint(50, 150));
    // The lasso now spans 50 to 250 across and 50 to 150 down. It covers only parts of a and b,
    // and that is enough.
    board->LassoTo(MQPoint(250, 50));
    EXPECT_TRUE(Item(a)->IsSelected());
    EXPECT_TRUE(Item(b)->IsSelected());
    // Shrunk to 150, the lasso no longer reaches b at 200, and b goes back to its state from
    // before the lasso. A toggle on each move alone would not give this.
    board->LassoTo(MQPoint(150, 50));
    EXPECT_TRUE(Item(a)->IsSelected());
    EXPECT_FALSE(Item(b)->IsSelected());
    // At 450 the lasso reaches c, which starts at 400.
    board->LassoTo(MQPoint(450, 50));
    EXPECT_FALSE(Item(c)->IsSelected());
    board->EndLasso();
    EXPECT_FALSE(board->GetLassoState());
}

TEST_F(BoardTest, LassoRectangle)
{
    // The second case drags up and to the left and must give the same rectangle as the first. The
    // third moves by 1 and 0, and both sides are raised to the least size of 2.
    const struct {
        MQPoint anchor, to;
        MQRect rect;
    } cases[] = {
        {MQPoint(10, 10), MQPoint(60, 40), MQRect(10, 10, 50, 30)},
        {MQPoint(60, 40), MQPoint(10, 10), MQRect(10, 10, 50, 30)},
        {MQPoint(10, 10), MQPoint(11, 10), MQRect(10, 10, 2, 2)},
    };
    for (const auto& c : cases) {
        board->StartLasso(c.anchor);
        board->LassoTo(c.to);
        EXPECT_EQ(board->GetLassoRect(), c.rect) << PointText(c.anchor) << PointText(c.to);
    }
}

TEST_F(BoardTest, ZOrder)
{
    std::vector<std::shared_ptr<MQListItem>> placed;
    for (int i = 0; i < 5; ++i)
        placed.push_back(Place(MQRect(i * 10, 0, 240, 100)));
    // Items 2 and 4 go to the front in their own order, and 0, 1 and 3 close up behind them in
    // theirs.
    board->SelectItem(placed[2]);
    board->SelectItem(placed[4]);
    board->BringSelectionToFront();
    EXPECT_EQ(board->GetZOrder(), Ids({placed[2], placed[4], placed[0], placed[1], placed[3]}));

    const MQUUID stranger = NewUUID();
    // A uuid the order does not know is added by the push, with no list item behind it, so it has
    // to be removed again before the count below.
    board->PushListItemToBack(stranger);
    EXPECT_EQ(board->GetZOrder().back(), stranger);
    board->RemoveItemById(stranger);
    EXPECT_FALSE(board->HasItem(stranger));

    delegate->calls.clear();
    // Removing an unknown uuid is no error, and the views hear nothing of it.
    board->RemoveItemById(NewUUID());
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(board->GetItemCount(), 5);
    // The index 0 is refused with an exception, although the item is on the board.
    EXPECT_THROW(board->MoveListItemToIndex(0, placed[0]->GetUUID()), std::runtime_error);
}

TEST_F(BoardTest, HitTest)
{
    const auto under = Place(MQRect(0, 0, 240, 100));
    // The two items overlap from x 100 to 240. A point at 150 is in both and goes to the one in
    // front, while a point at 50 is in the lower one only.
    board->PushListItemToFront(Place(MQRect(100, 0, 240, 100))->GetUUID());
    const auto top = board->GetListItem(board->GetZOrder().front());
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(150, 50), nullptr), top);
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(50, 50), nullptr), under);
    // A hidden item is passed over in the search, so the same point now finds the item beneath it.
    Item(top)->SetVisible(false);
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(150, 50), nullptr), under);
    bool found = true;
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(900, 700), &found), nullptr);
    EXPECT_FALSE(found);
    // The order's links to items that left the board lead nowhere, and an
    // item put back is found again.
    script->GetListMgr().RemoveListItemFromSubscriber(board->GetSubscriberId(), under->GetUUID());
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(50, 50), nullptr), nullptr);
    script->GetListMgr().AddListItem(board->GetSubscriberId(), under);
    board->GetDisplayItem(*under)->AssignRect(MQRect(0, 0, 240, 100));
    EXPECT_EQ(board->FindItemAtPoint(MQPoint(50, 50), nullptr), under);
}

TEST_F(BoardTest, MovedItemGrowsTheAreaRightNotLeft)
{
    const auto beat = Place(MQRect(700, 0, 250, 100));
    // The item goes from 700 to 800, its right edge to 1050, and the area widens from 1000 to
    // exactly that, with no margin.
    board->MoveItemRect(*Item(beat), 100, 0, MQPoint());
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 1050, 800));
    // Now the item lies at -100. The area neither reaches out to the left nor shrinks back on the
    // right.
    board->MoveItemRect(*Item(beat), -900, 0, MQPoint());
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 1050, 800));
}

TEST_F(BoardTest, ExtendDisplayArea)
{
    const auto beat = Place(MQRect(10, 20, 240, 100));
    // The area keeps its origin at 0, so room on the left is made by widening it by 50 and
    // shifting the items: the beat goes from 10 to 60. The views are told to scroll by the same
    // 50.
    board->ExtendDisplayArea(-50, 0);
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 1050, 800));
    EXPECT_EQ(Item(beat)->GetRect(), MQRect(60, 20, 240, 100));
    ASSERT_EQ(delegate->scrolls.size(), 1U);
    EXPECT_EQ(delegate->scrolls[0], MQPoint(50, 0));

    // Growth to the right and down leaves the items where they are, so no scroll is sent. The
    // width becomes 1050 + 30 and the height 800 + 40.
    board->ExtendDisplayArea(30, 40);
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 1080, 840));
    EXPECT_EQ(Item(beat)->GetRect(), MQRect(60, 20, 240, 100));
    EXPECT_EQ(delegate->scrolls.size(), 1U);

    EXPECT_EQ(board->EnsureRectInDisplayArea(MQRect(10, 10, 100, 100)), MQPoint(0, 0));
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 1080, 840));
    // Three short of the right edge, moving 5 right: 5 + 10 - 3.
    EXPECT_EQ(board->ExtendDisplayAreaForMove(5, 5, MQRect(977, 0, 100, 100)), MQPoint(12, 0));
    EXPECT_EQ(board->GetDisplayArea(), MQRect(0, 0, 1092, 840));
    // A move up and to the left asks for no growth, even though this rectangle already reaches
    // past both far edges, to 1100 and 900.
    EXPECT_EQ(board->ExtendDisplayAreaForMove(-5, -5, MQRect(1000, 800, 100, 100)), MQPoint(0, 0));
}

TEST_F(BoardTest, ScrollPositionAndVisibleAreaAskTheViews)
{
    EXPECT_EQ(board->GetActiveVisibleArea(), MQRect(0, 0, 0, 0));
    auto view = std::make_shared<RecordingBoardDelegate>();
    view->scrollPosition = MQPoint(30, 40);
    view->visibleArea = MQRect(30, 40, 500, 400);
    board->AddDelegate(view);
    // Saving asks the view for its position and keeps the answer, which GetScrollOrigin then gives
    // back.
    EXPECT_EQ(board->SaveScrollOrigin(), MQPoint(30, 40));
    EXPECT_EQ(board->GetScrollOrigin(), MQPoint(30, 40));
    EXPECT_EQ(board->GetActiveVisibleArea(), MQRect(30, 40, 500, 400));
    board->SetZoomLevel(150.0);
    EXPECT_EQ(view->Count("SetZoomLevel"), 1);
    // The quiet variant sets the zoom without calling the delegates, so the count stays at 1. The
    // level is in percent and the factor is a fraction: 50.0 gives 0.5.
    board->SetZoomLevelQuietly(50.0);
    EXPECT_EQ(view->Count("SetZoomLevel"), 1);
    EXPECT_DOUBLE_EQ(board->GetZoomFactor(), 0.5);
}

TEST_F(BoardTest, AroundRectKeepsAMarginOfTen)
{
    // Growth is the far edge plus 10, less the area's size: 905 + 100 + 10 - 1000 = 15, and 720 +
    // 100 + 10 - 800 = 30.
    const struct {
        const char* name;
        MQRect rect;
        MQPoint growth;
        MQRect area;
    } cases[] = {
        {"inside", MQRect(10, 10, 100, 100), MQPoint(0, 0), MQRect(0, 0, 1000, 800)},
        {"past the right edge by 5", MQRect(905, 10, 100, 100), MQPoint(15, 0), MQRect(0, 0, 1015, 800)},
        {"past the bottom edge by 20", MQRect(10, 720, 100, 100), MQPoint(0, 30), MQRect(0, 0, 1000, 830)},
    };
    for (const auto& c : cases) {
        // The area is set back for each case, since growth from the one before would remain.
        board->SetDisplayArea(MQRect(0, 0, 1000, 800));
        EXPECT_EQ(board->ExtendDisplayAreaAroundRect(c.rect), c.growth) << c.name;
        EXPECT_EQ(board->GetDisplayArea(), c.area) << c.name;
    }
}

TEST_F(BoardTest, RemoveSelectedFromBoardTakesThemOffTheBoardsList)
{
    const auto a = Place(MQRect(0, 0, 240, 100));
    const auto b = Place(MQRect(300, 0, 240, 100));
    board->SelectItem(a);
    // Calls made by the selection are dropped, so that the list at the end holds only those of the
    // removal.
    delegate->calls.clear();
    board->RemoveSelectedFromBoard();
    EXPECT_EQ(board->GetSelectedCount(), 0U);
    EXPECT_EQ(board->GetListItem(a->GetUUID()), nullptr);
    EXPECT_EQ(board->GetListItem(b->GetUUID()), b);
    // Only the focus change reaches the views.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"FocusWillChange", "FocusDidChange"}));
}
