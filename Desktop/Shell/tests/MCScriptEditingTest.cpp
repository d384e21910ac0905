// Editing a script in its window as a writer does, with the Edit menu's
// Undo and Redo after each change: a script just opened has nothing to
// undo, a dual dialogue made and taken apart is one step in the chain, and
// undo and redo back to the saved step leave the script unmodified.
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
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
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

} // namespace
