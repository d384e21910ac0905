// The macros sheet: the row labels, the fixed key codes of a full set, the
// element pop-ups, the arrow keys' wrap-around and Cancel.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCMacrosDialog.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace dialogstest {
namespace {

// Drives the macros sheet through its controller and compares what the script holds afterwards.
// The fixture tests start from twenty numbered macros, open the sheet with Open() and work it
// through Sheet(), which needs a sheet that is up. Some end it with OK or Cancel and then read the
// script back through Stored(); the others leave the sheet to TearDown(). Each opening and closing
// is followed by Settle() before the results are read.
class MacrosDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        SetMacros(20);
    }
    // A test may end with its sheet still up, as the arrow key test does. It is cancelled here so
    // that it is gone before the base fixture's own teardown.
    void TearDown() override
    {
        if (MCMacrosDialog::current() != nullptr)
            Sheet().cancel();
        Settle();
        DialogsTest::TearDown();
    }
    void SetMacros(int count)
    {
        MQMacroList macros;
        for (int i = 0; i < count; ++i) {
            MQMacroObject macro;
            // Row 2 has no name, which gives the label tests a row with nothing after the colon.
            macro.SetName(i == 2 ? std::string() : "Macro " + std::to_string(i));
            macro.SetText("text " + std::to_string(i));
            macro.SetElement("Action");
            macro.SetTransition("None");
            // This is none of the codes expected from OK, which run from "0111" to "1110", so a
            // shortcut that still reads "000x" shows that OK left it alone.
            macro.SetShortcut("000x");
            macros.push_back(macro);
        }
        Text().SetMacroList(macros);
    }
    void Open()
    {
        MCMacrosDialog::RunMacrosDialog(*core);
        Settle();
        ASSERT_NE(MCMacrosDialog::current(), nullptr);
    }
    MCMacrosDialogController& Sheet() { return MCMacrosDialog::current()->controller(); }
    const MQMacroList& Stored() { return Text().GetMacroList(); }
};

// Rows count from 0 but digits start at 1, and the tenth row takes the 0: row 8 is Opt-9 and row 9
// is Opt-0. Rows 10 to 19 repeat the digits with Shift. An empty title also drops the space after
// the colon.
TEST(MacroRowLabelTest, OptionDigitsThenShiftedOnesWithTheTitle)
{
    const struct {
        int row;
        const char* title;
        const char* label;
    } cases[] = {{0, "Slug", "Opt-1: Slug"}, {2, "", "Opt-3:"},          {8, "X", "Opt-9: X"},
                 {9, "Cut", "Opt-0: Cut"},   {10, "A", "Opt-Shift-1: A"}, {19, "", "Opt-Shift-0:"}};
    for (const auto& c : cases)
        EXPECT_EQ(MQMacrosDialog::GetRowLabel(c.row, c.title), c.label) << c.row;
}

TEST_F(MacrosDialogTest, TheRowsShowEveryMacroAndTheFirstIsSelected)
{
    Open();
    const QStringList labels = Sheet().rowLabels();
    ASSERT_EQ(labels.size(), 20);
    EXPECT_EQ(labels[0], "Opt-1: Macro 0");
    EXPECT_EQ(labels[2], "Opt-3:");
    EXPECT_EQ(labels[10], "Opt-Shift-1: Macro 10");
    EXPECT_EQ(labels[19], "Opt-Shift-0: Macro 19");
    // Nothing has called selectRow() yet, so opening the sheet must itself select row 0 and fill
    // the fields from its macro.
    EXPECT_EQ(Sheet().selectedRow(), 0);
    EXPECT_EQ(Sheet().macroTitle()->text(), "Macro 0");
    EXPECT_EQ(Sheet().macroText()->text(), "text 0");
    EXPECT_EQ(Sheet().macroElementPopUp()->currentText(), "Action");
    EXPECT_EQ(Sheet().transitionElementPopUp()->currentIndex(), 0);

    // The label follows the title as it is typed.
    Sheet().selectRow(2);
    // The title of row 2 was empty, so the typed letters make up the whole title wherever the
    // cursor stood.
    QTest::keyClicks(Sheet().macroTitle(), QStringLiteral("Fade"));
    EXPECT_EQ(Sheet().rowLabels()[2], "Opt-3: Fade");
    EXPECT_EQ(Sheet().selectedRow(), 2);
}

