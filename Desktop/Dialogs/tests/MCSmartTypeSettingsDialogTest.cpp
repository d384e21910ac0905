// The SmartType settings sheet: the lists' display forms, renaming at
// each keystroke, removals that wait, Rebuild and Cancel, rows dragged
// inside the table only, the separators and the options.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCAssignVoicesDialog.h"
#include "Desktop/Dialogs/MCMacrosDialog.h"
#include "Desktop/Dialogs/MCNamesDatabaseDialog.h"
#include "Desktop/Dialogs/MCSmartTypeSettingsDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Framework/MQFontSpec.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"
#include "Common/Framework/MQCommand.h"
#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace dialogstest {
namespace {

// Works the SmartType settings sheet and compares what its table shows, read through Rows(), with
// what the script stores, read through Characters() and Data(). The two differ on purpose: rows
// carry a display form in capitals or title case, a drag reorders rows alone, and a deletion
// reaches the stored list later than the table. Renames and new entries are stored at once. Tests
// open the sheet, act through its widgets or its row model, close it with ok or cancel, and let
// Settle finish the closing before they open it again.
class SmartTypeSettingsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Character", "BOB"}, {"Dialogue", "First."},
                {"Character", "ALICE"}, {"Dialogue", "Second."}});
        // The names mix cases to tell stored from shown text, and none of them is a character in
        // the script, so a rebuilt list can't be mistaken for this one.
        SetCharacters({"mary", "JOHN", "peter"});
        Data().GetSmartTypeLocations() = {MQNameObject("hall"), MQNameObject("kitchen")};
        Data().GetSmartTypeExtensions() = {MQNameObject("v.o.")};
        Data().GetSmartTypeSceneIntros() = {MQNameObject("int")};
        // The cast gives null when another kind of manager is installed, and the preferences are
        // then left alone.
        if (MQSmartTypeMgrImp* manager = Manager())
            manager->LoadPreferences();
    }
    void TearDown() override
    {
        // An open sheet is cancelled and its closing finished while the script it edits still
        // exists.
        if (MCSmartTypeSettingsDialog::current() != nullptr)
            Sheet().cancel();
        Settle();
        DialogsTest::TearDown();
    }
    static MQSmartTypeMgrImp* Manager() { return dynamic_cast<MQSmartTypeMgrImp*>(&MQSmartTypeMgr::Get()); }
    MQSPTextData& Data() { return Text().GetTextData(); }
    void SetCharacters(const std::vector<std::string>& names)
    {
        Data().GetSmartTypeCharacters().clear();
        for (const std::string& name : names)
            Data().GetSmartTypeCharacters().emplace_back(name);
    }
    std::vector<std::string> Characters()
    {
        std::vector<std::string> names;
        for (const MQCharacter& character : Data().GetSmartTypeCharacters())
            names.push_back(character.GetName());
        return names;
    }
    void Open()
    {
        // This call does not go through the menu command; TheScriptsCommandsOpenTheirDialogs
        // covers that way in.
        MCSmartTypeSettingsDialog::editSmartType(*core);
        Settle();
        ASSERT_NE(MCSmartTypeSettingsDialog::current(), nullptr);
    }
    MCSmartTypeSettingsDialogController& Sheet() { return MCSmartTypeSettingsDialog::current()->controller(); }
    QStringList Rows()
    {
        QStringList rows;
        const MCSmartTypeRowsModel& model = *Sheet().listModel();
        for (int i = 0; i < model.rowCount(); ++i)
            rows << model.index(i, 0).data().toString();
        return rows;
    }
    // The Character element with the style's capitals bit off.
    void CharacterWithoutCapitals()
    {
        // The change is made in a copy of the elements, which is then handed back as a whole list.
        // Masking with ~kAllCaps clears that one style bit and keeps the others.
        std::vector<MQElement> elements = Text().GetElementVector();
        for (MQElement& element : elements)
            if (element.GetType() == MQElement::kCharacterType)
                element.GetFontSpec().SetStyle(element.GetFontSpec().GetStyle() & ~MQFontSpec::kAllCaps);
        Text().SetElements(MQElementList(elements), false);
    }
    void Type(const char* keys)
    {
        // The keys go in one at a time, so the field reports an edit after each letter, as it
        // would for a writer.
        for (const char* key = keys; *key != '\0'; ++key)
            QTest::keyClick(Sheet().editText(), *key);
    }
};

