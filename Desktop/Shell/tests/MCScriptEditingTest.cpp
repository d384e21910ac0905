// Editing a script in its window as a writer does, with the Edit menu's
// Undo and Redo after each change: a script just opened has nothing to
// undo, and a dual dialogue made and taken apart is one step in the chain.
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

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
        MQTestDialogFactory::Install();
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
    };
    Window Open(const std::string& bytes, const char* type)
    {
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        EXPECT_TRUE(document->readFromData(QByteArray::fromStdString(bytes), type, &error)) << error.toStdString();
        document->makeWindowControllers();
        mDocuments.push_back(document);
        auto& controller = *dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        MCScriptWindow* window = controller.GetScriptWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        MCScriptTelaTextView* view =
            dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0))->GetScriptTextView();
        view->setFocus();
        MQSPText& text = dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument()->GetScript().GetText();
        return {document, view, &text};
    }
    static bool Enabled(MQCommandID id)
    {
        shelltest::Drain();
        MCCommandValidator::Instance().ValidateNow();
        return MCMainMenu::Instance().Action(id)->isEnabled();
    }
    static void Choose(MQCommandID id)
    {
        ASSERT_TRUE(Enabled(id));
        MCMainMenu::Instance().Action(id)->trigger();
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
        const std::string start = Elements(*w.text);
        c.edit(w);
        const std::string end = Elements(*w.text);
        while (w.text->GetUndoMgr()->CanUndo())
            Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(Elements(*w.text), start);
        while (w.text->GetUndoMgr()->CanRedo())
            Choose(MQCommandIDs::kRedo);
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

} // namespace
