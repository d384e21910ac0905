// Editing a script in its window as a writer does, with the Edit menu's
// Undo and Redo after each change: a script just opened has nothing to
// undo, a dual dialogue made and taken apart is one step in the chain,
// undo and redo back to the saved step leave the script unmodified, and
// the pages after every edit are those of a script laid out afresh.
// The Format menu's Dual Dialogue, the File menu's Export, the Edit menu's
// Select Scene and bookmark items and the View menu's ruler and alternates
// items reach the script from the menus.
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/MCTitlePageWindow.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQTimeHandler.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeUndo.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ScriptEditingTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        mEngine.Start();
        MCClipboard::Install();
        dialogs = &MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        MQSPDocument blank;
        blank.SetTemplateOut(true);
        templateBytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
    }
    void TearDown() override
    {
        for (const auto& document : mDocuments)
            document->close();
        mDocuments.clear();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClipboardImp::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    // The document read from the bytes, its window shown and active, the
    // script view focused.
    struct Window {
        std::shared_ptr<MCMarrowquillDocument> document;
        MCScriptTelaTextView* view = nullptr;
        MQSPText* text = nullptr;
        MCScriptWindow* window = nullptr;
    };
    Window Open(const std::string& bytes, const char* type, bool secure = false)
    {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        EXPECT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), type, &error)) << error.toStdString();
        dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument()->SetSecure(secure);
        document->makeWindowControllers();
        mDocuments.push_back(document);
        return Show(document);
    }
    // The document's window (a new one after a revert) shown and active.
    static Window Show(const std::shared_ptr<MCMarrowquillDocument>& document)
    {
        auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        MCScriptWindow* window = controller.GetScriptWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        MCScriptTelaTextView* view =
            dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0))->GetScriptTextView();
        view->setFocus();
        MQSPText& text = dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument()->GetScript().GetText();
        return {document, view, &text, window};
    }
    static bool Enabled(MQCommandID id)
    {
        shelltest::Drain();
        MCCommandValidator::Instance().ValidateNow();
        const QAction* item = MCMainMenu::Instance().Action(id);
        return item != nullptr && item->isEnabled();
    }
    static void Choose(MQCommandID id)
    {
        ASSERT_TRUE(Enabled(id));
        MCMainMenu::Instance().Action(id)->trigger();
        shelltest::Drain();
    }
    static void Caret(MQSPText& text, std::int32_t at)
    {
        text.SetSelection(MQRangeSpec(at), 0);
        shelltest::Drain();
    }
    // The automatic CONT'D pass held off its clock, and one tick of it.
    static void HoldContinueds(const Window& w) { w.text->GetScript()->GetAutoContinuedsProcessor().SetEnabled(false); }
    static void TickContinueds(const Window& w)
    {
        MQAutoContinuedsProcessor& continueds = w.text->GetScript()->GetAutoContinuedsProcessor();
        shelltest::Drain();
        continueds.SetEnabled(true);
        continueds.ProcessStep(0);
        continueds.SetEnabled(false);
        shelltest::Drain();
    }
    static std::string Content(const MQSPText& text) { return text.GetText(MQDocumentRangeSpec(), false, false).str(); }
    // The text, then the element type of each character.
    static std::string Elements(const MQSPText& text)
    {
        std::string out = Content(text) + "|";
        for (std::int32_t at = 0; at < text.GetTextLength(); ++at)
            out += static_cast<char>('0' + text.GetElementTypeAt(MQRangeSpec(at)));
        return out;
    }
    static std::vector<std::int32_t> Blocks(const MQSPText& text)
    {
        std::vector<std::int32_t> at;
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
            if (text.GetEmbeddedRefAt(i).GetKind() == kMQEmbedDualDialogue)
                at.push_back(i++);
        return at;
    }
    // A heading, an action and two speeches, typed.
    static void TypeTwoSpeeches(QWidget& view)
    {
        QTest::keyClicks(&view, "INT. HOUSE - DAY");
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClicks(&view, "They talk.");
        for (const char* speech : {"JOHN|Now!", "MARY|Later."}) {
            const std::string s(speech);
            QTest::keyClick(&view, Qt::Key_Return);
            QTest::keyClick(&view, Qt::Key_Tab);
            QTest::keyClicks(&view, QString::fromStdString(s.substr(0, s.find('|'))));
            QTest::keyClick(&view, Qt::Key_Return);
            QTest::keyClicks(&view, QString::fromStdString(s.substr(s.find('|') + 1)));
        }
    }

    std::string templateBytes;
    MQTestDialogFactory* dialogs = nullptr;

private:
    MCTelaDependancyMgr mEngine;
    std::vector<std::shared_ptr<MCMarrowquillDocument>> mDocuments;
};

// Reading a file built the document through edits that stayed on the undo
// stack: Undo was on in a script just opened, and chosen it changed the
// title page's alignments and marked the script edited.
TEST_F(ScriptEditingTest, AScriptJustOpenedHasNothingToUndo)
{
    Window typed = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*typed.view);
    const std::optional<QByteArray> saved = typed.document->writeNativeType();
    ASSERT_TRUE(saved.has_value());
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
    };
    const Case cases[] = {
        {"a new script from the template", templateBytes, MQDocumentTypes::kMQXT},
        {"a saved script", saved->toStdString(), MQDocumentTypes::kMQX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window opened = Open(c.bytes, c.type);
        EXPECT_FALSE(opened.document->isDocumentEdited());
        EXPECT_FALSE(opened.text->GetUndoMgr()->CanUndo());
        EXPECT_FALSE(Enabled(MQCommandIDs::kUndo));
    }
}

// Making a dual dialogue set the block's space before in an undo step of
// its own, filed before the toggle's (and again in the middle of each undo
// that made the block anew). Undoing past the toggle undid that step with
// formats naming a block that was gone: the engine failed on its stale
// record, the failure left the Edit menu and ended the program.
TEST_F(ScriptEditingTest, UndoAndRedoWalkTheChainThroughADualDialogue)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    const std::string speeches = Content(*w.text);
    const std::int32_t cue = static_cast<std::int32_t>(speeches.find("JOHN")) + 1;
    // A letter at the action's start: a step of its own before the block's.
    w.text->SetSelection(MQRangeSpec(static_cast<std::int32_t>(speeches.find("They"))), 0);
    QTest::keyClick(w.view, Qt::Key_X);
    std::string typed = speeches;
    typed.insert(speeches.find("They"), "x");
    ASSERT_EQ(Content(*w.text), typed);
    const auto toggle = [&](std::int32_t at) {
        w.text->SetSelection(MQRangeSpec(at), 0);
        // As a double-click on a block runs it.
        EXPECT_TRUE(MQToggleDualDialogueCommand(w.text).Execute());
        shelltest::Drain();
    };
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::int32_t> blocks;
        const std::string* content; // null where a block stands
    };
    const Step steps[] = {
        {"make the dual dialogue", [&] { toggle(cue); }, {cue}, nullptr},
        {"undo it", [&] { Choose(MQCommandIDs::kUndo); }, {}, &typed},
        {"redo it", [&] { Choose(MQCommandIDs::kRedo); }, {cue}, nullptr},
        {"take it apart", [&] { toggle(cue); }, {}, &typed},
        {"undo taking it apart", [&] { Choose(MQCommandIDs::kUndo); }, {cue}, nullptr},
        {"undo making it", [&] { Choose(MQCommandIDs::kUndo); }, {}, &typed},
        {"undo the letter", [&] { Choose(MQCommandIDs::kUndo); }, {}, &speeches},
        {"redo the letter", [&] { Choose(MQCommandIDs::kRedo); }, {}, &typed},
        {"redo making it", [&] { Choose(MQCommandIDs::kRedo); }, {cue}, nullptr},
        {"redo taking it apart", [&] { Choose(MQCommandIDs::kRedo); }, {}, &typed},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(Blocks(*w.text), s.blocks);
        if (s.content) {
            EXPECT_EQ(Content(*w.text), *s.content);
        }
    }
    EXPECT_FALSE(Enabled(MQCommandIDs::kRedo));
}

// The items sit in their menus of the window's bar; no shortcut is bound
// to them, so none can take a key another item has.
TEST_F(ScriptEditingTest, TheMenusHoldTheScriptsCommands)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    struct Case {
        const char* name;
        MQCommandID menu;
        MQCommandID tag;
        const char* title;
    };
    const Case cases[] = {
        {"File > Export", MCMenuTags::kFileMenu, MCShellCommands::kExport, "Export\u2026"},
        {"Format > Dual Dialogue", MCMenuTags::kFormatMenu, MQCommandIDs::kDualDialogue, "Dual Dialogue"},
        {"Document > Title Page", MCMenuTags::kDocumentMenu, MCShellCommands::kTitlePage, "Title Page\u2026"},
        {"Edit > Select Scene", MCMenuTags::kEditMenu, MQScriptPaneCommandHandler::kSelectScene, "Select Scene"},
        {"Edit > Add Bookmark", MCMenuTags::kEditMenu, MQScriptPaneCommandHandler::kAddBookmark, "Add Bookmark\u2026"},
        {"Edit > Next Bookmark", MCMenuTags::kEditMenu, MQScriptPaneCommandHandler::kNextBookmark, "Next Bookmark"},
        {"Edit > Previous Bookmark", MCMenuTags::kEditMenu, MQScriptPaneCommandHandler::kPreviousBookmark,
         "Previous Bookmark"},
        // Titled by the state the validation found.
        {"View > Hide Ruler", MCMenuTags::kViewMenu, MCTelaTextViewController::kToggleRulerCommand, "Hide Ruler"},
        {"View > Show Alts.", MCMenuTags::kViewMenu, MCTelaTextViewController::kToggleAltsCommand, "Show Alts."},
    };
    MCCommandValidator::Instance().ValidateNow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* item = MCMenuItemWithTag(c.tag, MCMenuWithTag(w.window->menuBar(), c.menu));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, MCMainMenu::Instance().Action(c.tag));
        EXPECT_EQ(MCGetTag(item), c.tag);
        EXPECT_EQ(item->text().remove(QLatin1Char('&')).toStdString(), c.title);
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
}

