// The desktop application object: the launching order, the arguments, the
// first-run step, the engine start-up and the application's commands.
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Foundation/MCPeriodicActionFactory.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Desktop/Editor/MCDisplayMgr.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Foundation/MCIdleTimer.h"
#include "Desktop/Framework/MCActionUIObject.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCRecoveryCopy.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCMarrowquillMain.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCSPSplitView.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace {

class RecordingEngine : public MCTelaDependancyMgr {
public:
    explicit RecordingEngine(std::string* log) : mLog(log) {}
    void Start() override { *mLog += "engine;"; }
    void Stop() override { *mLog += "engine stop;"; }

private:
    std::string* mLog;
};

class RecordingApp : public MCMarrowquillApp {
public:
    RecordingApp(std::vector<std::string> arguments, std::string* log)
        : MCMarrowquillApp(std::move(arguments), std::make_unique<RecordingEngine>(log)), mLog(log)
    {
    }

    void OnStart() override
    {
        *mLog += "start;";
        MCMarrowquillApp::OnStart();
    }
    void InstallCommandChannel() override
    {
        MCMarrowquillApp::InstallCommandChannel();
        *mLog += GetCommandChannel() ? "channel;" : "no channel;";
    }

private:
    std::string* mLog;
};

class MarrowquillAppTest : public shelltest::DesktopUser {};

// The program's dialogs, document factory and document controller while it
// lives, for the tests that open documents.
struct ProgramDocuments {
    ProgramDocuments()
    {
        MCDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        MCDocumentController::SetShared(std::make_unique<MCMarrowquillDocumentController>());
    }
    ProgramDocuments(const ProgramDocuments&) = delete;
    ProgramDocuments& operator=(const ProgramDocuments&) = delete;
    ~ProgramDocuments()
    {
        MCDocumentController::DeleteShared();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
    }
};

TEST_F(MarrowquillAppTest, LaunchingRunsEveryStepOnceInOrder)
{
    {
        RecordingApp app({"Marrowquill"}, &log);
        EXPECT_TRUE(app.IsStartingUp());
        app.AppLoaded();
        EXPECT_EQ(log, "engine;start;speech;smarttype;locale;migrate;channel;find;first run;display;navigator;"
                       "cleanup;check;usage start;");
        // Starting up until the end of launching: the launch's documents
        // are yet to open.
        EXPECT_TRUE(app.IsStartingUp());
        app.FinishLaunching();
        EXPECT_FALSE(app.IsStartingUp());
        EXPECT_TRUE(app.IsInitialized());
        EXPECT_EQ(app.GetSpeechEngine(), nullptr);
        ASSERT_NE(app.GetFindDialog(), nullptr);
        EXPECT_TRUE(app.GetFindDialog()->GetFindText().empty());
        log.clear();
        // A second pass starts neither the engine nor the application again.
        app.AppLoaded();
        EXPECT_EQ(log.find("engine;"), std::string::npos);
        EXPECT_EQ(log.rfind("smarttype;", 0), 0u);
        log.clear();
    }
    EXPECT_EQ(log, "navigator gone;engine stop;");
    bool indexed = false;
    MQPreference().GetBool(kPrefDidFirstRunIndex, indexed);
    EXPECT_TRUE(indexed);

    // The next launch skips the first-run step and the migration.
    log.clear();
    MQAppPrefs::Reset();
    RecordingApp again({"Marrowquill"}, &log);
    again.AppLoaded();
    EXPECT_EQ(log, "engine;start;speech;smarttype;locale;channel;find;display;navigator;cleanup;check;usage start;");
}

// Settings that cannot be written (a full disk; here the configuration
// folder is a file) keep no step of the launch from running.
TEST_F(MarrowquillAppTest, SettingsThatCannotBeWrittenDoNotStopTheLaunch)
{
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config);
    std::ofstream(config) << "not a folder";
    {
        RecordingApp app({"Marrowquill"}, &log);
        EXPECT_NO_THROW(app.AppLoaded());
        EXPECT_NE(log.find("first run;display;navigator;cleanup;check;usage start;"), std::string::npos) << log;
        EXPECT_TRUE(app.IsInitialized());
        app.FinishLaunching();
        EXPECT_FALSE(app.IsStartingUp());
    }
    std::filesystem::remove(config);
}

