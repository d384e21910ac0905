// The desktop application object: the launching order, the arguments, the
// first-run step, the engine start-up and the application's commands.
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Foundation/MCPeriodicActionFactory.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Desktop/Foundation/MCIdleTimer.h"
#include "Desktop/Framework/MCActionUIObject.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCRecoveryCopy.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "TelaText/Engine/TeMemGlobals.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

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
    const std::string factorys = "The document could not be opened.";
    struct Case {
        const char* name;
        const char* file;
        std::string alert;
        bool inThePanel; // the panel cannot choose a folder or a missing file
    };
    const Case cases[] = {
        {"not a script", "Pilot.mqx", factorys, true},
        {"a type no reader takes yet", "Draft.rtf", factorys, true},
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
         "The document could not be opened.\n"},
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

} // namespace
