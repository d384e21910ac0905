// The sign-in dialog and the Marrowquill Connect menu, offscreen, against
// the test service.
#include "Common/Cloud/MQCorvelDialog.h"
#include "Common/Cloud/MQCorvelMenuCommands.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQXMLStringMgr.h"
#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Cloud/MCCloudServices.h"
#include "Desktop/Cloud/MCCorvelSignInDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "tests/support/MQTestCorvelService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using mqtest::TestCorvelService;

// Runs the sign-in dialog and the cloud menu commands through their real widgets, against a
// service object that each test gets anew. The fixture points the stored preferences at that
// service, has the manager load them and adds one user; no test starts signed in. Tests that open
// the dialog themselves step its modal loop with RunDialog, while tests that go through a menu
// command queue their answers in ScopedDialogAnswers. What came of it is read back from the
// manager, the preferences and the service. The manager, the factories and the string manager are
// shared by the whole process, so TearDown waits for open requests first and then clears them for
// the next test.
class CorvelSignIn : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so all that follows is installed and
        // removed inside it.
        DesktopUser::SetUp();
        // The program's numbered texts, as the shipped string tables hold them.
        MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>(
            MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(Resources().native() + "/"))));
        // Done for each test and not once per program, because TearDown deletes the dialog
        // factories again.
        MCInstallCloudServices();
        MQCorvelMgr::GetInstance().Reset();
        const MQPreference preferences;
        // The port differs with the service object, so it is asked for here. All three preferences
        // must be written before LoadSettings, which takes them over; in the other order the
        // manager would not know this test's service.
        preferences.SetString(MQString(kPrefCorvelHost), MQString("127.0.0.1"));
        preferences.SetString(MQString(kPrefCorvelPort), MQString(mService.Port()));
        preferences.SetString(MQString(kPrefCorvelCAFile), MQString(mService.AuthorityFile()));
        MQCorvelMgr::GetInstance().LoadSettings();
        mService.AddUser("anna", "s3cret-pw");
    }
    // GoogleTest destroys the fixture only after TearDown returns, so mService can still answer
    // while the wait below turns the event loop.
    void TearDown() override
    {
        // Replies still on their way are awaited before the service goes.
        shelltest::SpinUntil([] { return !MQCorvelSendCommand::HasPendingRequests(); });
        MQCorvelMgr::GetInstance().Reset();
        MQCorvelSignInDialogFactory::DeleteInstance();
        MQCorvelDialogFactory::DeleteInstance();
        MQXMLStringMgr::DeleteInstance();
        DesktopUser::TearDown();
    }

    // Reads the preferences file as raw text and not through MQPreference, so a search finds a
    // value under whatever key it was stored. A file that cannot be opened gives an empty string.
    static std::string PrefsText()
    {
        // XDG_CONFIG_HOME must be set here: getenv gives null for an unset name, and std::string
        // cannot be built from null.
        std::ifstream in(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Marrowquill/Marrowquill.plist");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestCorvelService mService;
};

// Steps run in turn while the dialog's modal loop turns: each waits for its
// condition, then acts. A run that hangs is stopped after ten seconds.
struct Step {
    // Asked again on each tick until it holds, so it should only look at the window and change
    // nothing.
    std::function<bool(MCCorvelSignInDialogController&)> ready;
    // Run once, from the timer's callback inside the modal loop; it may click a button that ends
    // the dialog.
    std::function<void(MCCorvelSignInDialogController&)> act;
};

// Blocks until the dialog ends and returns its result code. A timer that ticks inside the modal
// loop carries out the steps, since the code after RunModal cannot run before then.
int RunDialog(MCCorvelSignInDialog& dialog, std::vector<Step> steps)
{
    MCCorvelSignInDialogController& window = dialog.GetController();
    std::size_t next = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    // The callback holds references to the locals of this function. That works because poll is one
    // of them: the connection goes with it on return.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (clock.elapsed() > 10000) {
            ADD_FAILURE() << "the dialog did not end; at step " << next;
            // -1 is neither of QDialog's own codes (0 rejected, 1 accepted), so a stopped run
            // cannot pass for a sign-in.
            MCModalStack::Stop(window, -1);
            return;
        }
        // At most one step per tick, which lets the event loop turn between two steps. The index
        // moves on before act runs, so a tick arriving from inside act would look at the following
        // step. With three steps, next ends at 3 and later ticks do nothing.
        if (next < steps.size() && steps[next].ready(window))
            steps[next++].act(window);
    });
    poll.start(10);
    dialog.RunModal();
    poll.stop();
    // Catches a dialog that ended too early: closed after the first of three steps, next is 1 and
    // not 3.
    EXPECT_EQ(next, steps.size());
    return window.result();
}