TEST_F(SmartTypeSettingsTest, ListsShowInCapitalsOrTitleCaseAfterTheirElement)
{
    Open();
    EXPECT_EQ(Rows(), (QStringList{"MARY", "JOHN", "PETER"}));
    Sheet().cancel();
    Settle();

    // The sheet is closed while the element changes and reads the new style when it opens again.
    // JOHN then shows as John, so title case also lowers letters that are stored as capitals.
    CharacterWithoutCapitals();
    Open();
    const struct {
        int position;
        QStringList rows;
    } cases[] = {{0, {"Mary", "John", "Peter"}}, {1, {"V.O."}}, {2, {"Int"}}, {3, {"HALL", "KITCHEN"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Sheet().listPopUp()->setCurrentIndex(c.position);
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(SmartTypeSettingsTest, EveryKeystrokeRenamesTheEntryAsTyped)
{
    Open();
    Sheet().selectRow(1);
    EXPECT_EQ(Sheet().editText()->text(), "JOHN");
    Sheet().editText()->clear();
    const struct {
        char key;
        const char* stored;
        const char* shown;
    } steps[] = {{'j', "j", "J"}, {'o', "jo", "JO"}, {'E', "joE", "JOE"}};
    // The case typed is what gets stored: after j, o and E the entry is joE while its row reads
    // JOE. The row must stay selected, or the next key would go to another entry.
    for (const auto& step : steps) {
        QTest::keyClick(Sheet().editText(), step.key);
        EXPECT_EQ(Characters(), (std::vector<std::string>{"mary", step.stored, "peter"}));
        EXPECT_EQ(Rows()[1], step.shown);
        EXPECT_EQ(Sheet().selectedRow(), 1);
    }
}

TEST_F(SmartTypeSettingsTest, OfTwoEqualRowsEitherRenamesTheLaterEntry)
{
    // Both entries show as MARY, so the row's text alone can't tell them apart.
    SetCharacters({"mary", "MARY", "peter"});
    Open();
    ASSERT_EQ(Rows(), (QStringList{"MARY", "MARY", "PETER"}));
    Sheet().selectRow(0);
    Sheet().editText()->selectAll();
    Type("Ann");
    // Row 0 was edited, but the second entry took the name. The table now has ANN in row 0 and
    // MARY in row 1, while the list holds mary first and Ann second: a row number is not an index
    // into the stored list.
    EXPECT_EQ(Characters(), (std::vector<std::string>{"mary", "Ann", "peter"}));
    EXPECT_EQ(Rows(), (QStringList{"ANN", "MARY", "PETER"}));
}

TEST_F(SmartTypeSettingsTest, ADeletionWaitsForAnotherListAndCancelKeepsIt)
{
    Open();
    Sheet().selectRow(0);
    Sheet().deleteButton()->click();
    EXPECT_EQ(Rows(), (QStringList{"JOHN", "PETER"}));
    // The row is gone but all three entries are still stored, so Cancel has nothing to put back.
    EXPECT_EQ(Characters().size(), 3u) << "the entry waits";
    Sheet().cancel();
    Settle();
    EXPECT_EQ(Characters(), (std::vector<std::string>{"mary", "JOHN", "peter"}));

    Open();
    Sheet().selectRow(0);
    Sheet().deleteButton()->click();
    // Switching to another list carries out the waiting deletion, and mary leaves the stored list
    // without an OK.
    Sheet().listPopUp()->setCurrentIndex(3);
    EXPECT_EQ(Characters(), (std::vector<std::string>{"JOHN", "peter"}));
    EXPECT_EQ(Rows(), (QStringList{"HALL", "KITCHEN"}));
    // Row -1 clears the selection, which leaves nothing to delete.
    Sheet().selectRow(-1);
    EXPECT_FALSE(Sheet().deleteButton()->isEnabled());
}

TEST_F(SmartTypeSettingsTest, RebuildThenCancelRestoresTheList)
{
    Open();
    // Rebuild fills the list from the script's own characters, so BOB and ALICE come in and PETER,
    // who has no paragraph there, goes out.
    Sheet().reBuildButton()->click();
    EXPECT_TRUE(Rows().contains("BOB"));
    EXPECT_TRUE(Rows().contains("ALICE"));
    EXPECT_FALSE(Rows().contains("PETER"));
    Sheet().cancel();
    Settle();
    EXPECT_EQ(Characters(), (std::vector<std::string>{"mary", "JOHN", "peter"}));
}

TEST_F(SmartTypeSettingsTest, ADraggedRowMovesInTheTableOnlyAndDropsFromElsewhereAreRefused)
{
    Open();
    MCSmartTypeRowsModel& model = *Sheet().listModel();
    // mimeData hands its object to the caller, so each drag is held in a unique_ptr.
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(0, 0)}));
    // The drop row counts positions before the dragged row is taken out: 3 is the place after the
    // last row, and MARY ends up at index 2 with the selection on it.
    EXPECT_TRUE(model.dropMimeData(drag.get(), Qt::MoveAction, 3, 0, QModelIndex()));
    EXPECT_EQ(Rows(), (QStringList{"JOHN", "PETER", "MARY"}));
    EXPECT_EQ(Sheet().selectedRow(), 2);
    EXPECT_EQ(Characters(), (std::vector<std::string>{"mary", "JOHN", "peter"}));

    // Text from another program, another table's rows, a copy rather than
    // a move, and a row gone since the drag began.
    QMimeData foreign;
    foreign.setText(QStringLiteral("MARY"));
    foreign.setData(QStringLiteral("text/uri-list"), "file:///tmp/x");
    // The drop is tried as well as the question before it, since dropMimeData can be called
    // without canDropMimeData.
    EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_FALSE(model.dropMimeData(&foreign, Qt::MoveAction, 0, 0, QModelIndex()));
    {
        // The second dialog shows the same names from the same script, so its drag differs from a
        // good one in nothing but the table it came from.
        MCSmartTypeSettingsDialog other(*core);
        MCSmartTypeRowsModel& theirs = *other.controller().listModel();
        std::unique_ptr<QMimeData> otherDrag(theirs.mimeData({theirs.index(0, 0)}));
        EXPECT_FALSE(model.dropMimeData(otherDrag.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    }
    std::unique_ptr<QMimeData> copy(model.mimeData({model.index(0, 0)}));
    EXPECT_FALSE(model.dropMimeData(copy.get(), Qt::CopyAction, 2, 0, QModelIndex()));
    // The drag is made for row 2, which is then deleted. Two rows remain, so the row it names no
    // longer exists.
    std::unique_ptr<QMimeData> stale(model.mimeData({model.index(2, 0)}));
    Sheet().selectRow(2);
    Sheet().deleteButton()->click();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.dropMimeData(stale.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    // The refused drops changed nothing; the table differs by the deletion alone.
    EXPECT_EQ(Rows(), (QStringList{"JOHN", "PETER"}));

    // OK carries out the waiting deletion of mary, and the reopened sheet shows the entries that
    // are left.
    Sheet().ok();
    Settle();
    Open();
    EXPECT_EQ(Rows(), (QStringList{"JOHN", "PETER"})) << "the list's own order";
}

TEST_F(SmartTypeSettingsTest, TheOrderOfTheListSurvivesADragAndOk)
{
    Open();
    MCSmartTypeRowsModel& model = *Sheet().listModel();
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(0, 0)}));
    ASSERT_TRUE(model.dropMimeData(drag.get(), Qt::MoveAction, 3, 0, QModelIndex()));
    Sheet().ok();
    Settle();
    Open();
    // The table showed MARY last before OK. Reopening builds the rows from the stored list, where
    // mary is still first.
    EXPECT_EQ(Rows(), (QStringList{"MARY", "JOHN", "PETER"}));
}

TEST_F(SmartTypeSettingsTest, NewEntriesGoAtTheEndAndAlphabetizeSortsByStoredBytes)
{
    Open();
    Sheet().newButton()->click();
    EXPECT_EQ(Rows().size(), 4);
    EXPECT_EQ(Sheet().selectedRow(), 3);
    // A new entry is stored as soon as it is made, under a placeholder name which the typing then
    // replaces.
    EXPECT_EQ(Characters().back(), MCSmartTypeSettingsDialog::kNewEntryName);
    Sheet().editText()->selectAll();
    Type("Zoe");
    EXPECT_EQ(Characters().back(), "Zoe");
    Sheet().alphabetizeButton()->click();
    // The expected order is that of the names as shown: mary and peter are stored in small letters
    // and still come before Zoe.
    EXPECT_EQ(Rows(), (QStringList{"JOHN", "MARY", "PETER", "ZOE"}));
}

TEST_F(SmartTypeSettingsTest, TheSeparatorsAreWorkingCopiesUntilOk)
{
    const std::string times = Data().GetTimeOfDaySeparator();
    Open();
    // isHidden asks about the container's own state, so a parent that is not on screen does not
    // affect the answer.
    EXPECT_TRUE(Sheet().seperatorContainer()->isHidden());
    Sheet().listPopUp()->setCurrentIndex(MQSmartTypeSettingsDialog::kTimeOfDayPosition);
    EXPECT_FALSE(Sheet().seperatorContainer()->isHidden());
    EXPECT_EQ(Sheet().editSeparatorText()->text().toStdString(), times);
    // Selecting the whole text first makes the typed keys replace the old separator and not add to
    // it.
    Sheet().editSeparatorText()->selectAll();
    QTest::keyClicks(Sheet().editSeparatorText(), QStringLiteral(" / "));
    // The typed separator is still the sheet's own copy, so the script keeps the old one before
    // and after Cancel.
    EXPECT_EQ(Data().GetTimeOfDaySeparator(), times);
    Sheet().cancel();
    Settle();
    EXPECT_EQ(Data().GetTimeOfDaySeparator(), times);

    Open();
    Sheet().listPopUp()->setCurrentIndex(MQSmartTypeSettingsDialog::kSceneIntroPosition);
    Sheet().editSeparatorText()->selectAll();
    QTest::keyClicks(Sheet().editSeparatorText(), QStringLiteral(": "));
    Sheet().ok();
    Settle();
    EXPECT_EQ(Data().GetSceneIntroSeparator(), ": ");
    // OK stores the scene intro separator and leaves the time of day one as it was, so nothing of
    // the cancelled edit came back.
    EXPECT_EQ(Data().GetTimeOfDaySeparator(), times);
}

TEST_F(SmartTypeSettingsTest, TheListsTabStoresTheOptionsWhichCancelKeeps)
{
    Open();
    EXPECT_TRUE(Sheet().guessCharacterCheck()->isChecked());
    EXPECT_FALSE(Sheet().tabToCharacterExtCheck()->isChecked());
    Sheet().multiPanelView()->setCurrentIndex(0);
    Sheet().tabToCharacterExtCheck()->setChecked(true);
    Sheet().guessCharacterCheck()->setChecked(false);
    // Leaving the options for the Lists tab is what stores them, which is why the Cancel below
    // doesn't take them back.
    Sheet().multiPanelView()->setCurrentIndex(1);
    ASSERT_EQ(Sheet().multiPanelView()->currentWidget()->objectName(), "Lists");
    Sheet().cancel();
    Settle();
    // Loading again replaces the settings in memory, so the two checks read what was really saved.
    Manager()->LoadPreferences();
    EXPECT_TRUE(Manager()->GetSettings().tabToExtension);
    EXPECT_FALSE(Manager()->GetSettings().guessCharacters);
}

TEST_F(SmartTypeSettingsTest, TheScriptsCommandsOpenTheirDialogs)
{
    // A dialog opened by one command is closed before the next one runs, and Settle gives it time
    // to appear first.
    const auto run = [this](std::int32_t id) {
        const MQCommand command = core->CreateCommand(id);
        ASSERT_FALSE(command.IsEmpty()) << id;
        EXPECT_TRUE(command.Execute());
        Settle();
    };
    run(MQWritingToolsCommands::kSmartType);
    ASSERT_NE(MCSmartTypeSettingsDialog::current(), nullptr);
    Sheet().cancel();
    Settle();
    run(MQWritingToolsCommands::kMacros);
    ASSERT_NE(MCMacrosDialog::current(), nullptr);
    MCMacrosDialog::current()->controller().cancel();
    Settle();
    run(MQWritingToolsCommands::kAssignVoices);
    ASSERT_NE(MCAssignVoicesDialog::current(), nullptr);
    MCAssignVoicesDialog::current()->controller().cancel();
    Settle();
    run(MQWritingToolsCommands::kNamesDatabase);
    ASSERT_NE(MCNamesDatabaseDialog::GetInstance(), nullptr);
    // The instance can exist without its window showing, so visibility is checked too. This dialog
    // is ended by deleting the instance and not by a cancel.
    EXPECT_TRUE(MCNamesDatabaseDialog::GetInstance()->GetController().isVisible());
    MCNamesDatabaseDialog::DeleteInstance();
}

} // namespace
} // namespace dialogstest
