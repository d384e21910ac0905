// The names database window: look-ups ignoring case, names shown in title
// case and given to SmartType as stored, Add only over a script, and the
// one window hidden by Escape and cleared when shown again.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCNamesDatabaseDialog.h"

#include "Common/Framework/tests/AppTestSupport.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/WritingTools/MQNameDatabase.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <fstream>

namespace dialogstest {
namespace {

// The application's active document is the test's to set.
class NamesApp : public apptest::ProductApp {
public:
    // Hands out whatever the test put into active: a script, another kind of document or none. The
    // pointer is not owned.
    MQDocument* GetActiveDocument() override { return active; }
    MQDocument* active = nullptr;
};

// Gives each test a small database of its own and drives the one names window by its field,
// buttons and table. The database file is built and set before the window is first shown. What the
// Add button allows depends on app.active, which a test changes before the look-up whose result it
// checks.
class NamesDatabaseTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        const auto list = Home().Path() / "names.txt";
        // The temporary stream is closed at the end of this statement, so the list is complete on
        // disk before BuildNameDatabase() reads it.
        std::ofstream(list) << "JO\nJOAN\nJOHN\nJonathan\nMARY\nMARIE\nPETER\n";
        database = Home().Path() / MQNameDatabase::kFileName;
        MQNameDatabase::BuildNameDatabase(list, database);
        MCNamesDatabaseDialog::SetDatabaseFile(database);
        app.active = core;
    }
    void TearDown() override
    {
        // The window is one shared instance that survives being hidden. Left alone, it would be
        // handed on to the next test with its rows and text.
        MCNamesDatabaseDialog::DeleteInstance();
        MCNamesDatabaseDialog::SetDatabaseFile({});
        DialogsTest::TearDown();
    }
    static QStringList Rows(const MCNamesDatabaseDialogController& window)
    {
        QStringList rows;
        const QAbstractItemModel* model = window.lookUpTable()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            rows << model->index(i, 0).data().toString();
        return rows;
    }
    static void LookUp(MCNamesDatabaseDialogController& window, const char* text)
    {
        window.nameTextField()->setText(QString::fromLatin1(text));
        window.lookUpButton()->click();
    }
    // Reads the fixture's script whatever app.active points to, and returns the names as they are
    // stored.
    std::vector<std::string> SmartTypeCharacters()
    {
        std::vector<std::string> names;
        for (const MQCharacter& character : Text().GetTextData().GetSmartTypeCharacters())
            names.push_back(character.GetName());
        return names;
    }

    std::filesystem::path database;
    NamesApp app;
};

TEST_F(NamesDatabaseTest, LettersFindTheNamesThatBeginWithThemWhateverTheirCase)
{
    MCNamesDatabaseDialogController& window = MCNamesDatabaseDialog::ShowNamesDatabaseDialog().GetController();
    // The expected rows keep the order of the list, not the alphabet: "mar" gives Mary before
    // Marie. "joh" leaves out Joan and Jonathan, which differ at the third letter. "JOHNNY" is
    // longer than the nearest name and finds nothing, and an empty text finds no names rather than
    // all of them.
    const struct {
        const char* text;
        QStringList rows;
    } cases[] = {{"jo", {"Jo", "Joan", "John", "Jonathan"}},
                 {"JO", {"Jo", "Joan", "John", "Jonathan"}},
                 {"joh", {"John"}},
                 {"JOHNNY", {}},
                 {"mar", {"Mary", "Marie"}},
                 {"", {}},
                 {"zed", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One window serves all cases, so each look-up also has to clear the rows of the one
        // before: "JOHNNY" must bring the count from 1 down to 0.
        LookUp(window, c.text);
        EXPECT_EQ(Rows(window), c.rows);
        EXPECT_EQ(window.numberOfItemsLabel()->text(), QString::number(c.rows.size()));
    }
}

TEST_F(NamesDatabaseTest, TheStoredNameGoesToSmartTypeAndOnlyForAScript)
{
    MCNamesDatabaseDialogController& window = MCNamesDatabaseDialog::ShowNamesDatabaseDialog().GetController();
    EXPECT_FALSE(window.addToSmartTypeButton()->isEnabled()) << "nothing found yet";
    LookUp(window, "mary");
    ASSERT_EQ(Rows(window), QStringList{"Mary"});
    EXPECT_TRUE(window.addToSmartTypeButton()->isEnabled());
    // In Qt, click() does nothing on a disabled button. The check above makes sure that this click
    // gets through, so the missing selection is what keeps the name out.
    window.addToSmartTypeButton()->click();
    EXPECT_TRUE(SmartTypeCharacters().empty()) << "no row selected";
    window.lookUpTable()->selectRow(0);
    window.addToSmartTypeButton()->click();
    const std::vector<std::string> names = SmartTypeCharacters();
    // The table shows "Mary" but the script has to get "MARY", as the list spells it. The second
    // check would catch the shown form being added instead.
    EXPECT_NE(std::find(names.begin(), names.end(), "MARY"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Mary"), names.end());

    // This document is not a script, so the button goes off although Peter was found. app.active
    // is moved off it again before it goes out of scope.
    MQRTDocument text;
    app.active = &text;
    LookUp(window, "pe");
    ASSERT_EQ(Rows(window), QStringList{"Peter"});
    EXPECT_FALSE(window.addToSmartTypeButton()->isEnabled());
    app.active = nullptr;
    LookUp(window, "jo");
    EXPECT_FALSE(window.addToSmartTypeButton()->isEnabled());
}

TEST_F(NamesDatabaseTest, EscapeHidesTheOneWindowAndTheCommandShowsItEmpty)
{
    MCNamesDatabaseDialog& dialog = MCNamesDatabaseDialog::ShowNamesDatabaseDialog();
    MCNamesDatabaseDialogController& window = dialog.GetController();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    LookUp(window, "jo");
    ASSERT_EQ(Rows(window).size(), 4);

    // Shown again while visible: kept.
    EXPECT_EQ(&MCNamesDatabaseDialog::ShowNamesDatabaseDialog(), &dialog);
    EXPECT_EQ(Rows(window).size(), 4);

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Escape hides the window without deleting it, so the references taken above stay valid for
    // the checks that follow.
    EXPECT_EQ(MCNamesDatabaseDialog::GetInstance(), &dialog);

    EXPECT_EQ(&MCNamesDatabaseDialog::ShowNamesDatabaseDialog(), &dialog);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.nameTextField()->text().isEmpty());
    EXPECT_TRUE(Rows(window).isEmpty());
    EXPECT_EQ(window.numberOfItemsLabel()->text(), "0");
}

} // namespace
} // namespace dialogstest
