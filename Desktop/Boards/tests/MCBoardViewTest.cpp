// The board view over a real script: its boxes in the board's z-order and
// through the update messages, the size of the view, the mouse and the
// modifier keys as the board hears them, the right-click menu, where a
// click lands, the hover preview and the pixels of both boards; and the
// delegate: focus on undo, scrolling by context, queued calls after the
// view died.
#include "Desktop/Boards/tests/BoardViewTestSupport.h"

#include "Common/Boards/MQBoardUndo.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQUndoGroup.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Puts a live view, its boxes and its delegate over the fixture's boards and compares both sides:
// widgets, focus, scroll bars and pixels against the board's items, selection, press count and
// current key. A case sets up its board, calls ShowBoard to build the view, then acts by mouse, by
// a direct call on the board or delegate, or by a notification. Board messages are expected to act
// before the call returns, while focus moves, scroll restoring and rebuild ends may be queued, so
// those cases run processEvents before checking. Item rects serve directly as view coordinates,
// with no offset between the two.
class BoardViewBehaviour : public BoardViewTest {
protected:
    // The point of a box's title field, in the board view.
    QPoint TitlePoint(const MQUUID& id)
    {
        // The rect is in board coordinates and is used as a view point unchanged. For a box at
        // (40, 40) this gives (60, 50), past the title field's corner at (3, 3) inside the box.
        const MQRect r = ItemOf(id)->GetRect();
        return QPoint(r.origin.x + 20, r.origin.y + 10);
    }
};

TEST_F(BoardViewBehaviour, ThreeBeatsShowThreeBoxesStackedInTheBoardsOrder)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    const MQUUID b = AddBeat(MQPoint(120, 80), "Two");
    const MQUUID c = AddBeat(MQPoint(200, 120), "Three");
    ShowBoard(beat);
    EXPECT_EQ(view->boxCount(), 3u);
    // Raising a box to the front reorders the children: the first z-order
    // entry is the last child, drawn on top.
    beat->PushListItemToFront(a);
    const std::vector<MQUUID> order = beat->GetZOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), a);
    std::vector<MQUUID> stacked;
    for (MCItemBox* box : StackedBoxes())
        stacked.push_back(box->getID());
    // StackedBoxes runs from the bottom box to the top one, so the board's order has to be read
    // backwards to match it.
    EXPECT_EQ(stacked, std::vector<MQUUID>(order.rbegin(), order.rend()));
    EXPECT_EQ(view->getSubViewFrom(b)->geometry(), QRect(120, 80, 240, 100));
    (void)c;
}

TEST_F(BoardViewBehaviour, RemoveThenAddMakesANewBoxAndAnEmptyFrameIsIgnored)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    // A QPointer turns null when its widget is destroyed, so the check after the removal proves
    // that the box was deleted and not just hidden. A plain pointer would be left dangling there.
    const QPointer<MCItemBox> first = view->getSubViewFrom(a);
    ASSERT_TRUE(first);
    // No event loop runs between this message and the checks, so the view has to drop the box
    // before the call returns. The same holds for the message that adds it again.
    beat->PostItemsRemoved({a});
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view->getSubViewFrom(a), nullptr);
    beat->PostItemsAdded({a});
    ASSERT_NE(view->getSubViewFrom(a), nullptr);

    // The view takes the board's area, kept under Qt's widget limit.
    const MQRect area = beat->GetDisplayArea();
    // Each axis is clamped on its own. Qt's limit is 16777215, so an area 20000000 wide and 5000
    // high would give a view of 16777215 by 5000.
    EXPECT_EQ(view->size(), QSize(std::min(area.size.width, QWIDGETSIZE_MAX), std::min(area.size.height, QWIDGETSIZE_MAX)));
    const QSize before = view->size();
    view->setFrame(QRect(0, 0, 0, 0));
    EXPECT_EQ(view->size(), before);
}

