// The binding of a table to the documents, panes and navigator, and the
// highlight colour menu.
#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQHighlightColorMenu.h"
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Framework/MQColorMenus.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include <gtest/gtest.h>

namespace {

namespace names = MQNotificationNames;

class DynamicBindingTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Scenes({"INT. KITCHEN", "EXT. GARDEN", "INT. KITCHEN DOOR"});
        // The raw pointer goes on to the binding in the next line. The fixture keeps it only to
        // look at the table and does not delete it.
        table = NewTable(delegate).release();
        binding = std::make_unique<MQDynamic>(table);
    }
    void TearDown() override
    {
        // The binding goes first, while everything NavigatorTest set up is still there.
        binding.reset();
        NavigatorTest::TearDown();
    }
    // Without a subject the notification names no sender, which is how the script-wide changes are
    // posted below.
    void Post(const char* name, MQSubject* subject = nullptr, const std::string& parameter = "")
    {
        MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(name), MQString(parameter),
                                                                          subject);
    }

    RecordingDelegate* delegate = nullptr;
    MQTestDynamicTable* table = nullptr;
    std::unique_ptr<MQDynamic> binding;
};

// Typing a filter during an opening stores it at once but leaves the rows alone until the active
// document changes.
TEST_F(DynamicBindingTest, AFilterTypedWhileOpeningShowsAfterTheOpening)
{
    binding->Refresh();
    ASSERT_EQ(table->GetRowCount(), 3);
    delegate->selectAsked.clear();
    Post(names::kDocumentIsBeingOpened);
    Post(names::kNavigatorUpdateFilter, table, "Kitchen");
    // The filter is kept in lower case, so "Kitchen" reads back as "kitchen", while all three rows
    // still show.
    EXPECT_EQ(table->GetFilter(), "kitchen");
    EXPECT_EQ(table->GetRowCount(), 3);
    // The selection requests still reach the table.
    MQSelectScriptNoteMessage::Deliver(5);
    const MQSelectSceneMessage scene(1);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&scene, nullptr));
    EXPECT_EQ(delegate->selectAsked,
              (std::vector<std::string>{MQSelectScriptNoteMessage::kName, MQSelectSceneMessage::kName}));
    // The end of the opening does not apply the filter by itself. Only the document change below
    // brings the rows down from three to the two kitchens.
    Post(names::kDocumentHasFinishedOpening);
    EXPECT_EQ(table->GetRowCount(), 3);
    Post(names::kActiveDocumentChanged, document.get());
    EXPECT_EQ(table->Column("Name"), "INT. KITCHEN INT. KITCHEN DOOR");
}

TEST_F(DynamicBindingTest, ASortChangeOfTheBoundTableReselectsTheActivePanesRow)
{
    binding->Refresh();
    delegate->selectAsked.clear();
    RecordingDelegate* otherDelegate = nullptr;
    // This table has a delegate of its own and no binding. Its sort change must not reach the
    // bound table's delegate.
    std::unique_ptr<MQTestDynamicTable> other = NewTable(otherDelegate, "SN");
    other->SetSort("Name", true);
    EXPECT_TRUE(delegate->selectAsked.empty());

    table->SetSort("Name", false);
    // An entry is the notification's name followed by " (pane)" when a pane came with it. A
    // reselection after a sort passes no name, so only the suffix is left.
    EXPECT_EQ(delegate->selectAsked, (std::vector<std::string>{" (pane)"}));
}

// A selection needs three things at once: an active pane, a visible table and a pane that shows
// the table's own script. Each is taken away in turn.
TEST_F(DynamicBindingTest, WithoutAnActivePaneOrAVisibleTableNothingIsSelected)
{
    binding->Refresh();
    delegate->selectAsked.clear();
    displays->pane = nullptr;
    binding->SyncSelectionWithFrontPane();
    EXPECT_TRUE(delegate->selectAsked.empty());
    displays->pane = pane.get();
    table->visible = false;
    binding->SyncSelectionWithFrontPane();
    EXPECT_TRUE(delegate->selectAsked.empty());
    // Another script than the table's.
    table->visible = true;
    MQSPDocument other;
    FakeScriptPane elsewhere(&other.GetScript());
    binding->SyncSelection(&elsewhere, MQNotification(nullptr, nullptr));
    EXPECT_TRUE(delegate->selectAsked.empty());
    // The same call with the fixture's pane does ask once, so the silence above comes from the
    // other script and not from the empty notification.
    binding->SyncSelection(pane.get(), MQNotification(nullptr, nullptr));
    EXPECT_EQ(delegate->selectAsked.size(), 1u);
}

