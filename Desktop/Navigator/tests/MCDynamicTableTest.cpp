// The navigator's scene list in a Qt table on the offscreen platform: its
// images, header clicks and their directions, refused and removed columns,
// clicks, double clicks, keys and column drags over a real script.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCNavSceneDynamicController.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPreference.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {

// The fraction is cut off, so 2.9 picks image 2 and 10.5 picks image 10. Numbers below zero, from
// 11 on, and NaN fall back to index 0, which has no image; that is why the loop over the images
// starts at 1.
TEST(DynamicTableImages, ACellNumberPicksItsImageAndNothingPastTheList)
{
    const struct {
        float number;
        int index;
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {2.9f, 2}, {7.0f, 7}, {8.0f, 8}, {10.0f, 10}, {10.5f, 10},
                 {11.0f, 0}, {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(MCDynamicTable::ImageIndexForNumber(c.number), c.index);
    }
    EXPECT_TRUE(MCDynamicTable::GetCellImage(-1.0f).isNull());
    for (int i = 1; i < MCDynamicTable::kImageCount; ++i)
        EXPECT_FALSE(MCDynamicTable::GetCellImage(static_cast<float>(i)).isNull()) << i;
    // Orange, not red.
    EXPECT_NE(MCDynamicTable::GetCellImage(2.9f).toImage().pixel(6, 6),
              MCDynamicTable::GetCellImage(1.0f).toImage().pixel(6, 6));
}

// Fixture with the scene list alone in a plain widget, without the palette: four scenes, each with
// a title, and a colour on the second one. Tests drive it through the view's events and compare
// what the table holds with what the view shows.
class SceneTableTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Scenes({"INT. KITCHEN - DAY", "EXT. GARDEN - NIGHT", "INT. HALL - DAY", "EXT. ROOF - DAY"});
        // The titles mix capitals and small letters, so a sort that looked at case would put both
        // capitals first and fail the sort test.
        const char* titles[] = {"Breakfast", "apple", "Cellar", "attic"};
        for (int i = 0; i < 4; ++i)
            Front().GetSceneHeading(i).SetTitle(titles[i]);
        // Makes room for indexes 0 to 7, so that colour 3 of the second scene has an entry.
        Front().GetText().GetTextData().GetNamedColors().resize(8);
        Front().GetSceneHeading(1).SetColorIndex(3);
        controller = std::make_unique<MCNavSceneDynamicController>();
        window = std::make_unique<QWidget>();
        // The view needs a shown parent of a known size; clicks, the visible row range and the
        // grabbed picture all depend on its layout.
        controller->GetView()->setParent(window.get());
        window->resize(400, 300);
        controller->GetView()->resize(400, 300);
        window->show();
        controller->GetDynamic()->Refresh();
        // Both pointers are borrowed from the controller and are good until TearDown resets it.
        table = controller->GetTable();
        view = controller->GetTableView();
    }
    // The controller goes before the widget. A Qt parent deletes its children, so in the other
    // order the view would be deleted while the controller still held it.
    void TearDown() override
    {
        controller.reset();
        window.reset();
        NavigatorTest::TearDown();
    }
    // The scene numbers in row order, read from the table and not from the view: "3 1 4 2" means
    // that the third scene is on top.
    std::string Orders() const
    {
        std::string out;
        for (int row = 0; row < table->GetRowCount(); ++row)
            out += (row == 0 ? "" : " ") + table->GetCell(row, "Order").GetText();
        return out;
    }
    // What the view itself shows in a column.
    std::string Shown(const std::string& column) const
    {
        // The table's column index is a position on screen, while the model counts columns
        // logically. The two differ once a column has been moved, so the header has to translate.
        const int logical = view->horizontalHeader()->logicalIndex(table->GetColumnIndex(column));
        std::string out;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            out += (row == 0 ? "" : " ") + view->model()->index(row, logical).data().toString().toStdString();
        return out;
    }
    QPoint CellCentre(int row, const std::string& column) const
    {
        const int logical = view->horizontalHeader()->logicalIndex(table->GetColumnIndex(column));
        return view->visualRect(view->model()->index(row, logical)).center();
    }
    // What the window system gives a widget for a double click.
    void DoubleClick(const QPoint& at)
    {
        QWidget* target = view->viewport();
        const QPointF local(at);
        const QPointF global(target->mapToGlobal(at));
        // Buttons are those held after the event, so a release carries none while the press and
        // the double click carry the left one.
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // Clicks the middle of the section, away from the edges where a press would start a resize.
    // The section's viewport position already takes scrolling into account.
    void ClickHeader(const std::string& column)
    {
        QHeaderView* header = view->horizontalHeader();
        const int logical = header->logicalIndex(table->GetColumnIndex(column));
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<MCNavSceneDynamicController> controller;
    std::unique_ptr<QWidget> window;
    MCDynamicTable* table = nullptr;
    QTableView* view = nullptr;
};

TEST_F(SceneTableTest, TheViewShowsTheScenesInTheDefaultColumns)
{
    EXPECT_EQ(table->GetName(), "Sc");
    ASSERT_EQ(view->model()->rowCount(), 4);
    EXPECT_EQ(Shown("Title"), "Breakfast apple Cellar attic");
    EXPECT_EQ(Shown("Location"), "KITCHEN GARDEN HALL ROOF");
    std::string headers;
    for (int visual = 0; visual < view->horizontalHeader()->count(); ++visual)
        headers += (visual == 0 ? "" : " ") + view->model()
                                                  ->headerData(view->horizontalHeader()->logicalIndex(visual),
                                                               Qt::Horizontal)
                                                  .toString()
                                                  .toStdString();
    // The loop goes by position on screen and asks the header for each logical index, so this is
    // the order a user sees.
    EXPECT_EQ(headers, "Order Title Location Color Page");
    // The colour column shows images, not text.
    const QModelIndex colour = view->model()->index(1, view->horizontalHeader()->logicalIndex(3));
    EXPECT_FALSE(colour.data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(colour.data(Qt::DisplayRole).isNull());
    EXPECT_EQ(colour.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // Painted in the middle of its cell.
    const QRect cell = view->visualRect(colour);
    const QImage painted = view->viewport()->grab().toImage();
    // Loose bounds on each channel allow for differences in scaling and painting; high green and
    // red with low blue are enough to tell the yellow image from an empty cell.
    const QColor middle = painted.pixelColor(cell.center());
    EXPECT_GT(middle.green(), 150) << "yellow, scene colour 3";
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.blue(), 100);
    EXPECT_EQ(table->GetVisibleRowRange().start, 0);
    // The end of the range is exclusive: four visible rows give 0 to 4.
    EXPECT_EQ(table->GetVisibleRowRange().end, 4);
}

// The first click on a column sorts it ascending and a second one flips it. Each column keeps its
// own direction, so leaving Title for Location and coming back does not reset it.
TEST_F(SceneTableTest, HeaderClicksSortFlipAndRememberEachColumnsDirection)
{
    ClickHeader("Title");
    EXPECT_EQ(table->GetSortColumn(), "Title");
    EXPECT_TRUE(table->IsSortAscending());
    // Case is ignored: a plain byte comparison would put Breakfast before apple.
    EXPECT_EQ(Shown("Title"), "apple attic Breakfast Cellar");
    EXPECT_EQ(view->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    ClickHeader("Title");
    EXPECT_FALSE(table->IsSortAscending());
    // Descending by title gives Cellar, Breakfast, attic, apple, which are scenes 3, 1, 4 and 2.
    EXPECT_EQ(Orders(), "3 1 4 2");
    EXPECT_EQ(Shown("Title"), "Cellar Breakfast attic apple");

    // The stored sort follows the clicks.
    MQString stored;
    MQPreference().GetString(MQString("SceneDynamic.Sort.by"), stored);
    EXPECT_EQ(stored.str(), "Title");

    ClickHeader("Location");
    EXPECT_TRUE(table->IsSortAscending());
    // This click comes from another column, so it restores Title's last direction, descending, and
    // does not flip it.
    ClickHeader("Title");
    EXPECT_EQ(table->GetSortColumn(), "Title");
    EXPECT_FALSE(table->IsSortAscending()) << "a column comes back in the direction it had";
}

TEST_F(SceneTableTest, RemovingTheSortedColumnSortsByOrderInItsLastDirection)
{
    // Gives Order a remembered direction other than the ascending one, so that the fallback below
    // can be told from a plain reset.
    table->SetSort("Order", false);
    ClickHeader("Location");
    ASSERT_EQ(table->GetSortColumn(), "Location");
    table->RemoveColumn("Location");
    EXPECT_EQ(table->GetSortColumn(), "Order");
    EXPECT_FALSE(table->IsSortAscending());
    EXPECT_EQ(Orders(), "4 3 2 1");
    EXPECT_EQ(table->GetColumnIndex("Location"), -1);
    // A column that is not shown answers -1 for its width as well as for its index.
    EXPECT_EQ(table->GetColumnWidth("Location"), -1);

    // Order is what the sort falls back to, so its removal is refused and it stays at position 0.
    table->RemoveColumn("Order");
    EXPECT_EQ(table->GetColumnIndex("Order"), 0);
    table->AddColumn(MQDynamicColumnInfo(MQDynamicColumns::kRefused, 0, 0, 50));
    // Five default columns less Location make four; neither the removal of Order nor the adding of
    // the refused column has changed that.
    EXPECT_EQ(view->model()->columnCount(), 4);
}

TEST_F(SceneTableTest, AClickSelectsADoubleClickGoesOnceAndKeysMoveLikeClicks)
{
    // Listens for both messages, so a click that navigated as well as selected would show up as an
    // extra entry.
    NoticeLog notices({MQNavigateSceneMessage::kName, MQSelectSceneMessage::kName});
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(2, "Title"));
    EXPECT_EQ(table->GetSelectedRow(), 2);
    ASSERT_EQ(notices.heard, (std::vector<std::string>{MQSelectSceneMessage::kName}));
    EXPECT_EQ(notices.parameters.back(), "2");

    notices.heard.clear();
    notices.parameters.clear();
    DoubleClick(CellCentre(1, "Title"));
    // The two presses of a double click must not navigate twice; the count is taken by name, since
    // the selection may be announced as well.
    EXPECT_EQ(notices.Count(MQNavigateSceneMessage::kName), 1);
    ASSERT_FALSE(notices.parameters.empty());
    EXPECT_EQ(notices.parameters.back(), "1");

    notices.heard.clear();
    notices.parameters.clear();
    view->setFocus();
    // The keyboard starts from row 1, so Down has to land on row 2 and announce it once, just as a
    // click there would.
    table->SelectRow(1);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(table->GetSelectedRow(), 2);
    EXPECT_EQ(notices.heard, (std::vector<std::string>{MQSelectSceneMessage::kName}));
    EXPECT_EQ(notices.parameters, (std::vector<std::string>{"2"}));
}

TEST_F(SceneTableTest, ADraggedColumnStoresTheNewOrder)
{
    QHeaderView* header = view->horizontalHeader();
    // moveSection takes positions on screen: Page goes from the last place to position 1, right
    // after Order, and the columns between move one to the right.
    header->moveSection(table->GetColumnIndex("Page"), 1);
    std::string order;
    for (const auto& info : table->GetColumns())
        order += (order.empty() ? "" : " ") + info.GetName();
    EXPECT_EQ(order, "Order Page Title Location Color");
    std::int32_t position = -1;
    MQPreference().GetInt(MQString("SceneDynamic.Page.position"), position);
    // Stored positions count from 1, so Page at position 1 on screen is kept as 2.
    EXPECT_EQ(position, 2);
    table->SetColumnWidth("Title", 120);
    EXPECT_EQ(table->GetColumnWidth("Title"), 120);
    // No narrower than its title and the sort indicator.
    table->SetColumnWidth("Title", 3);
    // A width of 3 is raised to a minimum, which here is at least the title's text width plus 20.
    EXPECT_GE(table->GetColumnWidth("Title"), header->fontMetrics().horizontalAdvance(QStringLiteral("Title")) + 20);
}

TEST_F(SceneTableTest, TheHeadersContextMenuShowsAndHidesColumns)
{
    // The factory takes ownership of the menus. This plain pointer serves to choose the next pick
    // and to read what was shown, and it is good until DeleteInstance.
    PickingMenus* menus = nullptr;
    {
        auto made = std::make_unique<PickingMenus>();
        menus = made.get();
        MQContextMenuFactory::SetInstance(std::move(made));
    }
    QHeaderView* header = view->horizontalHeader();
    const auto rightClick = [&] {
        const QPoint at(5, header->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &event);
    };
    menus->pick = "Time";
    rightClick();
    // The menu offers the hidden columns besides the five shown ones, nine entries in all.
    EXPECT_EQ(menus->shown.size(), 9u);
    // Picking a hidden column shows it, and its text is the time of day from each scene heading.
    EXPECT_EQ(Shown("Time"), "DAY NIGHT DAY DAY");
    menus->pick = "Title";
    rightClick();
    EXPECT_EQ(table->GetColumnIndex("Title"), -1);
    // Time was added and Title removed, so the count is back at five.
    EXPECT_EQ(view->model()->columnCount(), 5);
    MQContextMenuFactory::DeleteInstance();
}

TEST_F(SceneTableTest, TheFilterShowsTheMatchingScenes)
{
    // The small letters match the INT. of the headings, so scenes 1 and 3 stay. The test asks for
    // the refresh itself here; in the palette the search field is enough.
    controller->SetFilterText("int.");
    controller->GetDynamic()->Refresh();
    EXPECT_EQ(Shown("Location"), "KITCHEN HALL");
}

} // namespace

namespace {

// The palette as the program builds it: the scene list in the top panel.
class ScenePaletteTest : public NavigatorTest {
public:
    static void SetUpTestSuite()
    {
        NavigatorTest::SetUpTestSuite();
        MQManualPeriodicActionFactory::Install();
    }
    // The panel maker is installed before the window is made and a tab chosen, so that the tab
    // gets the real scene list and not a placeholder.
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Scenes({"INT. A", "EXT. B", "INT. C"});
        MCInstallNavigatorPanels();
        window = std::make_unique<MCNavigatorWindow>();
        window->SelectTab(MQNavigatorTabs::kScenes);
        window->Show();
    }
    void TearDown() override
    {
        // The window and its panels go first, while the maker and the script are still in place.
        window.reset();
        MCNavigatorWindow::SetPanelMaker({});
        NavigatorTest::TearDown();
    }

    std::unique_ptr<MCNavigatorWindow> window;
};

TEST_F(ScenePaletteTest, TheScenesTabListsTheFrontScriptAndADoubleClickGoesToTheScene)
{
    ASSERT_NE(window->GetTopDynamic(), nullptr);
    auto* table = dynamic_cast<MCDynamicTable*>(window->GetTopDynamic()->GetTable());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetName(), "Sc");
    EXPECT_EQ(table->GetView()->model()->rowCount(), 3);
    EXPECT_TRUE(table->IsVisible());

    const std::int32_t third = Front().GetSceneHeading(2).GetRange().start;
    // Row 2 is the third scene while the list is unsorted and unfiltered. The double click puts an
    // empty selection at the start of its heading, so both ends equal that position.
    table->DoubleClickCell(2, 1);
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(third, third));

    // The search field filters the list.
    window->GetSearchField()->setText(QStringLiteral("ext."));
    EXPECT_EQ(table->GetView()->model()->rowCount(), 1);
    // The surviving row keeps its number from the script, 2, although it is now the first row.
    EXPECT_EQ(table->GetCell(0, "Order").GetText(), "2");

    // Another tab and back: a new list, the search text kept.
    window->SelectTab(MQNavigatorTabs::kScriptNotes);
    ASSERT_NE(window->GetTopDynamic(), nullptr);
    EXPECT_EQ(window->GetTopDynamic()->GetTable()->GetName(), "SN");
    window->SelectTab(MQNavigatorTabs::kScenes);
    ASSERT_NE(window->GetTopDynamic(), nullptr);
    // One row and not three: the new list was filtered by the kept search text. The table is
    // fetched again through the window, because the earlier pointer belonged to the list that the
    // tab change replaced.
    EXPECT_EQ(window->GetTopDynamic()->GetTable()->GetRowCount(), 1);
}

} // namespace