// The application is busy until it has loaded, and autosave counts only
// once it is not: left busy, autosave would never run.
TEST_F(MarrowquillAppTest, AutosaveCountsOnceTheApplicationHasLoaded)
{
    MQManualPeriodicActionFactory& timers = MQManualPeriodicActionFactory::Install();
    {
        RecordingApp app({"Marrowquill"}, &log);
        EXPECT_TRUE(app.IsBusy());
        app.AppLoaded();
        EXPECT_FALSE(app.IsBusy());
        MQAutoSaveMgr* autosave = app.GetAutoSaveMgr();
        ASSERT_NE(autosave, nullptr);
        MQManualPeriodicActionInvoker* timer = timers.FindInvoker(autosave);
        ASSERT_NE(timer, nullptr);
        timer->Fire();
        timer->Fire();
        EXPECT_EQ(autosave->GetSecondsCounted(), 2);
    }
    MCPeriodicActionFactory::Install();
}

TEST_F(MarrowquillAppTest, KeepsTheArgumentsVerbatim)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"Marrowquill"},
        {"Marrowquill", "--quit", "My Script.mqx", "", "\xC3\xA9t\xC3\xA9.mqx", "-platform", "offscreen"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.size());
        MCMarrowquillApp app(arguments, std::make_unique<RecordingEngine>(&log));
        EXPECT_EQ(app.GetArguments(), arguments);
        EXPECT_EQ(MCMarrowquillApp::GetApp(), &app);
        EXPECT_EQ(MQMarrowquillApp::GetApp(), &app);
    }
}

TEST_F(MarrowquillAppTest, LaunchFinishedFirstClearsTheStartingFlagAtTheEnd)
{
    RecordingApp app({"Marrowquill"}, &log);
    app.FinishLaunching();
    EXPECT_TRUE(app.IsStartingUp());
    app.AppLoaded();
    EXPECT_FALSE(app.IsStartingUp());
}

TEST_F(MarrowquillAppTest, WithoutARuntimeFolderTheApplicationRunsOnItsOwn)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    RecordingApp app({"Marrowquill"}, &log);
    app.AppLoaded();
    EXPECT_EQ(app.GetCommandChannel(), nullptr);
    EXPECT_NE(log.find("no channel;"), std::string::npos);
}

TEST_F(MarrowquillAppTest, TheEnginesOwnStartUpRuns)
{
    MCTelaDependancyMgr engine;
    engine.Start();
    ASSERT_NE(engine.GetGlobals(), nullptr);
    EXPECT_NE(engine.GetGlobals()->platform, nullptr);
    engine.Stop();
    EXPECT_EQ(engine.GetGlobals(), nullptr);
}

