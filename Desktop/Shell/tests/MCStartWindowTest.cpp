// The start window: its menus, their states without a document factory,
// About, and closing it to quit.
#include "Desktop/Framework/MCApp.h"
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
    ASSERT_EQ(Titles(menus), (QStringList{"File", "Edit", "Help"}));
    EXPECT_EQ(Titles(menus[0]->menu()->actions()),
              (QStringList{"New", "New From Template\u2026", "Open\u2026", "Open Recent", "Quit"}));
    EXPECT_EQ(Titles(menus[1]->menu()->actions()), QStringList{"Preferences\u2026"});
    EXPECT_EQ(Titles(menus[2]->menu()->actions()), QStringList{"About Marrowquill"});

    // Without the document factory nothing can make or open a document yet.
    window.validateMenus();
    EXPECT_FALSE(window.newAction()->isEnabled());
    EXPECT_FALSE(window.openAction()->isEnabled());
    EXPECT_FALSE(window.fromTemplateAction()->isEnabled());
    EXPECT_FALSE(window.openRecentMenu()->isEnabled());
    EXPECT_TRUE(window.openRecentMenu()->isEmpty());
    EXPECT_FALSE(window.preferencesAction()->isEnabled());
    EXPECT_TRUE(window.quitAction()->isEnabled());
    EXPECT_TRUE(window.aboutAction()->isEnabled());
}

TEST_F(StartWindowTest, AboutShowsOneWindowWithTheVersion)
{
    MCMarrowquillApplication application;
    MCStartWindow window;
    window.aboutAction()->trigger();
    window.aboutAction()->trigger();
    int aboutWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<MCMarrowquillAboutDialog*>(widget); about && about->isVisible()) {
            ++aboutWindows;
            EXPECT_EQ(about->versionNumberField()->text().toStdString(), "10.0.0 Build 38");
        }
    EXPECT_EQ(aboutWindows, 1);
}

TEST_F(StartWindowTest, ClosingItQuits)
{
    auto* app = new MCMarrowquillApp({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    app->AppLoaded();
    MCAppDelegate delegate;
    int quits = 0;
    delegate.SetQuitHook([&] { ++quits; });
    MCStartWindow window;
    window.show();
    EXPECT_FALSE(window.close()); // the application decides, not the window
    ASSERT_TRUE(shelltest::SpinUntil([&] { return quits == 1; }));
    EXPECT_EQ(MCApp::Instance(), nullptr);
}

} // namespace
