// The new-from-template window: the categories' order, the template used
// last preselected, a missing root or an empty category, and choosing with
// nothing selected keeping the window up.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCNewDocDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/MCStartWindow.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Shell/MQAppPrefs.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <set>

namespace dialogstest {
namespace {

// Points the directory factory at a folder in the test's home and checks what the
// new-from-template window lists, preselects, opens and stores as the default. Tests that need
// categories create them with Make() before they construct the window. The opener hook collects
// each chosen path in opened, so no document has to be opened, and a choice that fails shows up in
// the fixture's recorded alerts. The factory and the hook are static and reach beyond one test, so
// TearDown() resets both.
class NewDocDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        resources = Home().Path() / "Resources";
        // Named here but not created. Make() creates it when needed, and the test without a
        // templates folder relies on its being absent.
        root = resources / "Data" / kTemplatesFolderName;
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(resources));
        // The lambda holds this fixture's address, which is why TearDown() has to take it back
        // before the fixture is destroyed.
        MCNewDocDialogController::SetTemplateOpener(
            [this](const std::filesystem::path& file) { opened.push_back(file); });
    }
    void TearDown() override
    {
        MCNewDocDialogController::SetTemplateOpener({});
        // Puts the factory back on the fixture's usual resources, so that later tests do not look
        // in this test's home.
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(Resources()));
        DialogsTest::TearDown();
    }
    // An empty list of files still creates the folder, which is how a test gets an empty category.
    // The parent folders are created along the way.
    void Make(const std::string& category, const std::vector<std::string>& files)
    {
        std::filesystem::create_directories(root / category);
        for (const std::string& file : files)
            std::ofstream(root / category / file) << "template";
    }
    static QStringList Items(const QListWidget& list)
    {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << list.item(i)->text();
        return items;
    }
    std::vector<std::string> AlertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& alert : dialogs->alerts)
            messages.push_back(alert.message);
        return messages;
    }

    std::filesystem::path resources;
    std::filesystem::path root;
    std::vector<std::filesystem::path> opened;
};

TEST_F(NewDocDialogTest, OtherFoldersComeFirstThenTheKnownOnesInTheirOrder)
{
    for (const char* name : {"Text Documents", "Scripts", "Zeta", "Graphic Novels", "TV Templates", "Alpha"})
        Make(name, {});
    // It has a template's extension but lies in the root and is no folder, so it must not appear
    // as a seventh category.
    std::ofstream(root / "Loose.mqxt") << "not a category";
    MCNewDocDialogController window;
    const QStringList shown = Items(*window.imageBrowser());
    ASSERT_EQ(shown.size(), 6);
    // Compared as a set because the order among the unknown folders is left open; what counts is
    // that they come before the known ones.
    EXPECT_EQ((std::set<QString>{shown[0], shown[1]}), (std::set<QString>{"Alpha", "Zeta"}));
    EXPECT_EQ(shown.mid(2), (QStringList{"Scripts", "TV Templates", "Graphic Novels", "Text Documents"}));
    // Two unknown folders come first, so index 2 is "Scripts" and index 5 is "Text Documents". An
    // unknown folder gets the application's icon and a sort descriptor of -1.
    EXPECT_EQ(window.templateControlArray()[2].iconName, "Film_Template");
    EXPECT_EQ(window.templateControlArray()[5].iconName, "Text_Template");
    EXPECT_EQ(window.templateControlArray()[0].iconName, "appicon");
    EXPECT_EQ(window.templateControlArray()[0].sortDescriptor, -1);
}

TEST_F(NewDocDialogTest, OnlyTemplateFilesAreListedAndAnEmptyCategoryListsNone)
{
    Make("Scripts", {"Screenplay.mqxt", "Stage Play.MQXT", "notes.txt"});
    // A folder whose name ends like a template's must be left out too. The capital letters of
    // "Stage Play.MQXT", in contrast, do not exclude that file.
    std::filesystem::create_directories(root / "Scripts" / "Nested.mqxt");
    Make("Text Documents", {});
    MCNewDocDialogController window;
    EXPECT_EQ(window.indexSelected(), 0);
    QStringList listed = Items(*window.templateItemsTable());
    // Sorted here so that the check does not depend on the order in which the window lists the
    // files.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Screenplay.mqxt", "Stage Play.MQXT"}));
    window.imageBrowser()->setCurrentRow(1);
    EXPECT_EQ(window.indexSelected(), 1);
    EXPECT_TRUE(Items(*window.templateItemsTable()).isEmpty());
}

