// The title page window, the text document window, the user transformer
// and what the application installs for script typing at start-up.
#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptDialogCommands.h"
#include "Common/ScriptDocuments/MQWritingToolsCommands.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Editor/MCDocumentWindow.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Framework/MCActionUIObject.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCSPSplitView.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/MCTextWindow.h"
#include "Desktop/Shell/MCTitlePageWindow.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fixture for the window tests. SetUp installs the process-wide pieces the windows depend on and
// TearDown removes them again. In between, a test opens documents from the serialised blank script
// or blank text and reaches through the window controllers to the text underneath. Documents
// opened with Open stay in a list, so TearDown can close them even when an assertion ends the test
// early.
class ShellWindowsTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything installed below lives
        // inside its lifetime.
        DesktopUser::SetUp();
        engine.Start();
        MCClipboard::Install();
        MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        // The recorder writes into the events member, so the sender has to be deleted in TearDown,
        // before that vector is destroyed with the fixture.
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
        MQSPDocument blank;
        blank.SetTemplateOut(true);
        // The blank documents are serialised rather than shared, so each Open parses a fresh
        // document and no edit can carry over to another one.
        scriptBytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        MQRTDocument text;
        textBytes = MQXMLDocumentFactory::Get().CreateForDocument(text)->WriteToMemory();
        // The menu is a single instance shared by the tests in this process. Each test starts with
        // its items enabled, whatever an earlier validation left behind.
        for (QAction* item : MCMainMenu::Instance().Actions())
            item->setEnabled(true);
    }
    void TearDown() override
    {
        // Closing comes before the list is cleared, so each document is still owned while its
        // windows close. A test that closed its document and cleared the list itself simply leaves
        // nothing to do here.
        for (const auto& document : documents)
            document->close();
        documents.clear();
        // Windows are destroyed by queued work after their close. It has to run here, while the
        // usage sender, the factories, the clipboard and the engine still exist.
        shelltest::Drain();
        MQUsageEventSender::DeleteInstance();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClipboardImp::DeleteInstance();
        engine.Stop();
        DesktopUser::TearDown();
    }

    // Reads the bytes as the given type, makes the windows and keeps a shared reference in the
    // list. A failed read is reported with its error text but does not stop the test, because a
    // function that returns a value cannot use the ASSERT macros.
    std::shared_ptr<MCMarrowquillDocument> Open(const std::string& bytes, const char* type)
    {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        EXPECT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), type, &error)) << error.toStdString();
        document->makeWindowControllers();
        documents.push_back(document);
        return document;
    }
    // For script documents only: the cast result is dereferenced unchecked, and a text document
    // holds an MCRTDocument instead, for which the cast gives null.
    static MCSPDocument& Script(MCNSDocument& document) { return *dynamic_cast<MCSPDocument*>(document.mcDocument()); }
    static MQSPDocument& Core(MCNSDocument& document) { return *Script(document).GetSPDocument(); }
    // A default range specification covers the whole text, so the result can be compared from
    // offset 0.
    static std::string Content(const MQTelaText& text)
    {
        return text.GetText(MQDocumentRangeSpec(), false, false).str();
    }
    // The view that receives the key clicks. It is reached through the live controller, so it must
    // be fetched again after the window is closed and reopened.
    static MCTelaTextView* TitlePageView(MCTitlePageWindowController& controller)
    {
        return controller.macTitlePage()->GetViewController()->GetTextView();
    }
    // The item's state as the window's controller leaves it; null when the
    // controller leaves it alone.
    static std::optional<bool> StateOf(MCCommandUpdater& updater, MQCommandID command)
    {
        // The item starts enabled and checked, the opposite of what a refusing updater would
        // leave. A result of false therefore means the updater switched the item off itself, and
        // an updater that does nothing is told apart by its return value.
        QAction action(QStringLiteral("Item"));
        MCSetTag(&action, command);
        action.setEnabled(true);
        action.setCheckable(true);
        action.setChecked(true);
        if (!updater.UpdateCommand(MQCommandUIObject(new MCActionUIObject(&action))))
            return std::nullopt;
        // A command that is answered must also lose its check mark, which only the updater could
        // have removed. Undo and Redo are exempt from this check.
        if (command != MQCommandIDs::kUndo && command != MQCommandIDs::kRedo) {
            EXPECT_FALSE(action.isChecked()) << command;
        }
        return action.isEnabled();
    }

    // Declared before the documents, so it is destroyed after them if any are still in the list.
    MCTelaDependancyMgr engine;
    // Usage events in the order they were sent. A test that compares the whole list must clear it
    // first if earlier steps may have sent some.
    std::vector<std::string> events;
    std::string scriptBytes;
    std::string textBytes;
    std::vector<std::shared_ptr<MCMarrowquillDocument>> documents;
};