TEST_F(BoardViewBehaviour, AMetaClickIsARightClickAndTheMenuMakesABeatAtThePoint)
{
    ShowBoard(beat);
    const std::uint64_t presses = beat->GetPressCount();
    // The choice is set before the click because the menu opens and is answered while the click is
    // being handled.
    menus->pick = "New Beat";
    // On macOS Qt reports the physical Control key as MetaModifier and Command as ControlModifier,
    // so this is the platform's Control-click.
    QTest::mouseClick(view, Qt::LeftButton, Qt::MetaModifier, QPoint(300, 200));
    // One press, the right one: a plain press as well would count twice.
    EXPECT_EQ(beat->GetPressCount(), presses + 1);
    EXPECT_EQ(menus->popups, 1);
    ASSERT_EQ(beat->GetItemCount(), 1);
    const MQRect made = beat->GetItem(beat->GetZOrder().front())->GetRect();
    // The beat takes the click point itself as its origin, which again relies on view and board
    // coordinates being the same.
    EXPECT_EQ(made.origin, MQPoint(300, 200));
    EXPECT_EQ(view->boxCount(), 1u);

    // A plain click opens none.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
    EXPECT_EQ(menus->popups, 1);

    // The right button opens the same menu.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(500, 300));
    EXPECT_EQ(menus->popups, 2);
    // The choice made earlier still stands, so the second menu adds a second beat.
    EXPECT_EQ(beat->GetItemCount(), 2);
    EXPECT_NE(menus->Find("New Beat"), nullptr);
    EXPECT_NE(std::find(usage.begin(), usage.end(), "RtClickAddBeat"), usage.end());
}

