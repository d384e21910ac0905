// The display manager follows the window notifications and answers for the
// front window; document windows keep their frames on the screen.
#include "Desktop/Editor/MCDisplayMgr.h"
#include "Desktop/Editor/MCDocumentWindow.h"

#include "Common/Editor/MQTextDisplay.h"

#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCGraphicsFactory.h"

#include "Common/Framework/MQGraphics.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives a display manager with posted notifications and widget events, and checks its answers
// along with how often it reports a change of the active document. The fixture subscribes a fresh
// manager for each test, while a counter listens on the same shared notification center. Test
// windows bundle a widget, a core document, its platform part and a document window, and can act
// out activation, deactivation and closing. The last two tests need no manager: they check how
// window frames are fitted to a screen, first on fixed numbers, then on the real primary screen.
class ChangeCounter : public MQObserver {
public:
    ChangeCounter()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kActiveDocumentChanged),
                                                        nullptr);
    }
    void Notify(const MQNotification&) override { ++changes; }
    int changes = 0;
};

// The platform part of a text-engine document, without a file.
class TextDocument : public MCDocument {
public:
    explicit TextDocument(std::shared_ptr<MQTelaDocument> core = nullptr)
    {
        // Without a core the base is left as it starts; the frame test at the end makes its
        // document that way.
        if (core)
            SetDocument(std::move(core));
    }
    void WriteToFile(MQFile&) override {}
    std::string GetNativeData() override { return {}; }
    int GetFileType() override { return 6; }
};

// A document window over its own widget and a text-engine document.
struct TestWindow {
    TestWindow() : core(std::make_shared<MQTelaDocument>()), document(core), window(&widget, &document) {}
    void Activate()
    {
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWindowActivated,
                                                             static_cast<MQSubject*>(&window));
    }
    // Goes through the window's own handler instead of posting by hand, so the test also covers
    // what the window sends.
    void Deactivate() { window.WindowDidResignKey(); }
    void Close()
    {
        // The subject is the core document, not the window, so the manager has to tell from the
        // document whether its front window is the one concerned.
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentClosed,
                                                             static_cast<MQSubject*>(core.get()));
    }

    // The order matters: the window takes pointers to the widget and the document, so both are
    // built before it and destroyed after it.
    QWidget widget;
    std::shared_ptr<MQTelaDocument> core;
    TextDocument document;
    MCDocumentWindow window;
};

class DisplayMgrTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
    void SetUp() override { manager.Subscribe(MQNotificationCenter::GetInstance()); }

    MCDisplayMgr manager;
    // The fixture is built anew for each test, so the count starts at 0 and the expected numbers
    // are totals for one test.
    ChangeCounter counter;
};

TEST_F(DisplayMgrTest, ActivationMovesTheFrontWindowAndReportsEachChangeOnce)
{
    TestWindow a;
    TestWindow b;
    a.Activate();
    b.Activate();
    // Two different windows came to the front, so two changes; activating b again below leaves the
    // count at 2.
    EXPECT_EQ(counter.changes, 2);
    b.Activate();
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(manager.GetActiveDocumentWindow(), &b.window);
    // The front document is the text engine's core object, while the active document is the
    // platform object wrapped around it.
    EXPECT_EQ(manager.GetFrontDocument(), b.core.get());
    EXPECT_EQ(manager.GetFrontDocumentShared(), b.core);
    EXPECT_EQ(manager.GetActiveDocument(), &b.document);

    // Another window's deactivation changes nothing.
    a.Deactivate();
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(manager.GetActiveDocumentWindow(), &b.window);

    b.Deactivate();
    // Losing the front window without a successor is a change too, the third after the two
    // activations.
    EXPECT_EQ(counter.changes, 3);
    EXPECT_EQ(manager.GetActiveDocumentWindow(), nullptr);
}

TEST_F(DisplayMgrTest, ClosingTheFrontDocumentClearsTheFrontWindowOnly)
{
    TestWindow a;
    TestWindow b;
    b.Activate();
    // Window a was never in front, so its closing must leave b in place and the count at 1;
    // closing b then makes it 2.
    a.Close();
    EXPECT_EQ(manager.GetActiveDocumentWindow(), &b.window);
    EXPECT_EQ(counter.changes, 1);
    b.Close();
    EXPECT_EQ(manager.GetActiveDocumentWindow(), nullptr);
    EXPECT_EQ(counter.changes, 2);
}

TEST_F(DisplayMgrTest, WhileTheFrontWindowClosesEveryQueryAnswersNull)
{
    TestWindow a;
    a.Activate();
    // Setting the flag posts no change: the count is still 1 at the end. The null answers come
    // from the queries looking at the flag, not from the manager dropping the window.
    a.window.SetClosing(true);
    EXPECT_EQ(manager.GetActiveDocumentWindow(), nullptr);
    EXPECT_EQ(manager.GetActiveDocument(), nullptr);
    EXPECT_EQ(manager.GetFrontDocument(), nullptr);
    EXPECT_EQ(manager.GetFrontDocumentShared(), nullptr);
    EXPECT_EQ(manager.GetActiveTextDisplay(), nullptr);
    EXPECT_EQ(manager.GetActiveDisplayPane(), nullptr);
    EXPECT_FALSE(manager.IsScriptWindowActive());

    // The manager still holds the window: activating it again is no change.
    a.window.SetClosing(false);
    a.Activate();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(manager.GetFrontDocument(), a.core.get());
}