// For steps with nothing to wait for; they still take a tick of their own.
bool Always(MCCorvelSignInDialogController&) { return true; }

// The returned function copies the two pointers, not the characters, so the texts must outlive it;
// string literals do. The click comes last because it runs the button's handler at once, with
// whatever the fields hold by then.
std::function<void(MCCorvelSignInDialogController&)> Type(const char* user, const char* password, bool remember)
{
    return [=](MCCorvelSignInDialogController& window) {
        window.userField()->setText(user);
        window.passField()->setText(password);
        window.autoSignIn()->setChecked(remember);
        window.signInButton()->click();
    };
}

// Compares the whole status text, so a longer message that merely contains it does not count.
std::function<bool(MCCorvelSignInDialogController&)> StatusIs(const char* text)
{
    return [=](MCCorvelSignInDialogController& window) { return window.status()->text() == text; };
}

// True only if all five controls are enabled; one left disabled after a failed attempt is enough
// to make it false.
bool AllEnabled(MCCorvelSignInDialogController& window)
{
    return window.signInButton()->isEnabled() && window.workOfflineButton()->isEnabled() &&
           window.userField()->isEnabled() && window.passField()->isEnabled() && window.autoSignIn()->isEnabled();
}

TEST_F(CorvelSignIn, AWrongPasswordShowsTheErrorAndWorkingOfflineEndsIt)
{
    MCCorvelSignInDialog dialog(false);
    // Both flags start false and are set inside steps, so a step that was not reached fails the
    // checks after the loop.
    bool waited = false;
    bool enabledAgain = false;
    RunDialog(dialog, {
                    {Always, Type("anna", "wrong", false)},
                    {Always,
                     [&](MCCorvelSignInDialogController& window) {
                         waited = !window.signInButton()->isEnabled() && !window.passField()->isEnabled() &&
                                  window.status()->text() == "Connecting...";
                     }},
                    {StatusIs("Invalid username or password"),
                     [&](MCCorvelSignInDialogController& window) {
                         enabledAgain = AllEnabled(window);
                         // Ends the modal loop; without it the dialog would stay open until the
                         // ten-second limit.
                         window.workOfflineButton()->click();
                     }},
                });
    EXPECT_TRUE(waited);
    EXPECT_TRUE(enabledAgain);
    EXPECT_EQ(dialog.GetController().passField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    // Working offline stops the offers until the next sign-in.
    EXPECT_FALSE(MQCorvelMgr::GetInstance().GetPromptSignIn());
    // No dialog answers are queued here, so the command has to open the project window without
    // offering the sign-in.
    MQOpenCorvelProjectCommand().Execute();
    EXPECT_TRUE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
}

TEST_F(CorvelSignIn, ASignInRemembersTheNameWhenAskedAndNeverThePassword)
{
    const MQPreference preferences;
    // Plants a stored password before the first sign-in, so that the HasKey check at the end
    // proves a removal and not just that nothing was written.
    preferences.SetString(MQString(kPrefCorvelPassword), MQString("left-by-an-old-build"));
    {
        MCCorvelSignInDialog dialog(false);
        // 1 is QDialog::Accepted: the service's reply closed the dialog, as the single step only
        // submits.
        EXPECT_EQ(RunDialog(dialog, {{Always, Type("anna", "s3cret-pw", true)}}), 1);
    }
    EXPECT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    bool remembered = false;
    MQString name;
    preferences.GetBool(MQString(kPrefCorvelAutoSignIn), remembered);
    preferences.GetString(MQString(kPrefCorvelUsername), name);
    EXPECT_TRUE(remembered);
    EXPECT_EQ(name.str(), "anna");
    // Looks for the start of the typed password anywhere in the file, whatever the key.
    EXPECT_EQ(PrefsText().find("s3cret"), std::string::npos);

    // The next dialog offers the name and waits for the password.
    MQCorvelMgr::GetInstance().SignOut();
    {
        // A new dialog object, so the name it offers has to come from the preferences and not from
        // the first dialog's field.
        MCCorvelSignInDialog dialog(false);
        std::string offered;
        bool passwordEmpty = false;
        RunDialog(dialog, {{Always, [&](MCCorvelSignInDialogController& window) {
                          // Both fields are read before anything is typed; setText would cover up
                          // what the dialog offered.
                          offered = window.userField()->text().toStdString();
                          passwordEmpty = window.passField()->text().isEmpty();
                          window.autoSignIn()->setChecked(false);
                          window.passField()->setText("s3cret-pw");
                          window.signInButton()->click();
                      }}});
        EXPECT_EQ(offered, "anna");
        EXPECT_TRUE(passwordEmpty);
    }
    // Signed in with the box cleared: the name and any password are gone.
    EXPECT_FALSE(preferences.HasKey(MQString(kPrefCorvelUsername)));
    EXPECT_FALSE(preferences.HasKey(MQString(kPrefCorvelPassword)));
    // HasKey asks the preferences object; this looks in the file itself for the name of the key.
    EXPECT_EQ(PrefsText().find("Corvel Password"), std::string::npos);
    EXPECT_EQ(PrefsText().find("s3cret"), std::string::npos);
}

TEST_F(CorvelSignIn, AnotherCommandsLostConnectionShowsUnableToConnect)
{
    MCCorvelSignInDialog dialog(false);
    bool enabled = false;
    RunDialog(dialog, {
                    {Always,
                     [](MCCorvelSignInDialogController& window) {
                         // Nothing was submitted, so all controls are still enabled. Disabling one
                         // by hand makes AllEnabled false, and it can turn true again only if the
                         // dialog handles the notification.
                         window.userField()->setEnabled(false);
                         MQNotificationCenter::GetInstance().PostNotificationWithParameter(
                             MQString(MQCorvel::kCommandComplete), MQString(MQCorvel::kCouldNotConnect));
                     }},
                    {StatusIs("Unable to connect"),
                     [&](MCCorvelSignInDialogController& window) {
                         enabled = AllEnabled(window);
                         // Ends the loop; no sign-in is under way that could end it.
                         window.reject();
                     }},
                });
    EXPECT_TRUE(enabled);
}

TEST_F(CorvelSignIn, TheConnectMenuSignsInAndOut)
{
    MCMainMenu& menu = MCMainMenu::Instance();
    QAction* submenu = menu.Action(kMarrowquillConnectMenu);
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->text(), "Marrowquill Co&nnect");
    ASSERT_NE(submenu->menu(), nullptr);
    // Qt counts separators as actions too, so any among the entries are part of the six.
    EXPECT_EQ(submenu->menu()->actions().size(), 6);
    QAction* signInOut = menu.Action(MQCorvelCommandIDs::kSignInOut);
    ASSERT_NE(signInOut, nullptr);

    // The item runs the dialog; the service's "yes" ends it signed in.
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        // The hook hands over a plain QDialog; the cast relies on the sign-in dialog being the
        // first one to open.
        auto& window = static_cast<MCCorvelSignInDialogController&>(dialog);
        Type("anna", "s3cret-pw", false)(window);
    }});
    ASSERT_TRUE(MCRunCloudCommand(MQCorvelCommandIDs::kSignInOut));
    EXPECT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_TRUE(MQCorvelMgr::GetInstance().GetProjects().empty());

    // Signing out asks nothing.
    ASSERT_TRUE(MCRunCloudCommand(MQCorvelCommandIDs::kSignInOut));
    // The same command ID signed in above and signs out here; the manager's state decides which.
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    // And the project window then opens without the dialog.
    ASSERT_TRUE(MCRunCloudCommand(MQCorvelCommandIDs::kShowHideProjects));
    EXPECT_TRUE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
    // Counts over the whole test: one for the sign-in. A dialog on signing out or on showing the
    // projects would make it 2.
    EXPECT_EQ(answers.GetSeen(), 1);
}

