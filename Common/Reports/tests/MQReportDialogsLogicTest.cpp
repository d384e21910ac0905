// The report dialogs' logic over plain controls: what the scene, cast and
// script report dialogs show of their options and what they store back.
#include "Common/Reports/MQScriptReportDialog.h"
#include "Common/Reports/MQSortedReportDialogs.h"
#include "Common/Reports/tests/ReportsTestSupport.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

// A pop-up: its titles and the selected one (-1 none).
struct Popup {
    std::vector<std::string> items;
    int selected = -1;
    void Add(const std::string& title) { items.push_back(title); }
    // A title that is not in the list leaves the selection as it was, so a stored choice the
    // dialog does not offer still shows as -1. Of equal titles the first is selected.
    void Select(const std::string& title)
    {
        const auto found = std::find(items.begin(), items.end(), title);
        if (found != items.end())
            selected = static_cast<int>(found - items.begin());
    }
    // The test for a negative index comes first, since -1 cast to an unsigned size would read far
    // outside the list.
    std::string Selected() const { return selected < 0 ? std::string() : items[static_cast<std::size_t>(selected)]; }
};

// Supplies the font controls for whichever dialog class is given as Base, so the dialog's own
// logic runs against plain data that a test can read and set. The constructors are passed on from
// Base.
template <class Base>
class PlainControls : public Base {
public:
    using Base::Base;
    void AddFontItem(const std::string& title) override { fonts.Add(title); }
    void SelectFontItem(const std::string& title) override { fonts.Select(title); }
    std::string GetSelectedFont() const override { return fonts.Selected(); }
    Popup fonts;
};

// Adds the sort pop-up for the scene and cast dialogs; the script dialog has none and builds on
// the font controls alone.
template <class Base>
class PlainSortControls : public PlainControls<Base> {
public:
    using PlainControls<Base>::PlainControls;
    void AddSortItem(const std::string& title) override { sorts.Add(title); }
    void SelectSortItem(const std::string& title) override { sorts.Select(title); }
    std::string GetSelectedSort() const override { return sorts.Selected(); }
    Popup sorts;
};

class PlainSceneDialog : public PlainSortControls<MQSceneReportDialog> {
public:
    using PlainSortControls::PlainSortControls;
};

// Keeps the four column boxes in one array, in the order speaking, non-speaking, total
// appearances, total dialogues, so a test can set or compare them together.
class PlainCastDialog : public PlainSortControls<MQCastReportDialog> {
public:
    using PlainSortControls::PlainSortControls;
    void SetSpeakingScenes(bool on) override { boxes[0] = on; }
    void SetNonSpeakingScenes(bool on) override { boxes[1] = on; }
    void SetTotalSceneAppearances(bool on) override { boxes[2] = on; }
    void SetTotalDialogues(bool on) override { boxes[3] = on; }
    bool GetSpeakingScenes() const override { return boxes[0]; }
    bool GetNonSpeakingScenes() const override { return boxes[1]; }
    bool GetTotalSceneAppearances() const override { return boxes[2]; }
    bool GetTotalDialogues() const override { return boxes[3]; }
    // All start as false, so a box found ticked after Show was ticked by the dialog.
    std::array<bool, 4> boxes{};
};

// Keeps the element rows and the report format as the dialog hands them over. Tests change them
// directly, as a user would change the controls, before calling Apply.
class PlainScriptDialog : public PlainControls<MQScriptReportDialog> {
public:
    using PlainControls::PlainControls;
    void SetElementList(const std::vector<MQCheckListItem>& list) override { rows = list; }
    void SetReportFormat(std::int32_t value) override { format = value; }
    // Returns the ticked names in row order. The dialog stores the excluded elements, which are
    // the rows left out here.
    std::vector<std::string> GetSelectedElements() const override
    {
        std::vector<std::string> names;
        for (const MQCheckListItem& row : rows)
            if (row.on)
                names.push_back(row.name);
        return names;
    }
    // Only 0 counts as the script format; a format of 1, as a test sets below, is stored as text.
    bool IsReportFormatScript() const override { return format == 0; }
    std::vector<MQCheckListItem> rows;
    // Neither of the two formats, so a value of 0 or 1 after Show can only have come from the
    // dialog.
    std::int32_t format = -1;
};

// Both ends are included: 102 to 105 gives four titles.
std::vector<std::string> Entries(std::int32_t first, std::int32_t last)
{
    std::vector<std::string> texts;
    for (std::int32_t entry = first; entry <= last; ++entry)
        texts.push_back(MarrowquillString(entry));
    return texts;
}

// Each case in a home of its own: the options start fresh.
class ReportDialogsLogicTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The value is copied into a string because the pointer from getenv may no longer hold
        // once setenv changes the variable. If the variable was not set, mSaved stays empty.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            mSaved = old;
        ::setenv("XDG_CONFIG_HOME", home.Text().c_str(), 1);
    }
    void TearDown() override
    {
        // A variable that was not set before is removed again and not left as an empty string, so
        // later tests in the same process find the environment as it was.
        if (mSaved)
            ::setenv("XDG_CONFIG_HOME", mSaved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ReportsTest::TearDown();
    }
    MQTempFolder home;
    MQSPDocument document;

private:
    std::optional<std::string> mSaved;
};

