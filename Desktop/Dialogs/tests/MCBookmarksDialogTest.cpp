// The bookmarks window through the pane's command: no bookmarks, a rename
// cancelled, everything deleted, two bookmarks of one name, and Go To
// behind the window that stays open.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCEditBookmarksDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace dialogstest {
namespace {

// Bookmarks are set and read through the script's scene number manager, not through the window, so
// each test sees what the window really wrote.
class BookmarksDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain."}, {"Scene Heading", "EXT. YARD - NIGHT"},
                {"Action", "Wind."}});
    }
    // Offsets of the four paragraphs.
    static constexpr std::int32_t kHall = 0;
    // "INT. HALL - DAY" has 15 characters and its paragraph end one more, so the next paragraph
    // starts at 16. "Rain." and its end take 6, which puts the yard at 22. Changing the script's
    // texts moves these offsets.
    static constexpr std::int32_t kRain = 16;
    static constexpr std::int32_t kYard = 22;
    void Mark(std::int32_t offset, const std::string& name)
    {
        Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, name, offset);
    }
    // An empty answer means that no bookmark is set at the offset.
    std::string At(std::int32_t offset)
    {
        return Text().GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kBookmark, offset);
    }
    // Runs the pane's command with the window answered by the function. The answer must end the
    // window with ok() or cancel(), because the command does not return while the window runs.
    void Run(const std::function<void(MCEditBookmarksDialogController&)>& answer)
    {
        // Has to be in place before DoCommand, which opens the window.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* window = dynamic_cast<MCEditBookmarksDialogController*>(&dialog);
            ASSERT_NE(window, nullptr);
            answer(*window);
        }});
        MQScriptPaneCommandHandler handler(Text());
        EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kEditBookmarks));
        // Without this check a command that opened no window would pass, as the expectations
        // inside the answer would never run.
        EXPECT_EQ(answers.GetSeen(), 1);
    }
};

TEST_F(BookmarksDialogTest, WithoutBookmarksEveryControlIsOffAndOkChangesNothing)
{
    Run([](MCEditBookmarksDialogController& window) {
        EXPECT_EQ(window.bookmarksTable()->count(), 0);
        for (QWidget* control : std::initializer_list<QWidget*>{window.titleField(), window.bookmarksTable(),
                                                               window.gotoButton(), window.deleteButton()})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        window.ok();
    });
    // OK on an empty list must not create bookmarks either.
    for (std::int32_t offset : {kHall, kRain, kYard})
        EXPECT_EQ(At(offset), "");
}

TEST_F(BookmarksDialogTest, ARenameCancelledKeepsTheNameAndOneConfirmedIsWritten)
{
    Mark(kRain, "storm");
    Mark(kYard, "yard");
    Run([](MCEditBookmarksDialogController& window) {
        ASSERT_EQ(window.bookmarksTable()->count(), 2);
        // The window opens with the first bookmark current and its name in the field, so typing
        // works without a click.
        EXPECT_EQ(window.bookmarksTable()->currentRow(), 0);
        EXPECT_EQ(window.titleField()->text(), QStringLiteral("storm"));
        window.titleField()->selectAll();
        QTest::keyClicks(window.titleField(), QStringLiteral("flood"));
        EXPECT_EQ(window.bookmarksTable()->item(0)->text(), QStringLiteral("flood")) << "the table follows";
        window.cancel();
    });
    // The new name was in the table only. Nothing reaches the script before OK.
    EXPECT_EQ(At(kRain), "storm");
    Run([](MCEditBookmarksDialogController& window) {
        window.bookmarksTable()->setCurrentRow(1);
        EXPECT_EQ(window.titleField()->text(), QStringLiteral("yard"));
        window.titleField()->selectAll();
        // The name of the other bookmark is typed in full and is not refused. Bookmarks are told
        // apart by their offsets, so equal names must not merge them.
        QTest::keyClicks(window.titleField(), QStringLiteral("storm"));
        window.ok();
    });
    EXPECT_EQ(At(kRain), "storm");
    EXPECT_EQ(At(kYard), "storm") << "two bookmarks of one name are both written";
}

TEST_F(BookmarksDialogTest, DeletingEveryBookmarkAndConfirmingRemovesThemAll)
{
    Mark(kHall, "top");
    Mark(kRain, "storm");
    Mark(kYard, "yard");
    Run([](MCEditBookmarksDialogController& window) {
        // The rows follow the offsets: top, storm, yard. Deleting row 1 takes storm away and moves
        // yard up into row 1.
        window.bookmarksTable()->setCurrentRow(1);
        window.deleteButton()->click();
        EXPECT_EQ(window.bookmarksTable()->count(), 2);
        EXPECT_EQ(window.titleField()->text(), QStringLiteral("yard")) << "the row now at that place";
        // Yard is now the last row. After its deletion the selection has to fall back to top, or
        // the next click would have nothing to delete.
        window.deleteButton()->click();
        window.deleteButton()->click();
        EXPECT_EQ(window.bookmarksTable()->count(), 0);
        EXPECT_FALSE(window.deleteButton()->isEnabled());
        window.ok();
    });
    // OK has to remove the bookmarks that no longer have a row. Writing back the remaining rows
    // would change nothing here, since none remain.
    for (std::int32_t offset : {kHall, kRain, kYard})
        EXPECT_EQ(At(offset), "") << offset;
}

TEST_F(BookmarksDialogTest, GoToMovesTheSelectionBehindTheOpenWindow)
{
    Mark(kRain, "storm");
    Mark(kYard, "yard");
    // Starts at offset 0, so finding the selection at 22 later proves that the button moved it.
    Text().SetSelection(MQRangeSpec(0, 0), 0);
    Run([&](MCEditBookmarksDialogController& window) {
        window.bookmarksTable()->setCurrentRow(1);
        window.gotoButton()->click();
        // Read while the window is still running: Go To acts on the script at once and does not
        // wait for OK.
        EXPECT_EQ(Text().SelectionRange().start, kYard);
        EXPECT_TRUE(MCModalStack::IsRunning(window)) << "the window stays open";
        window.cancel();
    });
    EXPECT_EQ(At(kYard), "yard");
}

} // namespace
} // namespace dialogstest