TEST_F(CorvelSignIn, TheProjectWindowOffersTheSignInFirstUntilTheUserWorksOffline)
{
    // One answer for three commands, since only the first may open a dialog.
    ScopedDialogAnswers answers({Click("Work Offline")});
    ASSERT_TRUE(MCRunCloudCommand(MQCorvelCommandIDs::kOpenProject));
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_TRUE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
    // Hidden and shown again: no second offer.
    ASSERT_TRUE(MCRunCloudCommand(MQCorvelCommandIDs::kShowHideProjects));
    EXPECT_FALSE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
    ASSERT_TRUE(MCRunCloudCommand(MQCorvelCommandIDs::kShowHideProjects));
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_TRUE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
}

TEST_F(CorvelSignIn, TheMenuItemsAreValidatedAndRunThroughTheApplication)
{
    MCMarrowquillApplication application;
    // The titles expected while signed out with the project window hidden.
    const struct {
        MQCommandID tag;
        const char* title;
    } items[] = {
        {MQCorvelCommandIDs::kSignInOut, "Sign In\u2026"},
        {MQCorvelCommandIDs::kShowHideProjects, "Show Projects"},
        {MQCorvelCommandIDs::kOpenProject, "Open Project\u2026"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.tag);
        QAction* action = MCMainMenu::Instance().Action(item.tag);
        ASSERT_NE(action, nullptr);
        // Disabled first, so that being enabled afterwards is the work of the validation.
        action->setEnabled(false);
        application.validateUserInterfaceItem(action);
        EXPECT_TRUE(action->isEnabled());
        EXPECT_EQ(action->text(), QString::fromUtf8(item.title));
    }
    // Chosen from the menu: the sign-in is offered, then the window shows.
    ScopedDialogAnswers answers({Click("Work Offline")});
    MCMainMenu::Instance().Action(MQCorvelCommandIDs::kShowHideProjects)->trigger();
    shelltest::Drain();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_TRUE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
    QAction* toggle = MCMainMenu::Instance().Action(MQCorvelCommandIDs::kShowHideProjects);
    // Validation sets the title, so it has to run again now that the window is visible; the same
    // item read "Show Projects" above.
    application.validateUserInterfaceItem(toggle);
    EXPECT_EQ(toggle->text(), "Hide Projects");
}

