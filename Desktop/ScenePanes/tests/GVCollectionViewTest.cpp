// The card grid as a widget on the offscreen platform: live cells while
// scrolling, recycling, the selection through clicks and keys, what the
// delegate hears, failures that stay inside, and which drops it takes.
#include "Desktop/ScenePanes/GVCollectionView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One object answers both as the data source and as the delegate. A test sets what the grid is
// told through count, throwOnCell and keyAnswer, and reads what the grid asked or reported from
// the vectors and the log.
class NumberSource : public GVCollectionViewDataSource, public GVCollectionViewDelegate {
public:
    std::uint32_t NumberOfCells(GVCollectionView&) override { return count; }
    GVCollectionViewCell* CellForIndex(GVCollectionView& view, std::uint32_t index) override
    {
        // The throw comes before the index is recorded or a cell is dequeued, so a failed call
        // leaves nothing behind in asked.
        if (throwOnCell)
            throw std::runtime_error("no cell");
        asked.push_back(index);
        GVCollectionViewCell* cell = view.DequeueReusableCell("n");
        // A cell is made only when the grid has no spare one under the identifier "n".
        // NoteCellMade keeps the grid's made counter in step, which the layout test compares with
        // the number of cells in view.
        if (cell == nullptr) {
            cell = new GVCollectionViewCell("n");
            view.NoteCellMade();
        }
        return cell;
    }
    void RefreshCell(GVCollectionView&, GVCollectionViewCell&) override { ++refreshed; }
    QStringList PasteboardTypes(GVCollectionView&) override { return {GVCollectionView::SceneIndexMimeType()}; }
    QMimeData* StartDrag(GVCollectionView&) override { return new QMimeData; }
    void ReceiveDrag(GVCollectionView&, const QMimeData&, const QString& type, QObject*) override
    {
        // Only the type is kept; the payload is not read, so a test may drop any bytes.
        received.push_back(type.toStdString());
    }
    // Each report adds a sign, the index and a space, so selecting cell 3 leaves "+3 ". An empty
    // log therefore means that no change of the selection was reported.
    void DidSelectCell(GVCollectionView&, std::uint32_t index) override { log += "+" + std::to_string(index) + " "; }
    void DidDeselectCell(GVCollectionView&, std::uint32_t index) override
    {
        log += "-" + std::to_string(index) + " ";
    }
    void SelectionChanged(GVCollectionView&) override { log += "changed "; }
    int KeyEventForCell(GVCollectionView&, const QKeyEvent&, std::uint32_t index) override
    {
        keyAsked.push_back(index);
        return keyAnswer;
    }

    std::uint32_t count = 40;
    bool throwOnCell = false;
    // With 2 the key goes on to the bindings, which move the selection; with 1 it ends at the
    // first cell asked.
    int keyAnswer = 2;
    int refreshed = 0;
    std::vector<std::uint32_t> asked;
    std::vector<std::uint32_t> keyAsked;
    std::vector<std::string> received;
    std::string log;
};

class GVCollectionViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        grid = std::make_unique<GVCollectionView>();
        grid->SetDataSource(&source);
        grid->SetDelegate(&source);
        grid->SetAllowsMultipleSelection(true);
        grid->InitCellSize(QSizeF(30, 30));
        // The viewport has to come out 100 wide, so the scroll bar's width is added on top: 40
        // cells overflow the height and bring the bar in. Cells of 30 then give 3 columns with 10
        // left over, and 3 rows in the height of 90. The tests below count with these numbers.
        const int scroller = grid->verticalScrollBar()->sizeHint().width();
        grid->resize(100 + scroller, 90);
        grid->show();
        grid->ReloadData();
        QApplication::processEvents();
    }
    std::vector<std::uint32_t> Selected() const { return {grid->GetSelection().begin(), grid->GetSelection().end()}; }
    QPoint Centre(std::uint32_t index) const { return grid->RectForCellAtIndex(index).center().toPoint(); }
    void Click(std::uint32_t index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // RectForCellAtIndex answers in the coordinates of the content view, so the click is sent
        // there and not to the grid or its viewport.
        QTest::mouseClick(grid->GetContentView(), Qt::LeftButton, modifiers, Centre(index));
    }

    NumberSource source;
    std::unique_ptr<GVCollectionView> grid;
};

