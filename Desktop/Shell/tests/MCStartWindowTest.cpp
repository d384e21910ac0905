// The start window: its menus, their states without a document factory,
// About, and closing it to quit.
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCStartWindow.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Separators are left out and the ampersands that mark keyboard mnemonics are stripped, so an
// action written "&File" compares equal to "File". The stripping works on the copy that text()
// returns, and the action keeps its own title.
QStringList Titles(const QList<QAction*>& actions)
{
    QStringList titles;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            titles << action->text().remove(QLatin1Char('&'));
    return titles;
}

class StartWindowTest : public shelltest::DesktopUser {
protected:
    // The application object goes before the base fixture takes its own state down. This runs
    // after tests that never made an application as well, and it clears up when a test stops
    // before its quit has finished.
    void TearDown() override
    {
        MCApp::DeleteInstance();
        DesktopUser::TearDown();
    }
};

TEST_F(StartWindowTest, OffersTheMenusWithWhatCanRunNow)
{
    MCStartWindow window;
    const QList<QAction*> menus = window.menuBar()->actions();
    // The assertion guards the indexing below, since menus[0] to menus[2] exist only when the bar
    // has its three menus.
    ASSERT_EQ(Titles(menus), (QStringList{"File", "Edit", "Help"}));
    // Titles drops separators, so this pins the order of the items but not the grouping. "Open
    // Recent" appears here through the action that carries its submenu.
    EXPECT_EQ(Titles(menus[0]->menu()->actions()),
              (QStringList{"New", "New From Template\u2026", "Open\u2026", "Open Recent", "Quit"}));
    EXPECT_EQ(Titles(menus[1]->menu()->actions()), QStringList{"Preferences\u2026"});
    EXPECT_EQ(Titles(menus[2]->menu()->actions()), QStringList{"About Marrowquill"});

    // Without the document factory nothing can make or open a document yet.
    window.validateMenus();
    EXPECT_FALSE(window.newAction()->isEnabled());
    EXPECT_FALSE(window.openAction()->isEnabled());
    EXPECT_FALSE(window.fromTemplateAction()->isEnabled());
    // Without recent documents the submenu holds only its placeholder.
    EXPECT_TRUE(window.openRecentMenu()->isEnabled());
    // The submenu itself stays enabled while its one entry is disabled, so a user can open it and
    // read that there is nothing to choose.
    EXPECT_EQ(Titles(window.openRecentMenu()->actions()), QStringList{"None"});
    EXPECT_FALSE(window.openRecentMenu()->actions().front()->isEnabled());
    EXPECT_FALSE(window.preferencesAction()->isEnabled());
    EXPECT_TRUE(window.quitAction()->isEnabled());
    EXPECT_TRUE(window.aboutAction()->isEnabled());
}

TEST_F(StartWindowTest, AboutShowsOneWindowWithTheVersion)
{
    MCMarrowquillApplication application;
    MCStartWindow window;
    // Triggered twice on purpose: the second request must bring back the window of the first, so
    // the count below has to end at 1 and not 2.
    window.aboutAction()->trigger();
    window.aboutAction()->trigger();
    int aboutWindows = 0;
    // Top level widgets include hidden ones and the start window, so the loop counts a widget only
    // when it is an about dialog and is visible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<MCMarrowquillAboutDialog*>(widget); about && about->isVisible()) {
            ++aboutWindows;
            EXPECT_EQ(about->versionNumberField()->text().toStdString(), "10.0.0 Build 38");
        }
    EXPECT_EQ(aboutWindows, 1);
}

TEST_F(StartWindowTest, ClosingItQuits)
{
    // The test never deletes this object. Once the quit has run, MCApp::Instance() must be null,
    // which is checked at the end.
    auto* app = new MCMarrowquillApp({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    app->AppLoaded();
    MCAppDelegate delegate;
    int quits = 0;
    // The hook takes the place of the real end of the program, so the test can count quits and
    // carry on.
    delegate.SetQuitHook([&] { ++quits; });
    MCStartWindow window;
    window.show();
    EXPECT_FALSE(window.close()); // the application decides, not the window
    // The quit does not finish inside close(), so events are run until the hook has counted it.
    ASSERT_TRUE(shelltest::SpinUntil([&] { return quits == 1; }));
    EXPECT_EQ(MCApp::Instance(), nullptr);
}

// Closing the last script window leaves the start window up, not a
// running application without a window; a document opening puts it away.
TEST_F(StartWindowTest, IsUpExactlyWhileNoDocumentIsOpen)
{
    MCDocumentController::SetShared(std::make_unique<MCDocumentController>());
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    std::unique_ptr<MCStartWindow> window;
    // The unique_ptr is handed over by reference and starts out empty. The follower fills it when
    // a start window is first needed, which is why the shown lambda tests for null before asking
    // for visibility.
    MCStartWindow::KeepFollowingDocuments(window);
    const auto shown = [&window] { return window != nullptr && window->isVisible(); };

    auto first = std::make_shared<MCNSDocument>();
    controller.addDocument(first);
    // Pending events run first, so a start window that was wrongly queued would already be up when
    // the check is made.
    shelltest::Drain();
    EXPECT_FALSE(shown()) << "a document is open";
    first->close();
    EXPECT_TRUE(shelltest::SpinUntil(shown)) << "the last document closed and no window is left";

    auto second = std::make_shared<MCNSDocument>();
    controller.addDocument(second);
    EXPECT_TRUE(shelltest::SpinUntil([&] { return !shown(); })) << "a document opened over the start window";
    second->close();
    EXPECT_TRUE(shelltest::SpinUntil(shown));

    // Quitting closes every document without bringing the window up.
    window->hide();
    // The application is made only now, since the part above needs just the document controller.
    // The window was hidden first, so if it is visible at the end, the quit brought it up.
    auto* app = new MCMarrowquillApp({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    app->AppLoaded();
    MCAppDelegate delegate;
    int quits = 0;
    delegate.SetQuitHook([&] { ++quits; });
    // A third document is open when terminate() is called, so quitting has to close a last
    // document, the very event that brought the window up earlier.
    auto third = std::make_shared<MCNSDocument>();
    controller.addDocument(third);
    shelltest::Drain();
    delegate.terminate();
    ASSERT_TRUE(shelltest::SpinUntil([&] { return quits == 1; }));
    // The hook may fire while events are still waiting. Draining once more gives a late request to
    // show the window its chance to fail the check.
    shelltest::Drain();
    EXPECT_TRUE(controller.documents().empty());
    EXPECT_FALSE(shown());
    MCDocumentController::DeleteShared();
}

} // namespace