TEST_F(BoardViewBehaviour, AClickOnAnUnselectedBoxsTextLandsOnTheBoardOnASelectedOneOnItsField)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    // The case has to start from an unselected item, whatever selection adding the beat left
    // behind.
    beat->UnSelectAll();
    ShowBoard(beat);
    MCItemBox* box = view->getSubViewFrom(a);
    ASSERT_NE(box, nullptr);
    QWidget* title = box->controlForAttributeName("Title");
    ASSERT_NE(title, nullptr);
    // The box takes it, and hands the press on to the board view.
    EXPECT_EQ(view->hitTest(TitlePoint(a)), box);
    // The attribute makes Qt's own mouse delivery skip the field, in agreement with what hitTest
    // answers. If the two differed, a real press could go to the field while the view expected the
    // box.
    EXPECT_TRUE(title->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The press reaches the board, which selects the item.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, TitlePoint(a));
    // QTest sends the click to the view itself and not to the child under the point, so this shows
    // the board selecting the item from the position alone.
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(view->hitTest(TitlePoint(a)), title);
    EXPECT_FALSE(title->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A disabled board takes nothing.
    beat->SetEnabled(false);
    // With the board disabled hitTest gives no widget at all, not even the view, although the item
    // is still selected.
    EXPECT_EQ(view->hitTest(TitlePoint(a)), nullptr);
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    beat->SetEnabled(true);
    EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(BoardViewBehaviour, TheModifiersOfAPressReachTheBoardAsOneKeyCode)
{
    ShowBoard(beat);
    // Each row gives the keys held and the single code the board must report. With Control and
    // Shift together the code is 0x3F and not Shift's own 0x38, so Shift gives way when both are
    // down.
    const struct {
        Qt::KeyboardModifiers held;
        unsigned code;
    } cases[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, 0x3F},
        {Qt::ShiftModifier, 0x38},
        {Qt::AltModifier, 0x3A},
        {Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QTest::mousePress(view, Qt::LeftButton, c.held, QPoint(600, 400));
        EXPECT_EQ(beat->GetCurrentKey().GetPlatformCode(), c.code);
        QTest::mouseRelease(view, Qt::LeftButton, c.held, QPoint(600, 400));
        // The release event still carries the modifiers, yet the code has to be back at 0, so the
        // board's key lasts no longer than the press.
        EXPECT_EQ(beat->GetCurrentKey().GetPlatformCode(), 0u);
    }
}

TEST_F(BoardViewBehaviour, TheHoverPreviewShowsAfterHalfASecondAndClosesOnTheFirstTickOutside)
{
    Scenes(4, 3);
    ShowBoard(map, QSize(1200, 200));
    // A scene's bar on the story map previews the scene.
    MCItemBox* box = nullptr;
    // The loop doesn't stop at the first match, so it keeps the last one in z-order, the candidate
    // furthest back. Items without a preview, with an empty preview rect or with a hidden box are
    // passed over.
    for (const MQUUID& id : map->GetZOrder())
        if (MCItemBox* shown = view->getSubViewFrom(id); shown && shown->item() && shown->item()->ShowsPopup())
            if (shown->item()->GetPopupRect().size.width > 0 && shown->isVisible())
                box = shown;
    ASSERT_NE(box, nullptr);
    QPoint pointer = box->mapToGlobal(QPoint(box->width() / 2, box->height() / 2));
    // The lambda captures the variable by reference, so assigning to it later moves the pointer as
    // the view sees it, without touching the real mouse.
    MCBoardView::SetPointerQuery([&pointer] { return pointer; });
    // Entering only starts the timer. The preview must still be hidden right after it, which the
    // next two checks confirm.
    box->handleMouseEvent(QEvent::Enter);
    ASSERT_TRUE(view->isPopupTimerRunning());
    EXPECT_FALSE(view->popover()->isVisible());
    // The extra 150 milliseconds leave room for a timer that fires late.
    QTest::qWait(MCBoardView::kPopupMilliseconds + 150);
    ASSERT_TRUE(view->popover()->isVisible());
    EXPECT_TRUE(view->popover()->windowFlags() & Qt::ToolTip);
    EXPECT_TRUE(view->popover()->windowFlags() & Qt::FramelessWindowHint);
    // At the box's right edge, as large as the item's preview.
    EXPECT_EQ(view->popover()->pos().x(), box->mapToGlobal(QPoint(box->width(), 0)).x());
    EXPECT_EQ(view->popover()->width(), box->item()->GetPopupRect().size.width);

    // From here the pointer is outside the box. The next tick has to notice that, close the
    // preview and stop the timer, so waiting for one interval is enough.
    pointer = view->mapToGlobal(QPoint(5, 150));
    QTest::qWait(MCBoardView::kPopupMilliseconds + 150);
    EXPECT_FALSE(view->popover()->isVisible());
    EXPECT_FALSE(view->isPopupTimerRunning());
}

TEST_F(BoardViewBehaviour, TheBeatBoardPaintsItsBackgroundGridAndPrompt)
{
    ShowBoard(beat);
    const QImage image = view->grab(view->visibleRect()).toImage();
    ASSERT_FALSE(image.isNull());
    const qreal ratio = image.devicePixelRatio();
    // Takes view points and scales them to image pixels. On a display with a ratio of 2, the point
    // (20, 5) is read from pixel (40, 10).
    const auto at = [&](int x, int y) { return image.pixel(int(x * ratio), int(y * ratio)); };
    // The colours are given as 16-bit channels and compared as 8-bit ones: 61937 is 241 times 257,
    // so it becomes 241. The point (5, 5) lies on no grid line, as the first ones are at 20.
    EXPECT_TRUE(Near(at(5, 5), Byte(61937), Byte(61937), Byte(62194))) << std::hex << at(5, 5);
    // The grid every 40 points from 20.
    EXPECT_TRUE(Near(at(20, 5), Byte(56283), Byte(56283), Byte(56283))) << std::hex << at(20, 5);
    // The second horizontal line is at 20 + 40 = 60, and x = 5 keeps clear of the vertical lines.
    EXPECT_TRUE(Near(at(5, 60), Byte(56283), Byte(56283), Byte(56283))) << std::hex << at(5, 60);
    // "Double click to create a beat" across the middle, in grey.
    const int middle = view->visibleRect().height() / 2;
    // Counts dark points in a band of 24 rows around the middle. The background's red is 241 and
    // the grid's is 219, both above the threshold of 180, so neither adds to the count.
    int prompt = 0;
    for (int y = middle - 14; y < middle + 10; ++y)
        for (int x = 0; x < view->visibleRect().width(); ++x)
            prompt += qRed(at(x, y)) < 180;
    EXPECT_GT(prompt, 50);
    EXPECT_FALSE(view->isOpaque());
}

TEST_F(BoardViewBehaviour, TheStoryMapPaintsOpaqueWithRedMarksPastTheTarget)
{
    Scenes(12, 3);
    // The script has to run well past the target of 4 set next, or there would be nothing to mark
    // in red.
    ASSERT_GT(Text().CountPages(true), 6);
    script->SetTargetScriptLength(4);
    ShowBoard(map, QSize(1200, 200));
    EXPECT_TRUE(view->isOpaque());
    // With this attribute Qt doesn't erase the widget before a paint, so the view has to fill its
    // whole area itself or old pixels would show through.
    EXPECT_TRUE(view->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage image = view->grab(view->visibleRect()).toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto at = [&](int x, int y) { return image.pixel(int(x * ratio), int(y * ratio)); };
    EXPECT_TRUE(Near(at(2, 2), Byte(59367), Byte(59624), Byte(60394))) << std::hex << at(2, 2);
    int red = 0;
    // This scan covers raw image pixels, so it needs no scaling by the ratio. The red looked for
    // is 237, 31, 36 in 8-bit channels, and one match is enough.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += Near(image.pixel(x, y), Byte(60909), Byte(7967), Byte(9252), 40);
    EXPECT_GT(red, 0) << "the marks past the target";
}

// ---- The delegate

TEST_F(BoardViewBehaviour, UndoingATitleMovesTheFocusOnlyWhenTheBoardHasIt)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "Old");
    ShowBoard(beat);
    MCItemBox* box = view->getSubViewFrom(a);
    ASSERT_NE(box, nullptr);
    const auto title = beat->GetListItem(a)->GetAttribute(TitleKey());
    // The order matters: the group opens, the old text is recorded, and only then is the title
    // set. Recording after SetString would store the new text and leave undo with nothing to put
    // back. The group closes when the lambda returns, so the step is complete before Undo is
    // called.
    const auto retitle = [&](const std::string& text) {
        MQUndoGroup group(script.get(), kMQUndoBoardItemTyping, false);
        view->prepareUndoForListItem(a, "Title", script.get());
        title->SetString(text);
    };

    // Without the board's focus.
    QWidget elsewhere(window.get());
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    // A child made after its window was shown starts hidden, and a hidden widget doesn't get the
    // focus, so it needs its own show().
    elsewhere.show();
    elsewhere.setFocus();
    QApplication::processEvents();
    retitle("New");
    ASSERT_EQ(undo.GetUndoTitle().str(), "Undo Typing");
    undo.Undo();
    EXPECT_EQ(title->GetValue(), "Old");
    // The text has come back, but the focus stays where the user had put it.
    EXPECT_EQ(QApplication::focusWidget(), &elsewhere);

    // With it: the title's field is enabled and focused.
    retitle("Newer");
    view->setFocus();
    QApplication::processEvents();
    // A disabled widget can't take the focus, so undo has to enable the field before focusing it.
    // Disabling it here makes that step visible.
    box->controlForAttributeName("Title")->setEnabled(false);
    undo.Undo();
    QApplication::processEvents();
    EXPECT_EQ(title->GetValue(), "Old");
    QWidget* field = box->controlForAttributeName("Title");
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(BoardViewBehaviour, FocusMovingToNoItemGivesTheFocusBackToTheBoardView)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    MCItemBox* box = view->getSubViewFrom(a);
    QWidget* field = box->controlForAttributeName("Title");
    field->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    field->setFocus();
    QApplication::processEvents();
    // The focus is on the title field, a child of the view, and still counts as the board's own.
    ASSERT_TRUE(view->boardDelegate()->HasFocus());
    // An empty id stands for no item. The board's state is set before the delegate is told, and
    // the delegate gets the new id first and the old one second.
    beat->SetCurrentFocusedItem(MQUUID{});
    view->boardDelegate()->FocusDidChange(*beat, MQUUID{}, a);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(BoardViewBehaviour, AScrollForAnotherViewIsIgnored)
{
    ShowBoard(beat);
    view->setScrollOrigin(MQPoint(10, 20));
    // Only the address of this variable matters: it is a context that can't be equal to the view.
    int other = 0;
    view->boardDelegate()->ScrollBy(*beat, MQPoint(30, 40), &other);
    EXPECT_EQ(view->scrollOrigin(), MQPoint(10, 20));
    view->boardDelegate()->ScrollBy(*beat, MQPoint(30, 40), view);
    // The offset is added to the origin: (10, 20) plus (30, 40) gives (40, 60).
    EXPECT_EQ(view->scrollOrigin(), MQPoint(40, 60));
    // A null context names no particular view, so this one scrolls as well, back to (0, 0).
    view->boardDelegate()->ScrollBy(*beat, MQPoint(-40, -60), nullptr);
    EXPECT_EQ(view->scrollOrigin(), MQPoint(0, 0));
}

TEST_F(BoardViewBehaviour, AQueuedRebuildEndAfterTheViewDiedDoesNothing)
{
    AddBeat(MQPoint(40, 40), "One");
    ShowBoard(beat);
    // The delegate outlives its view here, as a board's call in flight would.
    auto delegate = std::make_shared<MCDisplayBoardDelegate>(view);
    // These two calls are made while the view is alive, so whatever they queue is still waiting
    // when the window is destroyed.
    delegate->EndRebuild(*beat);
    delegate->RestoreScrollOrigin(*beat);
    // Destroying the window takes the view with it, but the board stays alive and can still be
    // passed to the delegate.
    window.reset();
    EXPECT_EQ(delegate->GetView(), nullptr);
    QApplication::processEvents();
    // Calls that begin after the view's death have to be as harmless as those queued before it.
    // Nothing is compared at the end: the case passes by getting through without a crash.
    delegate->EndRebuild(*beat);
    delegate->ItemChanged(*beat, beat->GetZOrder().front());
    QApplication::processEvents();
}

TEST_F(BoardViewBehaviour, ARebuildKeepsTheScrollOrigin)
{
    // The beats run from (0, 0) to (1500, 1000), which makes the board larger than the 400 by 300
    // window and gives the scroll bars room for 600 and 400.
    for (int i = 0; i < 6; ++i)
        AddBeat(MQPoint(300 * i, 200 * i), "Beat");
    ShowBoard(beat, QSize(400, 300));
    scroll->horizontalScrollBar()->setValue(600);
    scroll->verticalScrollBar()->setValue(400);
    EXPECT_EQ(view->scrollOrigin(), MQPoint(600, 400));
    // A rebuild comes back to where the board was left.
    beat->SetScrollOrigin(MQPoint(600, 400));
    // Both bars are set to 0 so that 600 and 400 can come back only from the origin stored on the
    // board.
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(0);
    view->syncData(true);
    QApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 600);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 400);
}