// Asking twice must give the same controller and only one usage event: the second call finds the
// open window and reports nothing. A second script gets a controller of its own.
TEST_F(ShellWindowsTest, TheTitlePageWindowIsOnePerScriptAndNamedAfterIt)
{
    auto untitled = Open(scriptBytes, MQDocumentTypes::kMQXT);
    MCTitlePageWindowController* first = Script(*untitled).OpenTitlePage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Script(*untitled).OpenTitlePage(), first);
    EXPECT_EQ(events, std::vector<std::string>{"Title Page"});
    MCTitlePageWindow* window = first->GetTitlePageWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("TitlePageWindow"));
    // Qt uses [*] as the place for the modified marker, and windowTitle() returns it unreplaced,
    // so the expected titles contain it literally.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Title Page - ") + untitled->displayName() + "[*]");
    EXPECT_FALSE(untitled->displayName().isEmpty());
    // The window shows the title page text.
    EXPECT_EQ(first->macTitlePage()->GetRTText(), &Core(*untitled).GetTitlePage());
    // These compare addresses, not contents: the window edits the script's own title page object,
    // so typing needs no copying back.
    EXPECT_EQ(first->macTitlePage()->GetViewController()->GetTelaText(), &Core(*untitled).GetTitlePage());
    EXPECT_EQ(first->macTitlePage()->GetTextDisplay(), first->macTitlePage()->GetViewController()->GetPane());
    // The lookup from a plain widget must lead to the title page object, which is how code holding
    // only the window finds its text display.
    EXPECT_EQ(MCDocumentWindow::ForWidget(window), first->macTitlePage());

    auto named = Open(scriptBytes, MQDocumentTypes::kMQXT);
    const QString path = QString::fromStdString((Home().Path() / "Red Kite.mqx").string());
    QString error;
    // Save As gives the document its name, and the title then uses the file name with its
    // extension. The window is opened after the save, so this checks the title at opening, not a
    // later rename.
    ASSERT_TRUE(named->saveToURL(QUrl::fromLocalFile(path), MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation,
                                 &error))
        << error.toStdString();
    MCTitlePageWindowController* second = Script(*named).OpenTitlePage();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetTitlePageWindow()->windowTitle(), QStringLiteral("Title Page - Red Kite.mqx[*]"));
}