TEST_F(MarrowquillAppTest, ApplicationCommandsTakeTheirStates)
{
    RecordingApp app({"Marrowquill"}, &log);
    app.AppLoaded();
    MCMarrowquillApplication application;
    ASSERT_NE(application.GetIdleTimer(), nullptr);
    EXPECT_EQ(application.GetIdleTimer()->GetTimer()->interval(), 500);
    EXPECT_TRUE(application.GetIdleTimer()->GetTimer()->isActive());
    const struct {
        const char* name;
        int32_t command;
        bool storyMapShown;
        bool handled;
        bool enabled;
        const char* title;
    } cases[] = {
        {"find next without a find text", 1401, true, true, false, "Item"},
        {"spelling without an engine", 1410, true, true, false, "Item"},
        {"thesaurus without an engine", 1411, true, true, false, "Item"},
        {"story map shown", 1441, true, true, true, "Hide Story &Map"},
        {"story map hidden", 1441, false, true, true, "Show Story &Map"},
        {"home page", 1650, true, true, true, "Item"},
        {"command 1776", 1776, true, true, true, "Item"},
        {"help page left to the help menu", 1651, true, false, true, "Item"},
        {"someone else's command", 402, true, false, true, "Item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQAppPrefs::Get().SetStoryMapShown(c.storyMapShown);
        QAction action(QStringLiteral("Item"));
        MCSetTag(&action, c.command);
        EXPECT_EQ(application.updateCommand(MQCommandUIObject(new MCActionUIObject(&action))), c.handled);
        EXPECT_EQ(application.commandUpdated(), c.handled);
        EXPECT_EQ(action.isEnabled(), c.enabled);
        EXPECT_EQ(action.text().toStdString(), c.title);
    }
}

TEST_F(MarrowquillAppTest, TheNavigatorItemIsTitledByThePalette)
{
    RecordingApp app({"Marrowquill"}, &log);
    app.AppLoaded();
    MCNavigatorWindowFactory::Install();
    MCMarrowquillApplication application;
    QAction action(QStringLiteral("Item"));
    MCSetTag(&action, 1439);
    const auto update = [&] {
        EXPECT_TRUE(application.updateCommand(MQCommandUIObject(new MCActionUIObject(&action))));
        return action.isEnabled() ? action.text().toStdString() : std::string("disabled");
    };
    EXPECT_EQ(update(), "Show &Navigator");
    MQNavigator::GetInstance().GetNavigatorWindow()->Show();
    EXPECT_EQ(update(), "Hide &Navigator");
    MQNavigator::GetInstance().DestroyWindow();
    MQNavigatorWindowFactory::DeleteInstance();
    EXPECT_EQ(update(), "disabled");
}

// Every failed open tells the writer once, chosen in the Open panel or
// given on the command line. The panel told the document factory's own
// refusals twice, and the command line told nothing but those.
TEST_F(MarrowquillAppTest, AFailedOpenIsToldOnceFromThePanelAndTheCommandLine)
{
    const ProgramDocuments documents;
    MCMarrowquillApp app({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    const std::filesystem::path folder = Home().Path() / "scripts";
    std::filesystem::create_directories(folder / "Folder.mqx");
    std::ofstream(folder / "Pilot.mqx") << "not a script";
    std::ofstream(folder / "Draft.rtf") << "{\\rtf1}";
    std::ofstream(folder / "Page.html") << "<html/>";
    std::ofstream(folder / "Picture.png") << "PNG";
    // The factory's refusal names the file; its reason stands under it.
    const auto factorys = [](const char* name) {
        return "The document \u201c" + std::string(name) + "\u201d could not be opened.";
    };
    struct Case {
        const char* name;
        const char* file;
        std::string alert;
        bool inThePanel; // the panel cannot choose a folder or a missing file
    };
    const Case cases[] = {
        {"not a script", "Pilot.mqx", factorys("Pilot.mqx"), true},
        // Asked script or text, and the question cancelled: nothing more.
        {"RTF, the question cancelled", "Draft.rtf", "Open this RTF file as a script or as a text document?", true},
        {"a type the factory passes over", "Page.html", "The document \u201cPage.html\u201d could not be opened.", true},
        {"no document type", "Picture.png", "The document \u201cPicture.png\u201d could not be opened.", true},
        {"a folder", "Folder.mqx", "The document \u201cFolder.mqx\u201d could not be opened.", false},
        {"missing", "Gone.mqx", "The document \u201cGone.mqx\u201d could not be opened.", false},
    };
    for (const Case& c : cases) {
        for (const bool panel : {true, false}) {
            if (panel && !c.inThePanel)
                continue;
            SCOPED_TRACE(std::string(c.name) + (panel ? " in the panel" : " on the command line"));
            const QString path = QString::fromStdString((folder / c.file).native());
            std::vector<std::string> alerts;
            MCModalStack::SetAnswerHook([&](QDialog& dialog) {
                if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
                    chooser->selectFile(path);
                    static_cast<QDialog&>(*chooser).accept();
                    return;
                }
                if (auto* alert = qobject_cast<QMessageBox*>(&dialog))
                    alerts.push_back(alert->text().toStdString());
                dialog.reject();
            });
            if (panel)
                EXPECT_TRUE(MCDocumentController::sharedDocumentController().openDocument().empty());
            else
                app.OpenFilesOrDefault({path});
            MCModalStack::SetAnswerHook({});
            EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
            EXPECT_TRUE(MCDocumentController::sharedDocumentController().documents().empty());
        }
    }
}

// A new document that cannot be made from its template tells the writer
// once, and the program goes on without a document. It told nothing when
// the template was gone.
TEST_F(MarrowquillAppTest, ANewDocumentWithoutAUsableTemplateIsToldOnce)
{
    const ProgramDocuments documents;
    MCMarrowquillApp app({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    // The program's resources with a templates folder of the test's own.
    const std::filesystem::path resources = Home().Path() / "resources";
    const std::filesystem::path scripts = resources / "Data" / "Templates" / "Scripts";
    std::filesystem::create_directories(scripts);
    std::filesystem::create_directory_symlink(Resources() / "Data" / "Resources", resources / "Data" / "Resources");
    MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(resources));
    const std::filesystem::path screenplay = scripts / "Screenplay.mqxt";
    const std::string cannotMake = "A new document could not be made.\n"
                                   "The file \u201cScreenplay.mqxt\u201d could not be opened.";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string alert;
    };
    const Case cases[] = {
        {"no template", [] {}, cannotMake},
        {"a folder where the template goes", [&] { std::filesystem::create_directory(screenplay); }, cannotMake},
        {"a template that is no document", [&] { std::ofstream(screenplay) << "not a script"; },
         "The document \u201cScreenplay.mqxt\u201d could not be opened.\nIt is not a Marrowquill script."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(screenplay);
        c.prepare();
        std::vector<std::string> alerts;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            if (auto* alert = qobject_cast<QMessageBox*>(&dialog))
                alerts.push_back((alert->text() + "\n" + alert->informativeText()).toStdString());
            dialog.reject();
        });
        app.OpenDefaultDocument();
        MCModalStack::SetAnswerHook({});
        EXPECT_EQ(alerts, std::vector<std::string>{c.alert});
        EXPECT_TRUE(MCDocumentController::sharedDocumentController().documents().empty());
    }
}

TEST_F(MarrowquillAppTest, AboutIsOneWindowWithTheVersion)
{
    MCMarrowquillApplication application;
    MCMarrowquillAboutDialog* first = application.about();
    MCMarrowquillAboutDialog* second = application.about();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->versionNumberField()->text().toStdString(), "10.0.0 Build 38");
}