TEST_F(GVCollectionViewTest, LaysOutAndKeepsOnlyTheCellsInView)
{
    ASSERT_EQ(grid->viewport()->width(), 100);
    EXPECT_EQ(grid->GetNumberOfColumns(), 3u);
    // 40 cells in 3 columns fill 13 rows and leave one cell for a 14th; 14 rows of 30 make the
    // content height of 420.
    EXPECT_EQ(grid->GetNumberOfRows(), 14u);
    EXPECT_EQ(grid->GetContentView()->height(), 420);
    EXPECT_EQ(grid->GetVisibleCells().size(), 9u);
    // Scrolled one row at a time to the end: never more than a view of cells
    // live, and the cells that leave are made again into the ones that come.
    for (int top = 0; top <= 330; top += 30) {
        grid->ScrollToPosition(top);
        EXPECT_LE(grid->GetVisibleCells().size(), 9u) << top;
    }
    // Scrolling down brings in rows 3 to 13, which is 10 * 3 + 1 = 31 cells, and still none is
    // made beyond the first 9.
    EXPECT_EQ(grid->GetCounters().made, 9u);
    EXPECT_GT(grid->GetCounters().reused, 20u);
    // At 330 the top row in view is 330 / 30 = 11, and its first cell is 11 * 3 = 33.
    EXPECT_EQ(grid->GetVisibleCells().begin()->first, 33u);
}

TEST_F(GVCollectionViewTest, TheCurrentCellStaysLiveAndAReloadKeepsTheSelection)
{
    Click(1);
    grid->ScrollToPosition(300);
    // The current cell is kept, the rest of what is live is in view.
    ASSERT_NE(grid->CellAtIndex(1), nullptr);
    EXPECT_TRUE(grid->CellAtIndex(1)->IsSelected());
    // At 300 rows 10 to 12 fill the view with 9 cells; cell 1, far above, is the one more.
    EXPECT_EQ(grid->GetVisibleCells().size(), 9u + 1u);
    grid->ScrollToPosition(0);
    // The last argument false adds cells 2 to 4 to the selected cell 1; true would replace it.
    grid->SelectCellsInRange(2, 4, false);
    // The click and the range were logged too, so the log is emptied to hear the reload alone.
    source.log.clear();
    grid->ReloadData();
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    for (std::uint32_t index : {1u, 2u, 4u})
        EXPECT_TRUE(grid->CellAtIndex(index)->IsSelected()) << index;
    EXPECT_FALSE(grid->CellAtIndex(0)->IsSelected());
    // Nothing was said: the selection did not change.
    EXPECT_EQ(source.log, "");
    grid->ApplySelection({1, 2, 3, 4});
    EXPECT_EQ(source.log, "");
}

TEST_F(GVCollectionViewTest, ClicksSelectAsTheModifiersSay)
{
    // With seven cells the third row holds cell 6 alone. The point (75, 75) lies in the third
    // column of that row, where index 8 would be.
    source.count = 7;
    grid->ReloadData();
    // The empty tail of the last row.
    QTest::mouseClick(grid->GetContentView(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 75));
    EXPECT_TRUE(Selected().empty());
    // Nothing is selected yet, so this Shift click selects cell 2 alone and makes it the anchor.
    // The next one extends from that anchor to the cell clicked.
    Click(2, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{2}));
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{2, 3, 4, 5}));
    EXPECT_EQ(grid->GetAnchorIndex(), 2u);
    // Ctrl plays Command: the clicked cell leaves, the one before is current.
    Click(5, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{2, 3, 4}));
    EXPECT_EQ(grid->GetCurrentIndex(), 4u);
    // A plain press inside the selection keeps it; the release picks one.
    QTest::mousePress(grid->GetContentView(), Qt::LeftButton, Qt::NoModifier, Centre(3));
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{2, 3, 4}));
    QTest::mouseRelease(grid->GetContentView(), Qt::LeftButton, Qt::NoModifier, Centre(3));
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{3}));
}