TEST_F(NewDocDialogTest, TheTemplateUsedLastIsSelectedAtOpeningAndWhenItsCategoryReturns)
{
    std::vector<std::string> names;
    // Sixty names, from 100 to 159, are too many to show at once in a window 300 pixels high, so
    // number 140 has to be scrolled into view.
    for (int i = 0; i < 60; ++i)
        names.push_back("Template " + std::to_string(100 + i) + ".mqxt");
    Make("Scripts", names);
    Make("TV Templates", {"Sitcom.mqxt"});
    const auto chosen = root / "Scripts" / "Template 140.mqxt";
    // The preference is set before the window is constructed, because the selection is checked as
    // it stands at opening.
    MQAppPrefs::Get().SetDefaultTemplate(std::make_shared<MQFileSpec>(MQFileSpec::FromNativePath(chosen.string())));
    MCNewDocDialogController window;
    window.resize(500, 300);
    window.show();
    ASSERT_GE(window.templateItemsTable()->currentRow(), 0);
    EXPECT_EQ(window.templateItemsTable()->currentItem()->text(), "Template 140.mqxt");
    window.imageBrowser()->setCurrentRow(1);
    // This category does not hold the default template, so no row is current, not even the first.
    EXPECT_EQ(window.templateItemsTable()->currentRow(), -1);
    window.imageBrowser()->setCurrentRow(0);
    ASSERT_NE(window.templateItemsTable()->currentItem(), nullptr);
    EXPECT_EQ(window.templateItemsTable()->currentItem()->text(), "Template 140.mqxt");
    // Centred: the row shows inside the list, away from its edges.
    const QRect row = window.templateItemsTable()->visualItemRect(window.templateItemsTable()->currentItem());
    const QRect view = window.templateItemsTable()->viewport()->rect();
    EXPECT_TRUE(view.contains(row));
    // A row flush with the top edge would still be contained in the view, so this asks for a gap
    // above it.
    EXPECT_GT(row.top(), view.top());
}

TEST_F(NewDocDialogTest, ADoubleClickStoresTheDefaultOpensItAndCloses)
{
    Make("Scripts", {"Screenplay.mqxt"});
    MCNewDocDialogController window;
    // Runs while RunModal() keeps the window up. The item is made current first, as a real double
    // click would do, and the signal is then sent by hand in place of the mouse.
    ScopedDialogAnswers answers({[&](QDialog&) {
        QListWidgetItem* item = window.templateItemsTable()->item(0);
        ASSERT_NE(item, nullptr);
        window.templateItemsTable()->setCurrentItem(item);
        emit window.templateItemsTable()->itemDoubleClicked(item);
    }});
    MCModalStack::RunModal(window);
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], root / "Scripts" / "Screenplay.mqxt");
    ASSERT_NE(MQAppPrefs::Get().GetDefaultTemplate(), nullptr);
    EXPECT_EQ(std::filesystem::path(MQAppPrefs::Get().GetDefaultTemplate()->GetNativePath()), opened[0]);
}

TEST_F(NewDocDialogTest, ChoosingNothingAsksAndKeepsTheWindowShown)
{
    Make("Scripts", {"Screenplay.mqxt"});
    MCNewDocDialogController window;
    window.show();
    // The current row and the selection are separate states in Qt, so both are cleared to leave
    // newTemplate() nothing to pick up.
    window.templateItemsTable()->setCurrentRow(-1);
    window.templateItemsTable()->clearSelection();
    window.newTemplate();
    EXPECT_EQ(AlertMessages().size(), 1u);
    EXPECT_TRUE(window.isVisible()) << "still there for the next choice";
    EXPECT_TRUE(opened.empty());
    // The same window, still up after the alert, now gets a valid row, and this time the choice
    // opens the template and closes it.
    window.templateItemsTable()->setCurrentRow(0);
    window.newTemplate();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(NewDocDialogTest, WithoutATemplatesFolderThereIsNothingToChoose)
{
    MCNewDocDialogController window;
    window.show();
    EXPECT_EQ(window.imageBrowser()->count(), 0);
    EXPECT_EQ(window.templateItemsTable()->count(), 0);
    // With no categories, row 0 does not exist. openTemplate() returns false, raises one alert and
    // leaves the window up.
    EXPECT_FALSE(window.openTemplate(0));
    EXPECT_EQ(AlertMessages().size(), 1u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(opened.empty());
}

TEST_F(NewDocDialogTest, TheStartWindowsItemRunsTheWindow)
{
    Make("Scripts", {"Screenplay.mqxt"});
    MCStartWindow start;
    // The start window creates the dialog itself, so the answer has to reach it through the cast.
    // The window's own button is clicked, which covers the path from the action to the opener.
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto* window = dynamic_cast<MCNewDocDialogController*>(&dialog);
        ASSERT_NE(window, nullptr);
        window->templateItemsTable()->setCurrentRow(0);
        window->newTemplateItemButton()->click();
    }});
    start.fromTemplateAction()->trigger();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_EQ(opened.size(), 1u);
}

} // namespace
} // namespace dialogstest
