// The delegate: reopening behind one panel, What's New, the quit decision,
// shutdown, and the active document's proxy.
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCDocumentProxyObject.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A factory whose controller answers that it cannot close, which is what makes the delegate refuse
// a quit. The caller hands it to MQCollabFactory::SetInstance, which takes ownership.
std::unique_ptr<MQCollabFactory> RefusingCollabFactory()
{
    auto factory = std::make_unique<shelltest::FakeCollabFactory>();
    factory->controller.canClose = false;
    return factory;
}

class DelegateTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        // The hook stands in for the real quit, so a test can count quits and go on running
        // afterwards.
        delegate.SetQuitHook([this] { ++quits; });
        delegate.SetWhatsNewHook([this] { events.push_back("whats new"); });
        // Records two events per document, the path and then the panel's state at that moment.
        // Only a path ending in broken.mqx reports failure, which lets a test show that one failed
        // open does not stop the rest.
        delegate.SetOpener([this](const QString& path) {
            events.push_back("open " + path.toStdString());
            // The panel is up while documents open.
            events.push_back(delegate.progressPanel() && delegate.progressPanel()->isVisible() ? "panel up"
                                                                                                : "panel down");
            return !path.endsWith(QLatin1String("broken.mqx"));
        });
    }
    void TearDown() override
    {
        // A test may end with a refusing factory or a live application still installed, as the
        // refused quit does. Both are removed before the base fixture tears down, so the next test
        // starts without them.
        MQCollabFactory::DeleteInstance();
        MCApp::DeleteInstance();
        DesktopUser::TearDown();
    }

    // The application registers itself as MCApp's instance, so the returned pointer is not the
    // caller's to delete. It dangles once TearDown or a completed quit has deleted that instance.
    MCMarrowquillApp* MakeApp()
    {
        auto* app = new MCMarrowquillApp({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
        app->AppLoaded();
        return app;
    }

    MCAppDelegate delegate;
    std::vector<std::string> events;
    int quits = 0;
};

TEST_F(DelegateTest, DocumentsReopenInOrderBehindOnePanelAndWhatsNewComesAfterTheLast)
{
    MakeApp();
    shelltest::SignalCount finished(&delegate, &MCAppDelegate::reopenFinished);
    // The documents are queued before launching ends here; the recovery test further down uses the
    // opposite order. Both orders must give one panel and a single finish.
    delegate.reopenDocuments({"/s/one.mqx", "/s/broken.mqx", "/s/three.mqx"});
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shelltest::SpinUntil([&] { return finished.count() == 1; }));
    // Runs what is still queued after the finish signal, so that What's New has arrived and a
    // second finish signal would show in the count below.
    shelltest::Drain();
    EXPECT_EQ(events, (std::vector<std::string>{"open /s/one.mqx", "panel up", "open /s/broken.mqx", "panel up",
                                                "open /s/three.mqx", "panel up", "whats new"}));
    EXPECT_EQ(delegate.panelShowCount(), 1);
    EXPECT_EQ(delegate.reopenCount(), 0);
    EXPECT_FALSE(delegate.progressPanel()->isVisible());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(DelegateTest, WithNothingToReopenThePanelFlashesAndWhatsNewIsOffered)
{
    MakeApp();
    delegate.applicationDidFinishLaunching();
    shelltest::Drain();
    // The opener never ran, so no path and no panel state were recorded. A show count of 1
    // together with a hidden panel is how the flash is seen.
    EXPECT_EQ(events, (std::vector<std::string>{"whats new"}));
    EXPECT_EQ(delegate.panelShowCount(), 1);
    EXPECT_FALSE(delegate.progressPanel()->isVisible());
}

TEST_F(DelegateTest, TheListOfDocumentsToReopenKeepsAnyFileName)
{
    // A space, non-ASCII UTF-8 and a tab: names that a list split at white space or stored as
    // Latin-1 would not give back unchanged.
    const QStringList paths = {QStringLiteral("/home/w/My Script.mqx"), QString::fromUtf8("/home/w/\xE5\x8A\x87\xE6\x9C\xAC.mqx"),
                               QStringLiteral("/home/w/tab\there.mqx")};
    MCAppDelegate::RememberDocumentsToReopen(paths);
    EXPECT_EQ(MCAppDelegate::DocumentsToReopen(), paths);
    MCAppDelegate::RememberDocumentsToReopen({});
    EXPECT_TRUE(MCAppDelegate::DocumentsToReopen().isEmpty());
}

TEST_F(DelegateTest, TheQuitDecisionIsAlwaysAnsweredOnce)
{
    struct Case {
        const char* name;
        bool refuse;
        bool tracking;
        bool helperRunning;
        bool helperAnswers;
        bool expected;
        const char* log;
    };
    // The log column shows whether the helper was told to stop. In the refused case tracking is on
    // and the helper runs, yet the log stays empty: the sessions are asked first, and a refusal
    // leaves the helper alone.
    const Case cases[] = {
        {"plain", false, false, false, true, true, ""},
        {"a session refuses", true, true, true, true, false, ""},
        {"tracking off", false, false, true, true, true, ""},
        {"helper not running", false, true, false, true, true, ""},
        {"helper answers", false, true, true, true, true, "usage stop;"},
        {"helper never answers", false, true, true, false, true, "usage stop;"},
    };
    MakeApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        if (c.refuse)
            MQCollabFactory::SetInstance(RefusingCollabFactory());
        else
            MQCollabFactory::DeleteInstance();
        Services().trackingEnabled = c.tracking;
        Services().helperRunning = c.helperRunning;
        Services().answerStop = c.helperAnswers;
        // A list instead of a single flag, so that a callback run twice fails the comparison with
        // the one expected answer.
        std::vector<bool> answers;
        delegate.applicationShouldTerminate([&](bool yes) { answers.push_back(yes); });
        EXPECT_TRUE(answers.empty()); // decided later, from the event loop
        // The result is ignored on purpose: when the helper never answers, no answer can come yet
        // and the spin runs to its limit. The comparison further down does the checking.
        shelltest::SpinUntil([&] { return !answers.empty(); }, 1000);
        shelltest::Drain();
        if (Services().pendingReply) {
            // A helper that never answers: the quit waits for the services'
            // time-out, not for a wait of the delegate's own.
            EXPECT_TRUE(answers.empty());
            // The services kept the reply because answerStop is false. Calling it plays their
            // time-out, and only then does the delegate answer true.
            Services().pendingReply();
            Services().pendingReply = nullptr;
        }
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(DelegateTest, QuittingShutsTheApplicationDownInOrder)
{
    MakeApp();
    // Drops what launching logged, so the comparison below sees the shutdown alone: the speech
    // dialog goes before the navigator, and the application instance is gone by the time the quit
    // hook has run.
    log.clear();
    delegate.terminate();
    ASSERT_TRUE(shelltest::SpinUntil([&] { return quits == 1; }));
    EXPECT_EQ(log, "speech dialog gone;navigator gone;");
    EXPECT_EQ(MCApp::Instance(), nullptr);
    EXPECT_TRUE(delegate.isTerminating());
}

// Settings that cannot be written (a full disk; here the configuration
// folder is a file): the quit goes on and the writer is told once.
TEST_F(DelegateTest, QuittingWhereSettingsCannotBeWrittenTellsItOnce)
{
    MakeApp();
    MCDialogFactory::Install();
    std::vector<std::string> told;
    // The real dialog factory is installed, so the message is a real modal dialog. The hook keeps
    // its label texts and rejects it; without an answer the dialog would wait for a user and the
    // quit would not go on.
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        told.push_back(texts.join(" ").toStdString());
        dialog.reject();
    });
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    // A regular file in the folder's place makes a write below it fail for any user, even one whom
    // permission bits would not stop.
    std::filesystem::remove_all(config);
    std::ofstream(config) << "not a folder";

    delegate.terminate();
    ASSERT_TRUE(shelltest::SpinUntil([&] { return quits == 1; }));
    EXPECT_EQ(MCApp::Instance(), nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("The folder does not exist."), std::string::npos) << told[0];
    // The hook refers to the local list of messages, so it is taken away before that list goes out
    // of scope. Removing the file lets the configuration folder be made again.
    MCModalStack::SetAnswerHook({});
    MQDialogFactory::DeleteInstance();
    std::filesystem::remove(config);
}