TEST_F(BoardViewBehaviour, ShowingAnItemFromTheStoryMapSelectsItAloneAndCentresIt)
{
    AddBeat(MQPoint(40, 40), "Near");
    const MQUUID far = AddBeat(MQPoint(2000, 1500), "Far");
    ShowBoard(beat, QSize(400, 300));
    // The notification carries the message by address, so the message has to outlive its handling.
    // As a local of the case it lasts past processEvents.
    const MQUpdateBoardShowBoardItem message(MQUUIDList{far}, script.get());
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, script.get()));
    QApplication::processEvents();
    ASSERT_EQ(beat->GetSelectedCount(), 1u);
    EXPECT_EQ(beat->GetSelection().front(), far);
    // The item's middle in the middle of the view.
    const QRect port = scroll->viewport()->rect();
    const QRect box = view->getSubViewFrom(far)->geometry();
    // The box's geometry is in view coordinates, and taking off the scroll values gives its place
    // in the viewport. A box 240 wide at x = 2000 has its centre at 2119, so with a viewport 400
    // wide, centred at 199, the bar would stand at 1920.
    const QPoint middle = box.center() - QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
    EXPECT_NEAR(middle.x(), port.center().x(), 2);
    EXPECT_NEAR(middle.y(), port.center().y(), 2);
}

TEST_F(BoardViewBehaviour, TheStoryMapsScrollersStayAndAPressOnTheScrollViewOnlyTakesTheFocus)
{
    Scenes(3, 2);
    ShowBoard(map, QSize(600, 150));
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const std::uint64_t presses = map->GetPressCount();
    // The click goes to the scroll view itself and not to the board view inside it, so it must not
    // be passed on as a press.
    QTest::mouseClick(scroll, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(QApplication::focusWidget(), scroll);
    EXPECT_EQ(map->GetPressCount(), presses) << "the board heard nothing";
}

TEST_F(BoardViewBehaviour, ScriptDestroyedTakesTheFocusFromTheBoard)
{
    ShowBoard(beat);
    view->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), view);
    MQNotificationCenter::GetInstance().PostNotification(kMQScriptDestroyedNotification, script.get());
    // No event loop runs after the notification, so the focus has to be given up while it is being
    // delivered.
    EXPECT_NE(QApplication::focusWidget(), view);
}

} // namespace