TEST_F(CorvelSignIn, SavingAProjectCopyInItsWindowUploadsIt)
{
    // The engine is started before a document is opened and stopped only after the document is
    // closed and the document factory deleted.
    MCTelaDependancyMgr engine;
    engine.Start();
    MCMarrowquillDocumentFactory::Install();
    MQSPDocument blank;
    const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
    // The service and the local file get the same bytes, and the record then says the copy is in
    // step with version 1. The save below is therefore expected to make version 2.
    const std::string id = mService.AddProject("Pilot.mqx", bytes);
    const std::string path = MQCorvel::CorvelCopySpec("Pilot.mqx").GetNativePath();
    std::ofstream(path, std::ios::binary) << bytes;
    CorvelProjectPrefs(MQString("Pilot.mqx")).SetInStep(MQString(id), 1, MQString());
    MQCorvelSignInCommand::Start("anna", "s3cret-pw");
    // Start only sends the request; the event loop must turn until the reply has been handled.
    ASSERT_TRUE(shelltest::SpinUntil([] { return !MQCorvelSendCommand::HasPendingRequests(); }));
    ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        ASSERT_TRUE(document->initWithContentsOfURL(QUrl::fromLocalFile(QString::fromStdString(path)),
                                                    MQDocumentTypes::kMQX, &error))
            << error.toStdString();
        document->makeWindowControllers();
        MQDocument* core = document->mcDocument()->GetDocument();
        ASSERT_TRUE(core->IsCorvelProjectCopy());
        // The window's Save goes through the project's own command.
        ASSERT_TRUE(document->PerformAction("saveDocument:", MQCommandIDs::kSave));
        // The upload runs on after PerformAction returns. The project begins with one version, so
        // two means that it arrived.
        EXPECT_TRUE(shelltest::SpinUntil([&] { return mService.Versions(id).size() == 2; }));
        // The service can hold the new version before the reply has been handled here, and the
        // local record is checked only after that.
        EXPECT_TRUE(shelltest::SpinUntil([] { return !MQCorvelSendCommand::HasPendingRequests(); }));
        const CorvelProjectPrefs record{MQString("Pilot.mqx")};
        EXPECT_EQ(record.GetVersion(), 2u);
        EXPECT_FALSE(record.IsModified());
        document->close();
    }
    MCDocumentFactory::DeleteInstance();
    engine.Stop();
}

} // namespace
