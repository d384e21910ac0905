// The dynamic table over a recording delegate: display order, lookups,
// dropped rows, the stored layout, row updates and the sort.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Foundation/MQPreference.h"

#include <gtest/gtest.h>

namespace {

// Checks a table from three sides: the text of its displayed rows, the log of what it asked its
// view to do, and the preferences stored under TestDynamic. Some tests hand the delegate
// ready-made candidate rows; others write real scenes and let the delegate make rows from them.
// Layout and sort can come from stored preferences, so several tests write the keys first and then
// have the table read them. Notifications are either posted through the centre or given straight
// to UpdateForMessage.
class DynamicTableTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        table = NewTable(delegate);
    }
    void TearDown() override
    {
        // The table goes before the base fixture takes down the documents and panes.
        table.reset();
        NavigatorTest::TearDown();
    }
    // A row is a list of named cells. The id is passed as text, so a test can also give one that
    // is not a number, such as "none".
    static MQDynamicRow Candidate(const std::string& order, const std::string& name, const std::string& id)
    {
        return {{"Order", order, -1.0f}, {"Name", name, -1.0f}, {"UniqueId", id, -1.0f}};
    }
    // Starts from a marker, so a key that was never stored does not look like an empty value.
    static std::string Pref(const std::string& key)
    {
        MQString value("(none)");
        MQPreference().GetString(MQString(key), value);
        return value.str();
    }
    // Gives -7 for a key that is not stored. The hidden column test relies on this to see that
    // keys are gone.
    static std::int32_t IntPref(const std::string& key)
    {
        std::int32_t value = -7;
        MQPreference().GetInt(MQString(key), value);
        return value;
    }
    // The scene properties notification names a scene by its heading's paragraph written as text,
    // not by its index.
    std::string HeadingParagraph(int scene) const
    {
        return std::to_string(document->GetScript().GetSceneHeadingParagraph(scene));
    }

    RecordingDelegate* delegate = nullptr;
    std::unique_ptr<MQTestDynamicTable> table;
};

TEST_F(DynamicTableTest, WithoutAnActiveScriptPaneTheTableIsEmpty)
{
    Scenes({"INT. A", "EXT. B"});
    displays->pane = nullptr;
    table->Reload();
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->rowCount, 0);
    // A cell outside the rows is a blank column rather than an error, so asking an empty table is
    // allowed.
    EXPECT_EQ(table->GetCell(0, "Name"), MQDynamicColumn("", "", -1.0f));
    EXPECT_EQ(table->GetSelectedRow(), -1);
    // An active pane without a script counts the same as no pane at all.
    FakeScriptPane board;
    displays->pane = &board;
    table->Reload();
    EXPECT_EQ(table->GetRowCount(), 0);
}

// The direction is applied when a row is looked up. With three rows, stored row 0 is displayed at
// 2 - 0 = 2 once the order is descending.
TEST_F(DynamicTableTest, FlippingTheDirectionReversesTheDisplayWithoutARebuild)
{
    delegate->candidates = {Candidate("1", "alpha", "10"), Candidate("2", "beta", "20"),
                            Candidate("3", "gamma", "none")};
    table->Reload();
    // Taken after the reload and compared at the end, which shows that turning the display round
    // made no new rows.
    const long made = delegate->rowsMade;
    EXPECT_EQ(table->Column("Name"), "alpha beta gamma");
    EXPECT_EQ(table->FindRowByUniqueId(10), 0);
    // A row whose id is "none" is found under -1.
    EXPECT_EQ(table->FindRowByUniqueId(-1), 2);

    // Set directly and not through SetSort, so nothing is stored, announced or reloaded.
    table->ascending = false;

    EXPECT_EQ(table->Column("Name"), "gamma beta alpha");
    EXPECT_EQ(table->GetCell(0, "UniqueId").GetText(), "none");
    EXPECT_EQ(table->FindRowByUniqueId(10), 2);
    EXPECT_EQ(table->FindRowByUniqueId(-1), 0);
    // No row has the id 30, and the answer -1 means not found. As an argument, -1 looks for a row
    // without a number.
    EXPECT_EQ(table->FindRowByUniqueId(30), -1);
    EXPECT_EQ(table->GetCell(3, "Name"), MQDynamicColumn("", "", -1.0f));
    EXPECT_EQ(table->GetCell(-1, "Name"), MQDynamicColumn("", "", -1.0f));
    EXPECT_EQ(delegate->rowsMade, made);
}

