// Windows over widgets: frames, minimising, states, owned windows with
// tagged views, and the wait cursor.
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Framework/MQWaitCursor.h"
#include "Common/Framework/MQWindowState.h"
#include "Desktop/Foundation/MCPreferencesFactory.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Framework/MCNSWindow.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Framework/MCWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

TEST(MCWindowTest, TheFrameRoundTripsAndTheTitleIsMacRoman)
{
    QWidget widget;
    widget.setWindowTitle(QString::fromUtf8("Caf\u00e9 Scene"));
    MCWindow window(&widget);
    window.SetFrame(MQRect(100, 120, 640, 480));
    EXPECT_EQ(window.GetFrame(), MQRect(100, 120, 640, 480));
    EXPECT_EQ(window.GetTitle(), MQString("Caf\x8E Scene"));
    window.SetTitle("Pilot");
    EXPECT_EQ(widget.windowTitle(), "Pilot");
    EXPECT_TRUE(window.GetContentFrame().IsEmpty());
    // Qt's mark of unsaved changes is no part of the title; a doubled one is a written "[*]".
    widget.setWindowTitle(QStringLiteral("Pilot.mqx[*]"));
    EXPECT_EQ(window.GetTitle(), MQString("Pilot.mqx"));
    widget.setWindowTitle(QStringLiteral("Act [*][*] One[*]"));
    EXPECT_EQ(window.GetTitle(), MQString("Act [*] One"));

    window.Show();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.GetWindowState(), MQWindowState(MQRect(100, 120, 640, 480), MQWindowState::kNormal, true));
    window.Hide();
    EXPECT_FALSE(window.IsVisible());
}

TEST(MCWindowTest, StatesRestoreTheFrameThenTheMode)
{
    QWidget widget;
    MCWindow window(&widget);
    window.SetWindowState(MQWindowState(MQRect(10, 20, 300, 200), MQWindowState::kMinimized, true));
    EXPECT_EQ(window.GetFrame(), MQRect(10, 20, 300, 200));
    EXPECT_EQ(window.GetMode(), MQWindowState::kMinimized);

    window.SetWindowState(MQWindowState(MQRect(30, 40, 310, 210), MQWindowState::kNormal, false));
    EXPECT_EQ(window.GetMode(), MQWindowState::kNormal);
    EXPECT_EQ(window.GetFrame(), MQRect(30, 40, 310, 210));

    window.SetWindowState(MQWindowState(MQRect(1, 1, 50, 50), MQWindowState::kNoState, true));
    EXPECT_EQ(window.GetFrame(), MQRect(30, 40, 310, 210));
    EXPECT_EQ(window.GetMode(), MQWindowState::kNormal);
    // Modes other than the three change nothing.
    window.SetMode(7);
    EXPECT_EQ(window.GetMode(), MQWindowState::kNormal);
}

// A maximised window is saved with the frame it goes back to, and a state
// read later maximises a window of that frame or brings it back to a new
// normal frame. Maximised windows read as normal ones covering the screen.
TEST(MCWindowTest, AMaximizedStateKeepsTheFrameTheWindowGoesBackTo)
{
    QWidget widget;
    MCWindow window(&widget);
    const MQRect normal(30, 40, 310, 210);
    window.SetWindowState(MQWindowState(normal, MQWindowState::kMaximized, true));
    window.Show();
    QApplication::processEvents();
    EXPECT_TRUE(widget.isMaximized());
    EXPECT_EQ(window.GetMode(), MQWindowState::kMaximized);
    EXPECT_EQ(window.GetWindowState(), MQWindowState(normal, MQWindowState::kMaximized, true));

    const MQRect moved(50, 60, 320, 220);
    window.SetWindowState(MQWindowState(moved, MQWindowState::kNormal, true));
    QApplication::processEvents();
    EXPECT_FALSE(widget.isMaximized());
    EXPECT_EQ(window.GetWindowState(), MQWindowState(moved, MQWindowState::kNormal, true));

    widget.showFullScreen();
    QApplication::processEvents();
    EXPECT_EQ(window.GetWindowState().GetFrame(), moved);
}

// A full-screen window is saved with the frame it comes back to and a
// state read later fills the screen again over that frame; a normal state
// brings it out of full screen. It was saved as a normal window and came
// back as one.
TEST(MCWindowTest, AFullScreenStateFillsTheScreenAgainOverItsFrame)
{
    QWidget widget;
    MCWindow window(&widget);
    const MQRect normal(30, 40, 310, 210);
    window.SetFrame(normal);
    window.Show();
    widget.showFullScreen();
    QApplication::processEvents();
    const MQWindowState saved = window.GetWindowState();
    EXPECT_TRUE(saved.GetFullScreen());
    EXPECT_EQ(saved.GetFrame(), normal);
    EXPECT_EQ(saved.GetMode(), MQWindowState::kNormal);

    QWidget reopenedWidget;
    MCWindow reopened(&reopenedWidget);
    reopened.SetWindowState(saved);
    reopened.Show();
    QApplication::processEvents();
    EXPECT_TRUE(reopenedWidget.isFullScreen());
    EXPECT_EQ(reopened.GetWindowState(), saved);
    reopened.SetWindowState(MQWindowState(normal, MQWindowState::kNormal, true));
    QApplication::processEvents();
    EXPECT_FALSE(reopenedWidget.isFullScreen());
    EXPECT_EQ(reopened.GetFrame(), normal);
    EXPECT_FALSE(reopened.GetWindowState().GetFullScreen());
}