// Typing in the title page marks the script modified and the window
// edited; the window's Undo undoes its own typing and never the script's.
TEST_F(ShellWindowsTest, TheTitlePageKeepsAnUndoHistoryOfItsOwn)
{
    // The script is given an undo step of its own first. If the title page shared that history,
    // the typing would change the script's step count, or Undo could take back the wrong text.
    auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
    MQSPDocument& core = Core(*document);
    MQSPText& script = core.GetScript().GetText();
    script.SetSelection(MQRangeSpec(0), 1);
    script.InsertTextAt(MQString("INT. BARN"), MQRangeSpec(0), false, 1);
    const std::uint32_t scriptSteps = core.GetUndoCount();
    // Both the core's modified flag and the document's change count are cleared, so the modified
    // state seen later can only come from typing in the title page.
    core.SetModified(false);
    document->updateChangeCount(MCNSDocument::kChangeCleared);

    MCTitlePageWindowController* controller = Script(*document).OpenTitlePage();
    MCTitlePageDlg& dialog = *controller->macTitlePage();
    MQRTText& titlePage = core.GetTitlePage();
    const std::string before = Content(titlePage);
    // With the caret at offset 0 the typed text lands in front of the existing text, so the
    // expected content is simply the typed letters followed by the old content.
    titlePage.SetSelection(MQRangeSpec(0), 1);
    MCTelaTextView* view = TitlePageView(*controller);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClicks(view, "Draft ");
    shelltest::Drain();
    EXPECT_EQ(Content(titlePage), "Draft " + before);
    EXPECT_TRUE(core.IsModified());
    EXPECT_TRUE(controller->GetWindow()->isWindowModified());
    EXPECT_TRUE(dialog.CanUndo());
    // The script's count has not moved, although the title page now has something to undo.
    EXPECT_EQ(core.GetUndoCount(), scriptSteps);

    controller->undo();
    // Undo must restore the whole title page text at once, so the six typed characters count as
    // one step. The script's first nine characters, \"INT. BARN\", stay as they were.
    EXPECT_EQ(Content(titlePage), before);
    EXPECT_EQ(Content(script).substr(0, 9), "INT. BARN");
    controller->redo();
    EXPECT_EQ(Content(titlePage), "Draft " + before);
    // The menu's Undo reaches the window's own history.
    controller->GetWindow()->activateWindow();
    // Typing was redone just above, so there is a step to undo and the item must come out enabled.
    EXPECT_EQ(StateOf(*controller, MQCommandIDs::kUndo), std::optional<bool>(true));
}

// There are three possible answers: true when the window handles the command, false when it
// answers by switching the item off, and no value when it leaves the item for the rest of the
// chain. The last two both end with a command that does not run, but only no value lets a later
// responder enable it.
TEST_F(ShellWindowsTest, TheTitlePageWindowsCommandsAreItsOwn)
{
    auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
    MCTitlePageWindowController& controller = *Script(*document).OpenTitlePage();
    for (const std::int32_t command : {9, 5, 1301})
        EXPECT_EQ(StateOf(controller, command), std::optional<bool>(true)) << command;
    for (const std::int32_t command : {6, 7, 8, 18, 1000, 1001, 1005, 1101, 1204, 1205, 1211, 1313, 1500, 1655, 2402,
                                       2700, 2701, 52000})
        EXPECT_EQ(StateOf(controller, command), std::optional<bool>(false)) << command;
    // Others are left to the rest of the chain: the application's Open and
    // the script's commands, which nothing answers here and so stay off.
    for (const std::int32_t command : {3, 1703, 50305})
        EXPECT_EQ(StateOf(controller, command), std::nullopt) << command;
    // In a fresh window Undo is answered with false rather than passed on. Passing it on would let
    // the item reach a history other than the window's own.
    EXPECT_EQ(StateOf(controller, MQCommandIDs::kUndo), std::optional<bool>(false));
}

// The commands the script window hands to its document are validated as
// they run: by the document's command, on for a script, off once it is
// secure, whatever the item showed before.
TEST_F(ShellWindowsTest, TheScriptWindowValidatesTheDocumentsCommandsAsItRunsThem)
{
    // The script window is the first controller made for a script document; the cast would give
    // null for a text document.
    auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
    auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
    const std::int32_t commands[] = {MCShellCommands::kPageLayout,          MQCommandIDs::kWatermark,
                                     MQCommandIDs::kElements,               MQCommandIDs::kHeaderAndFooter,
                                     MQCommandIDs::kRevisions,              MQWritingToolsCommands::kSmartType,
                                     MQWritingToolsCommands::kNamesDatabase, MQScriptDialogCommands::kSceneNumbers};
    // The same commands run through both loops, and StateOf begins each time with an enabled,
    // checked item. The first loop thus proves that the updater answers and clears the check mark,
    // the second that it disables the item.
    for (const std::int32_t command : commands)
        EXPECT_EQ(StateOf(controller, command), std::optional<bool>(true)) << command;
    Core(*document).SetSecure(true);
    for (const std::int32_t command : commands)
        EXPECT_EQ(StateOf(controller, command), std::optional<bool>(false)) << command;
    // Secure is switched off again so that TearDown closes an ordinary document.
    Core(*document).SetSecure(false);
}

