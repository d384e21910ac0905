// Where the caret and the selection stand after editing steps in a script
// window are undone and redone, which end Shift and an arrow move after a
// range is set from code, and a dual dialogue toggled from the offset
// inside its block.
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCTags.h"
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

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A new script from the template in its window, the script view focused.
class ScriptUndoCaretTest : public shelltest::DesktopUser {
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
        const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        mDocument = std::make_shared<MCMarrowquillDocument>();
        QString error;
        ASSERT_TRUE(mDocument->readFromData(QByteArray::fromStdString(bytes), MQDocumentTypes::kMQXT, &error))
            << error.toStdString();
        mDocument->makeWindowControllers();
        auto& controller = *dynamic_cast<MCScriptWindowController*>(mDocument->windowControllers().front());
        MCScriptWindow* window = controller.GetScriptWindow();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        view = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0))->GetScriptTextView();
        view->setFocus();
        text = &dynamic_cast<MCSPDocument*>(mDocument->mcDocument())->GetSPDocument()->GetScript().GetText();
    }
    void TearDown() override
    {
        if (mDocument)
            mDocument->close();
        mDocument.reset();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClipboardImp::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    static void Choose(MQCommandID id)
    {
        shelltest::Drain();
        MCCommandValidator::Instance().ValidateNow();
        QAction* item = MCMainMenu::Instance().Action(id);
        ASSERT_TRUE(item != nullptr && item->isEnabled());
        item->trigger();
        shelltest::Drain();
    }
    void Select(std::int32_t start, std::int32_t end)
    {
        text->SetSelection(MQRangeSpec(start, end), 0);
        shelltest::Drain();
    }
    std::string Content() const { return text->GetText(MQDocumentRangeSpec(), false, false).str(); }
    std::vector<std::int32_t> Blocks() const
    {
        std::vector<std::int32_t> at;
        for (std::int32_t i = 0; i < text->GetTextLength(); ++i)
            if (text->GetEmbeddedRefAt(i).GetKind() == kMQEmbedDualDialogue)
                at.push_back(i++);
        return at;
    }

    MCScriptTelaTextView* view = nullptr;
    MQSPText* text = nullptr;

private:
    MCTelaDependancyMgr mEngine;
    std::shared_ptr<MCMarrowquillDocument> mDocument;
};

// A step undone leaves the caret where it stood before the step, redone
// where the step left it, and undone again selects all it put back. Each
// delete key was undone on its own, the last one undone placing the
// caret: after two Deletes it stood past the first letter put back, and
// undoing a redone Backspace selected only the last letter.
TEST_F(ScriptUndoCaretTest, AStepUndoneAndRedonePlacesTheCaretAsBeforeAndAfterIt)
{
    struct Case {
        const char* name;
        std::int32_t caret;
        std::vector<Qt::Key> keys;
        MQRange undone;
        MQRange redone;
        MQRange undoneAgain;
    };
    const Case cases[] = {
        {"two Deletes", 5, {Qt::Key_Delete, Qt::Key_Delete}, MQRange(5, 5), MQRange(5, 5), MQRange(5, 7)},
        {"two Backspaces", 7, {Qt::Key_Backspace, Qt::Key_Backspace}, MQRange(7, 7), MQRange(5, 5), MQRange(5, 7)},
        {"three Backspaces", 8, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}, MQRange(8, 8),
         MQRange(5, 5), MQRange(5, 8)},
        {"three letters typed", 5, {Qt::Key_A, Qt::Key_B, Qt::Key_C}, MQRange(5, 5), MQRange(5, 8), MQRange(5, 5)},
        {"two Deletes and a letter", 5, {Qt::Key_Delete, Qt::Key_Delete, Qt::Key_X}, MQRange(5, 5), MQRange(5, 6),
         MQRange(5, 7)},
        {"two Backspaces and a letter", 7, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_X}, MQRange(7, 7),
         MQRange(5, 6), MQRange(5, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(0, text->GetTextLength());
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClicks(view, "INT. HOUSE");
        const std::string before = Content();
        Select(c.caret, c.caret);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(view, key);
        const std::string after = Content();
        ASSERT_NE(after, before);
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(text->SelectionRange(), c.undone);
        Choose(MQCommandIDs::kRedo);
        EXPECT_EQ(Content(), after);
        EXPECT_EQ(text->SelectionRange(), c.redone);
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(text->SelectionRange(), c.undoneAgain);
    }
}

// A range set from code, as Find sets one, extends and shrinks at its end.
// The extension anchor stayed where an earlier Shift+Left had left it, so
// Shift and an arrow moved the range's start.
TEST_F(ScriptUndoCaretTest, ShiftAndAnArrowMoveTheEndOfARangeSetFromCode)
{
    QTest::keyClicks(view, "INT. HOUSE - DAY");
    struct Case {
        const char* name;
        MQRange set;
    };
    const Case cases[] = {
        {"within the range, to its end", MQRange(4, 6)},
        {"past its start, to its end", MQRange(1, 6)},
        {"elsewhere", MQRange(2, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            SCOPED_TRACE(key == Qt::Key_Right ? "Shift+Right" : "Shift+Left");
            Select(6, 6);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
            ASSERT_EQ(text->SelectionRange(), MQRange(3, 6));
            Select(c.set.start, c.set.end);
            ASSERT_EQ(text->SelectionRange(), c.set);
            QTest::keyClick(view, key, Qt::ShiftModifier);
            const std::int32_t delta = key == Qt::Key_Right ? 1 : -1;
            EXPECT_EQ(text->SelectionRange(), MQRange(c.set.start, c.set.end + delta));
        }
    }
}

// The selection can start between a block's two characters (code, a drag
// end): the toggle takes that offset for the block. It took the speeches
// apart from the middle of the block's characters and left the text
// garbled, and Undo garbled it further.
TEST_F(ScriptUndoCaretTest, DualDialogueFromInsideTheBlockTakesTheBlockApart)
{
    FillScript(*text->GetScript(), {{"Scene Heading", "INT. HOUSE - DAY"},
                                    {"Action", "They talk."},
                                    {"Character", "JOHN"},
                                    {"Dialogue", "Now!"},
                                    {"Character", "MARY"},
                                    {"Dialogue", "Later."}});
    shelltest::Drain();
    const std::string speeches = Content();
    const std::int32_t cue = static_cast<std::int32_t>(speeches.find("JOHN"));
    Select(cue + 1, cue + 1);
    ASSERT_TRUE(MQToggleDualDialogueCommand(text).Execute());
    shelltest::Drain();
    ASSERT_EQ(Blocks(), std::vector<std::int32_t>{cue});
    const std::string block = Content();
    for (const MQRange inside : {MQRange(cue + 1, cue + 1), MQRange(cue + 1, cue + 2)}) {
        SCOPED_TRACE(inside.start == inside.end ? "a caret" : "a range");
        Select(inside.start, inside.end);
        ASSERT_EQ(text->SelectionRange().start, cue + 1);
        EXPECT_TRUE(MQToggleDualDialogueCommand(text).Execute());
        shelltest::Drain();
        EXPECT_EQ(Blocks(), std::vector<std::int32_t>{});
        EXPECT_EQ(Content(), speeches);
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(Blocks(), std::vector<std::int32_t>{cue});
        EXPECT_EQ(Content(), block);
        Choose(MQCommandIDs::kRedo);
        EXPECT_EQ(Content(), speeches);
        Choose(MQCommandIDs::kUndo);
        EXPECT_EQ(Content(), block);
    }
}

} // namespace