// Document > Title Page opens the script's own title page window, and the
// second choice brings the same window back rather than a new one.
TEST_F(ScriptEditingTest, TitlePageFromTheMenuOpensTheScriptsOneTitlePageWindow)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    auto& script = *dynamic_cast<MCSPDocument*>(w.document->mcDocument());
    ASSERT_EQ(script.GetTitlePageWindow(), nullptr);
    Choose(MCShellCommands::kTitlePage);
    MCTitlePageWindowController* first = script.GetTitlePageWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetTitlePageWindow()->isVisible());
    EXPECT_TRUE(first->GetTitlePageWindow()->windowTitle().startsWith(QStringLiteral("Title Page - ")));
    first->GetTitlePageWindow()->hide();
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    Choose(MCShellCommands::kTitlePage);
    EXPECT_EQ(script.GetTitlePageWindow(), first);
    EXPECT_TRUE(first->GetTitlePageWindow()->isVisible());
}

// Dual Dialogue is offered on a cue with a name and on a block, nowhere
// else: an empty cue has no speech to pair; a secure script offers none.
TEST_F(ScriptEditingTest, DualDialogueIsOnlyOfferedOnANamedCueOrABlock)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    QTest::keyClick(w.view, Qt::Key_Return);
    QTest::keyClick(w.view, Qt::Key_Tab);
    const std::string speeches = Content(*w.text);
    const std::int32_t end = w.text->GetTextLength();
    ASSERT_EQ(w.text->GetElementTypeAt(MQRangeSpec(end)), MQElement::kCharacterType);
    const auto at = [&](const char* words) { return static_cast<std::int32_t>(speeches.find(words)); };
    const std::int32_t john = at("JOHN");
    struct Case {
        const char* name;
        std::int32_t caret;
        bool on;
    };
    const Case cases[] = {
        {"in a cue's name", john + 1, true},
        {"at a cue's start", at("MARY"), true},
        {"at a cue's end", at("MARY") + 4, true},
        {"in a speech", at("Now!") + 1, false},
        {"in the action", at("They") + 1, false},
        {"in the heading", 0, false},
        {"in an empty cue", end, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Caret(*w.text, c.caret);
        EXPECT_EQ(Enabled(MQCommandIDs::kDualDialogue), c.on);
    }
    Caret(*w.text, john);
    Choose(MQCommandIDs::kDualDialogue);
    ASSERT_EQ(Blocks(*w.text), std::vector<std::int32_t>{john});
    const Case aside[] = {
        {"on the block", john, true},
        {"in the action before it", john - 1, false},
        {"in the empty cue after it", w.text->GetTextLength(), false},
    };
    for (const Case& c : aside) {
        SCOPED_TRACE(c.name);
        Caret(*w.text, c.caret);
        EXPECT_EQ(Enabled(MQCommandIDs::kDualDialogue), c.on);
    }
    // A named cue to ask about once the script is secure.
    Caret(*w.text, w.text->GetTextLength());
    QTest::keyClicks(w.view, "PAT");
    const std::optional<QByteArray> saved = w.document->writeNativeType();
    ASSERT_TRUE(saved.has_value());
    Window secure = Open(saved->toStdString(), MQDocumentTypes::kMQX, true);
    ASSERT_EQ(Blocks(*secure.text), std::vector<std::int32_t>{john});
    const auto cue = static_cast<std::int32_t>(Content(*secure.text).find("PAT"));
    ASSERT_EQ(secure.text->GetElementTypeAt(MQRangeSpec(cue)), MQElement::kCharacterType);
    for (const std::int32_t caret : {john, cue + 1}) {
        SCOPED_TRACE(caret == john ? "on the block, secure" : "in a cue's name, secure");
        Caret(*secure.text, caret);
        EXPECT_FALSE(Enabled(MQCommandIDs::kDualDialogue));
    }
}

// Chosen from the menu on a cue it makes the block, and on the block takes
// it apart; Undo takes each back.
TEST_F(ScriptEditingTest, DualDialogueFromTheMenuMakesABlockThatUndoTakesBack)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    const std::string speeches = Content(*w.text);
    const std::int32_t cue = static_cast<std::int32_t>(speeches.find("JOHN"));
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::int32_t> blocks;
    };
    const Step steps[] = {
        {"make it", [&] { Caret(*w.text, cue + 2); Choose(MQCommandIDs::kDualDialogue); }, {cue}},
        {"undo making it", [&] { Choose(MQCommandIDs::kUndo); }, {}},
        {"redo making it", [&] { Choose(MQCommandIDs::kRedo); }, {cue}},
        {"take it apart", [&] { Caret(*w.text, cue); Choose(MQCommandIDs::kDualDialogue); }, {}},
        {"undo taking it apart", [&] { Choose(MQCommandIDs::kUndo); }, {cue}},
        {"undo making it again", [&] { Choose(MQCommandIDs::kUndo); }, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(Blocks(*w.text), s.blocks);
        if (s.blocks.empty()) {
            EXPECT_EQ(Content(*w.text), speeches);
        }
    }
}

// On the last speech there is no second one to pair: the writer is told
// why, and the script stays as it was with nothing to undo.
TEST_F(ScriptEditingTest, DualDialogueOnTheLastSpeechSaysWhyItCannot)
{
    // The program's numbered texts, as the shipped string tables hold them.
    MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>(
        MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(Resources().native() + "/"))));
    struct Forget {
        ~Forget() { MQXMLStringMgr::DeleteInstance(); }
    } forget;
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    const std::string speeches = Content(*w.text);
    Caret(*w.text, static_cast<std::int32_t>(speeches.find("MARY")) + 1);
    const bool couldUndo = Enabled(MQCommandIDs::kUndo);
    const std::string undoTitle = MCMainMenu::Instance().Action(MQCommandIDs::kUndo)->text().toStdString();
    Choose(MQCommandIDs::kDualDialogue);
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts.front().message.find("two speeches in a row"), std::string::npos)
        << dialogs->alerts.front().message;
    EXPECT_EQ(Content(*w.text), speeches);
    EXPECT_EQ(Blocks(*w.text), std::vector<std::int32_t>{});
    EXPECT_EQ(Enabled(MQCommandIDs::kUndo), couldUndo);
    EXPECT_EQ(MCMainMenu::Instance().Action(MQCommandIDs::kUndo)->text().toStdString(), undoTitle);
}

// File > Export opens the save panel titled Export with the formats to
// write a copy in; cancelled, the script keeps its state and no file.
TEST_F(ScriptEditingTest, FileExportOpensTheExportPanel)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    std::vector<std::string> panels;
    QStringList formats;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        panels.push_back(dialog.windowTitle().toStdString());
        if (auto* panel = qobject_cast<QFileDialog*>(&dialog))
            formats = panel->nameFilters();
        dialog.reject();
    });
    Choose(MCShellCommands::kExport);
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(panels, std::vector<std::string>{"Export"});
    EXPECT_GT(formats.size(), 1) << formats.join(", ").toStdString();
    EXPECT_TRUE(w.document->fileURL().isEmpty());
    EXPECT_TRUE(w.document->isDocumentEdited());
}

// The View menu's items show and hide the ruler and the alternates, and
// are titled by what they will do.
TEST_F(ScriptEditingTest, TheViewMenuShowsAndHidesTheRulerAndTheAlternates)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    auto* controller = dynamic_cast<MCScriptViewController*>(w.window->splitView()->widget(0));
    ASSERT_NE(controller, nullptr);
    const auto title = [](MQCommandID tag) {
        const QAction* item = MCMainMenu::Instance().Action(tag);
        return item != nullptr ? item->text().toStdString() : std::string();
    };
    const bool altsShown = GetAltsShown();
    struct Step {
        const char* name;
        MQCommandID tag;
        bool ruler;
        bool alts;
        const char* rulerTitle;
        const char* altsTitle;
    };
    const Step steps[] = {
        {"hide the ruler", MCTelaTextViewController::kToggleRulerCommand, false, altsShown, "Show Ruler", nullptr},
        {"show it again", MCTelaTextViewController::kToggleRulerCommand, true, altsShown, "Hide Ruler", nullptr},
        {"flip the alternates", MCTelaTextViewController::kToggleAltsCommand, true, !altsShown, nullptr,
         altsShown ? "Show Alts." : "Hide Alts."},
        {"flip them back", MCTelaTextViewController::kToggleAltsCommand, true, altsShown, nullptr,
         altsShown ? "Hide Alts." : "Show Alts."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Choose(s.tag);
        ASSERT_TRUE(Enabled(s.tag));
        EXPECT_EQ(controller->IsRulerShown(), s.ruler);
        EXPECT_EQ(GetAltsShown(), s.alts);
        if (s.rulerTitle) {
            EXPECT_EQ(title(s.tag), s.rulerTitle);
        }
        if (s.altsTitle) {
            EXPECT_EQ(title(s.tag), s.altsTitle);
        }
    }
}