TEST_F(ShellWindowsTest, SavingFromTheTitlePageSavesTheScript)
{
    auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
    const QString path = QString::fromStdString((Home().Path() / "kite.mqx").string());
    QString error;
    // The script gets a file before the title page is edited, so the later Save has a known path
    // to write to and the test knows where to read.
    ASSERT_TRUE(document->saveToURL(QUrl::fromLocalFile(path), MQDocumentTypes::kMQX, MCNSDocument::kSaveAsOperation,
                                    &error))
        << error.toStdString();
    MCTitlePageWindowController& controller = *Script(*document).OpenTitlePage();
    MQRTText& titlePage = Core(*document).GetTitlePage();
    titlePage.SetSelection(MQRangeSpec(0), 1);
    QTest::keyClicks(TitlePageView(controller), "Second draft ");
    shelltest::Drain();
    // Without this check the later expectation that the document is unedited could pass even if
    // the typing had never been noticed.
    ASSERT_TRUE(document->isDocumentEdited());
    // The action starts at the title page window and must travel up the responder chain to the
    // script document, since the title page has no file of its own.
    ASSERT_TRUE(MCResponderChain::TryToPerform(controller.GetWindow(), "saveDocument:", MQCommandIDs::kSave));
    EXPECT_FALSE(document->isDocumentEdited());
    // The file has the title page as typed.
    MQSPDocument read;
    // The file is read into a new document, so the comparison covers what reached the disk and not
    // the text still held in memory.
    std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenFile(MQFileSpec(path.toStdString()));
    ASSERT_NE(reader, nullptr);
    reader->ReadInto(read);
    EXPECT_EQ(Content(read.GetTitlePage()), Content(titlePage));
}

TEST_F(ShellWindowsTest, ClosingForgetsTheWindowAndReopeningStartsAFreshHistory)
{
    auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
    MCSPDocument& script = Script(*document);
    MCTitlePageWindowController* controller = script.OpenTitlePage();
    MQRTText& titlePage = Core(*document).GetTitlePage();
    titlePage.SetSelection(MQRangeSpec(0), 1);
    QTest::keyClicks(TitlePageView(*controller), "Kite ");
    shelltest::Drain();
    const std::string typed = Content(titlePage);
    // A QPointer becomes null when its widget is destroyed, so it can be tested after the close,
    // when a plain pointer would dangle.
    QPointer<QWidget> window = controller->GetWindow();
    window->close();
    // Still there inside its close event; gone after it.
    EXPECT_EQ(script.GetTitlePageWindow(), controller);
    // Destruction waits for the event loop. From here on the old controller pointer must not be
    // used.
    shelltest::Drain();
    EXPECT_EQ(script.GetTitlePageWindow(), nullptr);
    EXPECT_TRUE(window.isNull());
    // The text went back to the script's own history and listener.
    EXPECT_EQ(titlePage.GetUndoMgr(), static_cast<MQUndoMgr*>(&Core(*document)));
    // The script document stays open.
    EXPECT_FALSE(document->windowControllers().empty());

    MCTitlePageWindowController* again = script.OpenTitlePage();
    ASSERT_NE(again, nullptr);
    // The text survives the closing, but its undo steps do not: the new window starts with nothing
    // to undo, although \"Kite \" is still there.
    EXPECT_EQ(Content(titlePage), typed);
    EXPECT_FALSE(again->macTitlePage()->CanUndo());
    EXPECT_EQ(StateOf(*again, MQCommandIDs::kUndo), std::optional<bool>(false));
}

// The script's close takes its title page window with it, and the text
// its history.
TEST_F(ShellWindowsTest, ClosingTheScriptClosesItsTitlePageWindow)
{
    auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
    MCTitlePageWindowController* controller = Script(*document).OpenTitlePage();
    // The shared pointer keeps the title page text alive through the closing of the document that
    // owns it.
    std::shared_ptr<MQRTText> titlePage = Core(*document).GetTitlePagePtr();
    titlePage->SetSelection(MQRangeSpec(0), 1);
    QTest::keyClicks(TitlePageView(*controller), "Kite ");
    shelltest::Drain();
    QPointer<QWidget> window = controller->GetWindow();
    document->close();
    // The local variable still holds the document, so the window has to disappear because of
    // close() and not because the document was destroyed. Clearing the list also keeps TearDown
    // from closing it a second time.
    documents.clear();
    shelltest::Drain();
    EXPECT_TRUE(window.isNull());
}

