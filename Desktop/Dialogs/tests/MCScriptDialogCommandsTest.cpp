// The menus reach the script's dialogs: each item has its place in the
// menus, and its command opens its own dialog over the script, whether the
// dialog runs modally or as a sheet.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCHighlightCharactersDlg.h"
#include "Desktop/Dialogs/MCMarrowquillWhatsNewDialog.h"
#include "Desktop/Dialogs/MCParagraphNumbersDialog.h"
#include "Desktop/Dialogs/MCPrintPreviewDialog.h"
#include "Desktop/Dialogs/MCReformatDialog.h"
#include "Desktop/Dialogs/MCRelockPageDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Reports/MCScriptCastListDlgController.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"

#include "Common/Framework/MQCommand.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"

#include <QApplication>
#include <QDialog>

#include <functional>

namespace dialogstest {
namespace {

// Checks that a menu item exists for each listed command and that running the command brings up a
// dialog of the expected class. Opens does the looking in two ways: an answer hook on the modal
// stack sees modal dialogs while they run, and a pass over the visible top-level widgets
// afterwards finds sheets and windows. Is<T>() supplies the class test for both. The hook is
// global state, so it is cleared after use and again in TearDown, and CloseDialogs rejects what
// still stands.
class ScriptDialogCommandsTest : public DialogsTest {
protected:
    void TearDown() override
    {
        MCModalStack::SetAnswerHook({});
        CloseDialogs();
        DialogsTest::TearDown();
    }
    // Whether the command showed a dialog that opened answers for: a modal
    // one as the hook meets it (it is gone after its run), a sheet or a
    // window as it stands after the command.
    static bool Opens(const std::function<void()>& command, const std::function<bool(QDialog*)>& opened)
    {
        bool found = false;
        // A match is kept once found, so a second dialog of another class can't undo it. Rejecting
        // the dialog ends its modal run and lets the command return.
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            found = found || opened(&dialog);
            dialog.reject();
        });
        command();
        // Windows shown from queued events appear during Settle, so the widget pass has to come
        // after it.
        Settle();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible())
                found = found || opened(dialog);
        }
        // The hook holds references to found and opened, which end with this call; left installed,
        // it would reach into dead variables at the next modal dialog.
        MCModalStack::SetAnswerHook({});
        return found;
    }
    static void CloseDialogs()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible())
                dialog->reject();
        }
        Settle();
    }
    template <typename T>
    static std::function<bool(QDialog*)> Is()
    {
        // The cast matches the class or one derived from it, and yields null for other dialogs.
        return [](QDialog* dialog) { return dynamic_cast<T*>(dialog) != nullptr; };
    }
};

TEST_F(ScriptDialogCommandsTest, EachScriptDialogItemOpensItsDialog)
{
    Script({{"Scene Heading", "INT. HALL - DAY"}, {"Character", "BOB"}, {"Dialogue", "First."},
            {"Scene Heading", "EXT. YARD - NIGHT"}, {"Character", "ANNA"}, {"Dialogue", "Second."}});
    struct Case {
        const char* name;
        MQCommandID id;
        std::function<bool(QDialog*)> opened;
    };
    const Case cases[] = {
        {"Scene Numbers", MQScriptDialogCommands::kSceneNumbers, Is<MCParagraphNumbersDialogController>()},
        {"Print Preview", MQScriptDialogCommands::kPrintPreview, Is<MCPrintPreviewDialogWindowController>()},
        {"Highlight Characters", MQScriptDialogCommands::kHighlightCharacters,
         Is<MCHighlightCharactersDlgController>()},
        {"Reformat", MQScriptDialogCommands::kReformat, Is<MCReformatDialogController>()},
        {"Cast List", MQScriptDialogCommands::kCastList, Is<MCScriptCastListDlgController>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same id looks up the menu action and creates the command, so a case fails when
        // either side lacks it.
        EXPECT_NE(MCMainMenu::Instance().Action(c.id), nullptr);
        const MQCommand command = core->CreateCommand(c.id);
        ASSERT_FALSE(command.IsEmpty());
        EXPECT_TRUE(Opens([&] { command.Execute(); }, c.opened));
        // Opens rejects modal dialogs itself but leaves sheets standing, so they are closed here
        // before the next command runs.
        CloseDialogs();
    }
}

TEST_F(ScriptDialogCommandsTest, TheHelpMenuOpensWhatsNewAndTheAcknowledgments)
{
    struct Case {
        const char* name;
        MQCommandID id;
        std::function<bool(QDialog*)> opened;
    };
    const Case cases[] = {
        {"What's New", MCShellCommands::kWhatsNew, Is<MCMarrowquillWhatsNewDialog>()},
        {"Acknowledgments", MCShellCommands::kAcknowledgments, Is<MCAcknowledgmentsWindowController>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(MCMainMenu::Instance().Action(c.id), nullptr);
        // These two run through the application and not through a script command from core. The
        // inner check wants the command reported as handled, the outer one wants its window.
        EXPECT_TRUE(Opens([&] { EXPECT_TRUE(MCMarrowquillApplication::RunApplicationCommand(c.id)); }, c.opened));
        CloseDialogs();
    }
}

} // namespace
} // namespace dialogstest
