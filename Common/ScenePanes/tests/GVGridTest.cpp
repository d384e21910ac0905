// The card grid's arithmetic and selection without a view: layout, hit
// tests, visible ranges, recycling, clicks, the key bindings and what the
// observer hears.
#include "Common/ScenePanes/GVGridLayout.h"
#include "Common/ScenePanes/GVSelectionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kNone = GVGridLayout::kNotFound;
constexpr std::uint32_t kShift = GVSelectionList::kShiftFlag;
constexpr std::uint32_t kCommand = GVSelectionList::kCommandFlag;
constexpr std::uint32_t kControl = GVSelectionList::kControlFlag;

// Builds a grid of square cells and runs Layout() on it, since the columns and rows that the
// lookups rely on are results of that call.
GVGridLayout Grid(float width, float cell, std::uint32_t cells, std::uint32_t desiredColumns = GVGridLayout::kAutomatic)
{
    GVGridLayout grid;
    grid.cellWidth = cell;
    grid.cellHeight = cell;
    grid.numberOfCells = cells;
    grid.desiredColumns = desiredColumns;
    grid.Layout(width);
    return grid;
}

// Automatic columns are the whole cells that fit: 100 / 30 gives 3, and 7 cells then need 3 rows,
// 90 high. Desired columns override the width, so 4 of them make the frame 4 * 30 = 120 wide
// whether 100 or 1000 was offered. A width of 20 holds no column; the frame keeps that width and
// has no height, and no division by the zero columns may happen.
TEST(GVGridLayout, ColumnsRowsAndFrameFromTheCellSize)
{
    const struct {
        const char* name;
        float width;
        std::uint32_t cells;
        std::uint32_t desired;
        std::uint32_t columns, rows;
        float frameWidth, frameHeight;
    } cases[] = {
        {"three 30-point cells fit in 100", 100, 7, GVGridLayout::kAutomatic, 3, 3, 100, 90},
        {"a full last row", 90, 6, GVGridLayout::kAutomatic, 3, 2, 90, 60},
        {"four desired columns set the width", 100, 7, 4, 4, 2, 120, 60},
        {"desired columns in a wide frame", 1000, 8, 4, 4, 2, 120, 60},
        {"narrower than a cell: no column, no row", 20, 5, GVGridLayout::kAutomatic, 0, 0, 20, 0},
        {"no cells", 100, 0, GVGridLayout::kAutomatic, 3, 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVGridLayout grid;
        grid.cellWidth = 30;
        grid.cellHeight = 30;
        grid.numberOfCells = c.cells;
        grid.desiredColumns = c.desired;
        const GVSize frame = grid.Layout(c.width);
        EXPECT_EQ(grid.numberOfColumns, c.columns);
        EXPECT_EQ(grid.numberOfRows, c.rows);
        EXPECT_EQ(frame.width, c.frameWidth);
        EXPECT_EQ(frame.height, c.frameHeight);
    }
}

// Indexes run along the rows: with 3 columns, cell 4 is column 1 of row 1, hence at (30, 30), and
// cell 6 opens row 2 at (0, 60). An index at or past the count has an empty rectangle.
TEST(GVGridLayout, PlacesAndHitTests)
{
    const GVGridLayout grid = Grid(100, 30, 7);
    EXPECT_EQ(grid.RectForCell(4), GVRect(30, 30, 30, 30));
    EXPECT_EQ(grid.RectForCell(6), GVRect(0, 60, 30, 30));
    EXPECT_EQ(grid.RectForCell(7), GVRect());
    EXPECT_EQ(grid.RectForCell(kNone), GVRect());
    // The position is column first, then row. An index out of range also answers (0, 0), the place
    // of the first cell, so this result alone does not show that a cell exists.
    EXPECT_EQ(grid.PositionOfCell(5), (MQGenericPoint<std::uint32_t>(2, 1)));
    EXPECT_EQ(grid.PositionOfCell(9), (MQGenericPoint<std::uint32_t>(0, 0)));
    // A point is divided by the cell size: (45, 45) is column 1, row 1, so 1 * 3 + 1 = 4. The
    // right and bottom bounds are exclusive, which makes x = 100 and y = 90 misses. A hit in the
    // empty tail gives 2 * 3 + 1 = 7, an index equal to the count, so callers must still compare
    // the result with the count.
    const struct {
        const char* name;
        float x, y;
        std::uint32_t index;
    } points[] = {
        {"first cell", 1, 1, 0},
        {"middle", 45, 45, 4},
        {"the empty tail of the last row is past the count", 45, 75, 7},
        {"negative", -1, 5, kNone},
        {"past the width", 100, 5, kNone},
        {"past the height", 5, 90, kNone},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(grid.IndexOfCellAtPoint(p.x, p.y, 100, 90), p.index);
    }
    // Fractions are cut off, (1.5, 1.2) becoming column 1, row 1. Unlike the point test, this
    // lookup does check the count.
    EXPECT_EQ(grid.IndexOfCellAtPosition(1.5f, 1.2f), 4u);
    EXPECT_EQ(grid.IndexOfCellAtPosition(1, 2), kNone); // index 7 of 7 cells
    EXPECT_EQ(grid.IndexOfCellAtPosition(3, 0), kNone);
    // Simply truncating -0.5 would give column 0, so negative positions have to be refused before
    // the conversion.
    EXPECT_EQ(grid.IndexOfCellAtPosition(-0.5f, 0), kNone);
}

// A range is a first index and a count, and it covers whole rows. The strip from 35 to 75 touches
// rows 1 and 2, so it starts at cell 3 and holds 6. A view ending exactly at 60 does not include
// the row that starts there. The last row has one cell, so rows 2 and 3 together count 4 rather
// than 6.
TEST(GVGridLayout, VisibleRangesAndRecycling)
{
    const GVGridLayout grid = Grid(100, 30, 10); // 3 across, 4 rows
    const struct {
        const char* name;
        float top, height;
        GVIndexRange range;
    } cases[] = {
        {"the top two rows", 0, 60, {0, 6}},
        {"a strip cutting rows one and two", 35, 40, {3, 6}},
        {"the last row holds one", 80, 60, {6, 4}},
        {"past the end", 200, 30, {10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.VisibleRange(c.top, c.height), c.range);
    }
    // A grid too narrow for a column has nothing visible, however high the view is.
    EXPECT_EQ(Grid(20, 30, 5).VisibleRange(0, 100), GVIndexRange{});
    // The current cell stays live when it scrolls away.
    EXPECT_EQ(GVGridLayout::CellsToQueue({0, 1, 2, 3, 4, 5}, {3, 6}, 1), (std::vector<std::uint32_t>{0, 2}));
    // The range is cells 3 to 8; those already live, 3 to 5, are left out. Cell 1 is live but
    // outside the range and has no influence here.
    EXPECT_EQ(GVGridLayout::CellsToAdd({3, 6}, {1, 3, 4, 5}), (std::vector<std::uint32_t>{6, 7, 8}));
}

// Writes what the observer hears, as the order the grid promises.
class RecordingObserver : public GVSelectionObserver {
public:
    // Entries end in a space, and so do the expected strings. The log keeps the order of the
    // calls, which lets a test check that deselections come before selections and the summary call
    // comes last.
    void DidDeselectCell(std::uint32_t index) override { log += "-" + std::to_string(index) + " "; }
    void DidSelectCell(std::uint32_t index) override { log += "+" + std::to_string(index) + " "; }
    void SelectionChanged() override { log += "changed "; }
    std::string log;
};

// Starts with an empty list that allows multiple selection and reports to the recorder. The
// observer's log grows through a whole test, so tests clear it before the step they want to check.
class GVSelectionTest : public ::testing::Test {
public:
    GVSelectionTest()
    {
        selection.SetObserver(&observer);
        selection.SetAllowsMultipleSelection(true);
    }
    // The selected indexes in the order of the selection's own container, ascending in these
    // tests. List() below gives them in the order they were selected, and the two are checked
    // separately because they can differ.
    std::vector<std::uint32_t> Set() const
    {
        return {selection.GetSelection().begin(), selection.GetSelection().end()};
    }
    const std::vector<std::uint32_t>& List() const { return selection.GetList(); }

    GVSelectionList selection;
    RecordingObserver observer;
    // Passed to the calls that check an index against it, such as MouseDown() and SelectCell().
    // The valid indexes are therefore 0 to 6.
    const std::uint32_t count = 7;
};

// The steps build on one another: each click starts from the selection, anchor and current cell
// left by the one before, so moving or removing a step changes what the later ones must expect.
TEST_F(GVSelectionTest, ClicksByModifier)
{
    // The empty tail of the last row: index 7 of 7 changes nothing.
    EXPECT_TRUE(selection.MouseDown(7, 0, count));
    EXPECT_TRUE(Set().empty());
    EXPECT_EQ(observer.log, "");

    // Shift with no anchor selects one; a second Shift-click the range.
    selection.MouseDown(2, kShift, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{2}));
    selection.MouseDown(5, kShift, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{2, 3, 4, 5}));
    // Shift-clicks measure from the anchor, not from the current cell. The next click on 0
    // therefore gives 0 to 2 and drops 3 to 5.
    EXPECT_EQ(selection.GetAnchorIndex(), 2u);
    EXPECT_EQ(selection.GetCurrentIndex(), 5u);
    // Back to the left of the anchor: the anchor stays.
    selection.MouseDown(0, kShift, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{0, 1, 2}));
    // The list runs outward from the anchor to the clicked cell, so its last entry is the current
    // one.
    EXPECT_EQ(List(), (std::vector<std::uint32_t>{2, 1, 0}));

    // Command adds and removes; the current cell becomes the one before.
    selection.MouseDown(5, kCommand, count);
    EXPECT_EQ(List(), (std::vector<std::uint32_t>{2, 1, 0, 5}));
    selection.MouseDown(5, kCommand, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{0, 1, 2}));
    // Removing 5 leaves the list 2, 1, 0, whose last entry is 0; the highest index, 2, would be
    // the wrong answer.
    EXPECT_EQ(selection.GetCurrentIndex(), 0u);

    // Shift with Command selects alone and reports no double click.
    EXPECT_FALSE(selection.MouseDown(4, kShift | kCommand, count));
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{4}));
    // Control alone does nothing.
    selection.MouseDown(1, kControl, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{4}));
}