TEST_F(GVCollectionViewTest, KeysGoToTheCellsThenToTheBindings)
{
    source.count = 7;
    grid->ReloadData();
    grid->setFocus();
    // Nothing selected: no cell is asked and nothing moves.
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_TRUE(source.keyAsked.empty());
    EXPECT_TRUE(Selected().empty());
    // With 3 columns Up goes back by 3 and Right runs on into the next row. A move past either end
    // leaves the selection alone: down from 6 would be 9, and there are only seven cells.
    const struct {
        const char* name;
        std::uint32_t from;
        Qt::Key key;
        std::uint32_t to;
    } cases[] = {
        {"left on 0", 0, Qt::Key_Left, 0},
        {"right at a row end", 2, Qt::Key_Right, 3},
        {"down on the last row", 6, Qt::Key_Down, 6},
        {"up", 4, Qt::Key_Up, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SelectCellAtIndex(c.from, true);
        QTest::keyClick(grid.get(), c.key);
        EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{c.to}));
    }
    // An answer of 1 keeps the key from the bindings and from later cells.
    grid->SelectCellsInRange(1, 3, true);
    // The moves above asked cells as well, so the list starts afresh for the key that follows.
    source.keyAsked.clear();
    source.keyAnswer = 1;
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(source.keyAsked, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(Selected(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(GVCollectionViewTest, TheHoveredCellIsMarkedUntilThePointerLeaves)
{
    grid->MouseMoved(QPointF(Centre(4)));
    EXPECT_TRUE(grid->CellAtIndex(4)->IsHovering());
    // The move from cell 4 to cell 5 has no exit in between, so the grid itself has to unmark the
    // cell the pointer left.
    grid->MouseMoved(QPointF(Centre(5)));
    EXPECT_FALSE(grid->CellAtIndex(4)->IsHovering());
    EXPECT_TRUE(grid->CellAtIndex(5)->IsHovering());
    grid->MouseExited();
    EXPECT_FALSE(grid->CellAtIndex(5)->IsHovering());
}

TEST_F(GVCollectionViewTest, AFailingDataSourceLeavesTheIndexEmpty)
{
    source.throwOnCell = true;
    // Inside the event loop's calls: nothing escapes, nothing is shown.
    grid->ReloadData();
    EXPECT_TRUE(grid->GetVisibleCells().empty());
    source.throwOnCell = false;
    // The failed reload left no cell live. The scroll makes the grid ask again, and rows 1 to 3
    // give the nine cells.
    grid->ScrollToPosition(30);
    EXPECT_EQ(grid->GetVisibleCells().size(), 9u);
}

TEST_F(GVCollectionViewTest, OnlyDraggedScenesAreDropped)
{
    QWidget* content = grid->GetContentView();
    // Enter and drop are sent in the order of a real drag, and the answer is true only when both
    // were accepted.
    const auto dropped = [&](const QString& type) {
        QMimeData data;
        data.setData(type, QByteArray("x"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &drop);
        return enter.isAccepted() && drop.isAccepted();
    };
    EXPECT_FALSE(dropped("text/plain"));
    EXPECT_TRUE(source.received.empty());
    EXPECT_TRUE(dropped(GVCollectionView::SceneIndexMimeType()));
    EXPECT_EQ(source.received, (std::vector<std::string>{GVCollectionView::SceneIndexMimeType().toStdString()}));
    // Leaving starts the auto-scroll (the drag manager's leave event comes
    // only with a real drag); coming back stops it.
    grid->DragLeft();
    EXPECT_TRUE(grid->IsAutoScrolling());
    QMimeData data;
    data.setData(GVCollectionView::SceneIndexMimeType(), QByteArray("x"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &enter);
    EXPECT_FALSE(grid->IsAutoScrolling());
}

TEST_F(GVCollectionViewTest, ADragStartsPastFourPixels)
{
    int started = 0;
    // The starter receives the data to delete. It is set for the class, not for one grid, and this
    // one captures a local by reference, so the test has to take it out again before it returns.
    GVCollectionView::SetDragStarter([&](GVCollectionView&, QMimeData* data, const QPixmap& image) {
        ++started;
        EXPECT_FALSE(image.isNull());
        delete data;
    });
    QWidget* content = grid->GetContentView();
    QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The pointer is 3 right of the press and 4 below it. Neither is past 4, although the straight
    // distance is 5, so each axis is measured on its own.
    QMouseEvent near(QEvent::MouseMove, QPointF(13, 14), content->mapToGlobal(QPointF(13, 14)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &near);
    EXPECT_EQ(started, 0);
    // Six to the right is past the limit on one axis, and that is enough.
    QMouseEvent far(QEvent::MouseMove, QPointF(16, 10), content->mapToGlobal(QPointF(16, 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &far);
    EXPECT_EQ(started, 1);
    GVCollectionView::SetDragStarter(nullptr);
}

} // namespace
