// The navigator palette on the offscreen platform: its tool window, the
// screen it keeps to, its close button, tab buttons, search field and
// splitter, and the highlight colour menu's swatches and colour panel.
#include "Desktop/Navigator/MCFloatingPaletteImp.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"

#include "Desktop/Navigator/MCNavPanelController.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQDynamicTable.h"
#include "Common/Navigator/MQDynamicUserPrefsTableDelegate.h"
#include "Common/Navigator/MQHighlightColorMenu.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPreference.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCColorMenuMgr.h"
#include "Desktop/Framework/MCContextMenuFactory.h"
#include "Desktop/Framework/MCContextMenuImp.h"
#include "Desktop/Framework/MCContextMenuItem.h"
#include "Desktop/Framework/MCContextMenuMgr.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the text of each filter notification in the order of arrival, for as long as the object
// lives. A test makes one just before the actions it wants to count, so that earlier notifications
// stay out of the log.
class FilterLog : public MQObserver {
public:
    FilterLog()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kNavigatorUpdateFilter),
                                                        nullptr);
    }
    // The centre was given a plain pointer to this object, so the registration has to end before
    // the object does.
    ~FilterLog() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
    void Notify(const MQNotification& n) override { texts.push_back(n.GetParameter().str()); }
    std::vector<std::string> texts;
};

// Tests the window by itself, with no panel maker set here, so nothing in it needs a script. The
// window is made after the base SetUp and dropped before the base TearDown, which keeps the
// preferences it reads and writes within the life of the fixture's configuration.
class NavigatorPaletteTest : public preftest::ConfigFolderFixture {
public:
    static void SetUpTestSuite() { MQManualPeriodicActionFactory::Install(); }
    void SetUp() override
    {
        ConfigFolderFixture::SetUp();
        window = std::make_unique<MCNavigatorWindow>();
    }
    void TearDown() override
    {
        // Has to come before the base TearDown: a window that is going away may still touch its
        // preferences.
        window.reset();
        ConfigFolderFixture::TearDown();
    }
    QWidget* Widget() const { return window->GetPaletteImp()->GetNSWindow(); }
    static bool StoredVisible()
    {
        // Starts as true, so the false that the close button test looks for has to come from the
        // stored preference.
        bool visible = true;
        MQPreference().GetBool(MQString("Navigator Visible"), visible);
        return visible;
    }

    std::unique_ptr<MCNavigatorWindow> window;
};

// Checks the state before any Show: the native widget already exists but is hidden, the scenes tab
// is open with its button checked, and the splitter has both its parts although no panels were
// made.
TEST_F(NavigatorPaletteTest, ThePaletteIsAParentlessToolWindowMadeHidden)
{
    ASSERT_NE(Widget(), nullptr);
    EXPECT_EQ(Widget()->parentWidget(), nullptr);
    EXPECT_TRUE(Widget()->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(Widget()->minimumSize(), QSize(350, 358));
    EXPECT_EQ(window->GetOpenTab(), "Scenes");
    EXPECT_TRUE(window->GetTabButtons()->button(0)->isChecked());
    EXPECT_EQ(window->GetSplitter()->count(), 2);
}

TEST_F(NavigatorPaletteTest, AShownPaletteMovesOntoTheScreenItCanUse)
{
    window->GetPaletteImp()->SetScreenSource([] { return std::vector<MQRect>{MQRect(0, 0, 1024, 768)}; });
    // The frame lies wholly to the right of the 1024 wide screen. Show pulls it back to 1024 - 360
    // = 664. The height needs no change, since 300 + 420 = 720 fits into 768, and the size is
    // kept.
    window->SetFrame(MQRect(2000, 300, 360, 420));
    window->Show();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetFrame(), MQRect(664, 300, 360, 420));
    EXPECT_TRUE(StoredVisible());
}

TEST_F(NavigatorPaletteTest, TheCloseButtonHidesAndStoresIt)
{
    window->Show();
    ASSERT_TRUE(Widget()->isVisible());
    // Closing the widget takes the same way as the title bar's button. The window object survives
    // it, so its state can still be asked afterwards.
    Widget()->close();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(StoredVisible());
}