TEST(MCWindowTest, AWindowWithoutWidgetAnswersEmpty)
{
    MCWindow window;
    window.Show();
    window.SetFrame(MQRect(1, 2, 3, 4));
    window.SetMode(MQWindowState::kMinimized);
    EXPECT_TRUE(window.GetWindowState().GetFrame().IsEmpty());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.GetTitle(), MQString());
    EXPECT_EQ(window.GetMode(), MQWindowState::kNormal);

    QPointer<QWidget> gone = new QWidget;
    MCWindow dangling(gone);
    delete gone.data();
    EXPECT_EQ(dangling.GetNSWindow(), nullptr);
    EXPECT_TRUE(dangling.GetFrame().IsEmpty());
}

std::unique_ptr<QWidget> MakePalette()
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* label = new QLabel("Scenes", window.get());
    auto* field = new QLineEdit(window.get());
    auto* button = new QPushButton("Go", window.get());
    MCSetTag(label, 1);
    MCSetTag(field, 2);
    MCSetTag(button, 3);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(button);
    window->setGeometry(50, 60, 200, 150);
    return window;
}

// Owned windows keep their frames in a preference folder of the test's own.
class MCNSWindowTest : public preftest::ConfigFolderFixture {
protected:
    void SetUp() override
    {
        ConfigFolderFixture::SetUp();
        MCPreferencesFactory::Install();
    }
};

TEST_F(MCNSWindowTest, ViewsAreReachedByTag)
{
    MCNSWindow palette("Navigator", MakePalette());
    EXPECT_EQ(palette.GetInitialFrame(), MQRect(50, 60, 200, 150));
    palette.SetTextOfView("Caf\x8E", 2);
    EXPECT_EQ(static_cast<QLineEdit*>(palette.GetViewWithTag(2))->text(), QString::fromUtf8("Café"));
    EXPECT_EQ(palette.GetTextOfView(2), MQString("Caf\x8E"));
    EXPECT_EQ(palette.GetTextOfView(1), MQString("Scenes"));
    EXPECT_EQ(palette.GetTextOfView(9), MQString());
    palette.DisableView(3);
    EXPECT_FALSE(palette.GetViewWithTag(3)->isEnabled());
    palette.EnableView(3);
    EXPECT_TRUE(palette.GetViewWithTag(3)->isEnabled());

    palette.Show();
    EXPECT_TRUE(palette.IsVisible());
    palette.SetFrame(MQRect(70, 80, 220, 160));
    EXPECT_EQ(palette.GetFrame(), MQRect(70, 80, 220, 160));
    EXPECT_EQ(palette.GetInitialFrame(), MQRect(50, 60, 200, 150));
    palette.Hide();
    EXPECT_FALSE(palette.IsVisible());
}

// A frame is stored as the window hides and as its handle goes; when the
// store cannot be written (a full disk, a folder gone) the window still
// hides and goes, and nothing escapes into the event loop.
TEST_F(MCNSWindowTest, AFrameThatCannotBeStoredStillLetsTheWindowGo)
{
    std::filesystem::remove_all(Folder());
    std::ofstream(Folder()) << "not a folder";
    QPointer<QWidget> window;
    {
        std::unique_ptr<QWidget> made = MakePalette();
        window = made.get();
        MCNSWindow palette("Navigator", std::move(made));
        palette.Show();
        EXPECT_NO_THROW(palette.Hide());
        EXPECT_FALSE(palette.IsVisible());
        palette.Show();
    }
    EXPECT_TRUE(window.isNull());
    std::filesystem::remove(Folder());
    std::filesystem::create_directories(Folder());
}

TEST_F(MCNSWindowTest, TheHandleOwnsItsWindow)
{
    QPointer<QWidget> window;
    {
        std::unique_ptr<QWidget> made = MakePalette();
        window = made.get();
        MCNSWindow palette("Navigator", std::move(made));
        palette.Show();
    }
    EXPECT_TRUE(window.isNull());

    MCNSWindow none("Empty", nullptr);
    EXPECT_TRUE(none.GetInitialFrame().IsEmpty());
    EXPECT_EQ(none.GetViewWithTag(1), nullptr);
    EXPECT_FALSE(none.IsVisible());
}

TEST_F(MCNSWindowTest, TheFrameIsKeptBetweenRunsByName)
{
    {
        MCNSWindow palette("Navigator", MakePalette());
        palette.Show();
        palette.SetFrame(MQRect(300, 200, 420, 380));
    }
    MQRect stored;
    MQPreference().GetWindowFrame("Window Frame Navigator", stored);
    EXPECT_EQ(stored, MQRect(300, 200, 420, 380));

    // The next run's window takes the stored frame, not the one it was made with.
    MCNSWindow again("Navigator", MakePalette());
    EXPECT_EQ(again.GetInitialFrame(), MQRect(50, 60, 200, 150));
    EXPECT_EQ(again.GetFrame(), MQRect(300, 200, 420, 380));
    // Hiding stores the frame as well.
    again.Show();
    again.SetFrame(MQRect(310, 210, 430, 390));
    again.Hide();
    MQPreference().GetWindowFrame("Window Frame Navigator", stored);
    EXPECT_EQ(stored, MQRect(310, 210, 430, 390));

    // Another name has a frame of its own; no name keeps nothing.
    MCNSWindow other("Chat", MakePalette());
    EXPECT_EQ(other.GetFrame(), MQRect(50, 60, 200, 150));
    {
        MCNSWindow unnamed("", MakePalette());
    }
    EXPECT_FALSE(MQPreference().HasKey("Window Frame "));
}

TEST(MCWaitCursorTest, GuardsShowTheWaitCursorWhileTheyLive)
{
    MCInstallFrameworkServices();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        MQWaitCursor outer;
        MQWaitCursor inner;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