TEST_F(DynamicTableTest, OfTwoEquivalentRowsTheFirstStays)
{
    // Without the tie-break, two rows with the same name compare as equivalent and only one of
    // them can be kept.
    delegate->breakTies = false;
    delegate->candidates = {Candidate("1", "same", "1"), Candidate("2", "other", "2"), Candidate("3", "same", "3")};
    table->SetSort("Name", true);
    EXPECT_EQ(table->GetRowCount(), delegate->GetRowCount(&Front()) - 1);
    EXPECT_EQ(table->rowCount, 2);
    // "other" sorts before "same", so id 2 leads. Of ids 1 and 3 the earlier candidate stays.
    EXPECT_EQ(table->Column("UniqueId"), "2 1");
}

// A stored column is used only if it is shown at the moment; otherwise the sort falls back to
// Order.
TEST_F(DynamicTableTest, TheStoredSortFallsBackToOrderAndAscending)
{
    struct Case {
        const char* name;
        const char* storedColumn; // null: nothing stored
        std::string sort;
    } cases[] = {
        {"nothing stored", nullptr, "Order"},
        {"empty name", "", "Order"},
        {"a column not shown", "Page", "Order"},
        {"a shown column", "Name", "Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed on each round, so the first case really finds no key and no case sees the one
        // before.
        MQPreference().Remove(MQString("TestDynamic.Sort.by"));
        if (c.storedColumn != nullptr)
            MQPreference().SetString(MQString("TestDynamic.Sort.by"), MQString(c.storedColumn));
        table->ApplySort();
        EXPECT_EQ(table->GetSortColumn(), c.sort);
        // No case stores a direction, and ascending is the answer without one.
        EXPECT_TRUE(table->IsSortAscending());
    }
}

// Positions only rank the columns and may have gaps: 2, 5 and 9 give Page, Order, Name. A column
// stored at 999 is not shown.
TEST_F(DynamicTableTest, ColumnsComeBackByStoredPositionAtTheirStoredWidth)
{
    MQPreference prefs;
    prefs.SetInt(MQString("TestDynamic.Page.position"), 2);
    prefs.SetInt(MQString("TestDynamic.Order.position"), 5);
    prefs.SetInt(MQString("TestDynamic.Name.position"), 9);
    prefs.SetInt(MQString("TestDynamic.Color.position"), 999);
    prefs.SetInt(MQString("TestDynamic.Name.width"), 120);
    table->BuildColumns();
    EXPECT_EQ(table->ShownColumns(), "Page Order Name");
    EXPECT_EQ(table->GetColumnWidth("Name"), 120);
    // Page has a position but no stored width, so it gets 50.
    EXPECT_EQ(table->GetColumnWidth("Page"), 50);
}

TEST_F(DynamicTableTest, AHiddenColumnLosesItsKeysAndComesBackAtTheRight)
{
    PickingMenus* menus = nullptr;
    {
        auto made = std::make_unique<PickingMenus>();
        // The pointer is taken before the move, because the factory holder owns the object
        // afterwards. It is valid until DeleteInstance.
        menus = made.get();
        MQContextMenuFactory::SetInstance(std::move(made));
    }
    table->SetColumnWidth("Name", 140);
    table->SaveState();
    EXPECT_EQ(IntPref("TestDynamic.Name.width"), 140);
    // Stored positions count from 1, so the second column is stored as 2.
    EXPECT_EQ(IntPref("TestDynamic.Name.position"), 2);

    menus->pick = "Name";
    table->ShowColumnMenu(MQPoint(0, 0));
    EXPECT_EQ(table->ShownColumns(), "Order");
    // Hiding removes both keys at once, without another SaveState.
    EXPECT_EQ(IntPref("TestDynamic.Name.width"), -7);
    EXPECT_EQ(IntPref("TestDynamic.Name.position"), -7);

    // Starts listening only after the hiding, so the log holds nothing but the two additions.
    NoticeLog added({MQNotificationNames::kTableColumnAdded});
    menus->pick = "Page";
    table->ShowColumnMenu(MQPoint(0, 0));
    menus->pick = "Name";
    table->ShowColumnMenu(MQPoint(0, 0));
    EXPECT_EQ(table->ShownColumns(), "Order Page Name");
    // The width of 140 went with its key, so the column comes back at 50. Its new position 3 is
    // stored right away.
    EXPECT_EQ(table->GetColumnWidth("Name"), 50);
    EXPECT_EQ(IntPref("TestDynamic.Name.position"), 3);
    EXPECT_EQ(added.parameters, (std::vector<std::string>{"Page", "Name"}));
    EXPECT_EQ(added.subjects.front(), table.get());
    EXPECT_EQ(std::count(table->log.begin(), table->log.end(), "last column"), 2);

    // A dismissed menu changes nothing.
    menus->pick = "";
    table->ShowColumnMenu(MQPoint(0, 0));
    EXPECT_EQ(table->ShownColumns(), "Order Page Name");
    MQContextMenuFactory::DeleteInstance();
}

// The ids run downwards from -2 in column order, so the entry at index 2 has the id -4. Order is
// ticked but disabled.
TEST_F(DynamicTableTest, TheColumnMenuListsEveryColumnAndNeverHidesOrder)
{
    const MQContextMenuItemList items = table->BuildColumnMenuItems();
    ASSERT_EQ(items.size(), 4u);
    const struct {
        const char* title;
        int id;
        bool enabled;
        bool ticked;
    } expected[] = {{"Order", -2, false, true}, {"Name", -3, true, true}, {"Color", -4, true, false},
                    {"Page", -5, true, false}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(items[i]->GetTitle(), expected[i].title);
        EXPECT_EQ(items[i]->GetCommandID(), expected[i].id);
        EXPECT_EQ(items[i]->IsEnabled(), expected[i].enabled);
        EXPECT_EQ(items[i]->IsChecked(), expected[i].ticked);
        EXPECT_EQ(items[i]->GetKind(), "");
    }
    // Calls the toggle directly, past the disabled menu entry. Order still stays, so the rule is
    // kept in the toggle too.
    table->ToggleColumn(*items[0]);
    EXPECT_EQ(table->ShownColumns(), "Order Name");
}

// A changed scene costs as little as possible: nothing if it was and stays hidden, one redrawn row
// if it stays shown, a full reload if the filter now drops it.
TEST_F(DynamicTableTest, AChangedSceneRedrawsItsRowOrReloads)
{
    Scenes({"INT. KITCHEN", "EXT. KITCHEN DOOR", "INT. HALL"});
    table->SetFilter("KITCHEN");
    table->Reload();
    ASSERT_EQ(table->Column("Name"), "INT. KITCHEN EXT. KITCHEN DOOR");
    // Clears both records first, so what follows belongs to this one message.
    const auto changed = [&](int scene) {
        table->log.clear();
        table->reloads = 0;
        table->UpdateForMessage(MQNotificationNames::kScenePropertiesChanged, HeadingParagraph(scene));
    };

    // A scene the filter hides stays hidden.
    changed(2);
    EXPECT_EQ(table->reloads, 0);
    EXPECT_TRUE(table->log.empty());

    // A shown scene: only its row.
    Front().GetSceneHeading(0).SetHeadingText("INT. KITCHEN NIGHT");
    // The scene list has to know the new heading before the message arrives, because the row is
    // made again from it.
    Front().UpdateSceneListNow();
    changed(0);
    EXPECT_EQ(table->reloads, 0);
    EXPECT_EQ(table->log, (std::vector<std::string>{"reload row 0"}));
    EXPECT_EQ(table->Column("Name"), "INT. KITCHEN NIGHT EXT. KITCHEN DOOR");

    // A shown scene the filter now hides: everything again, the row gone.
    Front().GetSceneHeading(1).SetHeadingText("EXT. GARDEN");
    Front().UpdateSceneListNow();
    changed(1);
    EXPECT_EQ(table->reloads, 1);
    EXPECT_EQ(table->Column("Name"), "INT. KITCHEN NIGHT");

    // No parameter: everything.
    table->reloads = 0;
    table->UpdateForMessage(MQNotificationNames::kScenePropertiesChanged, "");
    EXPECT_EQ(table->reloads, 1);
    // Another name: nothing.
    table->reloads = 0;
    table->log.clear();
    // The parameter alone does not start an update; the name must be one the table handles.
    table->UpdateForMessage("Script Note Data Updated", "12");
    EXPECT_EQ(table->reloads, 0);
    EXPECT_TRUE(table->log.empty());
}

// SetSort stores the choice and announces it. ApplySort only reads what is stored, so it must not
// announce anything.
TEST_F(DynamicTableTest, AUserSortIsStoredAndAnnouncedButAnAppliedOneIsNot)
{
    Scenes({"INT. B", "INT. A", "INT. C"});
    NoticeLog sorts({MQNotificationNames::kTableSortChanged});
    table->SetSort("Name", false);
    EXPECT_EQ(table->Column("Name"), "INT. C INT. B INT. A");
    EXPECT_EQ(sorts.Count(MQNotificationNames::kTableSortChanged), 1);
    EXPECT_EQ(sorts.subjects.front(), table.get());
    EXPECT_EQ(Pref("TestDynamic.Sort.by"), "Name");
    // Starts as true, so the false below can only come from the stored value.
    bool ascending = true;
    MQPreference().GetBool(MQString("TestDynamic.Sort.order"), ascending);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(table->GetUsageTableName(), "Sc");
    EXPECT_EQ(table->GetUsageSortKey(), "Name");

    MQPreference().SetString(MQString("TestDynamic.Sort.by"), MQString("Order"));
    MQPreference().SetBool(MQString("TestDynamic.Sort.order"), true);
    table->ApplySort();
    EXPECT_EQ(table->Column("Name"), "INT. B INT. A INT. C");
    // Still the one announcement from SetSort. The applied sort changed the rows without adding
    // another.
    EXPECT_EQ(sorts.Count(MQNotificationNames::kTableSortChanged), 1);
}

// A row number selects and scrolls to that row, -1 deselects, and kLeaveAlone does nothing. The
// three calls therefore leave only three log entries.
TEST_F(DynamicTableTest, SelectingForAMessageFollowsTheDelegatesAnswer)
{
    Scenes({"INT. A", "INT. B"});
    table->Reload();
    const MQNotification none(nullptr, nullptr);
    delegate->rowToSelect = 1;
    table->SelectForMessage(none, nullptr);
    delegate->rowToSelect = -1;
    table->SelectForMessage(none, nullptr);
    delegate->rowToSelect = MQDynamicTableDelegate::kLeaveAlone;
    table->SelectForMessage(none, nullptr);
    EXPECT_EQ(table->log, (std::vector<std::string>{"select 1", "scroll 1", "deselect"}));
}

TEST_F(DynamicTableTest, AReloadRebuildsASceneListThatRunsPastTheText)
{
    Scenes({"INT. A", "EXT. B", "INT. C"});
    // The last scene goes while nobody hears of it: the list still names it.
    MQNotificationCenter::GetInstance().SetDisabled(true);
    const std::int32_t last = Front().GetSceneHeadingParagraph(2);
    // Starts one character before the last heading, so the break in front of it goes as well and
    // no empty paragraph is left behind.
    Front().GetText().DeleteRange(MQRangeSpec(last - 1, Front().GetText().GetTextLength()));
    MQNotificationCenter::GetInstance().SetDisabled(false);
    // The case depends on this mismatch: the list still counts three scenes while the text holds
    // two.
    ASSERT_EQ(Front().GetSceneCount(), 3);

    table->Reload();
    EXPECT_EQ(table->Column("Name"), "INT. A EXT. B");
    EXPECT_EQ(table->rowCount, 2);
}

// A delegate that builds its columns again for each document (the cast's).
class RebuildingDelegate : public RecordingDelegate {
public:
    bool RebuildOnDocumentChange() const override { return true; }
};

// Both tables hear the same notification. Only the one whose delegate asks for it reads the stored
// columns and sort again.
TEST_F(DynamicTableTest, ADocumentChangeRebuildsColumnsAndSortOnlyWhenTheDelegateAsks)
{
    Scenes({"INT. B", "INT. A"});
    MQPreference().SetInt(MQString("TestDynamic.Name.position"), 1);
    MQPreference().SetString(MQString("TestDynamic.Sort.by"), MQString("Name"));
    NoticeLog sorts({MQNotificationNames::kTableSortChanged});
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged, document.get());
    // A rebuild would have left Name alone, since it is the only column with a stored position.
    EXPECT_EQ(table->ShownColumns(), "Order Name");
    EXPECT_EQ(table->GetSortColumn(), "Order");

    auto rebuilding = std::make_unique<MQTestDynamicTable>("Char", new RebuildingDelegate);
    rebuilding->BuildColumns();
    EXPECT_EQ(rebuilding->ShownColumns(), "Name");
    // Stored after the columns were built, so Page can appear only through the rebuild that the
    // notification starts.
    MQPreference().SetInt(MQString("TestDynamic.Page.position"), 2);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged, document.get());
    EXPECT_EQ(rebuilding->ShownColumns(), "Name Page");
    EXPECT_EQ(rebuilding->GetSortColumn(), "Name");
    EXPECT_EQ(rebuilding->Column("Name"), "INT. A INT. B");
    // Applied, not chosen: neither announced nor stored again.
    EXPECT_EQ(sorts.Count(MQNotificationNames::kTableSortChanged), 0);
    EXPECT_FALSE(rebuilding->IsBusy());
}

// Updating a single row follows the same rule as a full reload: equivalent rows are not shown
// twice, and the view's row count must follow.
TEST_F(DynamicTableTest, AnUpdatedRowEquivalentToAnotherIsDroppedAndCounted)
{
    Scenes({"INT. A", "INT. B"});
    delegate->breakTies = false;
    table->SetSort("Name", true);
    ASSERT_EQ(table->rowCount, 2);
    Front().GetSceneHeading(1).SetHeadingText("INT. A");
    Front().UpdateSceneListNow();
    table->UpdateForMessage(MQNotificationNames::kScenePropertiesChanged, HeadingParagraph(1));
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(table->rowCount, 1);
    // The row that was already there stays, and the updated second scene gives way.
    EXPECT_EQ(table->Column("Order"), "1");
}

} // namespace