TEST_F(DisplayMgrTest, TheWindowsActivationAndItsControllersCloseReachTheManager)
{
    auto widget = std::make_unique<QWidget>();
    // The move below empties the unique pointer, so the raw one is kept to reach the widget, which
    // the controller then owns. The controller is declared before the window and so outlives it.
    QWidget* shown = widget.get();
    MCDocumentWindowController controller(std::move(widget));
    auto core = std::make_shared<MQTelaDocument>();
    TextDocument document(core);
    MCDocumentWindow window(shown, &document);
    EXPECT_EQ(MCDocumentWindowController::ForWindow(shown), &controller);
    EXPECT_FALSE(window.IsClosing());

    // The widget's own activation posts "document window activated".
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers before it returns, so the manager can be asked on the next line without
    // running an event loop.
    QCoreApplication::sendEvent(shown, &activate);
    EXPECT_EQ(manager.GetActiveDocumentWindow(), &window);
    EXPECT_EQ(manager.GetFrontDocument(), core.get());
    EXPECT_EQ(counter.changes, 1);

    // Once the controller closes, the window is no longer the front one.
    controller.WindowWillClose();
    EXPECT_TRUE(controller.IsClosing());
    // Nobody set the flag on the window itself: its answer follows the controller of its widget.
    EXPECT_TRUE(window.IsClosing());
    EXPECT_EQ(manager.GetActiveDocumentWindow(), nullptr);
    EXPECT_EQ(manager.GetFrontDocument(), nullptr);
    EXPECT_EQ(MCDocumentWindowController::ForWindow(nullptr), nullptr);
}

TEST_F(DisplayMgrTest, ADestroyedWindowIsLetGo)
{
    {
        TestWindow a;
        a.Activate();
    }
    EXPECT_EQ(manager.GetActiveDocumentWindow(), nullptr);
    // One change for the activation and one for the destruction at the end of the inner scope,
    // with no closing or deactivation acted out in between.
    EXPECT_EQ(counter.changes, 2);
}

TEST(DocumentWindowTest, FramesKeepToTheVisibleFrameOfTheScreen)
{
    // The visible area spans x 0 to 1440 and y 25 to 900; the strip above y 25 is outside it.
    const MQRect visible(0, 25, 1440, 875);
    struct Case {
        const char* name;
        MQRect frame;
        MQRect expected;
    };
    // A frame with a fair part on the screen is cut: from x 1000, 800 wide, 440 remain before
    // 1440. One that is off, or shows a mere 40 as in the last row, keeps its size and moves: 1440
    // - 800 = 640. Its y of 300 stays, since 300 + 600 just reaches 900. Size is capped at 1440 by
    // 875 before moving.
    const std::vector<Case> cases{
        {"inside stays", MQRect(100, 100, 800, 600), MQRect(100, 100, 800, 600)},
        {"larger than the screen is cut to it", MQRect(-50, 0, 2000, 1200), visible},
        {"partly off keeps the part on the screen", MQRect(1000, 200, 800, 600), MQRect(1000, 200, 440, 600)},
        {"wholly off (a screen gone) is moved on", MQRect(2000, 300, 800, 600), MQRect(640, 300, 800, 600)},
        {"wholly off and too large is moved on and capped", MQRect(-3000, -2000, 1600, 1000), visible},
        {"a sliver left on the screen is moved on", MQRect(1400, 200, 800, 600), MQRect(640, 200, 800, 600)},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, as the rows share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MCDocumentWindow::FrameOnScreen(c.frame, visible), c.expected);
    }
}

TEST(DocumentWindowTest, SetFrameClipsToTheAvailableGeometryAndUnclippedKeeps)
{
    // A plain TEST gets no suite setup from the fixture above, so the graphics factory is
    // installed here.
    MCGraphicsFactory::Install();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const MQRect screen(available.x(), available.y(), available.width(), available.height());
    QWidget widget;
    TextDocument document;
    MCDocumentWindow window(&widget, &document);

    // Starts at the screen's corner at twice its size, so both dimensions have to shrink. The
    // checks are upper bounds because the real screen differs between machines.
    window.SetFrame(MQRect(screen.origin.x, screen.origin.y, screen.size.width * 2, screen.size.height * 2));
    const MQRect clipped = window.GetFrame();
    EXPECT_LE(clipped.size.width, screen.size.width);
    EXPECT_LE(clipped.size.height, screen.size.height);

    // Starting 5000 past the right edge leaves no part on the screen, so the frame must be moved
    // with its 400 by 300 intact, not cut.
    window.SetFrame(MQRect(screen.origin.x + screen.size.width + 5000, screen.origin.y, 400, 300));
    const MQRect movedOn = window.GetFrame();
    EXPECT_EQ(movedOn.size.width, 400);
    EXPECT_EQ(movedOn.size.height, 300);
    EXPECT_LE(movedOn.origin.x + movedOn.size.width, screen.origin.x + screen.size.width);

    // Exceeds the screen in both directions, so clipping either one would show up in the sizes
    // below.
    const MQRect large(10, 20, screen.size.width + 300, screen.size.height + 200);
    window.SetFrameUnclipped(large);
    EXPECT_EQ(window.GetFrame().size.width, large.size.width);
    EXPECT_EQ(window.GetFrame().size.height, large.size.height);
}

} // namespace