TEST_F(MacrosDialogTest, OkGivesAFullSetItsKeyCodesInRowOrder)
{
    Open();
    Sheet().ok();
    Settle();
    ASSERT_EQ(Stored().size(), 20u);
    std::vector<std::string> codes;
    for (const MQMacroObject& macro : Stored())
        codes.push_back(macro.GetShortcut());
    // The last digit follows the row's label, so row 9, Opt-0, gets "0110". The first digit turns
    // from 0 to 1 at row 10, where the labels gain Shift.
    EXPECT_EQ(codes, (std::vector<std::string>{"0111", "0112", "0113", "0114", "0115", "0116", "0117",
                                               "0118", "0119", "0110", "1111", "1112", "1113", "1114",
                                               "1115", "1116", "1117", "1118", "1119", "1110"}));

    // With 19 macros, one short of a full set, OK hands out no codes and the old shortcuts stay.
    SetMacros(19);
    Open();
    Sheet().ok();
    Settle();
    for (const MQMacroObject& macro : Stored())
        EXPECT_EQ(macro.GetShortcut(), "000x");
}

TEST_F(MacrosDialogTest, ThePopUpsStoreElementNamesAndTheirFirstItemNone)
{
    Open();
    Sheet().selectRow(3);
    QComboBox& element = *Sheet().macroElementPopUp();
    QComboBox& transition = *Sheet().transitionElementPopUp();
    EXPECT_EQ(element.itemText(0), "None");
    transition.setCurrentIndex(transition.findText(QStringLiteral("Dialogue")));
    // Setting the index from code does not send activated(), which Qt keeps for a choice made by
    // the user, so the test sends it itself.
    emit transition.activated(transition.currentIndex());
    element.setCurrentIndex(0);
    emit element.activated(0);
    Sheet().macroText()->setText(QStringLiteral("CUT TO:"));
    Sheet().ok();
    Settle();
    EXPECT_EQ(Stored()[3].GetElement(), "None");
    EXPECT_EQ(Stored()[3].GetTransition(), "Dialogue");
    EXPECT_EQ(Stored()[3].GetText(), "CUT TO:");
    // Row 4 was not selected. An edit that reached beyond the selected row would show here.
    EXPECT_EQ(Stored()[4].GetElement(), "Action");
}

TEST_F(MacrosDialogTest, TheArrowKeysWrapAroundTheTable)
{
    Open();
    QTableView* table = Sheet().macroTable();
    Sheet().selectRow(0);
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(Sheet().selectedRow(), 19);
    EXPECT_EQ(Sheet().macroTitle()->text(), "Macro 19");
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(Sheet().selectedRow(), 0);
    // Left does not move between rows, and keyUp() answers false for it.
    EXPECT_FALSE(Sheet().keyUp(Qt::Key_Left));
}

TEST_F(MacrosDialogTest, CancelKeepsTheScriptsMacros)
{
    // A copy, because Stored() returns a reference to the script's own list, and comparing that
    // with itself would hide a change.
    const MQMacroList before = Stored();
    Open();
    Sheet().selectRow(1);
    QTest::keyClicks(Sheet().macroTitle(), QStringLiteral(" changed"));
    Sheet().macroText()->setText(QStringLiteral("other"));
    Sheet().cancel();
    Settle();
    ASSERT_EQ(Stored().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Stored()[i].GetName(), before[i].GetName());
        EXPECT_EQ(Stored()[i].GetText(), before[i].GetText());
        EXPECT_EQ(Stored()[i].GetShortcut(), before[i].GetShortcut());
    }
}

} // namespace
} // namespace dialogstest
