// The scene list's rows over a real script: its columns, the filter over
// the joined fields, the orders of its columns, the clicks and the row that
// follows a selected scene.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include <gtest/gtest.h>

namespace {

class SceneListTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        // The raw pointer is kept beside the table so that tests can call the delegate directly.
        delegate = new MQSceneDynamicTableDelegate;
        table = std::make_unique<MQTestDynamicTable>("Sc", delegate);
        table->BuildColumns();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the table was built on top of the base fixture
        // and goes before it.
        table.reset();
        NavigatorTest::TearDown();
    }
    static std::string Names(const std::vector<MQDynamicColumnInfo>& columns)
    {
        std::string out;
        for (const auto& info : columns)
            out += (out.empty() ? "" : " ") + info.GetName();
        return out;
    }
    // Title i goes to scene i, so the titles must not outnumber the scenes.
    void Titles(const std::vector<std::string>& titles)
    {
        for (std::size_t i = 0; i < titles.size(); ++i)
            Front().GetSceneHeading(static_cast<std::int32_t>(i)).SetTitle(titles[i]);
    }
    // A colour index reads back only inside the text's colour list.
    void Colors(const std::vector<std::int32_t>& indices)
    {
        // Eight entries cover the largest index used here, 5.
        Front().GetText().GetTextData().GetNamedColors().resize(8);
        for (std::size_t i = 0; i < indices.size(); ++i)
            Front().GetSceneHeading(static_cast<std::int32_t>(i)).SetColorIndex(indices[i]);
    }

    MQSceneDynamicTableDelegate* delegate = nullptr;
    std::unique_ptr<MQTestDynamicTable> table;
};