// Select Scene selects the whole scene at the caret; Add Bookmark
// names the caret's paragraph, and Next and Previous Bookmark go to the
// bookmarks from the caret.
TEST_F(ScriptEditingTest, TheEditMenuSelectsTheSceneAndWalksTheBookmarks)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    EXPECT_FALSE(Enabled(MQScriptPaneCommandHandler::kSelectScene)) << "an empty script has no scene";
    TypeTwoSpeeches(*w.view);
    const std::string speeches = Content(*w.text);
    const auto at = [&](const char* words) { return static_cast<std::int32_t>(speeches.find(words)); };
    const auto selection = [&] {
        const MQRange range = w.text->SelectionRange();
        return std::pair{range.start, range.end};
    };
    const auto bookmarkAt = [&](std::int32_t offset) {
        return w.text->GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kBookmark, offset);
    };
    Caret(*w.text, at("Now!") + 1);
    Choose(MQScriptPaneCommandHandler::kSelectScene);
    EXPECT_EQ(selection(), std::pair(0, w.text->GetTextLength())) << "the one scene, whole";

    dialogs->entries = {"Mary waits"};
    Caret(*w.text, at("MARY") + 2);
    Choose(MQScriptPaneCommandHandler::kAddBookmark);
    EXPECT_EQ(bookmarkAt(at("MARY")), "Mary waits");
    dialogs->entries = {"The talk"};
    Caret(*w.text, at("They"));
    Choose(MQScriptPaneCommandHandler::kAddBookmark);
    EXPECT_EQ(bookmarkAt(at("They")), "The talk");

    struct Step {
        const char* name;
        std::int32_t caret;
        MQCommandID tag;
        std::int32_t lands;
    };
    const Step steps[] = {
        {"next from the heading", 0, MQScriptPaneCommandHandler::kNextBookmark, at("They")},
        {"next from the speech", at("Now!"), MQScriptPaneCommandHandler::kNextBookmark, at("MARY")},
        {"previous from the last speech", at("Later."), MQScriptPaneCommandHandler::kPreviousBookmark, at("MARY")},
        {"previous from the first speech", at("Now!"), MQScriptPaneCommandHandler::kPreviousBookmark, at("They")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Caret(*w.text, s.caret);
        Choose(s.tag);
        EXPECT_EQ(selection().first, s.lands);
    }
}