TEST_F(NavigatorPaletteTest, TheTabButtonsSwitchAndFilterTheNewList)
{
    window->Show();
    // Made after Show, so the log starts empty whatever showing the palette sends.
    FilterLog filters;
    window->GetSearchField()->setText("kitchen");
    window->GetTabButtons()->button(1)->click();
    EXPECT_EQ(window->GetOpenTab(), "ScriptNotes");
    EXPECT_TRUE(window->GetTabButtons()->button(1)->isChecked());
    EXPECT_EQ(window->GetSearchField()->text(), "kitchen");
    // The text arrives twice: once from typing it, and once more from the tab change, which sends
    // it again so that the newly opened list is filtered too.
    EXPECT_EQ(filters.texts, (std::vector<std::string>{"kitchen", "kitchen"}));
    MQString stored;
    // Writes the open tab to the preferences, so it has to run before the value is read back.
    window->SavePrefs();
    MQPreference().GetString(MQString("Navigator Open Tab"), stored);
    EXPECT_EQ(stored.str(), "ScriptNotes");
}

TEST_F(NavigatorPaletteTest, TheDividerStaysOverTheBottomPane)
{
    window->Show();
    // At a height of 600 a divider at 200 leaves ample room below it, so the limit on the bottom
    // pane does not come into play yet.
    Widget()->resize(400, 600);
    window->SetAndSaveSplitterPosition(200);
    // The splitter may settle a pixel or two away from the request. The position it really took is
    // kept, so the check after the tab change can be exact.
    const int set = window->GetSplitterPosition();
    EXPECT_NEAR(set, 200, 2);
    window->SelectTab("Characters");
    EXPECT_EQ(window->GetSplitterPosition(), set);
    // Far beyond the window's height: the divider has to stop where the bottom pane still has its
    // minimum height. The -1 below must end within the same limit.
    window->SetSplitterPosition(5000);
    EXPECT_GE(window->GetSplitter()->sizes().at(1), MCNavigatorWindow::kMinimumBottomHeight);
    window->SetSplitterPosition(-1);
    EXPECT_GE(window->GetSplitter()->sizes().at(1), MCNavigatorWindow::kMinimumBottomHeight);
}

// The focus flag follows the search field: it is set while the field has the focus, and cleared
// both when another widget in the palette takes the focus and when the palette stops being the
// active window.
TEST_F(NavigatorPaletteTest, EditingTheSearchFieldSetsTheFocusFlag)
{
    window->Show();
    // A widget gets the keyboard focus only in the active window, so the palette is activated
    // first. The events have to be processed before the result can be read.
    Widget()->activateWindow();
    QApplication::processEvents();
    // Some platforms do not activate windows on request. The test then skips, as its focus checks
    // would say nothing about the palette.
    if (QApplication::activeWindow() != Widget())
        GTEST_SKIP() << "the platform activates no window";
    window->GetSearchField()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(window->HasFocus());
    window->GetTabButtons()->button(2)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(window->HasFocus());

    // Another window becoming active ends the editing (the field loses the
    // focus with its window).
    window->GetSearchField()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(window->HasFocus());
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // The second half needs the palette to have lost its activation; where it keeps it, there is
    // nothing to check.
    if (QApplication::activeWindow() == Widget())
        GTEST_SKIP() << "the platform keeps the palette active";
    EXPECT_FALSE(window->HasFocus());
    EXPECT_FALSE(window->GetSearchField()->hasFocus());
}

// A list of no rows whose columns live in memory, as the top panel of every
// tab.
class ColumnsOnlyTable : public MQDynamicTable {
public:
    using MQDynamicTable::MQDynamicTable;
    // The columns vector is the whole state of this table. AddViewColumn and RemoveAllViewColumns
    // change it and this method returns it, so a test can see which columns the shared table code
    // put into the view.
    std::vector<MQDynamicColumnInfo> GetColumns() const override { return columns; }
    std::string GetSortColumn() const override { return "Order"; }
    bool IsSortAscending() const override { return true; }
    void SetSort(const std::string&, bool) override {}
    bool IsVisible() const override { return true; }
    // No row is ever selected, in keeping with the row count of zero from the delegate.
    int GetSelectedRow() const override { return -1; }
    void SelectRow(int) override {}
    void ScrollRowToVisible(int) override {}
    void ScrollToLastColumn() override {}
    void DeselectAll() override {}
    void SetColumnWidth(const std::string&, std::int32_t) override {}
    std::int32_t GetColumnWidth(const std::string&) const override { return 50; }
    int GetColumnIndex(const std::string&) const override { return -1; }
    void SetRowCount(int) override {}
    MQRange GetVisibleRowRange() const override { return MQRange(0, 0); }
    void AddViewColumn(const MQDynamicColumnInfo& info) override { columns.push_back(info); }
    void RemoveViewColumn(const std::string&) override {}
    void RemoveAllViewColumns() override { columns.clear(); }
    std::vector<MQDynamicColumnInfo> columns;
};

