// Dragging on board views with plain mouse events, over one script in two
// windows: the lasso's rectangle, a move of the selection as one undo step,
// resizing to the item's limits, the closed hand, auto-scroll on injected
// timer ticks, the items' data a drag out of the view carries, drops on
// the other view, and drops that are refused whole.
#include "Desktop/Boards/tests/BoardViewTestSupport.h"

#include "Common/Boards/MQItemBoxData.h"
#include "Desktop/Boards/MCBoardViewDrag.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives the board views with simulated mouse and drag events and compares what the boards hold
// with what the widgets show. A test puts beats on the board, shows it, then calls Press, MoveTo
// and Release in that order, much as a user would. When a move leaves the view, the view hands its
// drag to the starter the test has set, and that function runs inside the MoveTo call, sending
// drops through Drop before it returns. Tests that reach the timer or a drag also call UsePointer,
// so that the view reads the pointer from the last MoveTo instead of the real mouse.
class BoardViewDrag : public BoardViewTest {
protected:
    // The drag starter is static and the tests' starters hold references to their own locals, so
    // it is cleared before anything else. The second window goes next, while the boards its view
    // shows are still there, and the base fixture is torn down last.
    void TearDown() override
    {
        MCBoardView::SetDragStarter(nullptr);
        otherWindow.reset();
        BoardViewTest::TearDown();
    }

    // A second board view in a window of its own.
    void ShowOther(const std::shared_ptr<MQDisplayBoard>& board, QSize size = QSize(900, 300))
    {
        // Assigning a new window destroys an earlier one together with its children, so the other
        // pointer is good only until the next call or TearDown.
        otherWindow = std::make_unique<QWidget>();
        otherWindow->resize(size);
        other = new MCBoardView;
        auto* otherScroll = new MCBoardScrollView(other, otherWindow.get());
        otherScroll->setGeometry(QRect(QPoint(0, 0), size));
        other->initWithBoard(board);
        otherWindow->show();
        // Lets the show and layout events arrive, so that the view has its real size before a test
        // sends events to it.
        QApplication::processEvents();
    }

