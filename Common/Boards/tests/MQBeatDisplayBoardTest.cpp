// The beat board: its area, new beats and structure points, placing items
// that arrive, scrolling at its edges, the keyboard, its menus and Select All.
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/MQSelectAllBeatsCommand.h"
#include "Common/Boards/tests/StoryBoardsTestSupport.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include <gtest/gtest.h>

namespace {

// The tests drive a real beat board through its mouse, key, menu and command entry points and then
// read the result from the board, the script's list manager and the undo history. Items come
// either from the board itself, by a double click or a menu pick, or from OnBeatBoard, which
// leaves them unselected and the history empty. Menu picks are set before the click, because the
// menu answers while the click is handled. Usage events, scrolls and update messages are recorded
// on the side, so a test can tell one report from two.
class BeatBoardTest : public StoryBoardsTest {};

TEST_F(BeatBoardTest, TheScriptRegistersTheRealBoardsOnce)
{
    ASSERT_NE(beat, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(script->GetBoardCount(MQDisplayBoard::kBeatBoard), 1);
    EXPECT_EQ(script->GetBoardCount(MQDisplayBoard::kStoryMap), 1);
    EXPECT_EQ(Manager().GetSubscriberType(beat->GetSubscriberId()), 0);
    EXPECT_EQ(Manager().GetSubscriberType(map->GetSubscriberId()), 2);
}

TEST_F(BeatBoardTest, ANewBoardIsLargeAndNeverShrinks)
{
    EXPECT_EQ(beat->GetDisplayArea(), MQRect(0, 0, 24000, 10000));
    EXPECT_EQ(beat->SetDisplayArea(MQRect(0, 0, 100, 100)), MQRect(0, 0, 24000, 10000));
    // The area is joined with the old one: the right edge becomes 100 + 30000 = 30100, while the
    // left edge stays at 0 and the height of 50 loses to the 10000 already there.
    EXPECT_EQ(beat->SetDisplayArea(MQRect(100, 0, 30000, 50)), MQRect(0, 0, 30100, 10000));
    // Moving an item past the edge does not grow it either.
    EXPECT_EQ(beat->ExtendDisplayAreaAroundRect(MQRect(40000, 0, 240, 100)), MQPoint(0, 0));
    EXPECT_EQ(beat->GetDisplayArea(), MQRect(0, 0, 30100, 10000));
}

TEST_F(BeatBoardTest, ADoubleClickOnEmptyBoardMakesABeatToTitle)
{
    BoardUpdateLog updates;
    // The press carries a click count of 2, which is what makes a beat; the click point becomes
    // its top left corner.
    beat->MouseDown(Click(MQPoint(100, 200), 2));
    beat->MouseUp(Click(MQPoint(100, 200), 2));

    ASSERT_EQ(beat->GetItemCount(), 1);
    const MQUUID id = beat->GetZOrder().front();
    const std::shared_ptr<MQListItem> item = beat->GetListItem(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemType(), MQListItem::kBeat);
    EXPECT_EQ(BeatBox(item)->GetRect(), MQRect(100, 200, 240, 100));
    EXPECT_EQ(beat->GetSelection(), std::deque<MQUUID>{id});
    // Control 0 is the one open for editing, so the user can type the title at once.
    EXPECT_EQ(BeatBox(item)->GetEditControlId(), 0);
    EXPECT_TRUE(Used("DblClkAddBeat"));
    ASSERT_NE(updates.Last(MQUpdateBoardAddItemMessage::kUpdateName), nullptr);
    EXPECT_EQ(*updates.Last(MQUpdateBoardAddItemMessage::kUpdateName), std::list<MQUUID>{id});
    // A beat without a page goal stays off the story map.
    EXPECT_FALSE(map->HasItem(id));

    EXPECT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "New Beat");
    undo.Undo();
    EXPECT_EQ(beat->GetItemCount(), 0);
    EXPECT_EQ(Manager().FindListItem(id), nullptr);
    undo.Redo();
    ASSERT_TRUE(beat->HasItem(id));
    // Redo brings the beat back under its old id and at its old place. It is looked up by id
    // again, so the check covers what the script holds now.
    EXPECT_EQ(BeatBox(Manager().FindListItem(id))->GetRect(), MQRect(100, 200, 240, 100));
}

TEST_F(BeatBoardTest, ADoubleClickOnAnItemEditsItsText)
{
    const auto item = OnBeatBoard(MQPoint(10, 10));
    // The item under the pointer is handed in, and with one there no new beat is made, although
    // the click count is 2.
    beat->MouseDoubleClick(Click(MQPoint(20, 20), 2), item);
    EXPECT_EQ(beat->GetItemCount(), 1);
    EXPECT_FALSE(Used("DblClkAddBeat"));
}

TEST_F(BeatBoardTest, TheBoardMenuMakesItemsAtTheSecondaryClick)
{
    struct Case {
        const char* pick;
        MQListItemType type;
        const char* event;
        MQPoint point;
    };
    for (const Case& c : {Case{"New Structure Point", MQListItem::kStructurePoint, "RtClickAddStructurePoint",
                               MQPoint(300, 400)},
                          Case{"New Beat", MQListItem::kBeat, "RtClickAddBeat", MQPoint(700, 400)}}) {
        SCOPED_TRACE(c.pick);
        // Both rounds run on the same board, so the events of the first are dropped before the
        // second is checked.
        usage.clear();
        menus->pick = c.pick;
        beat->RightMouseDown(Click(c.point), c.point);
        // Press and release are both sent before the menu is looked at; the new item then sits at
        // the press point and is the front of the selection.
        beat->RightMouseUp(Click(c.point), c.point);
        ASSERT_EQ(menus->shown.size(), 4u);
        EXPECT_EQ(menus->shown[0].GetTitle(), "Paste");
        EXPECT_FALSE(menus->shown[0].IsEnabled());
        EXPECT_EQ(menus->shown[1].GetKind(), "seperator");
        EXPECT_EQ(beat->GetContextClickPoint(), c.point);
        const auto item = beat->GetListItem(beat->GetSelection().front());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemType(), c.type);
        EXPECT_EQ(BeatBox(item)->GetRect().size, MQDimension(240, 100));
        EXPECT_TRUE(Used(c.event));
        EXPECT_EQ(BeatBox(item)->GetRect().origin, c.point);
    }
}