// The work autosave kept of scripts an earlier session ended without saving
// or closing is offered back in one alert once the launch has reopened its
// documents, and only once. Open brings each back untitled and modified,
// keeping its copy; Later and a cancelled Discard keep every copy for the
// next launch; a confirmed Discard removes them. A copy another running
// program keeps is never offered, and one that cannot be read is told and
// kept.
TEST_F(MarrowquillAppTest, WorkAutosaveKeptIsOfferedBackOnceAtLaunch)
{
    namespace fs = std::filesystem;
    const ProgramDocuments documents;
    MCTelaDependancyMgr engine;
    engine.Start();
    std::string script;
    {
        MQSPDocument blank;
        script = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
    }
    const fs::path folder = Home().Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Autosave";
    const auto copies = [&] {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found[entry.path().filename().native()] = MQTempFolder::Read(entry.path());
        return found;
    };
    // A session that ended without closing its scripts, and another copy of
    // the program, still running, that keeps one of its own.
    const std::map<std::string, std::string> leftOver = {
        {"Pilot.mqx", script}, {"Untitled.mqx", script}, {"Broken.mqx", "not a script"}};
    MCRecoveryCopy running;
    const auto lay = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, bytes] : leftOver)
            std::ofstream(folder / name, std::ios::binary) << bytes;
        running.Write("Theirs", "mqx", script);
    };
    auto everything = leftOver;
    everything["Theirs.mqx"] = script;
    const QString offer = "Marrowquill ended without closing 3 scripts. Autosave kept their unsaved work:\n"
                          "\u201cBroken\u201d\n\u201cPilot\u201d\n\u201cUntitled\u201d\n\n"
                          "Open brings them back as untitled scripts for you to save. Later keeps them for the next "
                          "time Marrowquill starts.";
    const QString sure = "Discard the unsaved work of these 3 scripts?\n"
                         "\u201cBroken\u201d\n\u201cPilot\u201d\n\u201cUntitled\u201d\n\n"
                         "You cannot undo this action.";
    const QString broken = "The autosaved work of \u201cBroken\u201d could not be opened.\n"
                           "The file is damaged: it holds no script Marrowquill can read.\n\n"
                           "It is kept as \u201cBroken.mqx\u201d in the folder \u201c" +
                           QString::fromStdString(folder.native()) + "\u201d.";
    struct Case {
        const char* name;
        std::vector<const char*> clicks;
        QStringList alerts;
        QStringList opened;
        bool kept;
    };
    const Case cases[] = {
        {"open", {"Open", "OK"}, {offer, broken}, {"Pilot", "Untitled"}, true},
        {"later", {"Later"}, {offer}, {}, true},
        {"discard, then not sure", {"Discard\u2026", "Cancel", "Later"}, {offer, sure, offer}, {}, true},
        {"discard", {"Discard\u2026", "Discard"}, {offer, sure}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lay();
        MCMarrowquillApp app({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
        MCAppDelegate delegate;
        delegate.SetWhatsNewHook({});
        QStringList alerts;
        QStringList buttons;
        std::size_t click = 0;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            alerts << box->text() + "\n" + box->informativeText();
            QStringList texts;
            for (QAbstractButton* button : box->buttons())
                texts << button->text();
            texts.sort();
            buttons << texts.join(",");
            for (QAbstractButton* button : box->buttons()) {
                if (click < c.clicks.size() && button->text() == c.clicks[click]) {
                    ++click;
                    button->click();
                    return;
                }
            }
            dialog.reject();
        });
        delegate.applicationDidFinishLaunching();
        shelltest::Drain();
        // A later reopen cycle of the same launch offers nothing again.
        delegate.reopenDocuments({});
        delegate.willReopenDocument();
        delegate.didReopenDocument();
        shelltest::Drain();
        MCModalStack::SetAnswerHook({});
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(click, c.clicks.size());
        if (!buttons.isEmpty()) {
            EXPECT_EQ(buttons.front(), "Discard\u2026,Later,Open");
        }
        QStringList opened;
        for (const auto& document : MCDocumentController::sharedDocumentController().documents()) {
            opened << document->displayName();
            EXPECT_TRUE(document->fileURL().isEmpty());
            EXPECT_TRUE(document->isDocumentEdited());
        }
        EXPECT_EQ(opened, c.opened);
        // The copies stay until the scripts are saved or let go; the other
        // program's always.
        EXPECT_EQ(copies(), c.kept ? everything : (std::map<std::string, std::string>{{"Theirs.mqx", script}}));
        if (!c.opened.isEmpty()) {
            // The scripts brought back hold their copies: a launch beside
            // this one is not offered them, only the unreadable one.
            EXPECT_EQ(MCRecoveryCopy::ClaimLeftOver().size(), 1u);
            MCModalStack::SetAnswerHook([](QDialog& dialog) {
                for (QAbstractButton* button : qobject_cast<QMessageBox*>(&dialog)->buttons()) {
                    if (button->text() == "Don't Save")
                        button->click();
                }
            });
            EXPECT_TRUE(MCDocumentController::sharedDocumentController().closeAllDocuments());
            MCModalStack::SetAnswerHook({});
            EXPECT_EQ(copies(), (std::map<std::string, std::string>{{"Broken.mqx", "not a script"},
                                                                    {"Theirs.mqx", script}}));
        }
    }
    running.Discard();
    // Nothing left over: no alert.
    fs::remove_all(folder);
    MCMarrowquillApp app({"Marrowquill"}, std::make_unique<shelltest::NoEngine>());
    int seen = 0;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        ++seen;
        dialog.reject();
    });
    app.OfferRecoveryCopies();
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(seen, 0);
    engine.Stop();
}