// Mouse-down cannot yet tell a click from the start of a drag. Reducing the selection at once
// would lose the other cells of a drag, so it happens in MouseUp().
TEST_F(GVSelectionTest, APlainClickInsideAMultipleSelectionWaitsForMouseUp)
{
    selection.SelectRange(1, 4, true);
    observer.log.clear();
    selection.MouseDown(3, 0, count);
    // Kept for a drag of all four.
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(observer.log, "");
    selection.MouseUp(3, 0, false, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{3}));
    // Cell 3 stays selected throughout, so it is not reported; only the three cells that leave
    // are, with a single summary call.
    EXPECT_EQ(observer.log, "-1 -2 -4 changed ");
    // A modified click stays as it was at mouse-up.
    selection.MouseDown(5, kCommand, count);
    selection.MouseUp(5, kCommand, false, count);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{3, 5}));
}

// Calls go out for the difference between the old and the new set. Going from {2} to {1, 2, 3}
// reports 1 and 3, and cell 2 is not mentioned.
TEST_F(GVSelectionTest, TheObserverHearsOnlyChanges)
{
    selection.SelectCell(2, true, count);
    EXPECT_EQ(observer.log, "+2 changed ");
    observer.log.clear();
    selection.SelectRange(1, 3, true);
    EXPECT_EQ(observer.log, "+1 +3 changed ");
    observer.log.clear();
    // The same set again: no call at all.
    selection.SelectRange(3, 1, true);
    selection.Apply({1, 2, 3});
    EXPECT_EQ(observer.log, "");
    // Nothing is shared between {1, 2, 3} and {0}: all the old cells go first, in ascending order,
    // then the new one comes, then one summary call.
    selection.SelectCell(0, true, count);
    EXPECT_EQ(observer.log, "-1 -2 -3 +0 changed ");
}