TEST_F(BeatBoardTest, AnItemWithAPageGoalLeavesAnotherOnesCorner)
{
    OnBeatBoard(MQPoint(50, 50));
    OnBeatBoard(MQPoint(82, 82), MQListItem::kStructurePoint);
    const auto arriving = OnBeatBoard(MQPoint(50, 50));
    arriving->SetPageGoal(3);
    beat->PlaceItem(arriving);
    // An occupied corner moves the item on by 32 each way until it is free: (50,50) is taken,
    // (82,82) is taken by the structure point, and (114,114) is free.
    EXPECT_EQ(BeatBox(arriving)->GetRect(), MQRect(114, 114, 240, 100));

    const auto free = OnBeatBoard(MQPoint(50, 50));
    // A position of -1 means no page goal, and such an item stays where it is even on top of
    // another.
    ASSERT_EQ(free->GetSubordinatePosition(), -1.0);
    beat->PlaceItem(free);
    EXPECT_EQ(BeatBox(free)->GetRect().origin, MQPoint(50, 50));
}

TEST_F(BeatBoardTest, AutoScrollStopsAtTheBoardsEdges)
{
    struct Case {
        MQRect visible;
        MQPoint point;
        std::vector<MQPoint> scrolls;
    };
    // A full step is 30. To the left and upwards the step is cut to what remains, as 10 or 5 here.
    // To the right there is a full step or none: a visible edge at 23980 leaves 20 of the 24000
    // and stays, one at 23960 leaves 40 and moves by 30.
    const std::vector<Case> cases{
        // 10 left of the visible area: 10, not a whole step of 30.
        {MQRect(10, 200, 500, 500), MQPoint(20, 400), {MQPoint(-10, 0)}},
        {MQRect(100, 200, 500, 500), MQPoint(110, 400), {MQPoint(-30, 0)}},
        // 20 left on the right: no step.
        {MQRect(24000 - 500 - 20, 200, 500, 500), MQPoint(23970, 400), {}},
        {MQRect(24000 - 500 - 40, 200, 500, 500), MQPoint(23950, 400), {MQPoint(30, 0)}},
        {MQRect(300, 5, 500, 500), MQPoint(400, 10), {MQPoint(0, -5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(c.visible));
        beatDelegate->scrolls.clear();
        // No press comes before the scroll here, so the move mode and the last mouse point are set
        // by hand for every case.
        beat->SetMouseMode(MQDisplayBoard::kMouseMove);
        beat->SetLastMousePoint(c.point);
        beat->AutoScrollMove(c.point, c.visible, nullptr);
        EXPECT_EQ(beatDelegate->scrolls, c.scrolls);
    }
}

TEST_F(BeatBoardTest, ADragFromAnItemReportsAMoveAndLeavesTheItemsToTheView)
{
    const auto item = OnBeatBoard(MQPoint(10, 10));
    beat->MouseDown(Click(MQPoint(50, 50)));
    ASSERT_EQ(beat->GetSelection(), std::deque<MQUUID>{item->GetUUID()});
    beat->MouseDraggedTo(MQPoint(60, 60), MQRect(0, 0, 1000, 800));
    beat->MouseDraggedTo(MQPoint(90, 90), MQRect(0, 0, 1000, 800));
    // Two drag steps report one move: the event belongs to the drag, not to each mouse position.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "MoveBeat"), 1);
    EXPECT_EQ(BeatBox(item)->GetRect().origin, MQPoint(10, 10));
    beat->MouseUp(Click(MQPoint(90, 90)));
    // The board leaves both the rectangle and the undo step alone, so whoever carries out the move
    // has to record it.
    EXPECT_EQ(undo.GetUndoCount(), 0u);
}

TEST_F(BeatBoardTest, DeleteTakesTheSelectionFromTheScriptAsOneStep)
{
    const auto first = OnBeatBoard(MQPoint(10, 10));
    const auto second = OnBeatBoard(MQPoint(300, 10), MQListItem::kStructurePoint);
    // Nothing is selected yet, so the key must neither delete, nor add an empty undo step, nor
    // report a deletion.
    beat->KeyDown(MQKey(MQKey::kDelete));
    EXPECT_EQ(undo.GetUndoCount(), 0u);
    EXPECT_EQ(beat->GetItemCount(), 2);
    EXPECT_FALSE(Used("DeleteBeat"));

    beat->SelectItem(first);
    beat->SelectItem(second);
    beat->KeyDown(MQKey(MQKey::kFwdDelete));
    EXPECT_EQ(beat->GetItemCount(), 0);
    EXPECT_EQ(Manager().FindListItem(first->GetUUID()), nullptr);
    EXPECT_TRUE(Used("DeleteBeat"));
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Delete Beat");
    // Undo is expected to bring back both items together, at their old rectangles, from the single
    // step.
    undo.Undo();
    EXPECT_EQ(beat->GetItemCount(), 2);
    EXPECT_EQ(BeatBox(second)->GetRect(), MQRect(300, 10, 240, 100));
    beat->KeyUp(MQKey(MQKey::kFwdDelete));
    // Releasing the key puts the current key back to the empty one, so no later event sees it as
    // held.
    EXPECT_EQ(beat->GetCurrentKey().GetCode(), MQKey().GetCode());
}

TEST_F(BeatBoardTest, TheItemMenuIsOnlyForASelectedItem)
{
    const auto item = OnBeatBoard(MQPoint(10, 10));
    beat->ShowItemMenu(item);
    // An item that is merely on the board gets no menu; the popup count stays at 0 until it is
    // selected.
    EXPECT_EQ(menus->popups, 0);
    beat->SelectItem(item);
    beat->ShowItemMenu(item);
    EXPECT_EQ(menus->popups, 1);
    ASSERT_NE(menus->Find("Remove Page Goal"), nullptr);
    // Without a page goal on the selected item the entry is still listed, only disabled.
    EXPECT_FALSE(menus->Find("Remove Page Goal")->IsEnabled());
    EXPECT_EQ(menus->shown.size(), 10u);
}

TEST_F(BeatBoardTest, RemovePageGoalIsOneStep)
{
    const auto goal = OnBeatBoard(MQPoint(10, 10));
    const auto free = OnBeatBoard(MQPoint(300, 10));
    goal->SetPageGoal(4.5);
    beat->SelectItem(goal);
    beat->SelectItem(free);
    menus->pick = "Remove Page Goal";
    // The point (20,20) lies inside the first item, which covers (10,10) to (250,110), so the item
    // menu opens and not the board's.
    beat->RightMouseDown(Click(MQPoint(20, 20)), MQPoint(20, 20));
    beat->RightMouseUp(Click(MQPoint(20, 20)), MQPoint(20, 20));
    // One selected item with a goal is enough to enable the entry, though the other has none.
    ASSERT_TRUE(menus->Find("Remove Page Goal")->IsEnabled());
    EXPECT_EQ(goal->GetSubordinatePosition(), -1.0);
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Set Page Goal");
    undo.Undo();
    EXPECT_EQ(goal->GetSubordinatePosition(), 4.5);
    // The goal can be read as the item's position and as its attribute; undo has to restore both
    // to 4.5.
    EXPECT_EQ(goal->GetAttribute(PageGoalKey())->GetValue(), 4.5);
    EXPECT_EQ(free->GetSubordinatePosition(), -1.0);
}

TEST_F(BeatBoardTest, AColourForThreeItemsIsOneStepRestoringEach)
{
    const std::vector<MQColor> before{MQColor::kLightenRed, MQColor::kWhite, MQColor(1, 2, 3)};
    std::vector<std::shared_ptr<MQListItem>> items;
    for (std::size_t i = 0; i < before.size(); ++i) {
        items.push_back(OnBeatBoard(MQPoint(10 + 300 * static_cast<int>(i), 10)));
        // Three different colours show that undo keeps one old colour per item; a single
        // remembered colour would fail here. Assign sets them without a notification.
        items.back()->GetAttribute(ColorKey())->Assign(before[i]);
        beat->SelectItem(items.back());
    }
    // The title begins with a space, as " Red" does below, and the pick has to match it exactly.
    menus->pick = " Green";
    beat->RightMouseDown(Click(MQPoint(20, 20)), MQPoint(20, 20));
    beat->RightMouseUp(Click(MQPoint(20, 20)), MQPoint(20, 20));
    for (const auto& item : items)
        EXPECT_EQ(item->GetAttribute(ColorKey())->GetValue(), MQColor(49344, 61423, 48573));
    EXPECT_TRUE(Used("ChangeBeatColor"));
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Color Change");
    // The clicked item's red was checked.
    EXPECT_TRUE(menus->Find(" Red")->IsChecked());
    EXPECT_FALSE(menus->Find("None")->IsChecked());
    undo.Undo();
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->GetAttribute(ColorKey())->GetValue(), before[i]) << i;
}

TEST_F(BeatBoardTest, AColourOutsideTheTableChecksNone)
{
    const auto item = OnBeatBoard(MQPoint(10, 10));
    item->GetAttribute(ColorKey())->Assign(MQColor(1, 2, 3));
    beat->SelectItem(item);
    beat->ShowItemMenu(item);
    EXPECT_TRUE(menus->Find("None")->IsChecked());
    int checked = 0;
    for (const MQContextMenuItem& entry : menus->shown)
        checked += entry.IsChecked();
    // Counting over the whole menu shows that "None" is the only entry checked, so a near colour
    // is not taken for a match.
    EXPECT_EQ(checked, 1);
    // A command number outside the colour table falls back to white.
    EXPECT_EQ(MQBeatDisplayBoard::ColorForCommand(4711), MQColor::kWhite);
}

TEST_F(BeatBoardTest, ARestoredBoardDoesNotTakeInTheScriptsOtherBeats)
{
    const auto restored = NewItem();
    NewItem();
    NewItem(MQListItem::kStructurePoint);
    beat->CreateItemForListItem(restored);
    MQNotificationCenter::GetInstance().PostNotification(MQString("Script is loaded"), script.get());
    // The board already holds an item when the script reports that it is loaded, so the other two
    // are left off. Filling it up would bring back items the user had taken away.
    EXPECT_EQ(beat->GetZOrder(), std::vector<MQUUID>{restored->GetUUID()});

    // An empty board takes in every beat, then every structure point.
    auto fresh = std::make_unique<MQScript>(&undo);
    std::int32_t status = 0;
    // The structure point is added first, so finding the beat in front below shows that the order
    // comes from the board and not from the time of adding.
    for (const MQListItemType type : {MQListItem::kStructurePoint, MQListItem::kBeat})
        fresh->GetListMgr().AddToItemList(fresh->GetListMgr().CreateListItem(type, status));
    auto board = std::dynamic_pointer_cast<MQBeatDisplayBoard>(fresh->GetBoard(MQDisplayBoard::kBeatBoard, 0));
    MQNotificationCenter::GetInstance().PostNotification(MQString("Script is loaded"), fresh.get());
    ASSERT_EQ(board->GetItemCount(), 2);
    EXPECT_EQ(board->GetListItem(board->GetZOrder().front())->GetItemType(), MQListItem::kBeat);
    board.reset();
    fresh.reset();
}

TEST_F(BeatBoardTest, AnItemRemovedElsewhereLeavesTheBoard)
{
    const auto item = OnBeatBoard(MQPoint(10, 10));
    beat->SelectItem(item);
    BoardUpdateLog updates;
    // The removal goes through the list manager, not the board. The board has to hear of it and
    // drop the item from its items and its selection, with one update message.
    Manager().RemoveListItem(item->GetUUID());
    EXPECT_FALSE(beat->HasItem(item->GetUUID()));
    EXPECT_TRUE(beat->GetSelection().empty());
    EXPECT_EQ(updates.Count(MQUpdateBoardRemoveItemMessage::kUpdateName), 1);
}

TEST_F(BeatBoardTest, TheEmptyBoardInvitesADoubleClick)
{
    std::vector<std::string> log;
    MQGraphics graphics(new StripGraphicsImp(log));
    beat->DrawBoard(graphics, MQRect(0, 0, 100, 100));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "fill (0,0,100000,1000) 61937/61937/62194");
    // Lines from the board's origin at 20, 60: two each way.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("line", 0) == 0; }), 4);
    EXPECT_EQ(log.back(), "text 'Double click to create a beat' 35840/35840/35840 (0,36,100,24) Arial 24");
    log.clear();
    OnBeatBoard(MQPoint(0, 0));
    beat->DrawBoard(graphics, MQRect(0, 0, 100, 100));
    // With one item on the board the last thing drawn is a grid line again, so the invitation is
    // gone.
    EXPECT_EQ(log.back().rfind("line", 0), 0u);
}