TEST_F(ReportDialogsLogicTest, TheSceneDialogOffersItsFourSortsAndTheDefaultIsNoneOfThem)
{
    {
        // Each dialog lives in a block of its own and is gone before the stored options are read,
        // so the checks see what was stored and not what the dialog holds.
        PlainSceneDialog dialog(2600, &document);
        dialog.Show();
        EXPECT_EQ(dialog.sorts.items, Entries(102, 105));
        EXPECT_EQ(dialog.sorts.selected, -1) << "the stored default, entry 89, is none of the four";
        EXPECT_EQ(dialog.fonts.items, (std::vector<std::string>{"Courier Marrowquill", "Serif"}));
        EXPECT_EQ(dialog.fonts.Selected(), "Courier Marrowquill");
        dialog.Apply();
    }
    EXPECT_EQ(MQSceneReportPrefs().GetSortOrder(), "") << "nothing selected: script order";
    {
        PlainSceneDialog dialog(2600, &document);
        dialog.Show();
        // Index 2 of the entries 102 to 105 is 104, the title expected in the stored options
        // below.
        dialog.sorts.selected = 2;
        dialog.fonts.selected = -1;
        dialog.Apply();
        // The dialog's own options hold the empty name, while options read afresh below answer
        // with the default font.
        EXPECT_EQ(dialog.GetOptions().GetFontName(), "") << "no selected font stores the empty name";
    }
    const MQSceneReportPrefs stored;
    EXPECT_EQ(stored.GetSortOrder(), MarrowquillString(104));
    EXPECT_EQ(stored.GetFontName(), "Courier Marrowquill") << "a stored empty name reads as the default font";
}

TEST_F(ReportDialogsLogicTest, TheCastDialogShowsItsColumnsAndSixSorts)
{
    {
        PlainCastDialog dialog(2605, &document);
        dialog.Show();
        // With fresh options all four columns are on, and entry 116 is the sort shown.
        EXPECT_EQ(dialog.boxes, (std::array<bool, 4>{true, true, true, true}));
        EXPECT_EQ(dialog.sorts.items, Entries(115, 120));
        EXPECT_EQ(dialog.sorts.Selected(), MarrowquillString(116));
        // A mixed pattern, so that two boxes stored in each other's place would be noticed unless
        // they hold the same value. Index 5 of the entries 115 to 120 is 120.
        dialog.boxes = {false, true, false, true};
        dialog.sorts.selected = 5;
        dialog.Apply();
    }
    {
        const MQCastReportPrefs stored;
        EXPECT_FALSE(stored.GetSpeakingScenes());
        EXPECT_TRUE(stored.GetNonSpeakingScenes());
        EXPECT_FALSE(stored.GetTotalSceneAppearances());
        EXPECT_TRUE(stored.GetTotalDialogues());
        EXPECT_EQ(stored.GetSortOrder().str(), MarrowquillString(120));
    }
    // Shown and not applied (Cancel): the stored options stay.
    {
        PlainCastDialog dialog(2605, &document);
        dialog.Show();
        EXPECT_EQ(dialog.boxes, (std::array<bool, 4>{false, true, false, true}));
        // Changed in the controls only. Without Apply nothing may reach the stored options, which
        // the checks after the block confirm.
        dialog.boxes = {true, true, true, true};
        dialog.sorts.selected = -1;
    }
    const MQCastReportPrefs stored;
    EXPECT_FALSE(stored.GetSpeakingScenes());
    EXPECT_EQ(stored.GetSortOrder().str(), MarrowquillString(120));
}

// The options store the elements left out, while the dialog shows the ones taken in, so a row is
// ticked when its name is not in the stored list.
TEST_F(ReportDialogsLogicTest, TheScriptDialogTicksElementsByTheExcludedNames)
{
    const std::vector<MQElement>& elements = document.GetScript().GetText().GetElementVector();
    ASSERT_GE(elements.size(), 7U);
    {
        // Stored: Action excluded, and an element this script does not have.
        MQScriptReportPrefs stored;
        MQElement gone = elements[2];
        // A name that matches none of the document's elements must not add a row: the dialog has
        // exactly as many rows as the script has elements.
        gone.SetName("Montage");
        MQElementList list;
        // The block ends these options before the dialog below is made and reads what they stored.
        list.SetItems({elements[2], gone});
        stored.SetElementList(list);
    }
    {
        PlainScriptDialog dialog(2602, &document);
        dialog.Show();
        // Fatal, because the loop below uses the same index for the rows and the elements.
        ASSERT_EQ(dialog.rows.size(), elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            EXPECT_EQ(dialog.rows[i].name, elements[i].GetName());
            EXPECT_EQ(dialog.rows[i].on, elements[i].GetName() != MQElement::kActionName) << elements[i].GetName();
        }
        for (MQCheckListItem& row : dialog.rows)
            row.on = false;
        dialog.format = 1;
        dialog.Apply();
    }
    const MQScriptReportPrefs stored;
    // The list now holds exactly the script's elements in their order, so the stored "Montage" was
    // dropped when the dialog was applied.
    ASSERT_EQ(stored.GetElementList().GetItems().size(), elements.size()) << "all unticked: every element excluded";
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(stored.GetElementList().GetItems()[i].GetName(), elements[i].GetName());
    EXPECT_EQ(stored.GetReportFormat(), MQScriptReportPrefs::kTextFormat);
}

TEST_F(ReportDialogsLogicTest, TheTextChoiceShowsOnlyForAStoredFormatOfOne)
{
    // Only 1 shows as the text choice. The values 2 and -1 are neither format and show as 0, the
    // script choice.
    for (const auto& [storedFormat, shown] : {std::pair{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        {
            MQScriptReportPrefs stored;
            stored.SetReportFormat(storedFormat);
        }
        PlainScriptDialog dialog(2602, &document);
        dialog.Show();
        EXPECT_EQ(dialog.format, shown) << storedFormat;
    }
}

} // namespace