    // QTest's mouse: a move with the button held reaches the widget as a
    // drag step.
    void Press(const QPoint& at, QWidget* target = nullptr, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::mousePress(target ? target : view, Qt::LeftButton, held, at);
    }
    void MoveTo(const QPoint& at, QWidget* target = nullptr)
    {
        QWidget* w = target ? target : view;
        // The global position is stored before the event is sent, because the view may ask for the
        // pointer while it handles this very move.
        pointer = w->mapToGlobal(at);
        QTest::mouseMove(w, at);
    }
    void Release(const QPoint& at, QWidget* target = nullptr, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::mouseRelease(target ? target : view, Qt::LeftButton, held, at);
    }
    // A drop of the data on the view at the point, as the window system
    // delivers it: the drag enters, then drops; whether the view took it.
    static bool Drop(MCBoardView* target, const QPoint& at, QMimeData* data, Qt::DropAction* action = nullptr)
    {
        // Enter comes first, as in Qt's own order, and a view that refuses it is never sent the
        // drop. In that case the caller's action is left as it was.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        if (action)
            *action = event.dropAction();
        return event.isAccepted();
    }
    static std::list<MQUUID> Read(const QByteArray& bytes)
    {
        // The size is passed along because the bytes begin with a count that holds zeros; read as
        // a C string, the data would end at the first of them.
        return MQReadItemBoxData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    // Reads the item on the beat board, not its box, so a test can tell the two apart while a move
    // is under way. The id must be on that board, since the result of GetItem is used unchecked.
    MQRect RectOf(const MQUUID& id) { return beat->GetItem(id)->GetRect(); }
    // Three beats, all selected, the first last: it is the most recent.
    void ThreeSelected()
    {
        // With beats of 240 by 100 these cover (40, 40) to (280, 140), (400, 40) to (640, 140) and
        // (40, 300) to (280, 400). The points the tests press are chosen from these: (150, 90) is
        // on the first, (450, 90) on the second and (100, 340) on the third.
        a = AddBeat(MQPoint(40, 40), "One");
        b = AddBeat(MQPoint(400, 40), "Two");
        c = AddBeat(MQPoint(40, 300), "Three");
        beat->UnSelectAll();
        for (const MQUUID& id : {c, b, a})
            beat->SelectItem(beat->GetListItem(id));
    }
    // The function reads the member each time it is asked, so one call is enough for all later
    // moves in the test.
    void UsePointer() { MCBoardView::SetPointerQuery([this] { return pointer; }); }

    std::unique_ptr<QWidget> otherWindow;
    MCBoardView* other = nullptr;
    QPoint pointer;
    MQUUID a{}, b{}, c{};
};

const QString kType = QString::fromLatin1(kMQItemBoxDataType);

// ---- Gestures inside one view

TEST_F(BoardViewDrag, ALassoIsARubberBandAboveTheBoxesThatLeavesAtTheNextSync)
{
    const MQUUID covered = AddBeat(MQPoint(20, 60), "Covered");
    const MQUUID apart = AddBeat(MQPoint(400, 300), "Apart");
    beat->UnSelectAll();
    ShowBoard(beat);
    // The press is on the empty board, 20 above the beat, so it starts a lasso and not a move.
    // Dragging up to x 10 and down to y 90 spans x 10 to 50 and y 40 to 90, which is the 40 by 50
    // checked below; the corner pressed first ends up at the top right.
    Press(QPoint(50, 40));
    MoveTo(QPoint(30, 60));
    MoveTo(QPoint(10, 90));
    ASSERT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseLasso);
    MCLasso* lasso = view->lasso();
    ASSERT_NE(lasso, nullptr);
    EXPECT_TRUE(lasso->isVisible());
    EXPECT_EQ(lasso->geometry(), QRect(10, 40, 40, 50));
    EXPECT_EQ(lasso->shape(), QRubberBand::Rectangle);
    // The last child is drawn on top of every box.
    EXPECT_EQ(view->children().back(), lasso);
    EXPECT_TRUE(beat->GetItem(covered)->IsSelected());
    EXPECT_FALSE(beat->GetItem(apart)->IsSelected());

    // A lasso never drops, not even the items' own data.
    QMimeData data;
    // One item is 44 bytes: a count of 4 and one record of 40. The length is given because the
    // count's leading zeros would otherwise end the copy at once.
    data.setData(kType, QByteArray(MQWriteItemBoxData({covered}).c_str(), 40 + 4));
    EXPECT_FALSE(Drop(view, QPoint(10, 90), &data));

    Release(QPoint(10, 90));
    EXPECT_FALSE(beat->GetLassoState());
    // The hidden lasso is still read through the old pointer, so the release must hide the widget
    // and not delete it.
    EXPECT_FALSE(lasso->isVisible());
    EXPECT_EQ(RectOf(covered).origin, MQPoint(20, 60));
}