// A change to any toolbar here redraws the visible window, even when the toolbar belongs to the
// hidden one, while the hidden window never redraws. Counts are compared as differences because
// earlier rows have already added to them.
TEST_F(ShellWindowsTest, AToolbarDisplayModeChangeRedrawsOnlyVisibleTitlePageWindows)
{
    auto shown = Open(scriptBytes, MQDocumentTypes::kMQXT);
    auto hidden = Open(scriptBytes, MQDocumentTypes::kMQXT);
    MCTitlePageWindow* visible = Script(*shown).OpenTitlePage()->GetTitlePageWindow();
    MCTitlePageWindow* invisible = Script(*hidden).OpenTitlePage()->GetTitlePageWindow();
    invisible->hide();
    // The rows run in order on the same two windows and build on each other. The third hides the
    // toolbar and the fourth toggles it back, so together the five rows add 1 + 1 + 1 + 2 + 1 = 6
    // redraws to the visible window.
    const struct {
        const char* name;
        std::function<void()> change;
        int redraws;
    } cases[] = {
        {"display mode", [&] { visible->toolbar()->setDisplayMode(Qt::ToolButtonTextOnly); }, 1},
        {"size mode", [&] { visible->toolbar()->setSizeMode(QSize(16, 16)); }, 1},
        {"hidden", [&] { visible->toolbar()->setVisible(false); }, 1},
        // The window's own toggle: the toolbar's redraw, then the window's.
        {"toggled by the window", [&] { visible->toggleToolbarShown(); }, 2},
        {"the hidden window's toolbar", [&] { invisible->toolbar()->setDisplayMode(Qt::ToolButtonIconOnly); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int visibleBefore = visible->displayCount();
        const int invisibleBefore = invisible->displayCount();
        c.change();
        EXPECT_EQ(visible->displayCount(), visibleBefore + c.redraws);
        EXPECT_EQ(invisible->displayCount(), invisibleBefore);
    }
    // The last row set icons only on the hidden window's toolbar, so the visible one must still
    // have the text-only style from the first row.
    EXPECT_EQ(visible->toolbar()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_TRUE(visible->toolbar()->isVisible());
}

TEST_F(ShellWindowsTest, ATextDocumentOpensInItsTextWindow)
{
    auto document = Open(textBytes, MQDocumentTypes::kMQXT);
    ASSERT_EQ(document->windowControllers().size(), 1u);
    auto* controller = dynamic_cast<MCRTWindowController*>(document->windowControllers().front());
    ASSERT_NE(controller, nullptr);
    MCTextDocumentWindow* window = controller->GetTextWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("TextWindow"));
    ASSERT_NE(window->GetViewController(), nullptr);
    auto* rt = dynamic_cast<MCRTDocument*>(document->mcDocument());
    ASSERT_NE(rt, nullptr);
    // The view edits the document's own text interface, so typing below needs no step to carry it
    // into the document.
    EXPECT_EQ(window->GetViewController()->GetTelaText(), rt->GetRTDocument()->GetTextInterface());
    // The display manager asks the window for the panel's text display.
    MCDocumentWindow* documentWindow = MCDocumentWindow::ForWidget(window);
    ASSERT_NE(documentWindow, nullptr);
    EXPECT_EQ(documentWindow->GetTextDisplay(), window->GetViewController()->GetPane());
    EXPECT_EQ(documentWindow->GetActiveDisplayPane(), window->GetViewController()->GetPane());
    // What is typed reaches the document's text.
    MCTelaTextView* view = window->GetViewController()->GetTextView();
    // Focus is set explicitly before typing, as the window has not been shown by the test yet.
    view->setFocus();
    QTest::keyClicks(view, "Logline");
    shelltest::Drain();
    EXPECT_EQ(Content(*window->GetViewController()->GetTelaText()).substr(0, 7), "Logline");
    EXPECT_TRUE(document->isDocumentEdited());

    // The order matters: the first toggle hides the toolbar, customising leaves it hidden and the
    // second toggle shows it again. Moving or removing a row changes the toolbarShown values of
    // those after it.
    const struct {
        const char* name;
        void (MCTextDocumentWindow::*action)();
        const char* event;
        bool toolbarShown;
    } cases[] = {
        {"toggle the toolbar", &MCTextDocumentWindow::toggleToolbarShown, "ShowHide Toolbar", false},
        {"customise it", &MCTextDocumentWindow::runToolbarCustomizationPalette, "Customize Toolbar", false},
        {"toggle it back", &MCTextDocumentWindow::toggleToolbarShown, "ShowHide Toolbar", true},
    };
    // Qt reports a child as visible only when its window is shown too, so the toolbar checks below
    // need the window on screen.
    window->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so the comparison proves that the action sent exactly one event
        // and the expected one.
        events.clear();
        const int before = window->displayCount();
        (window->*c.action)();
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        // One redraw per action here, whereas toggling the toolbar of the title page window costs
        // two.
        EXPECT_EQ(window->displayCount(), before + 1);
        EXPECT_EQ(window->toolbar()->isVisible(), c.toolbarShown);
    }
}

// Takes a script through the full trip: written to memory, parsed and checked, wrapped in a
// reader, then opened as a new document with a window. Both the text and the number of open
// documents are checked.
TEST_F(ShellWindowsTest, AScriptReceivedInASessionOpensInANewScriptWindow)
{
    MQSPDocument sent;
    sent.GetScript().GetText().InsertText(MQString("INT. HOUSE - DAY"), MQRangeSpec(0));
    const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(sent)->WriteToMemory();
    const std::shared_ptr<MQXML> parsed = MQXMLDocumentFactory::LoadAndCheck(bytes.data(), bytes.size());
    ASSERT_NE(parsed, nullptr);
    const std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().CreateFromXML(parsed);
    ASSERT_NE(reader, nullptr);
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    const std::size_t before = controller.documents().size();
    MQTextDisplay* display = nullptr;
    const std::shared_ptr<MQDocument> opened = MCOpenReceivedScript(reader.get(), nullptr, display);
    ASSERT_NE(opened, nullptr);
    auto* script = dynamic_cast<MQSPDocument*>(opened.get());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Content(script->GetScript().GetText()).substr(0, 16), "INT. HOUSE - DAY");
    ASSERT_EQ(controller.documents().size(), before + 1);
    const std::shared_ptr<MCNSDocument> window = controller.documents().back();
    EXPECT_FALSE(window->windowControllers().empty()) << "the script has a window";
    // The returned document must be the very object behind the new window, not a copy, or later
    // changes to it would not show there.
    EXPECT_EQ(&Core(*window), script);
    // Without a reader the copy at hand stays.
    MQTextDisplay* none = nullptr;
    // A null reader returns the document passed in and opens nothing, so the count is still one
    // more than at the start.
    EXPECT_EQ(MCOpenReceivedScript(nullptr, opened, none), opened);
    EXPECT_EQ(controller.documents().size(), before + 1);
    // This document was opened by the call under test and is not in the fixture's list, so it has
    // to be closed here.
    window->close();
    shelltest::Drain();
}