// A launch as the program's main runs it, with the display manager that
// learns which window is in front, and the scripts a writer opens.
class LaunchTest : public MarrowquillAppTest {
protected:
    void SetUp() override
    {
        MarrowquillAppTest::SetUp();
        MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
        MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
        engine.Start();
        documents.emplace();
        MQSPDocument blank;
        script = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        std::filesystem::create_directories(Folder());
        std::ofstream(Folder() / "Pilot.mqx", std::ios::binary) << script;
        std::ofstream(Folder() / "Broken.mqx") << "not a script";
    }
    void TearDown() override
    {
        app.reset();
        documents.reset();
        engine.Stop();
        MQDisplayMgr::DeleteInstance();
        MarrowquillAppTest::TearDown();
    }

    std::filesystem::path Folder() const { return Home().Path() / "scripts"; }
    QString PathOf(const char* name) const { return QString::fromStdString((Folder() / name).native()); }

    // The launch as main runs it; the windows shown have come to the front.
    void Launch(const MCLaunchRequest& request = {})
    {
        app.emplace();
        app->delegate.SetWhatsNewHook({});
        app->app.AppLoaded();
        MCOpenLaunchDocuments(app->app, app->delegate, request);
        shelltest::Drain();
    }
    static std::vector<std::string> OpenNames()
    {
        std::vector<std::string> names;
        for (const auto& document : MCDocumentController::sharedDocumentController().documents())
            names.push_back(document->displayName().toStdString());
        return names;
    }
    static MCNSDocument* Named(const QString& name)
    {
        for (const auto& document : MCDocumentController::sharedDocumentController().documents())
            if (document->displayName() == name)
                return document.get();
        return nullptr;
    }
    static void TypeInto(MCNSDocument& document, const QString& typed)
    {
        auto* controller = dynamic_cast<MCScriptWindowController*>(document.windowControllers().front());
        ASSERT_NE(controller, nullptr);
        auto* pane = dynamic_cast<MCScriptViewController*>(controller->GetScriptWindow()->splitView()->widget(0));
        ASSERT_NE(pane, nullptr);
        QTest::keyClicks(pane->GetScriptTextView(), typed);
        shelltest::Drain();
    }
    static void CloseAll()
    {
        MCModalStack::SetAnswerHook([](QDialog& dialog) {
            for (QAbstractButton* button : qobject_cast<QMessageBox*>(&dialog)->buttons())
                if (button->text() == "Don't Save")
                    button->click();
        });
        EXPECT_TRUE(MCDocumentController::sharedDocumentController().closeAllDocuments());
        MCModalStack::SetAnswerHook({});
    }