TEST_F(BoardViewDrag, AMoveOfThreeSelectedBeatsIsOneUndoStepUnderTheClosedHand)
{
    ThreeSelected();
    ShowBoard(beat);
    const std::uint32_t steps = undo.GetUndoCount();
    Press(QPoint(150, 90));
    EXPECT_EQ(beat->GetSelectedCount(), 3u) << "a press on a selected item keeps the others";
    // This step only turns the press into a move. The travel is still measured from the press:
    // (200, 130) less (150, 90) is (50, 40), so the second beat goes from (400, 40) to (450, 80).
    // Measured from here it would be (40, 35).
    MoveTo(QPoint(160, 95));
    ASSERT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseMove);
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
    MoveTo(QPoint(200, 130));
    // The boxes follow the pointer; the items move when the button comes up.
    EXPECT_EQ(view->getSubViewFrom(b)->pos(), QPoint(450, 80));
    EXPECT_EQ(RectOf(b).origin, MQPoint(400, 40));
    EXPECT_EQ(undo.GetUndoCount(), steps);
    Release(QPoint(200, 130));

    EXPECT_EQ(RectOf(a).origin, MQPoint(90, 80));
    EXPECT_EQ(RectOf(b).origin, MQPoint(450, 80));
    EXPECT_EQ(RectOf(c).origin, MQPoint(90, 340));
    EXPECT_EQ(view->getSubViewFrom(c)->pos(), QPoint(90, 340));
    EXPECT_EQ(beat->GetSelectedCount(), 3u);
    EXPECT_NE(view->cursor().shape(), Qt::ClosedHandCursor);
    ASSERT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Move");
    EXPECT_NE(std::find(usage.begin(), usage.end(), "MoveBeat"), usage.end());
    // A single undo must bring back all three beats and their boxes, which shows that the one step
    // holds the whole selection.
    undo.Undo();
    EXPECT_EQ(RectOf(a).origin, MQPoint(40, 40));
    EXPECT_EQ(RectOf(b).origin, MQPoint(400, 40));
    EXPECT_EQ(RectOf(c).origin, MQPoint(40, 300));
    EXPECT_EQ(view->getSubViewFrom(b)->pos(), QPoint(400, 40));
}

TEST_F(BoardViewDrag, AMoveThatWouldPushAnItemOffTheBoardIsRefusedWhole)
{
    ThreeSelected();
    ShowBoard(beat);
    const std::uint32_t steps = undo.GetUndoCount();
    // The first beat stands 40 from the board's left edge.
    Press(QPoint(150, 90));
    MoveTo(QPoint(140, 90));
    // The travel is (-50, 5), which would put the first beat at x -10. The other two would still
    // fit at x 350 and, for the third, at the same -10 as the first; one item off the board is
    // enough to keep every one in place.
    MoveTo(QPoint(100, 95));
    Release(QPoint(100, 95));
    EXPECT_EQ(RectOf(a).origin, MQPoint(40, 40));
    EXPECT_EQ(RectOf(b).origin, MQPoint(400, 40));
    EXPECT_EQ(view->getSubViewFrom(a)->pos(), QPoint(40, 40)) << "the boxes went back";
    EXPECT_EQ(undo.GetUndoCount(), steps);
}

TEST_F(BoardViewDrag, AResizeFromTheCornerStopsAtTheBeatsLimits)
{
    const MQUUID id = AddBeat(MQPoint(100, 100), "Sized");
    // The window is large enough for the pointer to stay inside the view at (1350, 1250), where
    // the upper limit is tested.
    ShowBoard(beat, QSize(1400, 1300));
    ASSERT_EQ(RectOf(id), MQRect(100, 100, 240, 100));
    const QPoint corner(100 + 240 - 2, 100 + 100 - 2);
    Press(corner);
    EXPECT_EQ(beat->GetHitZone(), MQDisplayBoard::kZoneRight | MQDisplayBoard::kZoneBottom);
    // The dragged corner goes to the pointer itself: 300 - 100 gives the width 200 and 170 - 100
    // the height 70. Unlike a move, a resize changes the item at each step, before the button
    // comes up.
    MoveTo(QPoint(300, 170));
    ASSERT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseResize);
    EXPECT_EQ(RectOf(id), MQRect(100, 100, 200, 70));
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "ResizeBeat"), 1);
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "MoveBeat"), 0);
    // The pointer asks for 50 by 10 and the beat stops at 180 by 26. The last move asks for 1250
    // by 1150 and stops at 1000 by 1000. The origin stays at (100, 100) throughout.
    MoveTo(QPoint(150, 110));
    EXPECT_EQ(RectOf(id), MQRect(100, 100, 180, 26));
    EXPECT_EQ(view->getSubViewFrom(id)->geometry(), QRect(100, 100, 180, 26));
    MoveTo(QPoint(1350, 1250));
    EXPECT_EQ(RectOf(id), MQRect(100, 100, 1000, 1000));
    EXPECT_FALSE(view->autoScrollTimer().isActive()) << "a resize never scrolls";
    // Still one report after three moves: the resize is reported when it begins, not at each step.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "ResizeBeat"), 1);
    Release(QPoint(1350, 1250));
    EXPECT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseIdle);
    EXPECT_EQ(RectOf(id), MQRect(100, 100, 1000, 1000));
}