TEST_F(DelegateTest, ARefusedQuitKeepsTheApplication)
{
    MCMarrowquillApp* app = MakeApp();
    MQCollabFactory::SetInstance(RefusingCollabFactory());
    delegate.terminate();
    // There is no event to wait for, since a refusal shows only in what does not happen. The queue
    // is emptied instead, and then the quit count, the instance and the terminating flag must all
    // be as before.
    shelltest::Drain();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(MCApp::Instance(), app);
    EXPECT_FALSE(delegate.isTerminating());
}

// The least that can be instantiated: the delegate test needs the document's identity, not its
// contents.
class PlatformDocument : public MCDocument {
public:
    void WriteToFile(MQFile&) override {}
    std::string GetNativeData() override { return {}; }
    int GetFileType() override { return 0; }
};

class CoreDocument : public MQDocument {
public:
    void Read(MQIStream&) override {}
    void Write(MQOStream&) override {}
    std::int32_t CountPages() override { return 1; }
};

TEST_F(DelegateTest, TheActiveDocumentIsClearedBeforeItsProxyGoes)
{
    MakeApp();
    PlatformDocument platform;
    CoreDocument core;
    // The front document is a core document, while the proxy hands out the platform document
    // attached to it. Without this link the proxy would have no platform document to name.
    core.AttachPlatformDocument(&platform);
    shelltest::SignalCount changed(&delegate, &MCAppDelegate::activeDocumentChanged);

    // Without a front document there is no active document.
    delegate.updateActiveDocument();
    EXPECT_EQ(delegate.activeDocument(), nullptr);
    EXPECT_EQ(changed.count(), 0);

    Services().frontDocument = &core;
    delegate.updateActiveDocument();
    MCDocumentProxyObject* proxy = delegate.activeDocument();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->document(), &platform);
    EXPECT_TRUE(proxy->available());
    EXPECT_TRUE(proxy->elements().isEmpty());
    EXPECT_FALSE(proxy->textPanelActive());
    delegate.updateActiveDocument(); // the same document: nothing changes
    EXPECT_EQ(changed.count(), 1);

    // Listens to the proxy itself, besides the delegate's signal. Releasing must reach both: the
    // delegate's count goes from 1 to 2, and holders of the proxy hear once that its document has
    // changed.
    shelltest::SignalCount proxyChanged(proxy, &MCDocumentProxyObject::documentChanged);
    Services().frontDocument = nullptr;
    delegate.ReleaseDocumentProxy(&platform);
    EXPECT_EQ(delegate.activeDocument(), nullptr);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(proxyChanged.count(), 1);
    delegate.ReleaseDocumentProxy(&platform); // already gone: nothing happens
    EXPECT_EQ(changed.count(), 2);
}