// Offers two columns but shows one by default, which leaves Page as a hidden column that the
// columns menu can add.
class ColumnsDelegate : public MQDynamicUserPrefsTableDelegate {
public:
    // Begins the names of the preferences in which the table's columns are stored; the columns
    // test reads one of them by its full name, so the two have to agree.
    std::string GetPrefsName() const override { return "PaletteTestDynamic"; }
    std::vector<MQDynamicColumnInfo> GetAllColumns() const override
    {
        return {GetColumnInfo("Order"), GetColumnInfo("Page")};
    }
    std::vector<MQDynamicColumnInfo> GetDefaultColumns(MQScript*) const override { return {GetColumnInfo("Order")}; }
    bool SortsAfter(const MQDynamicRow&, const MQDynamicRow&, const std::string&) const override { return false; }
    int GetRowCount(MQScript*) const override { return 0; }
    MQDynamicRow MakeRow(int, MQScript*, MQDynamicTable*) override { return {}; }
};

// A top panel made of a bare widget and a list in memory. It passes the search text on to its
// table as the filter, which is what lets the tests read the filter back.
class ListPanel : public MCNavPanelController {
public:
    explicit ListPanel(const char* name) : mView(std::make_unique<QWidget>())
    {
        auto* table = new ColumnsOnlyTable(name, new ColumnsDelegate);
        // Gives the table its starting columns, here the single default column, Order.
        table->BuildColumns();
        mDynamic = std::make_unique<MQDynamic>(table);
    }
    QWidget* GetView() override { return mView.get(); }
    void SetFilterText(const std::string& text) override { mDynamic->GetTable()->SetFilter(text); }
    MQDynamic* GetDynamic() const override { return mDynamic.get(); }
    // The unchecked cast holds because the constructor puts no other type of table into the
    // dynamic.
    ColumnsOnlyTable& Table() const { return static_cast<ColumnsOnlyTable&>(*mDynamic->GetTable()); }

private:
    std::unique_ptr<QWidget> mView;
    std::unique_ptr<MQDynamic> mDynamic;
};

class ListedPaletteTest : public preftest::ConfigFolderFixture {
public:
    static void SetUpTestSuite() { MQManualPeriodicActionFactory::Install(); }
    void SetUp() override
    {
        ConfigFolderFixture::SetUp();
        // The maker is static and is set before the window is made, so that the window gets its
        // panels from it. TearDown empties it again for the fixtures that run without panels.
        MCNavigatorWindow::SetPanelMaker(
            [](MQNavigatorTabs::Kind kind, bool top) -> std::unique_ptr<MCNavPanelController> {
                // Indexed by the tab's kind, so the names have to stay in the order of the
                // enumeration, and a further kind needs a further name.
                static constexpr const char* kNames[] = {"Sc", "SN", "Char"};
                // No panel for the bottom half, so GetBottomPane returns null in these tests.
                if (!top)
                    return nullptr;
                return std::make_unique<ListPanel>(kNames[kind]);
            });
        window = std::make_unique<MCNavigatorWindow>();
    }
    void TearDown() override
    {
        window.reset();
        MCNavigatorWindow::SetPanelMaker({});
        ConfigFolderFixture::TearDown();
    }
    // Fetches the list of the tab that is open now. Call it again after a tab change, since
    // another tab has another list.
    MQDynamicTable* Top() const { return window->GetTopDynamic()->GetTable(); }

    std::unique_ptr<MCNavigatorWindow> window;
};