TEST_F(BoardViewDrag, AutoScrollWaitsAQuarterSecondThenStepsUntilThePointerIsBackInside)
{
    ThreeSelected();
    ShowBoard(beat);
    UsePointer();
    const QRect visible = view->visibleRect();
    const int y = 130;
    Press(QPoint(150, 90));
    MoveTo(QPoint(160, 95));
    ASSERT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseMove);
    EXPECT_FALSE(view->autoScrollTimer().isActive());

    // 24 inside the right edge: the wait begins.
    MoveTo(QPoint(visible.right() + 1 - 24, y));
    ASSERT_TRUE(view->autoScrollTimer().isActive());
    EXPECT_TRUE(view->autoScrollTimer().isSingleShot());
    EXPECT_EQ(view->autoScrollTimer().interval(), MCBoardView::kAutoScrollDelayMilliseconds);
    EXPECT_FALSE(view->isAutoScrollRepeating());
    // The wait's end starts the steps.
    view->autoScrollTimerFired();
    ASSERT_TRUE(view->autoScrollTimer().isActive());
    EXPECT_FALSE(view->autoScrollTimer().isSingleShot());
    EXPECT_EQ(view->autoScrollTimer().interval(), MCBoardView::kAutoScrollStepMilliseconds);
    EXPECT_TRUE(view->isAutoScrollRepeating());
    // One step within 25 of the right edge scrolls right by 30.
    const int before = scroll->horizontalScrollBar()->value();
    view->autoScrollTimerFired();
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), before + 30);
    EXPECT_TRUE(view->autoScrollTimer().isActive());

    // 26 inside: it stops.
    const QRect now = view->visibleRect();
    MoveTo(QPoint(now.right() + 1 - 26, y));
    EXPECT_FALSE(view->autoScrollTimer().isActive());
    Release(QPoint(now.right() + 1 - 26, y));
    EXPECT_FALSE(view->autoScrollTimer().isActive());
}

// ---- Drags out of the view and drops on the other one

TEST_F(BoardViewDrag, ThreeBeatsDraggedOutCarryTheirUuidsMostRecentFirst)
{
    ThreeSelected();
    ShowBoard(beat);
    UsePointer();
    QByteArray bytes;
    QSize picture;
    int requestsBefore = -1;
    int drags = 0;
    MCBoardView::SetDragStarter([&](QDrag& drag) {
        ++drags;
        auto* data = qobject_cast<MCItemBoxMimeData*>(drag.mimeData());
        EXPECT_NE(data, nullptr);
        // Taken before data() is called below, since that call is itself a request for the bytes.
        requestsBefore = data ? data->requests() : -1;
        EXPECT_EQ(drag.mimeData()->formats(), QStringList{kType});
        bytes = drag.mimeData()->data(kType);
        // A pixmap's size is in device pixels; dividing by the ratio gives points. At a ratio of
        // 2, 1200 by 720 becomes 600 by 360.
        picture = drag.pixmap().size() / drag.pixmap().devicePixelRatio();
        return Qt::IgnoreAction;
    });
    // Taken before the press, while the boxes stand at their items. They reach from x 40 to 640
    // and from y 40 to 400, hence 600 by 360.
    const QRect bounds = view->selectionBounds();
    Press(QPoint(150, 90));
    MoveTo(QPoint(160, 95));
    MoveTo(QPoint(400, 95));
    EXPECT_EQ(drags, 0) << "inside the view the move stays a move";
    MoveTo(QPoint(view->visibleRect().right() + 20, 95));
    ASSERT_EQ(drags, 1);
    EXPECT_EQ(requestsBefore, 0) << "the data is written when read";
    ASSERT_EQ(bytes.size(), 4 + 3 * 40);
    EXPECT_EQ(Read(bytes), (std::list<MQUUID>{a, b, c}));
    // The count is written with its high byte first. The length 4 is needed here too, because the
    // literal starts with zeros.
    EXPECT_EQ(bytes.left(4), QByteArray("\0\0\0\3", 4));
    // The picture holds the three boxes where they stood.
    EXPECT_EQ(bounds, QRect(40, 40, 600, 360));
    EXPECT_EQ(picture, QSize(600, 360));

    // The drag ended the gesture: nothing moved, the release after it is
    // not a click.
    EXPECT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseIdle);
    // A release without a drag would leave just the pressed beat selected; three still selected
    // shows that the drag used up the press.
    Release(QPoint(view->visibleRect().right() + 20, 95));
    EXPECT_EQ(beat->GetSelectedCount(), 3u);
    EXPECT_EQ(RectOf(a).origin, MQPoint(40, 40));
    EXPECT_EQ(view->getSubViewFrom(a)->pos(), QPoint(40, 40));
}