// ---- Select All.

class RecordingTextDelegate : public RecordingBoardDelegate {
public:
    void SelectItemText(MQDisplayBoard&) override { ++textSelections; }
    int textSelections = 0;
};

TEST_F(BeatBoardTest, SelectAllTakesEveryItemOrTheEditedText)
{
    const auto first = OnBeatBoard(MQPoint(10, 10));
    const auto second = OnBeatBoard(MQPoint(300, 10), MQListItem::kStructurePoint);
    auto texts = std::make_shared<RecordingTextDelegate>();
    beat->AddDelegate(texts);
    MQSelectAllBeatsCommand command(beat.get());
    auto ui = std::make_shared<MQTestUIObject>(16);
    // It starts out disabled, so only Update itself can have enabled it.
    ui->enabled = false;
    EXPECT_TRUE(command.Update(MQCommandUIObject(ui)));
    EXPECT_TRUE(ui->enabled);
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(beat->GetSelectedCount(), 2u);
    EXPECT_EQ(texts->textSelections, 0);

    beat->SelectOnly(first);
    // An open edit control turns the command towards the text: the delegates are asked to select
    // it, Execute answers false and the board's selection stays as it was.
    BeatBox(first)->SetEditControlId(0);
    EXPECT_FALSE(command.Execute());
    EXPECT_EQ(texts->textSelections, 1);
    EXPECT_EQ(beat->GetSelection(), std::deque<MQUUID>{first->GetUUID()});
    (void)second;
}

