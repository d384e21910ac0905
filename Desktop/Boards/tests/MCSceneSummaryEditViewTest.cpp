// The summary edit view over the text engine: a disabled view, Tab and
// Backtab, its Cut, Copy, Paste menu, the triple click, which cuts are an
// item's undo step, input-method commits and the caret rectangle, and the
// end of editing.
#include "Desktop/ScenePanes/MCSceneSummaryEditView.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQClipboardImp.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the undo preparations a board's field would file.
class CountingSummaryView : public MCSceneSummaryEditView {
public:
    using MCSceneSummaryEditView::MCSceneSummaryEditView;
    void prepareUndoForItemControl() override { ++prepared; }
    int prepared = 0;
};

class SummaryEditViewTest : public DesktopScriptTest {
protected:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        auto owned = std::make_unique<MQMemoryClipboard>();
        clipboard = owned.get();
        MQClipboardImp::SetInstance(std::move(owned));
        text = std::make_shared<MQTelaText>(&undo, nullptr);
        text->SetPageRect(MQRect(0, 0, 200, 400));
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        view = new CountingSummaryView(QRect(10, 10, 200, 100), window.get());
        view->BindText(text);
        before = new QWidget(window.get());
        before->setFocusPolicy(Qt::StrongFocus);
        before->setGeometry(10, 150, 40, 20);
        after = new QWidget(window.get());
        after->setFocusPolicy(Qt::StrongFocus);
        after->setGeometry(60, 150, 40, 20);
        QWidget::setTabOrder(before, view);
        QWidget::setTabOrder(view, after);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        undo.ClearUndo();
        undo.ClearRedo();
        text.reset();
        DesktopScriptTest::TearDown();
    }
    std::string Shown() const { return text->GetText(MQDocumentRangeSpec(), false, false).str(); }
    void Type(const std::string& s)
    {
        view->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(view, QString::fromStdString(s));
    }

    MQMemoryClipboard* clipboard = nullptr;
    std::shared_ptr<MQTelaText> text;
    std::unique_ptr<QWidget> window;
    CountingSummaryView* view = nullptr;
    QWidget* before = nullptr;
    QWidget* after = nullptr;
};

TEST_F(SummaryEditViewTest, TypedCharactersReachTheText)
{
    Type("Hello");
    EXPECT_EQ(Shown(), "Hello");
    EXPECT_GT(undo.GetUndoCount(), 0u);
}

TEST_F(SummaryEditViewTest, ADisabledViewIgnoresKeysAndClicksAndTakesNoFocus)
{
    view->setEnabled(false);
    EXPECT_FALSE(view->acceptsFirstResponder());
    view->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view->hasFocus());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_FALSE(view->hasFocus());
    QTest::keyClicks(view, "abc");
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(view->rightClicksHandled(), 0);
}

TEST_F(SummaryEditViewTest, TabAndBacktabMoveTheFocusAndInsertNothing)
{
    Type("x");
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    view->setFocus();
    QApplication::processEvents();
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(Shown(), "x");
}

TEST_F(SummaryEditViewTest, TheMenuCutsAndCopiesASelectionAndPastesTheClipboardsText)
{
    const auto enabled = [&](const std::string& title) {
        for (const auto& item : view->getContextMenuItems())
            if (item->GetTitle() == title)
                return item->IsEnabled();
        ADD_FAILURE() << title;
        return false;
    };
    Type("Some words");
    ASSERT_EQ(view->getContextMenuItems().size(), 3u);
    EXPECT_FALSE(enabled(" Cut"));
    EXPECT_FALSE(enabled(" Copy"));
    EXPECT_FALSE(enabled(" Paste"));
    text->SetSelection(MQRangeSpec(0, 4), 0);
    EXPECT_TRUE(enabled(" Cut"));
    EXPECT_TRUE(enabled(" Copy"));
    view->executeCommand(MQCommandIDs::kCopy);
    EXPECT_TRUE(MQClipboard::HasData(MQClipboard::TextDataType(), MQClipboardImp::kGeneralPasteboard));
    EXPECT_TRUE(enabled(" Paste"));
}

TEST_F(SummaryEditViewTest, ADoubleClickSelectsAWordAndATripleClickNothingMore)
{
    Type("alpha beta gamma");
    text->SetSelection(MQRangeSpec(7), 0);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    const std::pair<int, int> word = view->selectedRange();
    EXPECT_EQ(word, std::make_pair(6, 4));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(view->selectedRange(), word);
    EXPECT_TRUE(view->hasFocus());
}

TEST_F(SummaryEditViewTest, CuttingPartOfTheTextIsTheTextsStepAllOfItTheItems)
{
    Type("Some words");
    const int typed = view->prepared;
    text->SetSelection(MQRangeSpec(0, 5), 0);
    view->cut();
    EXPECT_EQ(Shown(), "words");
    EXPECT_EQ(view->prepared, typed);
    text->SetSelection(MQRangeSpec(0, text->GetTextLength()), 0);
    view->cut();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(view->prepared, typed + 1);
}

TEST_F(SummaryEditViewTest, AnInputMethodCommitsTextOnlyAndAsksForTheCaret)
{
    view->setFocus();
    QApplication::processEvents();
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(view, &composing);
    EXPECT_EQ(Shown(), "");
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("ok"));
    QApplication::sendEvent(view, &committed);
    EXPECT_EQ(Shown(), "ok");
    const QRect caret = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GT(caret.height(), 0);
}

TEST_F(SummaryEditViewTest, TheEndOfEditingIsASignal)
{
    QSignalSpy ended(view, &MCSceneSummaryEditView::didEndEditing);
    Type("x");
    EXPECT_TRUE(view->IsEditing());
    after->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(view->IsEditing());
}

} // namespace