TEST_F(BoardViewDrag, ADragThatComesBackDropsOnItsOwnViewAsOneMoveByItsTravel)
{
    ThreeSelected();
    ShowBoard(beat);
    UsePointer();
    const std::uint32_t steps = undo.GetUndoCount();
    std::vector<bool> taken;
    MCBoardView::SetDragStarter([&](QDrag& drag) {
        // Past the board's top edge: refused whole, nothing moves.
        taken.push_back(Drop(view, QPoint(300, 20), drag.mimeData()));
        EXPECT_EQ(RectOf(a).origin, MQPoint(40, 40));
        EXPECT_EQ(undo.GetUndoCount(), steps);
        taken.push_back(Drop(view, QPoint(300, 200), drag.mimeData()));
        return Qt::MoveAction;
    });
    Press(QPoint(150, 90));
    MoveTo(QPoint(160, 95));
    MoveTo(QPoint(view->visibleRect().right() + 20, 95));
    EXPECT_EQ(taken, (std::vector<bool>{false, true}));
    // The second drop travels (150, 110) from the press, so (40, 40) becomes (190, 150). Neither
    // the way out of the view nor the refused drop adds to it.
    EXPECT_EQ(RectOf(a).origin, MQPoint(190, 150));
    EXPECT_EQ(RectOf(b).origin, MQPoint(550, 150));
    EXPECT_EQ(RectOf(c).origin, MQPoint(190, 410));
    ASSERT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Move");
    EXPECT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseIdle);
    undo.Undo();
    EXPECT_EQ(RectOf(b).origin, MQPoint(400, 40));
}

TEST_F(BoardViewDrag, ADropOnTheStoryMapInTheOtherWindowMakesItsMarkers)
{
    Scenes(6, 3);
    ThreeSelected();
    ShowBoard(beat);
    ShowOther(map, QSize(1200, 200));
    UsePointer();
    bool taken = false;
    Qt::DropAction action = Qt::IgnoreAction;
    MCBoardView::SetDragStarter([&](QDrag& drag) {
        EXPECT_EQ(MCBoardView::ActiveDragSource(), view);
        // Below the map's strip nothing is taken.
        EXPECT_FALSE(Drop(other, QPoint(300, map->GetDisplayArea().size.height + 5), drag.mimeData()));
        EXPECT_EQ(map->GetItem(a), nullptr);
        taken = Drop(other, QPoint(300, 30), drag.mimeData(), &action);
        // Hands back the action the drop settled on, as running a real drag would, so the source
        // view sees a move that was taken.
        return action;
    });
    Press(QPoint(150, 90));
    MoveTo(QPoint(160, 95));
    MoveTo(QPoint(view->visibleRect().right() + 20, 95));
    EXPECT_TRUE(taken);
    EXPECT_EQ(action, Qt::MoveAction) << "inside the program the items move";
    for (const MQUUID& id : {a, b, c}) {
        const std::shared_ptr<MQItem> marker = map->GetItem(id);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetRegistryIndex(), MQStoryMapDisplayBoard::kBeatMarker);
        EXPECT_NE(other->getSubViewFrom(id), nullptr);
    }
    // One report for each marker made; the refused drop before it added none.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "DragBeattoSM"), 3);
    EXPECT_EQ(RectOf(a).origin, MQPoint(40, 40)) << "the beat board keeps its items";
}