TEST_F(GVSelectionTest, SelectAllBuildsListAndSetFromOneCount)
{
    selection.SelectAll(5);
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(List(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    // The count shrank: list and set shrink together.
    selection.SelectAll(2);
    EXPECT_EQ(List(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(Set(), (std::vector<std::uint32_t>{0, 1}));
    // One cell at a time refuses select all.
    GVSelectionList single;
    // A new list does not allow multiple selection until told to, so this request leaves the
    // selection empty instead of picking one cell.
    single.SelectAll(3);
    EXPECT_TRUE(single.GetSelection().empty());
    // And keeps one entry in the list.
    single.SelectCell(1, false, 3);
    single.SelectCell(2, false, 3);
    EXPECT_EQ(single.GetList(), (std::vector<std::uint32_t>{2}));
}

// Left and right work on the index alone and cross row ends, while up and down add or subtract the
// 3 columns and refuse to leave the grid: 4 + 3 = 7 is past the last cell, so down from 4 stays,
// but 3 + 3 = 6 is valid. Extending down from 1 selects everything from 1 to 4.
TEST_F(GVSelectionTest, KeyBindings)
{
    // Three across, seven cells: rows 0-2, 3-5, 6.
    const struct {
        const char* name;
        std::uint32_t from;
        GVMove move;
        std::vector<std::uint32_t> selected;
        std::uint32_t scrollTo;
        // The sign of a scroll that leaves the selection alone: -1 towards the beginning, 1
        // towards the end, 0 for none. Moves that select an end report the cell in scrollTo
        // instead.
        int document;
    } cases[] = {
        {"left on 0 does nothing", 0, GVMove::kLeft, {0}, kNone, 0},
        {"left from a row start goes up a row", 3, GVMove::kLeft, {2}, kNone, 0},
        {"right at a row end goes to the next row", 2, GVMove::kRight, {3}, kNone, 0},
        {"right on the last does nothing", 6, GVMove::kRight, {6}, kNone, 0},
        {"up keeps the column", 4, GVMove::kUp, {1}, 1, 0},
        {"up on the first row does nothing", 1, GVMove::kUp, {1}, kNone, 0},
        {"down keeps the column", 1, GVMove::kDown, {4}, 4, 0},
        {"down on the last row does nothing", 4, GVMove::kDown, {4}, kNone, 0},
        {"down onto the short row", 3, GVMove::kDown, {6}, 6, 0},
        {"extend right", 1, GVMove::kRightExtend, {1, 2}, kNone, 0},
        {"extend down", 1, GVMove::kDownExtend, {1, 2, 3, 4}, 4, 0},
        {"to the beginning only scrolls", 4, GVMove::kToBeginning, {4}, kNone, -1},
        {"to the end only scrolls", 4, GVMove::kToEnd, {4}, kNone, 1},
        {"to the end selecting", 2, GVMove::kToEndExtend, {6}, 6, 0},
        {"to the beginning selecting", 5, GVMove::kToBeginningExtend, {0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting one cell replaces the previous case's selection, so the cases do not depend on
        // their order.
        selection.SelectCell(c.from, true, count);
        const GVMoveResult result = selection.Move(c.move, 3, count);
        EXPECT_EQ(Set(), c.selected);
        EXPECT_EQ(result.scrollTo, c.scrollTo);
        EXPECT_EQ(result.scrollDocument, c.document);
    }
}

TEST_F(GVSelectionTest, KeysWithoutASelectionAndTheCellsAnswers)
{
    std::vector<std::uint32_t> asked;
    // Makes a callback that notes each index it is asked about and gives a fixed answer. The
    // answer is captured by value because the outer parameter is gone when the callback runs; the
    // notes go by reference into the shared vector.
    const auto ask = [&](int answer) {
        return [&asked, answer](std::uint32_t index) {
            asked.push_back(index);
            return answer;
        };
    };
    // Nothing selected: every key is ignored, arrows too.
    EXPECT_EQ(selection.AskAboutKey(ask(0)), GVSelectionList::kKeyIgnored);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(selection.Move(GVMove::kRight, 3, count).scrollTo, kNone);
    EXPECT_TRUE(Set().empty());

    // Selected from 4 down to 2, so that asking in selection order would start at 4. The expected
    // first question, to cell 2, shows that the order is ascending.
    selection.SelectRange(4, 2, true);
    // 1 stops at the first cell: later cells are not asked.
    EXPECT_EQ(selection.AskAboutKey(ask(1)), 1);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{2}));
    asked.clear();
    // 0 from every cell: consumed, every cell asked in ascending order.
    EXPECT_EQ(selection.AskAboutKey(ask(0)), 0);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{2, 3, 4}));
    asked.clear();
    EXPECT_EQ(selection.AskAboutKey(ask(2)), GVSelectionList::kKeyNotHandled);
    EXPECT_EQ(selection.AskAboutKey(nullptr), GVSelectionList::kKeyNotHandled);
}

TEST_F(GVSelectionTest, DeselectingWhatIsNotSelectedChangesNothing)
{
    selection.SelectCell(3, true, count);
    observer.log.clear();
    selection.Deselect(1);
    EXPECT_EQ(observer.log, "");
    selection.DeselectAll();
    EXPECT_EQ(observer.log, "-3 changed ");
    // With the last selected cell gone there is no current cell either, so no stale index remains.
    EXPECT_EQ(selection.GetCurrentIndex(), kNone);
    // Out of range is not an error: it is ignored.
    selection.SelectCell(7, true, count);
    // Both 7 and 9 lie outside the seven cells, and neither call may start a selection on the
    // empty list.
    selection.ExtendTo(9, count);
    EXPECT_TRUE(Set().empty());
}

} // namespace