// Undoing every letter typed since the script was saved left it marked
// edited: Close asked to save a script that was as saved, and no Undo or
// Redo came back to unmodified. The script is unmodified exactly when the
// undo history stands at the step saved (or read, for a new script); an
// edit after undoing past it leaves that state behind for good.
TEST_F(ScriptEditingTest, UndoAndRedoBackToTheSavedStepLeaveTheScriptUnmodified)
{
    const QString pilot = QString::fromStdString((Home().Path() / "pilot.mqx").string());
    const QString copy = QString::fromStdString((Home().Path() / "copy.mqx").string());
    const auto saveTo = [](Window& w, const QString& path, MCNSDocument::SaveOperation operation) {
        QString error;
        EXPECT_TRUE(w.document->saveToURL(QUrl::fromLocalFile(path), MQDocumentTypes::kMQX, operation, &error))
            << error.toStdString();
    };
    struct Case {
        const char* name;
        // Makes the script unmodified, with a step before it when earlier.
        std::function<void(Window&)> settle;
        bool earlier;
    };
    const Case cases[] = {
        {"a new script", [](Window&) {}, false},
        {"saved",
         [&](Window& w) {
             QTest::keyClicks(w.view, "INT. HOUSE");
             saveTo(w, pilot, MCNSDocument::kSaveOperation);
         },
         true},
        {"saved under a new name",
         [&](Window& w) {
             saveTo(w, pilot, MCNSDocument::kSaveOperation);
             QTest::keyClicks(w.view, "INT. HOUSE");
             saveTo(w, copy, MCNSDocument::kSaveAsOperation);
         },
         true},
        {"reverted",
         [&](Window& w) {
             QTest::keyClicks(w.view, "INT. HOUSE");
             saveTo(w, pilot, MCNSDocument::kSaveOperation);
             QTest::keyClicks(w.view, " - DAY");
             // The question names the file, so it runs through the modal stack.
             MCModalStack::SetAnswerHook([](QDialog& dialog) { ClickButton(dialog, "Revert"); });
             EXPECT_TRUE(w.document->revertDocumentToSaved());
             MCModalStack::SetAnswerHook({});
             w = Show(w.document);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        c.settle(w);
        ASSERT_FALSE(w.document->isDocumentEdited());
        const std::string settled = Content(*w.text);
        int prompts = 0;
        MCModalStack::SetAnswerHook([&prompts](QDialog& dialog) {
            ++prompts;
            ClickButton(dialog, "Cancel");
        });
        struct Step {
            const char* name;
            std::function<void()> run;
            bool edited;
        };
        std::vector<Step> steps = {
            {"typed", [&] { QTest::keyClicks(w.view, "abc"); }, true},
            {"the typing undone", [&] { Choose(MQCommandIDs::kUndo); }, false},
            {"redone", [&] { Choose(MQCommandIDs::kRedo); }, true},
            {"undone again", [&] { Choose(MQCommandIDs::kUndo); }, false},
        };
        if (c.earlier) {
            const std::vector<Step> past = {
                {"undone past the saved step", [&] { Choose(MQCommandIDs::kUndo); }, true},
                {"redone to it", [&] { Choose(MQCommandIDs::kRedo); }, false},
                {"undone past it again", [&] { Choose(MQCommandIDs::kUndo); }, true},
                {"an edit there", [&] { QTest::keyClicks(w.view, "x"); }, true},
                {"the edit undone", [&] { Choose(MQCommandIDs::kUndo); }, true},
                {"the edit redone", [&] { Choose(MQCommandIDs::kRedo); }, true},
            };
            steps.insert(steps.end(), past.begin(), past.end());
        }
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            s.run();
            EXPECT_EQ(w.document->isDocumentEdited(), s.edited);
            EXPECT_EQ(w.view->window()->isWindowModified(), s.edited);
            if (!s.edited) {
                EXPECT_EQ(Content(*w.text), settled);
                // Nothing to save: Close asks nothing.
                EXPECT_TRUE(w.document->canCloseDocument());
                EXPECT_EQ(prompts, 0);
            }
        }
        MCModalStack::SetAnswerHook({});
    }
}

// Every kind of edit undone comes back to the saved script; a change that
// no undo takes back (a view mode, a split, both kept in the file) leaves
// it modified whatever is undone after it.
TEST_F(ScriptEditingTest, AChangeNoUndoTakesBackKeepsTheScriptModified)
{
    const QString pilot = QString::fromStdString((Home().Path() / "pilot.mqx").string());
    struct Case {
        const char* name;
        std::function<void(Window&)> change;
        bool undoable;
    };
    const Case cases[] = {
        {"typing", [](Window& w) { QTest::keyClicks(w.view, "abc"); }, true},
        {"a Return", [](Window& w) { QTest::keyClick(w.view, Qt::Key_Return); }, true},
        {"a Backspace", [](Window& w) { QTest::keyClick(w.view, Qt::Key_Backspace); }, true},
        {"a cut",
         [](Window& w) {
             w.text->SetSelection(MQRangeSpec(0, 3), 0);
             Choose(MQCommandIDs::kCut);
         },
         true},
        {"a paste", [](Window&) { Choose(MQCommandIDs::kPaste); }, true},
        {"Speed View", [](Window&) { Choose(MQCommandIDs::kSpeedView); }, false},
        {"a split", [](Window&) { Choose(MQCommandIDs::kSplitVertically); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        QTest::keyClicks(w.view, "INT. HOUSE");
        w.text->SetSelection(MQRangeSpec(0, 3), 0);
        Choose(MQCommandIDs::kCopy);
        w.text->SetSelection(MQRangeSpec(w.text->GetTextLength()), 0);
        QString error;
        ASSERT_TRUE(w.document->saveToURL(QUrl::fromLocalFile(pilot), MQDocumentTypes::kMQX,
                                          MCNSDocument::kSaveOperation, &error))
            << error.toStdString();
        const std::string saved = Content(*w.text);
        c.change(w);
        EXPECT_TRUE(w.document->isDocumentEdited());
        if (!c.undoable) {
            QTest::keyClicks(w.view, "abc");
            EXPECT_TRUE(w.document->isDocumentEdited());
        }
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(w.document->isDocumentEdited(), !c.undoable);
        if (c.undoable) {
            EXPECT_EQ(Content(*w.text), saved);
        }
    }
}

// Typing undone and redone comes back selected, ending where the typing
// left the caret; Shift and an arrow then move that end. They moved the
// start: Shift+Right after "abc" was redone selected "bc".
TEST_F(ScriptEditingTest, ShiftAndAnArrowAfterRedoMoveTheEndTheTypingLeft)
{
    struct Case {
        const char* name;
        Qt::Key key;
        MQRange selected;
    };
    const Case cases[] = {
        {"Shift+Right", Qt::Key_Right, MQRange(5, 9)},
        {"Shift+Left", Qt::Key_Left, MQRange(5, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        QTest::keyClicks(w.view, "INT. HOUSE");
        w.text->SetSelection(MQRangeSpec(5), 0);
        QTest::keyClicks(w.view, "abc");
        ASSERT_EQ(w.text->SelectionRange(), MQRange(8, 8));
        Choose(MQCommandIDs::kUndo);
        Choose(MQCommandIDs::kRedo);
        EXPECT_EQ(w.text->SelectionRange(), MQRange(5, 8));
        QTest::keyClick(w.view, c.key, Qt::ShiftModifier);
        EXPECT_EQ(w.text->SelectionRange(), c.selected);
    }
}

// Two faults broke the chain. Redoing typing that replaced nothing put it
// in over whatever the step redone before it left selected: "JOHN ", a
// step left and "ab " gave "ab " alone. And Backspace in an emptied speech
// after a cue made the next cue a speech, which no undo took back.
TEST_F(ScriptEditingTest, EditsUndoneAndRedoneGiveBackTheirScript)
{
    struct Case {
        const char* name;
        std::function<void(Window&)> edit;
    };
    const Case cases[] = {
        {"typing in two places",
         [](Window& w) {
             QTest::keyClicks(w.view, "JOHN ");
             QTest::keyClick(w.view, Qt::Key_Left);
             QTest::keyClicks(w.view, "ab ");
         }},
        {"a speech emptied after its cue",
         [](Window& w) {
             TypeTwoSpeeches(*w.view);
             const std::string c = Content(*w.text);
             w.text->SetSelection(MQRangeSpec(static_cast<std::int32_t>(c.find("JOHN")) + 4), 0);
             QTest::keyClick(w.view, Qt::Key_Return);
             QTest::keyClick(w.view, Qt::Key_Backspace);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        // The CONT'D pass ticks between the steps, not on the clock.
        HoldContinueds(w);
        const std::string start = Elements(*w.text);
        c.edit(w);
        const std::string end = Elements(*w.text);
        while (w.text->GetUndoMgr()->CanUndo()) {
            Choose(MQCommandIDs::kUndo);
            TickContinueds(w);
        }
        EXPECT_EQ(Elements(*w.text), start);
        while (w.text->GetUndoMgr()->CanRedo()) {
            Choose(MQCommandIDs::kRedo);
            if (w.text->GetUndoMgr()->CanRedo())
                TickContinueds(w);
        }
        EXPECT_EQ(Elements(*w.text), end);
    }
    // The emptied speech goes and the cues stay cues.
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    cases[1].edit(w);
    const std::string content = Content(*w.text);
    for (const char* cue : {"JOHN", "MARY"})
        EXPECT_EQ(w.text->GetElementTypeAt(MQRangeSpec(static_cast<std::int32_t>(content.find(cue)))),
                  MQElement::kCharacterType)
            << cue;
}

// The automatic CONT'D joins the step of the edit that called for it, and
// undoing that step takes both back. It reopened the last step whatever
// had happened since: a tick between an Undo and its Redo took the Redo
// away, one after a save made the saved script unreachable, and Undo all
// then Redo all no longer gave back the script. The pass ticks here where
// the case says and after every Undo and Redo, never on the clock.
TEST_F(ScriptEditingTest, TheAutomaticContinuedsKeepUndoAndRedoWhole)
{
    const QString pilot = QString::fromStdString((Home().Path() / "pilot.mqx").string());
    MQSPDocument made;
    made.SetTemplateOut(true);
    FillScript(made.GetScript(), {{"Scene Heading", "INT. HOUSE - DAY"},
                                  {"Character", "JOHN"},
                                  {"Dialogue", "Hi."},
                                  {"Action", "He sits."},
                                  {"Character", "JOHN"},
                                  {"Dialogue", "Again."},
                                  {"Character", "MARY"},
                                  {"Dialogue", "Yes."}});
    made.GetScript().GetAutoContinuedsProcessor().ProcessDocument();
    const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(made)->WriteToMemory();
    // The writer's keys and clicks, and the pass's ticks, on the open script.
    struct Session {
        Window w;
        std::int32_t At(const char* words, std::int32_t offset = 0) const
        {
            return static_cast<std::int32_t>(Content(*w.text).find(words)) + offset;
        }
        void Click(const char* words, std::int32_t offset = 0) const { Caret(*w.text, At(words, offset)); }
        void Select(const char* words) const
        {
            w.text->SetSelection(MQRangeSpec(At(words), At(words) + static_cast<std::int32_t>(std::strlen(words))), 0);
            shelltest::Drain();
        }
        void Type(const char* keys) const { QTest::keyClicks(w.view, keys); }
        void Backspace() const { QTest::keyClick(w.view, Qt::Key_Backspace); }
        void Tick() const { TickContinueds(w); }
    };
    struct Case {
        const char* name;
        // The edits, with the ticks that came between them.
        std::function<void(const Session&)> edit;
    };
    const Case cases[] = {
        {"a cue retyped, then its speech before a tick",
         [](const Session& s) {
             s.Select("MARY");
             s.Type("JOHN");
             s.Click("Yes.", 4);
             s.Type(" Now.");
         }},
        {"typing inside the continued text, then the next speech before a tick",
         [](const Session& s) {
             s.Click("(CONT'D)", 3);
             s.Type("x");
             s.Click("Yes.", 4);
             s.Type(" Now.");
         }},
        {"typing inside the continued text, a tick, then the next speech",
         [](const Session& s) {
             s.Click("(CONT'D)", 3);
             s.Type("x");
             s.Click("Yes.", 4);
             s.Tick();
             s.Type(" Now.");
         }},
        {"a Backspace into the continued text, then the next speech before a tick",
         [](const Session& s) {
             s.Click("(CONT'D)", 8);
             s.Backspace();
             s.Click("Yes.", 4);
             s.Type(" Now.");
         }},
        {"the next speech after a cue was typed, a tick, the speech again",
         [](const Session& s) {
             s.Select("MARY");
             s.Type("JOHN");
             s.Click("Yes.", 4);
             s.Type(" Now.");
             s.Tick();
             s.Click("Hi.", 3);
             s.Type(" Well.");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Session s{Open(bytes, MQDocumentTypes::kMQX)};
        HoldContinueds(s.w);
        MQUndoMgr& undo = *s.w.text->GetUndoMgr();
        const std::string start = Elements(*s.w.text);
        c.edit(s);
        const std::string end = Elements(*s.w.text);
        Choose(MQCommandIDs::kUndo);
        s.Tick();
        EXPECT_TRUE(undo.CanRedo()) << "the tick after the Undo took the Redo away";
        if (undo.CanRedo())
            Choose(MQCommandIDs::kRedo);
        EXPECT_EQ(Elements(*s.w.text), end) << "Undo, a tick, Redo";
        while (undo.CanUndo() && dialogs->alerts.empty()) {
            Choose(MQCommandIDs::kUndo);
            s.Tick();
        }
        EXPECT_EQ(Elements(*s.w.text), start) << "Undo all";
        EXPECT_FALSE(s.w.document->isDocumentEdited());
        while (undo.CanRedo()) {
            Choose(MQCommandIDs::kRedo);
            // After the last, the pass may go on from where the edits left it.
            if (undo.CanRedo())
                s.Tick();
        }
        EXPECT_EQ(Elements(*s.w.text), end) << "Redo all";
    }

    // A tick after a save adds the CONT'D the cue typed before it lacked:
    // a step of its own, so that Undo gives back the saved script.
    const Session s{Open(bytes, MQDocumentTypes::kMQX)};
    HoldContinueds(s.w);
    s.Click("(CONT'D)", 3);
    s.Type("x");
    QString error;
    ASSERT_TRUE(s.w.document->saveToURL(QUrl::fromLocalFile(pilot), MQDocumentTypes::kMQX,
                                        MCNSDocument::kSaveOperation, &error))
        << error.toStdString();
    const std::string saved = Elements(*s.w.text);
    s.Click("Yes.", 4);
    s.Tick();
    const std::string ticked = Elements(*s.w.text);
    ASSERT_NE(ticked, saved) << "the tick added nothing";
    EXPECT_TRUE(s.w.document->isDocumentEdited());
    Choose(MQCommandIDs::kUndo);
    EXPECT_EQ(Elements(*s.w.text), saved);
    EXPECT_FALSE(s.w.document->isDocumentEdited());
    s.Tick();
    EXPECT_EQ(Elements(*s.w.text), saved) << "the tick undid the Undo";
    Choose(MQCommandIDs::kRedo);
    EXPECT_EQ(Elements(*s.w.text), ticked);
    EXPECT_TRUE(s.w.document->isDocumentEdited());
}

// ---- Pagination after edits, against a fresh script's

// A small generator of its own: the same seed gives the same numbers
// everywhere.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : mState(seed) {}
    int Below(int n)
    {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((mState >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t mState;
};

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

// Scenes of a heading, one to three actions and one to four speeches of
// varied lengths, a parenthetical now and then, a transition after some.
Paragraphs GeneratedScript(Dice& dice, int scenes)
{
    const char* const words[] = {"the", "rain", "runs", "down", "window", "Mara", "counts", "doors", "while",
                                 "corridor", "light", "waits.", "Nobody", "answers.", "cold", "house"};
    const auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? " " : "") + std::string(words[dice.Below(16)]);
        return s + ".";
    };
    Paragraphs paragraphs;
    for (int scene = 0; scene < scenes; ++scene) {
        paragraphs.push_back({"Scene Heading", "INT. HOUSE " + std::to_string(scene) + " - DAY"});
        for (int k = dice.Below(3); k >= 0; --k)
            paragraphs.push_back({"Action", sentence(4 + dice.Below(40))});
        for (int k = dice.Below(4); k >= 0; --k) {
            paragraphs.push_back({"Character", k % 2 ? "MARA" : "JOHN"});
            if (dice.Below(4) == 0)
                paragraphs.push_back({"Parenthetical", "(quietly)"});
            paragraphs.push_back({"Dialogue", sentence(3 + dice.Below(70))});
        }
        if (dice.Below(3) == 0)
            paragraphs.push_back({"Transition", "CUT TO:"});
    }
    return paragraphs;
}

Paragraphs ParagraphsOf(MQSPText& text)
{
    Paragraphs out;
    for (std::int32_t p = 0; p >= 0; p = text.NextParagraphStart(p)) {
        const MQRange range = text.ParagraphRangeAt(p);
        std::string content;
        for (std::int32_t k = range.start; k < range.end; ++k) {
            if (text.CharAt(k) != '\r')
                content.push_back(static_cast<char>(text.CharAt(k)));
        }
        const MQElement* element = text.FindElementAt(MQRangeSpec(p));
        out.emplace_back(element != nullptr ? element->GetName() : "Action", content);
    }
    return out;
}

// The text's pagination as laid out now (nothing is laid out for it).
struct Pagination {
    // A page a line: its first and last line's offsets, and "MORE" when a
    // speech goes on over its foot (the next page opens with "(CONT'D)").
    std::string pages;
    // A line a line: "offset p<page> top-bottom".
    std::string lines;
    // The lines that start above the bottom of the line before them on
    // their page, drawn over it.
    std::string overlaps;
};

Pagination PaginationOf(MQSPText& text)
{
    struct Line {
        std::int32_t start;
        std::uint32_t page;
        TeRect bounds;
    };
    std::vector<Line> lines;
    const TeDocRecord& r = TeRecordOf(text.GetEngineRef());
    for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
        const auto* records = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::int32_t i = 0; i < TeBlockCount(block.lines) && records[i].flags != kTeLineTerminator; ++i) {
            if ((records[i].flags & kTeLineFirst) != 0)
                lines.push_back({block.start + records[i].offset, records[i].area_index, records[i].bounds});
        }
    }
    const auto speech = [&](std::int32_t offset) {
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(offset));
        return type == MQElement::kDialogueType || type == MQElement::kParentheticalType;
    };
    Pagination out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        out.lines += std::to_string(line.start) + " p" + std::to_string(line.page) + " "
                     + std::to_string(line.bounds.top) + "-" + std::to_string(line.bounds.bottom) + "\n";
        if (i > 0 && lines[i - 1].page == line.page && line.bounds.top < lines[i - 1].bounds.bottom)
            out.overlaps += std::to_string(line.start) + " ";
        if (i == 0 || lines[i - 1].page != line.page)
            out.pages += "page " + std::to_string(line.page) + ": " + std::to_string(line.start);
        if (i + 1 == lines.size() || lines[i + 1].page != line.page) {
            out.pages += " to " + std::to_string(line.start);
            if (i + 1 < lines.size() && speech(lines[i + 1].start) && speech(lines[i + 1].start - 1))
                out.pages += " MORE";
            out.pages += "\n";
        }
    }
    return out;
}

// The text's pagination and that of the same paragraphs laid out whole in
// a new script.
void ExpectPaginatedAsAFreshScript(MQSPText& text)
{
    const Pagination edited = PaginationOf(text);
    MQSPDocument document;
    document.SetTemplateOut(true);
    FillScript(document.GetScript(), ParagraphsOf(text));
    MQSPText& fresh = document.GetScript().GetText();
    EXPECT_EQ(text.CountPages(false), fresh.CountPages(true));
    const Pagination expected = PaginationOf(fresh);
    EXPECT_EQ(edited.pages, expected.pages);
    // The first line that differs: the lines after it follow.
    std::size_t at = 0;
    while (at < edited.lines.size() && at < expected.lines.size() && edited.lines[at] == expected.lines[at])
        ++at;
    const auto lineAt = [at](const std::string& lines) {
        const std::size_t start = lines.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        return lines.substr(from, lines.find('\n', from) - from);
    };
    EXPECT_EQ(lineAt(edited.lines), lineAt(expected.lines));
    EXPECT_EQ(edited.overlaps, "");
    EXPECT_EQ(expected.overlaps, "");
    EXPECT_EQ(BreaksTheRulesWouldMove(fresh), "");
}

class ScriptPaginationTest : public ScriptEditingTest {
protected:
    // An edit as the writer makes it in the window: the caret put at "at"
    // (or the range from "at" to "to" selected) and the keys pressed.
    struct Edit {
        enum Kind { kType, kReturns, kReturnTab, kDelete, kBackspace, kUndo, kRedo, kElement };
        Kind kind;
        std::int32_t at = 0;
        std::int32_t to = 0; // the range's end; the Returns' count
    };
    void Apply(Window& w, const Edit& e)
    {
        MQSPText& text = *w.text;
        const std::int32_t at = std::min(e.at, text.GetTextLength());
        if (e.kind == Edit::kDelete)
            text.SetSelection(MQRangeSpec(at, std::min(e.to, text.GetTextLength())), 0);
        else if (e.kind != Edit::kUndo && e.kind != Edit::kRedo)
            text.SetSelection(MQRangeSpec(at), 0);
        switch (e.kind) {
        case Edit::kType: QTest::keyClicks(w.view, "abc de"); break;
        case Edit::kReturns:
            for (int i = 0; i < e.to; ++i)
                QTest::keyClick(w.view, Qt::Key_Return);
            break;
        case Edit::kReturnTab:
            QTest::keyClick(w.view, Qt::Key_Return);
            QTest::keyClick(w.view, Qt::Key_Tab);
            break;
        case Edit::kDelete: QTest::keyClick(w.view, Qt::Key_Delete); break;
        case Edit::kBackspace: QTest::keyClick(w.view, Qt::Key_Backspace); break;
        case Edit::kUndo:
            if (Enabled(MQCommandIDs::kUndo))
                Choose(MQCommandIDs::kUndo);
            break;
        case Edit::kRedo:
            if (Enabled(MQCommandIDs::kRedo))
                Choose(MQCommandIDs::kRedo);
            break;
        case Edit::kElement:
            // Command, Option and the element's digit: the caret's
            // paragraph takes the element (1 Scene Heading to 6 Transition).
            QTest::keyClick(w.view, static_cast<Qt::Key>(Qt::Key_1 + e.to), Qt::ControlModifier | Qt::AltModifier);
            break;
        }
        // The pause after the keys: the timed passes and the pagination
        // of the rest of the script on idle.
        shelltest::Drain();
        MQTimeHandler::ProcessTimeHandlers();
        MQIdleHandler::ProcessIdleHandlers();
        shelltest::Drain();
    }
    // The generated script of thirty scenes, about twenty pages, in its
    // window in page view.
    Window OpenGeneratedScript(Dice& dice)
    {
        MQSPDocument made;
        made.SetTemplateOut(true);
        FillScript(made.GetScript(), GeneratedScript(dice, 30));
        Window w = Open(MQXMLDocumentFactory::Get().CreateForDocument(made)->WriteToMemory(), MQDocumentTypes::kMQX);
        EXPECT_TRUE(w.text->IsPageView());
        return w;
    }

    // The paragraphs as a saved script with its CONT'Ds, open in its window
    // with the CONT'D pass held.
    Window OpenScript(const Paragraphs& paragraphs)
    {
        MQSPDocument made;
        made.SetTemplateOut(true);
        FillScript(made.GetScript(), paragraphs);
        made.GetScript().GetAutoContinuedsProcessor().ProcessDocument();
        Window w = Open(MQXMLDocumentFactory::Get().CreateForDocument(made)->WriteToMemory(), MQDocumentTypes::kMQX);
        HoldContinueds(w);
        return w;
    }
    // A heading and eight speeches of John and Mary, an action before some
    // and, when asked, a parenthetical in some.
    static Paragraphs SceneOfSpeeches(Dice& dice, bool parentheticals)
    {
        Paragraphs paragraphs{{"Scene Heading", "INT. HOUSE - DAY"}};
        for (int i = 0; i < 8; ++i) {
            if (dice.Below(3) == 0)
                paragraphs.push_back({"Action", "He sits."});
            paragraphs.push_back({"Character", dice.Below(3) == 0 ? "MARY" : "JOHN"});
            if (parentheticals && dice.Below(4) == 0)
                paragraphs.push_back({"Parenthetical", "(quietly)"});
            paragraphs.push_back({"Dialogue", "Words here."});
        }
        return paragraphs;
    }

    // The session ends on an edit, with nothing left to redo: Undo all
    // gives back the start and Redo all the end, with no alert; the pass
    // ticks after some of them when dice are given. A step that fails
    // stays, so the walk stops at the first alert.
    void ExpectUndoAllAndRedoAllWhole(const Window& w, const std::string& start, Dice* ticks)
    {
        MQUndoMgr& undo = *w.text->GetUndoMgr();
        QTest::keyClicks(w.view, "z");
        const std::string end = Elements(*w.text);
        while (undo.CanUndo() && dialogs->alerts.empty()) {
            Choose(MQCommandIDs::kUndo);
            if (ticks && ticks->Below(2) == 0)
                TickContinueds(w);
        }
        EXPECT_EQ(Elements(*w.text), start) << "Undo all";
        while (undo.CanRedo() && dialogs->alerts.empty()) {
            Choose(MQCommandIDs::kRedo);
            if (ticks && ticks->Below(2) == 0 && undo.CanRedo())
                TickContinueds(w);
        }
        EXPECT_EQ(Elements(*w.text), end) << "Redo all";
        for (const MQTestDialogFactory::Alert& alert : dialogs->alerts)
            ADD_FAILURE() << alert.message << ": " << alert.informative;
        dialogs->alerts.clear();
    }

    static constexpr int kSteps = 40;
};

// A page-break rule deciding on the last page of a block of the engine's
// text looks at the first lines of the next block, which it lays out
// first; then it moves the break back, and the last page's lines go down.
// The next block's lines stayed where they had followed the old ones: the
// first of them was drawn over the last line of the block before, and the
// pages below were not a fresh layout's. The whole layout of a script made
// that way (the Returns), the layout after keys that moved the break of a
// block's last page, and after a selection from the middle of a page to
// the middle of the next deleted.
TEST_F(ScriptPaginationTest, ABlockLaidOutBeforeTheBreakAboveItMovedFollowsTheMovedLines)
{
    using E = Edit;
    struct Case {
        const char* name;
        std::uint64_t seed;
        std::vector<Edit> edits;
        std::int32_t deletedFromPage = -1; // from its middle to the next page's
    };
    const Case cases[] = {
        {"Returns typed before a heading the rules move to the next page", 0x5eed, {{E::kReturns, 6826, 38}}},
        {"a selection deleted after edits that moved a block's last break", 0x5eed,
         {{E::kBackspace, 11641}, {E::kUndo}, {E::kReturnTab, 1766}, {E::kReturns, 2541, 3}, {E::kDelete, 1969, 2269}}},
        {"the middle of page 2 to the middle of page 3 deleted", 0x5eed, {}, 1},
        {"the middle of page 4 to the middle of page 5 deleted", 0x1234, {}, 3},
        {"the middle of page 15 to the middle of page 16 deleted", 0x1234, {}, 14},
        {"deletions and Returns after which a speech moved whole leaves its cue at a page's foot", 0x5eed,
         {{E::kDelete, 14991, 15136}, {E::kReturns, 4417, 2}, {E::kDelete, 8974, 10728}, {E::kReturns, 17762, 2},
          {E::kDelete, 2200, 4180}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dice dice(c.seed);
        Window w = OpenGeneratedScript(dice);
        std::vector<Edit> edits = c.edits;
        if (c.deletedFromPage >= 0) {
            w.text->CountPages(true);
            const MQRange page = w.text->ResolveRange(MQPageRangeSpec(c.deletedFromPage));
            const MQRange next = w.text->ResolveRange(MQPageRangeSpec(c.deletedFromPage + 1));
            edits.push_back({E::kDelete, (page.start + page.end) / 2, (next.start + next.end) / 2});
        }
        for (const Edit& e : edits)
            Apply(w, e);
        ExpectPaginatedAsAFreshScript(*w.text);
    }
}

// Generated scripts of many lengths laid out whole, speeches split at
// sentences and not: no page ends where a screenplay rule would move its
// break (a cue at a page's foot, a heading, a line of speech alone).
TEST_F(ScriptPaginationTest, AFreshLayoutLeavesNoBreakARuleWouldMove)
{
    int pages = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (const bool sentences : {true, false}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (sentences ? ", split at sentences" : ""));
            Dice dice(seed);
            MQSPDocument document;
            document.SetTemplateOut(true);
            FillScript(document.GetScript(), GeneratedScript(dice, 30 + static_cast<int>(seed % 5) * 10));
            MQSPText& text = document.GetScript().GetText();
            text.GetTextData().SetBreakDialogueAndActionAtSentences(sentences);
            text.RelayoutDocument();
            pages += text.CountPages(true);
            EXPECT_EQ(BreaksTheRulesWouldMove(text), "");
        }
    }
    EXPECT_GT(pages, 80 * 20);
}

// Random edits in the middle pages of a long script, each made as the
// writer makes it in the window and followed by the pause that paginates
// the rest: after each, the pages and lines are those of the same
// paragraphs laid out whole in a new script.
TEST_F(ScriptPaginationTest, RandomEditsPaginateAsAFreshScript)
{
    Dice dice(0x5eed);
    Window w = OpenGeneratedScript(dice);
    MQSPText& text = *w.text;
    for (int step = 0; step < kSteps; ++step) {
        const std::int32_t pages = text.CountPages(true);
        const std::int32_t page = 1 + dice.Below(std::max(pages - 2, 1));
        const MQRange range = text.ResolveRange(MQPageRangeSpec(page));
        const MQRange next = text.ResolveRange(MQPageRangeSpec(page + 1));
        const auto within = [&](const MQRange& r) { return r.start + dice.Below(std::max(r.end - r.start, 1)); };
        Edit e{Edit::kType, within(range)};
        // A deletion from within the page to within the next, or from a few
        // lines above the break to a few below.
        const Edit::Kind kinds[] = {Edit::kType,   Edit::kReturns,   Edit::kReturnTab, Edit::kDelete,
                                    Edit::kDelete, Edit::kBackspace, Edit::kUndo,      Edit::kRedo};
        const int pick = dice.Below(8);
        e.kind = kinds[pick];
        if (e.kind == Edit::kReturns)
            e.to = 1 + dice.Below(dice.Below(4) == 0 ? 70 : 4);
        if (pick == 3) {
            e.to = within(next);
        } else if (pick == 4) {
            e.at = std::max(range.start - 1 - dice.Below(300), 0);
            e.to = std::min(range.start + dice.Below(300), text.GetTextLength());
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": edit " + std::to_string(e.kind) + " at "
                     + std::to_string(e.at) + " to " + std::to_string(e.to));
        Apply(w, e);
        ASSERT_EQ(text.GetFirstDirtyBlockEnd(), -1) << "the pause paginated the whole script";
        ExpectPaginatedAsAFreshScript(text);
        if (HasFailure())
            break;
    }
}


// Random element changes through the element shortcuts among typing,
// Returns and deletions near the page breaks of a long script, with undo
// and redo: after each, the pages and lines are those of a fresh script.
TEST_F(ScriptPaginationTest, RandomEditsWithElementChangesPaginateAsAFreshScript)
{
    for (const std::uint64_t seed : {0x5eedull, 0xbeefull}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice dice(seed);
        Window w = OpenGeneratedScript(dice);
        MQSPText& text = *w.text;
        int changed = 0;
        for (int step = 0; step < kSteps; ++step) {
            const std::int32_t pages = text.CountPages(true);
            const std::int32_t page = 1 + dice.Below(std::max(pages - 2, 1));
            const MQRange next = text.ResolveRange(MQPageRangeSpec(page + 1));
            // Within a few lines of the break that opens the next page.
            Edit e{Edit::kElement, std::clamp(next.start - 120 + dice.Below(240), 0, text.GetTextLength())};
            const Edit::Kind kinds[] = {Edit::kElement, Edit::kElement,   Edit::kElement, Edit::kType,
                                        Edit::kReturns, Edit::kBackspace, Edit::kUndo,    Edit::kRedo};
            e.kind = kinds[dice.Below(8)];
            // Action, Character, Parenthetical or Dialogue: a run of
            // transitions filling a page has no break the rules accept.
            e.to = e.kind == Edit::kElement ? 1 + dice.Below(4) : 1;
            SCOPED_TRACE("step " + std::to_string(step) + ": edit " + std::to_string(e.kind) + " at "
                         + std::to_string(e.at) + " to " + std::to_string(e.to));
            const std::int32_t before = e.kind == Edit::kElement ? text.GetElementTypeAt(MQRangeSpec(e.at)) : 0;
            Apply(w, e);
            if (e.kind == Edit::kElement && text.GetElementTypeAt(MQRangeSpec(e.at)) != before)
                ++changed;
            ExpectPaginatedAsAFreshScript(text);
            if (HasFailure())
                return;
        }
        EXPECT_GT(changed, 5);
    }
}

// Random sessions of clicks, keys, cuts, pastes, Undo and Redo on a scene
// of speeches, with the CONT'D pass ticking after some of them, on no
// clock: Undo all gives back the script as opened and Redo all the script
// the session left, ticks running between the Undos and the Redos too.
TEST_F(ScriptPaginationTest, RandomSessionsWithTheContinuedsPassUndoAndRedoWhole)
{
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice dice(seed);
        Window w = OpenScript(SceneOfSpeeches(dice, false));
        MQSPText& text = *w.text;
        MQUndoMgr& undo = *text.GetUndoMgr();
        const std::string start = Elements(text);
        std::string steps;
        bool cut = false;
        for (int step = 0; step < 30; ++step) {
            const std::string content = Content(text);
            const int kind = dice.Below(9);
            steps += std::to_string(kind) + " ";
            switch (kind) {
            case 0: {
                // Often inside a continued text.
                std::vector<std::int32_t> continueds;
                for (std::size_t at = content.find("(CONT'D)"); at != std::string::npos;
                     at = content.find("(CONT'D)", at + 1))
                    continueds.push_back(static_cast<std::int32_t>(at));
                const std::int32_t at = continueds.empty() || dice.Below(2) == 0
                                            ? dice.Below(text.GetTextLength() + 1)
                                            : continueds[static_cast<std::size_t>(
                                                  dice.Below(static_cast<int>(continueds.size())))]
                                                  + dice.Below(9);
                Caret(text, at);
                break;
            }
            case 1: QTest::keyClicks(w.view, dice.Below(2) == 0 ? "x" : "ab"); break;
            case 2: QTest::keyClick(w.view, Qt::Key_Backspace); break;
            case 3: QTest::keyClick(w.view, Qt::Key_Delete); break;
            case 4: QTest::keyClick(w.view, Qt::Key_Return); break;
            case 5: {
                const std::int32_t from = dice.Below(text.GetTextLength());
                text.SetSelection(MQRangeSpec(from, std::min(text.GetTextLength(), from + 1 + dice.Below(30))), 0);
                Choose(MQCommandIDs::kCut);
                cut = true;
                break;
            }
            case 6:
                // What this session cut, not what the one before left.
                if (cut)
                    Choose(MQCommandIDs::kPaste);
                break;
            case 7:
                if (undo.CanUndo())
                    Choose(MQCommandIDs::kUndo);
                break;
            default:
                if (undo.CanRedo())
                    Choose(MQCommandIDs::kRedo);
                break;
            }
            if (dice.Below(2) == 0) {
                TickContinueds(w);
                steps += "tick ";
            }
        }
        SCOPED_TRACE("steps " + steps);
        ExpectUndoAllAndRedoAllWhole(w, start, &dice);
    }
}

} // namespace

// A speech pasted into the empty heading a transition leaves at the end of
// the script, then undone, left that last paragraph a Dialogue one: the
// writer's next line came out as a speech. In an empty paragraph within
// the script the undo gave the element back.
TEST_F(ScriptEditingTest, UndoingAPasteIntoAnEmptyParagraphGivesItsElementBack)
{
    struct Case {
        const char* name;
        bool atTheEnd;           // else in a heading made before the first cue
        std::int32_t fromBefore; // characters taken before the copied cue
    };
    const Case cases[] = {
        {"a speech pasted in the last paragraph", true, 0},
        {"a speech and the return before it pasted in the last paragraph", true, 1},
        {"a speech pasted in a paragraph within", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        // The CONT'D pass is not what this checks: on its clock it could add
        // one between the steps on a slow machine.
        HoldContinueds(w);
        TypeTwoSpeeches(*w.view);
        const std::int32_t john = static_cast<std::int32_t>(Content(*w.text).find("JOHN"));
        Caret(*w.text, c.atTheEnd ? w.text->GetTextLength() : john - 1);
        QTest::keyClick(w.view, Qt::Key_Return);
        if (c.atTheEnd) {
            QTest::keyClick(w.view, Qt::Key_Tab);
            QTest::keyClick(w.view, Qt::Key_Tab);
            QTest::keyClicks(w.view, "CUT TO:");
            QTest::keyClick(w.view, Qt::Key_Return);
        } else {
            QTest::keyClick(w.view, Qt::Key_1, Qt::ControlModifier);
        }
        const std::int32_t empty = c.atTheEnd ? w.text->GetTextLength() : john;
        ASSERT_EQ(w.text->GetElementTypeAt(MQRangeSpec(empty)), MQElement::kSceneHeadingType);
        // The empty last paragraph has no character to show its element.
        const auto all = [&w] {
            return Elements(*w.text) + '/'
                + static_cast<char>('0' + w.text->GetElementTypeAt(MQRangeSpec(w.text->GetTextLength())));
        };
        const std::string before = all();
        const std::string content = Content(*w.text);
        w.text->SetSelection(MQRangeSpec(static_cast<std::int32_t>(content.find("MARY")) - c.fromBefore,
                                         static_cast<std::int32_t>(content.find("Later.")) + 6),
                             0);
        Choose(MQCommandIDs::kCopy);
        Caret(*w.text, empty);
        Choose(MQCommandIDs::kPaste);
        const std::string pasted = all();
        EXPECT_NE(pasted, before);
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(all(), before);
        Choose(MQCommandIDs::kRedo);
        EXPECT_EQ(all(), pasted);
    }
}

// Lines copied in another program and pasted into a script become its
// paragraphs; they came in as one paragraph holding the line feeds.
TEST_F(ScriptEditingTest, LinesPastedFromAnotherProgramBecomeParagraphs)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    QTest::keyClicks(w.view, "INT. HOUSE - DAY");
    QTest::keyClick(w.view, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("They wait.\nNobody comes.\n"));
    Choose(MQCommandIDs::kPaste);
    EXPECT_EQ(Content(*w.text), "INT. HOUSE - DAY\rThey wait.\rNobody comes.\r");
    EXPECT_EQ(w.text->NextParagraphStart(static_cast<std::int32_t>(Content(*w.text).find("They"))),
              static_cast<std::int32_t>(Content(*w.text).find("Nobody")));
}

// The Edit menu names the step each edit item made, to undo and to redo:
// a cut was "Undo Move" and a deletion "Undo Drop".
TEST_F(ScriptEditingTest, TheEditMenuNamesTheStepsOfTheEditItems)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    const std::int32_t they = static_cast<std::int32_t>(Content(*w.text).find("They"));
    const auto title = [](MQCommandID id) {
        shelltest::Drain();
        MCCommandValidator::Instance().ValidateNow();
        return MCMainMenu::Instance().Action(id)->text().remove(QLatin1Char('&')).toStdString();
    };
    struct Case {
        const char* name;
        MQCommandID item;
        const char* step;
    };
    const Case cases[] = {
        {"Edit > Cut", MQCommandIDs::kCut, "Cut"},
        {"Edit > Paste", MQCommandIDs::kPaste, "Paste"},
        {"Edit > Delete", MQCommandIDs::kClear, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "They" selected; the paste goes in its place.
        w.text->SetSelection(MQRangeSpec(they, they + 4), 0);
        if (c.item == MQCommandIDs::kPaste)
            Choose(MQCommandIDs::kCopy);
        Choose(c.item);
        EXPECT_EQ(title(MQCommandIDs::kUndo), std::string("Undo ") + c.step);
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(title(MQCommandIDs::kRedo), std::string("Redo ") + c.step);
    }
}

// Random sessions of clicks, keys, Tabs, selections cut, copied and
// deleted, pastes, Undo and Redo on a scene of speeches, one after another
// in the same program: each session may paste what the one before left on
// the clipboard. Nothing fails (no alert), Undo all gives back the script
// as opened and Redo all the script the session left. Undoing and redoing
// a deletion twice lost it, and the Undo of a Return after a paste failed
// and emptied the history.
TEST_F(ScriptPaginationTest, RandomSessionsWithTheClipboardOfTheSessionsBeforeUndoAndRedoWhole)
{
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice script(seed);
        Window w = OpenScript(SceneOfSpeeches(script, true));
        Dice dice(seed * 7919);
        MQSPText& text = *w.text;
        MQUndoMgr& undo = *text.GetUndoMgr();
        const std::string start = Elements(text);
        std::string steps;
        for (int step = 0; step < 40; ++step) {
            const int kind = dice.Below(12);
            steps += std::to_string(kind) + " ";
            const std::int32_t length = text.GetTextLength();
            // A selection, half the time up to just before a paragraph's return.
            const auto select = [&] {
                const std::int32_t from = dice.Below(length);
                std::int32_t to = std::min(length, from + 1 + dice.Below(40));
                if (dice.Below(2) == 0) {
                    const MQRange paragraph = text.ParagraphRangeAt(to);
                    to = std::max(from, paragraph.end < length ? paragraph.end - 1 : paragraph.end);
                }
                text.SetSelection(MQRangeSpec(from, to), 0);
                shelltest::Drain();
                return from < to;
            };
            switch (kind) {
            case 0: Caret(text, dice.Below(length + 1)); break;
            case 1: QTest::keyClicks(w.view, dice.Below(2) == 0 ? "x" : "ab"); break;
            case 2: QTest::keyClick(w.view, Qt::Key_Backspace); break;
            case 3: QTest::keyClick(w.view, Qt::Key_Delete); break;
            case 4: QTest::keyClick(w.view, Qt::Key_Return); break;
            case 5:
                if (select())
                    Choose(MQCommandIDs::kCut);
                break;
            case 6:
                if (select())
                    Choose(MQCommandIDs::kCopy);
                break;
            case 7:
                if (Enabled(MQCommandIDs::kPaste))
                    Choose(MQCommandIDs::kPaste);
                break;
            case 8:
                select();
                QTest::keyClick(w.view, Qt::Key_Delete);
                break;
            case 9:
                if (undo.CanUndo())
                    Choose(MQCommandIDs::kUndo);
                break;
            case 10:
                if (undo.CanRedo())
                    Choose(MQCommandIDs::kRedo);
                break;
            default: QTest::keyClick(w.view, Qt::Key_Tab); break;
            }
            if (dice.Below(3) == 0) {
                TickContinueds(w);
                steps += "tick ";
            }
        }
        SCOPED_TRACE("steps " + steps);
        ExpectUndoAllAndRedoAllWhole(w, start, nullptr);
    }
}

namespace {

// The engine fails the step it performs at this count of steps (counted
// down as each is performed).
int gStepsBeforeFailure = -1;
void FailAtCountedStep(TeMemRef record, TeMemRef, const void*, std::int16_t verb)
{
    if (verb == 1 && gStepsBeforeFailure >= 0 && gStepsBeforeFailure-- == 0)
        TeRaise(TeGlobalsOf(record), kTeMemoryFull, kTeNoBlock);
}

} // namespace

// An Undo or a Redo that fails part way, after some of its changes went
// through: the writer is told, the script is as before the Undo and the
// history as it was, and once the failure is gone the same Undo and Redo
// go through. The history was emptied and the script left half undone.
TEST_F(ScriptEditingTest, AnUndoOrRedoThatFailsKeepsTheScriptAndTheHistory)
{
    Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
    TypeTwoSpeeches(*w.view);
    HoldContinueds(w);
    MQUndoMgr& undo = *w.text->GetUndoMgr();
    const std::string typed = Elements(*w.text);
    const std::string content = Content(*w.text);
    // A speech pasted into the action: a step of several changes.
    w.text->SetSelection(MQRangeSpec(static_cast<std::int32_t>(content.find("MARY")),
                                     static_cast<std::int32_t>(content.find("Later.")) + 6),
                         0);
    Choose(MQCommandIDs::kCopy);
    Caret(*w.text, static_cast<std::int32_t>(content.find("talk.")));
    Choose(MQCommandIDs::kPaste);
    const std::string pasted = Elements(*w.text);
    ASSERT_NE(pasted, typed);
    TeProcId& hook = TeRecordOf(w.text->GetEngineRef()).hooks.procs[kTeHookUndoNotify];
    const TeProcId kept = hook;
    hook = TeProcTable::Register<TeUndoNotifyHook>(FailAtCountedStep);
    struct Step {
        const char* name;
        MQCommandID command;
        const std::string* before;
        const std::string* after;
    };
    const Step steps[] = {
        {"Undo", MQCommandIDs::kUndo, &pasted, &typed},
        {"Redo", MQCommandIDs::kRedo, &typed, &pasted},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::uint32_t undos = undo.GetUndoCount();
        const std::uint32_t redos = undo.GetRedoCount();
        gStepsBeforeFailure = 1;
        dialogs->alerts.clear();
        Choose(s.command);
        EXPECT_EQ(gStepsBeforeFailure, -1) << "the step had fewer changes than the failure waits for";
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts.front().message, s.command == MQCommandIDs::kUndo ? "Can't Undo" : "Can't Redo");
        EXPECT_EQ(Elements(*w.text), *s.before);
        EXPECT_EQ(undo.GetUndoCount(), undos);
        EXPECT_EQ(undo.GetRedoCount(), redos);
        gStepsBeforeFailure = -1;
        Choose(s.command);
        EXPECT_EQ(Elements(*w.text), *s.after);
    }
    hook = kept;
    dialogs->alerts.clear();
    while (undo.CanUndo())
        Choose(MQCommandIDs::kUndo);
    EXPECT_EQ(Content(*w.text), "");
    EXPECT_TRUE(dialogs->alerts.empty());
}

// A Return typed after a paste, then a deletion: undoing the deletion left
// the paragraph formats after the Return's paragraphs in one run where the
// Return's step had seen two, and undoing the Return failed on it (the
// history was then emptied). Undo all and Redo all now walk through.
TEST_F(ScriptPaginationTest, UndoingAReturnAfterAPasteAndADeletionGoesThrough)
{
    Paragraphs paragraphs{{"Scene Heading", "INT. HOUSE - DAY"}};
    // Speeches, a parenthetical in all but the fifth, then a last exchange.
    for (const char* who : {"MARY", "JOHN", "MARY", "JOHN", "JOHN", "JOHN"}) {
        paragraphs.push_back({"Character", who});
        if (paragraphs.size() != 14)
            paragraphs.push_back({"Parenthetical", "(quietly)"});
        paragraphs.push_back({"Dialogue", "Words here."});
    }
    const Paragraphs last = {{"Character", "MARY"},
                             {"Dialogue", "Words here."},
                             {"Action", "He sits."},
                             {"Character", "JOHN"},
                             {"Dialogue", "Words here."}};
    paragraphs.insert(paragraphs.end(), last.begin(), last.end());
    Window w = OpenScript(paragraphs);
    MQSPText& text = *w.text;
    const std::string start = Elements(text);
    ASSERT_EQ(Content(text), "INT. HOUSE - DAY\rMARY\r(quietly)\rWords here.\rJOHN\r(quietly)\rWords here.\rMARY\r"
                             "(quietly)\rWords here.\rJOHN\r(quietly)\rWords here.\rJOHN (CONT'D)\rWords here.\r"
                             "JOHN (CONT'D)\r(quietly)\rWords here.\rMARY\rWords here.\rHe sits.\rJOHN\rWords here.");
    const auto select = [&](std::int32_t from, std::int32_t to) {
        text.SetSelection(MQRangeSpec(from, to), 0);
        shelltest::Drain();
    };
    // The end of a speech and the start of the next cue cut, the heading
    // and the first cue deleted, the cut pasted there, a Return, and a
    // deletion in the paragraphs after it.
    select(144, 157);
    Choose(MQCommandIDs::kCut);
    select(0, 31);
    QTest::keyClick(w.view, Qt::Key_Delete);
    Choose(MQCommandIDs::kPaste);
    QTest::keyClick(w.view, Qt::Key_Return);
    select(22, 30);
    QTest::keyClick(w.view, Qt::Key_Delete);
    ExpectUndoAllAndRedoAllWhole(w, start, nullptr);
}

// Deleting the whole text of a paragraph leaves it there, empty, with its
// element: the last paragraph lost its break to the deletion and the next
// letters joined the paragraph before it.
TEST_F(ScriptEditingTest, DeletingAllOfAParagraphsTextKeepsTheParagraph)
{
    struct Case {
        const char* name;
        bool last;             // else the paragraph before the last
        Qt::Key key;           // with the modifiers below
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"the last paragraph, BackSpace", true, Qt::Key_Backspace, Qt::NoModifier},
        {"the last paragraph, Delete", true, Qt::Key_Delete, Qt::NoModifier},
        {"the last paragraph, Ctrl+X", true, Qt::Key_X, Qt::ControlModifier},
        {"a paragraph within, BackSpace", false, Qt::Key_Backspace, Qt::NoModifier},
        {"a paragraph within, Ctrl+X", false, Qt::Key_X, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        QTest::keyClicks(w.view, "INT. HOUSE - DAY");
        QTest::keyClick(w.view, Qt::Key_Return);
        QTest::keyClicks(w.view, "John enters.");
        QTest::keyClick(w.view, Qt::Key_Return);
        QTest::keyClicks(w.view, "He sits.");
        ASSERT_EQ(Content(*w.text), "INT. HOUSE - DAY\rJohn enters.\rHe sits.");
        if (!c.last)
            Caret(*w.text, static_cast<std::int32_t>(Content(*w.text).find("He sits.")) - 1);
        QTest::keyClick(w.view, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(w.view, c.key, c.modifiers);
        QTest::keyClicks(w.view, "X");
        const std::string expected =
            c.last ? "INT. HOUSE - DAY\rJohn enters.\rX" : "INT. HOUSE - DAY\rX\rHe sits.";
        EXPECT_EQ(Content(*w.text), expected);
        const std::int32_t x = static_cast<std::int32_t>(Content(*w.text).find('X'));
        EXPECT_EQ(w.text->GetElementTypeAt(MQRangeSpec(x)), MQElement::kActionType);
        // What a save keeps.
        const std::optional<QByteArray> saved = w.document->writeNativeType();
        ASSERT_TRUE(saved.has_value());
        Window reopened = Open(saved->toStdString(), MQDocumentTypes::kMQX);
        EXPECT_EQ(Elements(*reopened.text), Elements(*w.text));
    }
}

// Undo selects exactly what it put back, at the end of the text as
// anywhere: at the end it took the character before it too, and the next
// key typed over that one.
TEST_F(ScriptEditingTest, UndoSelectsWhatItRestoredAtTheEndOfTheTextToo)
{
    struct Case {
        const char* name;
        bool atTheEnd; // else the last character of the heading
        const char* after;
    };
    const Case cases[] = {
        {"at the end of the text", true, "INT. HOUSE - DAY\rJohn enters!"},
        {"within the text", false, "INT. HOUSE - DA!\rJohn enters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w = Open(templateBytes, MQDocumentTypes::kMQXT);
        QTest::keyClicks(w.view, "INT. HOUSE - DAY");
        QTest::keyClick(w.view, Qt::Key_Return);
        QTest::keyClicks(w.view, "John enters.");
        const std::int32_t end = c.atTheEnd ? w.text->GetTextLength() : 16;
        Caret(*w.text, end);
        QTest::keyClick(w.view, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(w.view, Qt::Key_Delete);
        QTest::keyClick(w.view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.text->SelectionRange(), MQRange(end - 1, end));
        QTest::keyClicks(w.view, "!");
        EXPECT_EQ(Content(*w.text), c.after);
    }
}