TEST_F(BoardViewDrag, ADropOnTheSameBoardInTheOtherWindowIsRefusedForItsDragState)
{
    ThreeSelected();
    ShowBoard(beat);
    ShowOther(beat);
    UsePointer();
    const std::uint32_t steps = undo.GetUndoCount();
    // Starts as the opposite of what is expected, so the test also fails if the drag never starts.
    bool taken = true;
    MCBoardView::SetDragStarter([&](QDrag& drag) {
        // The board still moves its items: the other view's drop cannot be
        // from another board.
        taken = Drop(other, QPoint(300, 200), drag.mimeData());
        return Qt::IgnoreAction;
    });
    Press(QPoint(150, 90));
    MoveTo(QPoint(160, 95));
    MoveTo(QPoint(view->visibleRect().right() + 20, 95));
    EXPECT_FALSE(taken);
    EXPECT_EQ(RectOf(a).origin, MQPoint(40, 40));
    EXPECT_EQ(undo.GetUndoCount(), steps);
}

TEST_F(BoardViewDrag, DamagedDataFromElsewhereIsRefusedBeforeAnythingChanges)
{
    Scenes(6, 3);
    const MQUUID id = AddBeat(MQPoint(40, 40), "One");
    ShowOther(map, QSize(1200, 200));
    const std::uint32_t steps = undo.GetUndoCount();
    // These 44 bytes, a count of 1 and one record, are the base for the damaged cases: 41 bytes, a
    // count of 2147483647 with a single record behind it, and 46 bytes.
    const std::string good = MQWriteItemBoxData({id});
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"cut short", QByteArray(good.data(), static_cast<qsizetype>(good.size() - 3))},
        {"a count past the data", QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(good.data() + 4, 40)},
        {"trailing bytes", QByteArray(good.data(), static_cast<qsizetype>(good.size())) + "zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setData(kType, c.bytes);
        EXPECT_FALSE(Drop(other, QPoint(300, 30), &data));
        EXPECT_EQ(map->GetItem(id), nullptr);
        EXPECT_EQ(undo.GetUndoCount(), steps);
    }
    // The sound data of the same item is taken.
    QMimeData data;
    data.setData(kType, QByteArray(good.data(), static_cast<qsizetype>(good.size())));
    // The same point on the same map takes the whole data, so the refusals above come from the
    // bytes and not from where they were dropped.
    EXPECT_TRUE(Drop(other, QPoint(300, 30), &data));
    EXPECT_NE(map->GetItem(id), nullptr);
}

// ---- The story map's own picture