TEST_F(ListedPaletteTest, TheSearchTextFiltersTheListOfEachTab)
{
    window->Show();
    ASSERT_NE(window->GetTopDynamic(), nullptr);
    EXPECT_EQ(window->GetBottomPane(), nullptr);
    window->GetSearchField()->setText("Kitchen");
    // The filter is kept in lower case, while the field was given "Kitchen" with a capital.
    EXPECT_EQ(Top()->GetFilter(), "kitchen");
    window->GetTabButtons()->button(2)->click();
    EXPECT_EQ(Top()->GetName(), "Char");
    EXPECT_EQ(Top()->GetFilter(), "kitchen");
}

TEST_F(ListedPaletteTest, TheColumnsButtonShowsAndHidesTheListsColumns)
{
    MCContextMenuFactory::Install();
    // Picks the Page item in place of the user, so the menu needs no mouse; null means nothing was
    // chosen. The click below returns once the choice has been carried out, and its effect can be
    // checked right away. The chooser is static and is reset at the end.
    MCContextMenuImp::SetChooser([](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->text() == "Page")
                return action;
        return nullptr;
    });
    window->Show();
    window->GetColumnsButton()->click();
    auto& table = static_cast<ColumnsOnlyTable&>(*Top());
    // The table began with Order alone. Choosing Page adds it at the end, and the stored position,
    // 2, says the same.
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns.back().GetName(), "Page");
    std::int32_t position = 0;
    MQPreference().GetInt(MQString("PaletteTestDynamic.Page.position"), position);
    EXPECT_EQ(position, 2);
    MCContextMenuImp::SetChooser({});
    MQContextMenuFactory::DeleteInstance();
}

TEST(NavigatorColorMenuTest, ColourItemsCarryAFilledSwatch)
{
    MCColorMenuMgr colors;
    const auto item = colors.MakeColorItem(" Red", 1457, true);
    const auto* desktop = dynamic_cast<const MCContextMenuItem*>(item.get());
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(desktop->GetSwatch().has_value());
    // The components are 16 bit, so they run up to 65535 and not up to 255.
    EXPECT_EQ(*desktop->GetSwatch(), MQColor(64507, 49601, 49601));
    EXPECT_TRUE(item->IsChecked());

    QMenu menu;
    MCContextMenuMgr manager;
    MCContextMenuImp::AddItems(menu, BuildColorMenuItems(colors, MQColor(0, 0, 0)), manager);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 16);
    EXPECT_TRUE(actions[0]->icon().isNull());
    // The pixel at (7, 7) is in the middle of the 14 by 14 swatch, away from any border, so it
    // shows the pure fill colour.
    const QImage swatch = actions[2]->icon().pixmap(14, 14).toImage();
    EXPECT_EQ(swatch.pixelColor(7, 7), QColor(255, 255, 0));
    EXPECT_TRUE(actions[15]->isChecked());
}

TEST(NavigatorColorMenuTest, TheCustomItemRunsTheNamedColourPanel)
{
    MCContextMenuFactory::Install();
    // The item's text starts with a space and the comparison is exact; without that space nothing
    // is found and no dialog opens.
    MCContextMenuImp::SetChooser([](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->text() == " Custom...")
                return action;
        return nullptr;
    });
    MCColorMenuMgr colors;
    const MQColor current(100, 200, 300);
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), MCColorMenuMgr::kDialogName);
            dialog.reject();
        }});
        // A rejected dialog gives back the colour that was passed in. A menu closed without a
        // choice could do the same, so the count of dialogs seen proves that the panel really
        // opened.
        EXPECT_EQ(ChooseHighlightColorFromMenu(colors, MQPoint(0, 0), current), current);
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            // The reference cast also checks that the dialog is Qt's colour dialog, as it throws
            // for another type.
            auto& panel = dynamic_cast<QColorDialog&>(dialog);
            panel.setCurrentColor(QColor(10, 200, 30));
            panel.accept();
        }});
        // The expected value goes through FromQColor, because Qt's 8 bit components have to be
        // widened to those of MQColor before the two can be compared.
        EXPECT_EQ(ChooseHighlightColorFromMenu(colors, MQPoint(0, 0), current), FromQColor(QColor(10, 200, 30)));
    }
    MCContextMenuImp::SetChooser({});
    MQContextMenuFactory::DeleteInstance();
}

} // namespace