TEST_F(DynamicBindingTest, NotificationsBecomeReloadsRowUpdatesAndSelections)
{
    binding->Refresh();
    // The first four rows are changes of the script: one reload, then a reselection without a
    // name. The last two come from the active pane: no reload, and the delegate gets the
    // notification's own name.
    const struct {
        const char* name;
        bool fromPane;
        std::string parameter;
        int reloads;
        std::vector<std::string> asked;
    } cases[] = {
        {names::kBufferedScriptChanged, false, "", 1, {" (pane)"}},
        {names::kSceneNumbersChanged, false, "", 1, {" (pane)"}},
        {names::kAllScriptNoteDataUpdated, false, "", 1, {" (pane)"}},
        {names::kScenePropertiesChanged, false, "", 1, {" (pane)"}},
        {names::kPaneActivated, true, "", 0, {std::string(names::kPaneActivated) + " (pane)"}},
        {names::kBufferedSelectedSceneChanged, true, "", 0,
         {std::string(names::kBufferedSelectedSceneChanged) + " (pane)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records start afresh for each case, since the refresh and the earlier cases have
        // already added to them.
        table->reloads = 0;
        delegate->selectAsked.clear();
        Post(c.name, c.fromPane ? static_cast<MQSubject*>(pane.get()) : nullptr, c.parameter);
        EXPECT_EQ(table->reloads, c.reloads);
        EXPECT_EQ(delegate->selectAsked, c.asked);
    }
    // A selected-scene change of a pane that is not the active one.
    FakeScriptPane other(&Front());
    delegate->selectAsked.clear();
    // This pane shows the same script, so only its not being the active one keeps the request
    // away.
    Post(names::kBufferedSelectedSceneChanged, &other);
    EXPECT_TRUE(delegate->selectAsked.empty());
}

// ---- The highlight colour menu.

class SwatchMenus : public MQColorMenuMgr {
public:
    // The result is written only when the panel answers true. After a cancel it holds whatever the
    // caller had put there.
    bool RunCustomColor(const MQColor& start, MQColor& result) override
    {
        started.push_back(start);
        if (answer)
            result = chosen;
        return answer;
    }
    // Counts the call and leaves the making to the base class, so the items are the real ones.
    std::shared_ptr<MQContextMenuItem> MakeColorItem(const std::string& title, MQCommandID id, bool marked) override
    {
        ++swatches;
        return MQColorMenuMgr::MakeColorItem(title, id, marked);
    }
    bool answer = false;
    MQColor chosen;
    std::vector<MQColor> started;
    int swatches = 0;
};

TEST(HighlightColorMenuTest, TheMenuListsNoneTwelveColoursAndCustom)
{
    SwatchMenus colors;
    const MQContextMenuItemList items = BuildColorMenuItems(colors, MQColor(1, 2, 3));
    // Sixteen entries: None, a separator, twelve colours, a separator and Custom. A separator has
    // an empty title and the id 0, and the other titles begin with a space.
    const std::vector<std::pair<std::string, MQCommandID>> expected{
        {" None", 1215581807},   {"", 0},       {" Bright Yellow", 1215578745}, {" Bright Green", 1453},
        {" Bright Blue", 1454},  {" Bright Pink", 1455}, {" Bright Orange", 1456}, {" Red", 1457},
        {" Orange", 1458},       {" Yellow", 1459},      {" Green", 1460},       {" Blue", 1461},
        {" Purple", 1462},       {" Grey", 1463},        {"", 0},                {" Custom...", 1464}};
    // The loop indexes both lists with one counter, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(items[i]->GetTitle(), expected[i].first);
        EXPECT_EQ(items[i]->GetCommandID(), expected[i].second);
        EXPECT_EQ(items[i]->GetKind(), "");
    }
    // Only the twelve colours go through MakeColorItem; None, Custom and the separators are made
    // without it.
    EXPECT_EQ(colors.swatches, 12);
}

// White counts as no highlight and ticks None. A colour that matches no entry, black included,
// ticks Custom.
TEST(HighlightColorMenuTest, ExactlyOneEntryIsTicked)
{
    const struct {
        const char* name;
        MQColor current;
        const char* ticked;
    } cases[] = {
        {"white", MQColor(65535, 65535, 65535), " None"},
        {"bright yellow", MQColor(65535, 65535, 0), " Bright Yellow"},
        {"light green", MQColor(49344, 61423, 48573), " Green"},
        {"grey", MQColor(54227, 54227, 54227), " Grey"},
        {"black", MQColor(0, 0, 0), " Custom..."},
        {"another colour", MQColor(100, 200, 300), " Custom..."},
    };
    SwatchMenus colors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ticked;
        for (const auto& item : BuildColorMenuItems(colors, c.current))
            if (item->IsChecked())
                ticked.push_back(item->GetTitle());
        // Comparing the whole list catches a missing tick as well as a second one.
        EXPECT_EQ(ticked, std::vector<std::string>{c.ticked});
    }
}

TEST(HighlightColorMenuTest, ChoosingAnswersTheItemsColourAndCancelKeepsTheCurrentOne)
{
    const MQColor white(65535, 65535, 65535);
    // An id without a colour of its own answers white, whether it is unknown, None or Custom.
    EXPECT_EQ(ColorForColorMenuId(999), white);
    EXPECT_EQ(ColorForColorMenuId(MQCommandIDs::kNoHighlight), white);
    EXPECT_EQ(ColorForColorMenuId(MQCommandIDs::kCustomHighlight), white);

    auto made = std::make_unique<PickingMenus>();
    // The reference is taken before the factory is moved into its holder. The object itself stays
    // put, so the reference holds until DeleteInstance.
    PickingMenus& menus = *made;
    MQContextMenuFactory::SetInstance(std::move(made));
    SwatchMenus colors;
    const MQColor current(1, 2, 3);
    // An empty pick is a dismissed menu and keeps the current colour. So does Custom when the
    // panel is cancelled.
    const struct {
        const char* pick;
        bool panelAnswers;
        MQColor expected;
    } cases[] = {
        {" Blue", false, MQColor(47031, 57311, 65021)},
        {" None", false, white},
        {"", false, current},
        {" Custom...", false, current},
        {" Custom...", true, MQColor(7, 8, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        menus.pick = c.pick;
        colors.answer = c.panelAnswers;
        // The colour is set even when the panel will cancel, so a result used by mistake would
        // show up as (7, 8, 9).
        colors.chosen = MQColor(7, 8, 9);
        EXPECT_EQ(ChooseHighlightColorFromMenu(colors, MQPoint(3, 4), current), c.expected);
    }
    // Only the two Custom cases open the panel, and each time it starts from the current colour.
    EXPECT_EQ(colors.started, (std::vector<MQColor>{current, current}));
    MQContextMenuFactory::DeleteInstance();
}

} // namespace