// This test uses no fixture, so it points the bundle at the program folder itself and must reset
// that process-wide setting at the end.
TEST(UserTransformerTest, OnlyYesShowsThePencil)
{
    // The build's resources stand for the application's.
    MCCBundle::SetMainProgramFolder(fs::path(MQ_BINARY_DIR) / "bin");
    EXPECT_STREQ(MCUserTransformer::transformedValueClass(), "QImage");
    EXPECT_FALSE(MCUserTransformer::allowsReverseTransformation());
    // A null image would make the comparison in the loop meaningless, since two null images are
    // equal.
    ASSERT_FALSE(MCUserTransformer::PencilImage().isNull());
    EXPECT_EQ(MCUserTransformer::PencilImage().size(), QSize(16, 16));
    // The match is exact: a capital letter, a trailing space or a value of another type gives no
    // pencil. For these the transformer returns an invalid QVariant, not an empty image.
    const struct {
        const char* name;
        QVariant value;
        bool pencil;
    } cases[] = {
        {"yes", QVariant(QStringLiteral("yes")), true},
        {"Yes", QVariant(QStringLiteral("Yes")), false},
        {"no", QVariant(QStringLiteral("no")), false},
        {"yes with a space", QVariant(QStringLiteral("yes ")), false},
        {"empty", QVariant(QString()), false},
        {"no value", QVariant(), false},
        {"a number", QVariant(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant image = MCUserTransformer::transformedValue(c.value);
        EXPECT_EQ(image.isValid(), c.pencil);
        if (c.pencil) {
            EXPECT_EQ(image.value<QImage>(), MCUserTransformer::PencilImage());
        }
    }
    MCCBundle::SetMainProgramFolder({});
}

// What typing in a script asks of the application is installed by the
// real start-up and taken back at its end.
class ScriptTypingStartupTest : public ShellWindowsTest {
protected:
    // Letters typed at the start of an empty Action paragraph of a new
    // script window.
    std::string TypedAtSentenceStart(const char* letters)
    {
        // Each call opens and closes its own document, so calls do not influence each other and
        // the caller may start or end the application between them.
        auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
        MQScript& script = Core(*document).GetScript();
        MQSPText& text = script.GetText();
        // Removing all text and then setting the type at offset 0 leaves one empty Action
        // paragraph, so the first letter typed also begins a sentence.
        text.DeleteRange(MQDocumentRangeSpec());
        script.ApplyElementType(MQElement::kActionType, MQRangeSpec(0), true, false);
        text.SetSelection(MQRangeSpec(0), 1);
        auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        // The first pane of the split view holds the script's text controller.
        auto* panel = dynamic_cast<MCTelaTextViewController*>(controller.GetScriptWindow()->splitView()->widget(0));
        MCTelaTextView* view = panel->GetTextView();
        view->setFocus();
        QTest::keyClicks(view, letters);
        shelltest::Drain();
        const std::string typed = Content(text);
        document->close();
        documents.clear();
        return typed;
    }
};

// Capitals need both the start-up and the preference. Without the start-up, \"he runs\" stays as
// typed even though the preference is at its default of on; after it, only an explicit off keeps
// the small letter.
TEST_F(ScriptTypingStartupTest, AutoCapitalsFollowThePreferenceFromStartUp)
{
    const struct {
        const char* name;
        bool started;
        std::optional<bool> preference;
        const char* typed;
    } cases[] = {
        {"before start-up", false, std::nullopt, "he runs"},
        {"started, the preference unset (on)", true, std::nullopt, "He runs"},
        {"started, the preference on", true, true, "He runs"},
        {"started, the preference off", true, false, "he runs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences outlive a row, so they are reset first. An unset preference then really
        // tests the default and not the value from the row before.
        MQAppPrefs::Reset();
        // The preference is set before the application starts, so the start-up finds it in place.
        if (c.preference)
            MQAppPrefs::Get().SetAutoCapitalize(*c.preference);
        std::unique_ptr<MCMarrowquillApp> app;
        if (c.started) {
            app = std::make_unique<MCMarrowquillApp>(std::vector<std::string>{"Marrowquill"},
                                                     std::make_unique<shelltest::NoEngine>());
            app->AppLoaded();
        }
        EXPECT_EQ(TypedAtSentenceStart("he runs"), c.typed);
        // The application ends before the next row resets the preferences and perhaps starts
        // another one.
        app.reset();
    }
    // The application's end takes the setting back.
    EXPECT_EQ(TypedAtSentenceStart("he runs"), "he runs");
}

// A speech with two versions: the first written, then a second added and
// the first shown again.
void GiveTheSpeechTwoVersions(MQScript& script)
{
    // Offsets in the speech follow from the text: ANNA takes 0 to 3, the paragraph break is at 4,
    // and the dialogue begins at 5. Every call that deals with the versions uses that 5, so a
    // different name would move it.
    MQSPText& text = script.GetText();
    text.DeleteRange(MQDocumentRangeSpec());
    text.InsertText(MQString("ANNA\rHello there."), MQRangeSpec(0));
    script.ApplyElementType(MQElement::kCharacterType, MQRangeSpec(0), true, false);
    script.ApplyElementType(MQElement::kDialogueType, MQRangeSpec(5), true, false);
    // A failing ASSERT returns only from this helper, not from the calling test, which carries on
    // with whatever text is there.
    ASSERT_TRUE(AltsAddAlt(text, 5));
    // The second version is current after being added, so this text goes into it and leaves
    // \"Hello there.\" in the first.
    text.InsertText(MQString("Goodbye."), MQRangeSpec(5));
    ASSERT_TRUE(AltsPrevAlt(text, 5));
}

// The expected texts come from running the alternates commands directly on a separate script, so
// the test checks that the keys do the same as the commands without fixing what stepping back from
// the first version shows. On macOS Qt reports the Control key as MetaModifier, which is why the
// event carries that modifier with Shift.
TEST_F(ScriptTypingStartupTest, ControlShiftAngleBracketsStepTheAlternatesOnceStarted)
{
    // What each step shows, told by the alternates commands on a script of
    // their own.
    const auto stepped = [](bool forward) {
        // A new script for every call, as a step changes which version is shown and would spoil
        // the next result.
        MQSPDocument twin;
        GiveTheSpeechTwoVersions(twin.GetScript());
        MQSPText& text = twin.GetScript().GetText();
        if (forward)
            AltsNextAlt(text, 5);
        else
            AltsPrevAlt(text, 5);
        return Content(text).substr(5);
    };
    MQSPDocument unstepped;
    GiveTheSpeechTwoVersions(unstepped.GetScript());
    const std::string shown = Content(unstepped.GetScript().GetText()).substr(5);
    // If the next version looked like the one already shown, a key that did nothing would pass the
    // '>' row.
    ASSERT_NE(stepped(true), shown);
    const struct {
        const char* name;
        bool started;
        Qt::Key key;
        char character;
        std::string shown;
    } cases[] = {
        {"before start-up, '>' steps nothing", false, Qt::Key_Greater, '>', shown},
        {"'>' shows the next version", true, Qt::Key_Greater, '>', stepped(true)},
        {"'<' shows the previous version", true, Qt::Key_Less, '<', stepped(false)},
    };
    // Each row has its own application, if any, and its own document, so the row without a
    // start-up must run before or apart from a live application.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MCMarrowquillApp> app;
        if (c.started) {
            app = std::make_unique<MCMarrowquillApp>(std::vector<std::string>{"Marrowquill"},
                                                     std::make_unique<shelltest::NoEngine>());
            app->AppLoaded();
        }
        auto document = Open(scriptBytes, MQDocumentTypes::kMQXT);
        MQScript& script = Core(*document).GetScript();
        GiveTheSpeechTwoVersions(script);
        MQSPText& text = script.GetText();
        auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        auto* panel = dynamic_cast<MCTelaTextViewController*>(controller.GetScriptWindow()->splitView()->widget(0));
        MCTelaTextView* view = panel->GetTextView();
        QWidget* window = controller.GetWindow();
        window->show();
        window->activateWindow();
        // The key event goes to the window, not directly to the view, and Qt passes it to the
        // widget with focus. Both the focus and an active window are therefore needed before it is
        // sent.
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The caret in the speech once the window has shown (showing puts
        // it where the script was saved with it).
        text.SetSelection(MQRangeSpec(7), 1);
        // Through the window system, which keeps the modifiers the key
        // handlers ask for.
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), c.key, c.character,
                            Qt::MetaModifier | Qt::ShiftModifier);
        shelltest::Drain();
        // Only the part from offset 5 is compared, which is the speech without the name and the
        // paragraph break.
        EXPECT_EQ(Content(text).substr(5), c.shown);
        document->close();
        documents.clear();
        // The document closes first, while the application that installed the key handling still
        // exists, and the application ends before the next row starts another.
        app.reset();
    }
}

} // namespace