TEST_F(BeatBoardTest, TheBoardsRunSelectAllAsTheirCommand)
{
    OnBeatBoard(MQPoint(10, 10));
    OnBeatBoard(MQPoint(300, 10));
    auto onBeats = std::make_shared<MQTestUIObject>(16);
    onBeats->enabled = false;
    EXPECT_TRUE(beat->UpdateCommand(MQCommandUIObject(onBeats)));
    EXPECT_TRUE(onBeats->enabled);
    auto onMap = std::make_shared<MQTestUIObject>(16);
    // The map knows the command and so answers true, yet leaves it disabled. The return value
    // tells that the number is handled, not that it can be run.
    EXPECT_TRUE(map->UpdateCommand(MQCommandUIObject(onMap)));
    EXPECT_FALSE(onMap->enabled);
    EXPECT_TRUE(beat->DoCommand(16));
    EXPECT_EQ(beat->GetSelectedCount(), 2u);
}

TEST_F(BeatBoardTest, SelectAllIsDisabledOnTheStoryMapAndWithoutABoard)
{
    // The command accepts a null board and treats it like the map: it disables the entry and does
    // nothing.
    for (MQDisplayBoard* board : {static_cast<MQDisplayBoard*>(map.get()), static_cast<MQDisplayBoard*>(nullptr)}) {
        MQSelectAllBeatsCommand command(board);
        auto ui = std::make_shared<MQTestUIObject>(16);
        ui->enabled = true;
        EXPECT_FALSE(command.Update(MQCommandUIObject(ui)));
        EXPECT_FALSE(ui->enabled);
        EXPECT_FALSE(command.Execute());
    }
}