TEST_F(SceneListTest, NineColumnsInTheMenuAndFiveShownAtFirst)
{
    // Order comes first and the rest follow by name. "Scene #" holds a blank itself, so nine
    // columns read as ten words.
    EXPECT_EQ(Names(delegate->GetAllColumns()), "Order Color Intro Length Location Page Scene # Time Title");
    EXPECT_EQ(table->ShownColumns(), "Order Title Location Color Page");
    EXPECT_EQ(delegate->GetPrefsName(), "SceneDynamic");
    const struct {
        const char* column;
        std::int32_t alignment;
        std::int32_t number;
        bool image;
    } cases[] = {{"Order", 2, 0, false}, {"Length", 2, 2, false}, {"Color", 1, 1, true}, {"Title", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(delegate->GetColumnAlignment(c.column), c.alignment);
        EXPECT_EQ(delegate->IsNumberColumn(c.column), c.number);
        EXPECT_EQ(delegate->IsImageColumn(c.column), c.image);
    }
}

TEST_F(SceneListTest, ARowSplitsTheHeadingAndCarriesTheColourAsItsNumber)
{
    Scenes({"INT. KITCHEN - DAY", "EXT. GARDEN - NIGHT"});
    Titles({"Breakfast", "Escape"});
    Colors({0, 3});
    table->Reload();
    ASSERT_EQ(table->GetRowCount(), 2);
    // Column() joins the cells of the displayed rows from top to bottom, so one string checks both
    // content and order.
    EXPECT_EQ(table->Column("Order"), "1 2");
    EXPECT_EQ(table->Column("Title"), "Breakfast Escape");
    // The heading "INT. KITCHEN - DAY" is cut into INT, without its period, KITCHEN and DAY.
    EXPECT_EQ(table->Column("Intro"), "INT EXT");
    EXPECT_EQ(table->Column("Location"), "KITCHEN GARDEN");
    EXPECT_EQ(table->Column("Time"), "DAY NIGHT");
    // The colour index travels as the cell's number, while a text cell such as the title has -1
    // there.
    EXPECT_EQ(table->GetCell(1, "Color").GetNumber(), 3.0f);
    EXPECT_EQ(table->GetCell(1, "Title").GetNumber(), -1.0f);
    EXPECT_EQ(table->GetCell(0, "Page").GetText(), "1");
}

TEST_F(SceneListTest, TheFilterLooksInLowerCaseAcrossTheJoinedFields)
{
    Scenes({"INT. KITCHEN - DAY", "EXT. GARDEN - NIGHT", "INT. HALL - DAY"});
    Titles({"", "Escape", ""});
    // The separator \xC8 lets a filter pin the end of a field: "3\xC8" finds the order number 3,
    // and "kitchen - day\xC8" shows that the whole heading is joined as one field.
    const struct {
        const char* filter;
        const char* orders;
    } cases[] = {
        {"", "1 2 3"},
        {"int.", "1 3"},
        {"escape", "2"},
        // The Order number is the first field: "3" then the separator.
        {"3\xC8", "3"},
        {"kitchen - day\xC8", "1"},
        {"nothing like it", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        table->SetFilter(c.filter);
        table->Reload();
        EXPECT_EQ(table->Column("Order"), c.orders);
    }
    // The separator stands between fields and not after the last. Accented capitals are lowered
    // too: \x83 becomes \x8E.
    EXPECT_EQ(MQSceneDynamicTableDelegate::BuildSearchText({"1", "INT. \x83T\x83"}), "1\xC8int. \x8Et\x8E");
}

TEST_F(SceneListTest, ColumnsSortAsAWriterReadsThem)
{
    Scenes({"INT. B", "INT. A", "INT. C", "INT. D"});
    Titles({"beach", "Apple", "Beach", "cellar"});
    Colors({2, 5, 2, 0});
    // Case is ignored, so beach and Beach tie and the script order decides: 2 1 3 4 going up.
    // Going down turns the ties round as well, giving 4 3 1 2. Colours compare by index: 0, 2, 2,
    // 5 puts scene 4 first and scene 2 last.
    const struct {
        const char* column;
        bool ascending;
        const char* orders;
    } cases[] = {
        {"Title", true, "2 1 3 4"},
        {"Title", false, "4 3 1 2"},
        {"Location", true, "2 1 3 4"},
        {"Color", true, "4 1 3 2"},
        {"Page", true, "1 2 3 4"},
        {"Scene #", false, "4 3 2 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.ascending ? " up" : " down"));
        // "Scene #" isn't among the five columns shown at first, so it has to be added before it
        // can be sorted by.
        if (!table->HasColumn(c.column))
            table->AddColumn(delegate->GetColumnInfo(c.column));
        table->SetSort(c.column, c.ascending);
        EXPECT_EQ(table->Column("Order"), c.orders);
    }
}

TEST_F(SceneListTest, LengthsCompareAsPagesNotAsTexts)
{
    // The number of -1 is what text cells carry, so the comparison has to read the length from its
    // text.
    const auto row = [](const char* order, const char* length) {
        return MQDynamicRow{{"Order", order, -1.0f}, {"Length", length, -1.0f}};
    };
    // True means that a belongs below b. As texts "10" would come before "9 7/8" and "1" before
    // "7/8"; as pages both come after. "1" and "8/8" are equal, so the row with the higher order
    // number goes below.
    const struct {
        MQDynamicRow a, b;
        bool after;
    } cases[] = {
        {row("1", "1"), row("2", "7/8"), true},
        {row("1", "1 1/8"), row("2", "1"), true},
        {row("1", "7/8"), row("2", "1 1/8"), false},
        {row("1", "10"), row("2", "9 7/8"), true},
        // One length in two spellings: the script order decides.
        {row("2", "1"), row("1", "8/8"), true},
        {row("1", "1"), row("2", "8/8"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetCellText(c.a, "Length") + " vs " + GetCellText(c.b, "Length"));
        EXPECT_EQ(delegate->SortsAfter(c.a, c.b, "Length"), c.after);
    }
}

TEST_F(SceneListTest, AClickSelectsTheSceneAndADoubleClickGoesThere)
{
    std::vector<std::string> headings;
    // More than nine scenes are needed to tell number order from text order: sorted as texts, "12"
    // would stand in row 3 behind 1, 10 and 11, not in row 11.
    for (int i = 1; i <= 14; ++i)
        headings.push_back("INT. ROOM " + std::to_string(i));
    Scenes(headings);
    table->Reload();
    NoticeLog notices({MQNavigateSceneMessage::kName, MQSelectSceneMessage::kName});
    const int row = 11;
    ASSERT_EQ(table->GetCell(row, "Order").GetText(), "12");
    table->DoubleClickCell(row, 0);
    table->ForwardCellAction(row, 1);
    // The double click sends just the navigate message and the forwarded action just the select
    // one; both carry the scene's index from 0, so order 12 is sent as 11.
    EXPECT_EQ(notices.heard, (std::vector<std::string>{MQNavigateSceneMessage::kName, MQSelectSceneMessage::kName}));
    EXPECT_EQ(notices.parameters, (std::vector<std::string>{"11", "11"}));
}

TEST_F(SceneListTest, TheSelectedSceneFindsItsDisplayRow)
{
    Scenes({"INT. KITCHEN", "EXT. GARDEN", "INT. HALL", "EXT. ROOF"});
    table->Reload();
    const auto select = [&](const MQDynamicRowSet& rows, int scene) {
        const MQSelectSceneMessage message(scene);
        return delegate->GetRowToSelect(rows, MQNotification(&message, nullptr), nullptr, table.get());
    };
    const auto rowFor = [&](int scene) { return select({}, scene); };
    // No rows given: nothing to select.
    EXPECT_EQ(rowFor(1), -1);

    // Scene and row both count from 0. With four rows going down, scene 2 is displayed at 4 - 1 -
    // 2 = 1. The filter "ext." keeps scenes 1 and 3, so scene 3 moves up to row 1 and scene 2 has
    // no row, which gives -1.
    struct Case {
        const char* name;
        const char* filter;
        bool ascending;
        int scene;
        int row;
    } cases[] = {
        {"ascending", "", true, 2, 2},
        {"descending counts from the end", "", false, 2, 1},
        {"none selected", "", true, -1, -1},
        {"filtered rows", "ext.", true, 3, 1},
        {"a scene the filter hides", "ext.", true, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetFilter(c.filter);
        table->SetSort("Order", c.ascending);
        // The set is collected in script order whatever the sort is, so turning a position in it
        // into a display row is left to GetRowToSelect.
        MQDynamicRowSet rows;
        for (int i = 0; i < Front().GetSceneCount(); ++i)
            delegate->AddRow(rows, i, &Front(), table.get());
        EXPECT_EQ(select(rows, c.scene), c.row);
    }

    displays->document = nullptr;
    displays->pane = nullptr;
    table->Reload();
    // Without a document the answer is kLeaveAlone, not the -1 that means no row.
    EXPECT_EQ(rowFor(1), MQDynamicTableDelegate::kLeaveAlone);
}

} // namespace