// As the program launches: launching ends, then the documents open at the
// last quit reopen. The work autosave kept of an earlier session is offered
// once they are all open, once, and What's New comes after it. What's New
// came first, before any document had reopened: the end of launching's own
// empty cycle stopped the progress while the reopens were still queued.
TEST_F(DelegateTest, RecoveryAndWhatsNewComeOnceAfterTheLastReopenedDocument)
{
    MakeApp();
    delegate.SetRecoveryHook([this] { events.push_back("recovery"); });
    shelltest::SignalCount finished(&delegate, &MCAppDelegate::reopenFinished);
    delegate.applicationDidFinishLaunching();
    delegate.reopenDocuments({"/s/one.mqx", "/s/two.mqx"});
    // A reopen count of 0 may also hold before any work has begun, so the finish signal is waited
    // for as well. The count of exactly 1 below then shows that the end of launching sent no
    // finish of its own.
    ASSERT_TRUE(shelltest::SpinUntil([&] { return delegate.reopenCount() == 0 && finished.count() > 0; }));
    shelltest::Drain();
    EXPECT_EQ(events, (std::vector<std::string>{"open /s/one.mqx", "panel up", "open /s/two.mqx", "panel up",
                                                "recovery", "whats new"}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(delegate.progressPanel()->isVisible());

    // Another cycle of the same launch offers no recovery again.
    events.clear();
    // The pair makes an empty reopen cycle by hand. It ends like a real one and so offers What's
    // New again, but recovery has already had its one turn in this launch.
    delegate.willReopenDocument();
    delegate.didReopenDocument();
    shelltest::Drain();
    EXPECT_EQ(events, std::vector<std::string>{"whats new"});
}

} // namespace

// The reopen progress panel only shows progress: once it has gone, the
// keyboard is with the window the writer types in, not with no window.
TEST_F(DelegateTest, TheProgressPanelGivesTheKeyboardBackToTheWritersWindow)
{
    MakeApp();
    QWidget writing;
    writing.resize(300, 200);
    writing.show();
    writing.activateWindow();
    // Activation comes through the event loop. Without this wait the window might not be active to
    // begin with, and the last check of each case would say nothing about the panel.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&writing));
    struct Case {
        const char* name;
        QStringList reopened;
    };
    const Case cases[] = {{"nothing to reopen: the panel flashes", {}},
                          {"two documents reopened", {"/s/one.mqx", "/s/two.mqx"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so its count starts at 0 and the wait for 1 cannot be met by
        // the case before.
        shelltest::SignalCount finished(&delegate, &MCAppDelegate::reopenFinished);
        if (!c.reopened.isEmpty())
            delegate.reopenDocuments(c.reopened);
        // With nothing to reopen this pair is the whole cycle, the flash. With two documents it
        // overlaps the queued reopens, and the cases still expect a single finish with the panel
        // hidden.
        delegate.willReopenDocument();
        delegate.didReopenDocument();
        ASSERT_TRUE(shelltest::SpinUntil([&] { return finished.count() == 1; }));
        shelltest::Drain();
        EXPECT_FALSE(delegate.progressPanel()->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &writing);
    }
}