TEST_F(BoardViewDrag, AStoryMapDragCarriesNoItemsAndMovesItsOwnPictureInsideTheView)
{
    Scenes(6, 3);
    const MQUUID id = AddBeat(MQPoint(40, 40), "Marker");
    map->DropItemsAt(MQPoint(300, 100), {id});
    // Clears what the setup reported, so the counts below cover only the marker's moves.
    usage.clear();
    ShowBoard(map, QSize(1200, 200));
    UsePointer();
    MCItemBox* box = view->getSubViewFrom(id);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QPoint on = box->geometry().center();
    QByteArray bytes;
    // This and the next flag start as the opposite of what is expected, so a drag that never runs
    // cannot pass.
    bool pictureShownDuringDrag = true;
    bool pictureBack = false;
    int pictureBackX = -1;
    MCBoardView::SetDragStarter([&](QDrag& drag) {
        bytes = drag.mimeData()->data(kType);
        pictureShownDuringDrag = view->dragView() && view->dragView()->isVisible();
        // Back over the map while the drag runs: its own moves still place
        // the picture.
        const QPoint back(300, 20);
        QDragEnterEvent enter(back, Qt::CopyAction | Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        QDragMoveEvent move(back, Qt::CopyAction | Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        pictureBack = view->dragView() && view->dragView()->isVisible();
        pictureBackX = pictureBack ? view->dragView()->x() + view->dragView()->width() / 2 : -1;
        // Takes the drag out of the view again before the starter returns, so it ends outside the
        // map, where it began.
        QDragLeaveEvent leave;
        QApplication::sendEvent(view, &leave);
        return Qt::IgnoreAction;
    });

    Press(on);
    ASSERT_TRUE(map->GetItem(id)->IsSelected());
    MoveTo(on + QPoint(1, 0));
    ASSERT_EQ(map->GetMouseMode(), MQDisplayBoard::kMouseMove);
    const QPoint inside(on.x() + 60, on.y());
    MoveTo(inside);
    MCBoardViewDragItem* picture = view->dragView();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(MCBoardViewDragItem::kOpacity, 0.8);
    EXPECT_EQ(picture->size(), box->size());
    // The middle of the picture stands at the x the map would snap the pointer to, which need not
    // be the pointer's own x.
    EXPECT_EQ(picture->x() + picture->width() / 2, map->SnapDragPoint(MQPoint(inside.x(), inside.y())).x);
    EXPECT_EQ(view->children().back(), picture);

    // Released inside: the map's own move, reported by the marker's kind.
    Release(inside);
    EXPECT_EQ(view->dragView(), nullptr);
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "SMMoveBeat"), 1);
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "SMMoveSP"), 0);

    // Out of the view the picture hides, and the drag's data holds no items.
    const QPoint again = view->getSubViewFrom(id)->geometry().center();
    map->SelectOnly(map->GetListItem(id));
    Press(again);
    MoveTo(again + QPoint(1, 0));
    ASSERT_EQ(map->GetMouseMode(), MQDisplayBoard::kMouseMove);
    MoveTo(QPoint(-10, again.y()));
    EXPECT_FALSE(pictureShownDuringDrag);
    EXPECT_TRUE(pictureBack);
    EXPECT_EQ(pictureBackX, map->SnapDragPoint(MQPoint(300, 20)).x);
    EXPECT_EQ(Read(bytes), std::list<MQUUID>{});
    // No items still means a full count of zero, four bytes, and not missing data; that is why
    // both the list read back and the raw bytes are checked.
    EXPECT_EQ(bytes, QByteArray("\0\0\0\0", 4));
    EXPECT_EQ(view->dragView(), nullptr);
}

} // namespace

namespace {

TEST_F(BoardViewDrag, AStructurePointsMarkerMovedOnTheMapIsReportedByItsKind)
{
    Scenes(6, 3);
    const MQUUID id = beat->AddItemAt(MQPoint(40, 40), MQListItem::kStructurePoint);
    map->DropItemsAt(MQPoint(300, 30), {id});
    ASSERT_NE(map->GetItem(id), nullptr);
    ASSERT_EQ(map->GetItem(id)->GetRegistryIndex(), MQStoryMapDisplayBoard::kStructurePointMarker);
    usage.clear();
    ShowBoard(map, QSize(1200, 200));
    MCItemBox* box = view->getSubViewFrom(id);
    ASSERT_NE(box, nullptr);
    // The flag at the top of the marker's line.
    const QPoint on(box->geometry().center().x(), box->geometry().top() + 4);
    Press(on);
    MoveTo(on + QPoint(1, 0));
    ASSERT_EQ(map->GetMouseMode(), MQDisplayBoard::kMouseMove);
    MoveTo(on + QPoint(60, 0));
    Release(on + QPoint(60, 0));
    // The same gesture on a beat's marker reports SMMoveBeat; the marker's kind alone decides
    // which name is used.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "SMMoveSP"), 1);
    EXPECT_EQ(std::count(usage.begin(), usage.end(), "SMMoveBeat"), 0);
}

} // namespace