    struct Running {
        Running() : app({"Marrowquill"}, std::make_unique<shelltest::NoEngine>()) {}
        MCMarrowquillApp app;
        MCAppDelegate delegate;
    };
    MCTelaDependancyMgr engine;
    std::optional<ProgramDocuments> documents;
    std::optional<Running> app;
    std::string script;
};

// The untitled script the launch opens gives way to the first file the
// writer opens, however it comes (the Open panel, Open Recent, a later
// launch through the command channel), while untouched: one with a letter
// typed in or a file of its own stays; a second New leaves both, and a file
// that cannot be opened leaves it. The script opened is the active
// document. The launch's untitled script never gave way: starting up had
// ended before it was made, and the application had no active document.
// Opened from the panel over it, its window took the panel with it, freed
// a second time as it went out of scope.
TEST_F(LaunchTest, TheUntouchedUntitledScriptOfTheLaunchGivesWayToTheFileOpened)
{
    const auto panel = [this](const char* name) {
        MCModalStack::SetAnswerHook([path = PathOf(name)](QDialog& dialog) {
            if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
                chooser->selectFile(path);
                static_cast<QDialog&>(*chooser).accept();
                return;
            }
            dialog.reject();
        });
        MCMarrowquillApplication::RunApplicationCommand(MCShellCommands::kOpen);
        MCModalStack::SetAnswerHook({});
    };
    const auto recent = [this](const char* name) {
        ASSERT_NE(MCRecentOpenedMgr::Instance(), nullptr);
        MCRecentOpenedMgr::Instance()->OpenURL(QUrl::fromLocalFile(PathOf(name)));
    };
    // What the channel's handler runs for a file a later launch sends.
    const auto channel = [this](const char* name) { app->app.OpenFilesOrDefault({PathOf(name)}); };
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void(const char*)> open;
        const char* file;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"untouched, from the Open panel", [] {}, panel, "Pilot.mqx", {"Pilot.mqx"}},
        // The panel belongs to the window in front, which goes.
        {"untouched and in front, from the Open panel",
         [] {
             QWidget* untitled = Named("Untitled Screenplay")->windowControllers().front()->GetWindow();
             untitled->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(untitled));
             ASSERT_EQ(QApplication::activeWindow(), untitled);
         },
         panel, "Pilot.mqx", {"Pilot.mqx"}},
        {"untouched, from Open Recent", [] {}, recent, "Pilot.mqx", {"Pilot.mqx"}},
        {"untouched, sent by a later launch", [] {}, channel, "Pilot.mqx", {"Pilot.mqx"}},
        {"a letter typed in", [] { TypeInto(*Named("Untitled Screenplay"), "a"); }, panel, "Pilot.mqx",
         {"Untitled Screenplay", "Pilot.mqx"}},
        {"saved as a file",
         [this] {
             QString error;
             EXPECT_TRUE(Named("Untitled Screenplay")->saveToURL(QUrl::fromLocalFile(PathOf("Saved.mqx")),
                                                      MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation, &error))
                 << error.toStdString();
         },
         panel, "Pilot.mqx", {"Saved.mqx", "Pilot.mqx"}},
        {"a second New",
         [] {
             MCMarrowquillApplication::RunApplicationCommand(MCShellCommands::kNew);
             shelltest::Drain();
         },
         channel, "Pilot.mqx", {"Untitled Screenplay", "Untitled Screenplay 2", "Pilot.mqx"}},
        {"a file that cannot be opened", [] {}, recent, "Broken.mqx", {"Untitled Screenplay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        EXPECT_EQ(OpenNames(), std::vector<std::string>{"Untitled Screenplay"});
        c.before();
        MCModalStack::SetAnswerHook([](QDialog& dialog) { dialog.reject(); });
        c.open(c.file);
        MCModalStack::SetAnswerHook({});
        shelltest::Drain();
        EXPECT_EQ(OpenNames(), c.shown);
        MCNSDocument* front = Named(QString::fromStdString(c.shown.back()));
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(MCApp::Instance()->GetActiveDocument(), front->mcDocument());
        EXPECT_EQ(MQApp::Instance()->GetActiveDocument(), front->mcDocument()->GetDocument());
        CloseAll();
        app.reset();
    }
}