// A cut is one step that brings the items back where they were: the beat
// board deletes without recording, so the cut records the items itself.
TEST_F(BeatBoardTest, ACutOfBeatsIsOneStepThatPutsThemBack)
{
    MQClipboardImp::SetInstance(std::make_unique<MQMemoryClipboard>());
    const auto first = OnBeatBoard(MQPoint(10, 10));
    const auto second = OnBeatBoard(MQPoint(300, 200));
    const auto kept = OnBeatBoard(MQPoint(600, 10));
    beat->SelectItem(first);
    beat->SelectItem(second);
    // Clearing the history after the setup makes the count of 1 below the cut's alone.
    undo.Clear();
    beat->Cut();
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Cut Beat");
    EXPECT_EQ(beat->GetItem(first->GetUUID()), nullptr);
    EXPECT_EQ(beat->GetItem(second->GetUUID()), nullptr);
    undo.Undo();
    ASSERT_NE(beat->GetItem(first->GetUUID()), nullptr);
    ASSERT_NE(beat->GetItem(second->GetUUID()), nullptr);
    EXPECT_EQ(beat->GetItem(first->GetUUID())->GetRect(), MQRect(10, 10, 240, 100));
    EXPECT_EQ(beat->GetItem(second->GetUUID())->GetRect(), MQRect(300, 200, 240, 100));
    EXPECT_NE(beat->GetItem(kept->GetUUID()), nullptr);
    undo.Redo();
    EXPECT_EQ(beat->GetItem(first->GetUUID()), nullptr);
    // The clipboard is shared by the process, so the one made for this test is taken away again.
    MQClipboardImp::DeleteInstance();
}

} // namespace