namespace {

TEST_F(BoardViewDrag, AClickWithoutADragOnOneOfSeveralSelectedLeavesItAloneSelected)
{
    ThreeSelected();
    ShowBoard(beat);
    Press(QPoint(450, 90));
    // The press must keep all three, as it could still be the start of a move of the whole
    // selection. Only the release, with no move in between, narrows it to the beat pressed.
    EXPECT_EQ(beat->GetSelectedCount(), 3u);
    Release(QPoint(450, 90));
    EXPECT_EQ(beat->GetSelection(), std::deque<MQUUID>{b});
    EXPECT_EQ(RectOf(b).origin, MQPoint(400, 40));
}

TEST_F(BoardViewDrag, ADragFromAnItemWithNothingSelectedDoesNothing)
{
    ThreeSelected();
    ShowBoard(beat);
    // A command click takes the only selected item out of the selection.
    for (const MQUUID& id : {a, b})
        beat->UnSelectItem(id, true);
    Press(QPoint(100, 340), view, Qt::ControlModifier);
    Release(QPoint(100, 340), view, Qt::ControlModifier);
    ASSERT_EQ(beat->GetSelectedCount(), 0u);
    const std::uint32_t steps = undo.GetUndoCount();
    // A command press leaves the selection as it is until the button comes up.
    Press(QPoint(100, 340), view, Qt::ControlModifier);
    ASSERT_EQ(beat->GetSelectedCount(), 0u);
    MoveTo(QPoint(110, 345));
    MoveTo(QPoint(200, 400));
    EXPECT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseIdle);
    // No lasso either: the press was on an item, and a lasso starts from the empty board.
    EXPECT_EQ(view->lasso(), nullptr);
    Release(QPoint(200, 400));
    EXPECT_EQ(RectOf(c).origin, MQPoint(40, 300));
    EXPECT_EQ(undo.GetUndoCount(), steps);
}

} // namespace

namespace {

TEST_F(BoardViewDrag, ALassoNearTheBottomEdgeScrollsAtMostTwelveAStepAndGrows)
{
    AddBeat(MQPoint(600, 400), "Below");
    beat->UnSelectAll();
    ShowBoard(beat);
    UsePointer();
    Press(QPoint(300, 300));
    MoveTo(QPoint(310, 320));
    ASSERT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseLasso);
    const QRect visible = view->visibleRect();
    const QPoint low(320, visible.bottom() + 1 - 10);
    MoveTo(low);
    ASSERT_TRUE(view->autoScrollTimer().isActive());
    view->autoScrollTimerFired();
    const int before = scroll->verticalScrollBar()->value();
    view->autoScrollTimerFired();
    // A move scrolls 30 a step near the right edge; the lasso is held to 12 here, though the
    // pointer is only 10 from the bottom edge.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), before + 12);
    // The lasso reaches the point of the step, above the band.
    ASSERT_NE(view->lasso(), nullptr);
    EXPECT_TRUE(view->lasso()->isVisible());
    EXPECT_EQ(view->lasso()->geometry(), QRect(300, 300, 20, low.y() - 300));
    // The board scrolled 12 under a pointer that stood still, so the same place on the screen is
    // now 12 lower in the view.
    Release(low + QPoint(0, 12));
    EXPECT_FALSE(view->lasso()->isVisible());
}

TEST_F(BoardViewDrag, AnEdgeDragTheBoxHandsOnResizesInTheViewsCoordinates)
{
    const MQUUID id = AddBeat(MQPoint(100, 100), "Sized");
    ShowBoard(beat);
    MCItemBox* box = view->getSubViewFrom(id);
    ASSERT_NE(box, nullptr);
    const QPoint corner(100 + 240 - 2, 100 + 100 - 2);
    Press(corner);
    ASSERT_GE(beat->GetHitZone(), MQDisplayBoard::kZoneLeft);
    // The box's own move event, in its coordinates.
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 110), box->mapToGlobal(QPointF(260, 110)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    EXPECT_EQ(beat->GetMouseMode(), MQDisplayBoard::kMouseResize);
    EXPECT_EQ(RectOf(id), MQRect(100, 100, 260, 110));
    EXPECT_EQ(box->geometry(), QRect(100, 100, 260, 110));
    Release(QPoint(360, 210));
}

} // namespace