// The file's window takes the place and size the writer gave the window
// of the untitled script it replaces, unless the file keeps a window frame
// of its own. It came up where any new window goes.
TEST_F(LaunchTest, TheFileOpenedTakesTheUntitledWindowsPlace)
{
    const auto window = [](const char* name) -> QWidget* {
        MCNSDocument* document = Named(name);
        return document != nullptr && !document->windowControllers().empty()
                   ? document->windowControllers().front()->GetWindow()
                   : nullptr;
    };
    const QRect placed(60, 40, 500, 420);
    const QRect kept(200, 100, 480, 380);
    // A file that keeps its own frame.
    Launch();
    app->app.OpenFilesOrDefault({PathOf("Pilot.mqx")});
    shelltest::Drain();
    ASSERT_NE(window("Pilot.mqx"), nullptr);
    window("Pilot.mqx")->setGeometry(kept);
    QString error;
    ASSERT_TRUE(Named("Pilot.mqx")->saveToURL(QUrl::fromLocalFile(PathOf("Framed.mqx")), MQDocumentTypes::kMQX,
                                              MCNSDocument::kSaveAsOperation, &error))
        << error.toStdString();
    CloseAll();
    app.reset();

    struct Case {
        const char* name;
        const char* file;
        QRect frame;
    };
    const Case cases[] = {
        {"a file without a frame", "Pilot.mqx", placed},
        {"a file with its own frame", "Framed.mqx", kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        ASSERT_NE(window("Untitled Screenplay"), nullptr);
        window("Untitled Screenplay")->setGeometry(placed);
        app->app.OpenFilesOrDefault({PathOf(c.file)});
        shelltest::Drain();
        EXPECT_EQ(OpenNames(), std::vector<std::string>{c.file});
        ASSERT_NE(window(c.file), nullptr);
        EXPECT_EQ(window(c.file)->geometry(), c.frame);
        CloseAll();
        app.reset();
    }
}

// A launch given files, or reopening the scripts open at the last quit,
// makes no untitled script at all.
TEST_F(LaunchTest, ALaunchWithScriptsToOpenMakesNoUntitledScript)
{
    struct Case {
        const char* name;
        QStringList files;
        QStringList reopen;
    };
    const Case cases[] = {
        {"a file given", {PathOf("Pilot.mqx")}, {}},
        {"the scripts of the last quit", {}, {PathOf("Pilot.mqx")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCAppDelegate::RememberDocumentsToReopen(c.reopen);
        std::vector<std::string> seen;
        MCDocumentController::sharedDocumentController().SetDocumentsChangedHandler([&seen] {
            for (const std::string& name : OpenNames())
                seen.push_back(name);
        });
        MCLaunchRequest request;
        request.files = c.files;
        Launch(request);
        shelltest::SpinUntil([] { return !OpenNames().empty(); });
        shelltest::Drain();
        MCDocumentController::sharedDocumentController().SetDocumentsChangedHandler({});
        EXPECT_EQ(OpenNames(), std::vector<std::string>{"Pilot.mqx"});
        EXPECT_EQ(seen, std::vector<std::string>{"Pilot.mqx"});
        EXPECT_FALSE(app->app.IsStartingUp());
        CloseAll();
        app.reset();
    }
    MCAppDelegate::RememberDocumentsToReopen({});
}

// The work autosave kept, brought back at launch, takes the place of the
// untitled script the launch opened, unless the writer typed in that one
// while the offer was up.
TEST_F(LaunchTest, WorkBroughtBackAtLaunchTakesTheUntitledScriptsPlace)
{
    const std::filesystem::path autosave = Home().Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Autosave";
    struct Case {
        const char* name;
        const char* copy;
        bool typeFirst;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"untouched", "Lost.mqx", false, {"Lost"}},
        {"typed in while the offer is up", "Lost.mqx", true, {"Untitled Screenplay", "Lost"}},
        // The copy of a script never saved is named as the launch's own.
        {"an untitled script's copy", "Untitled Screenplay.mqx", false, {"Untitled Screenplay"}},
        {"an untitled script's copy, typed in while the offer is up", "Untitled Screenplay.mqx", true,
         {"Untitled Screenplay", "Untitled Screenplay 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(autosave);
        std::ofstream(autosave / c.copy, std::ios::binary) << script;
        int offers = 0;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            ++offers;
            if (c.typeFirst)
                TypeInto(*Named("Untitled Screenplay"), "a");
            for (QAbstractButton* button : box->buttons())
                if (button->text() == "Open")
                    button->click();
        });
        Launch();
        shelltest::Drain();
        MCModalStack::SetAnswerHook({});
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(OpenNames(), c.shown);
        CloseAll();
        app.reset();
    }
}

} // namespace
