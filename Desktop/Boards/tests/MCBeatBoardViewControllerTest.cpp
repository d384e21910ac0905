// The beat board's view controller over a real script: the lasso drawn
// over the boxes, the commands it answers and the ones it stops, the board
// clipboard through the system clipboard, and what it does once the board
// is gone.
#include "Desktop/Boards/tests/BoardViewTestSupport.h"

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/Reports/MQReports.h"
#include "Desktop/Boards/MCBeatBoardView.h"
#include "Desktop/Boards/MCBeatBoardViewController.h"
#include "Desktop/Boards/MCBoardViewDrag.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Framework/MCResponderChain.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// A window that hears every action that reaches it through the chain.
class BeatBoardRecordingWindow : public QWidget, public MCResponder {
public:
    // Claiming every action makes this window the end of the chain: whatever the controller lets
    // through ends up in heard.
    bool RespondsToAction(const std::string&) const override { return true; }
    bool PerformAction(const std::string& action, MQCommandID tag) override
    {
        heard.emplace_back(action, tag);
        return true;
    }
    // In order of arrival. Tests that expect nothing, or exactly one action, clear it before they
    // perform the command.
    std::vector<std::pair<std::string, MQCommandID>> heard;
};

// These are globals because a Qt message handler is a plain function and cannot carry a pointer to
// the test.
int gBeatBoardWarnings = 0;
QtMessageHandler gPreviousHandler = nullptr;

// Counts warnings that contain "beat board" in exactly this case and swallows them; all other
// messages go on to the handler that was installed before, if there was one.
void CountBeatBoardWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("beat board")))
        ++gBeatBoardWarnings;
    else if (gPreviousHandler != nullptr)
        gPreviousHandler(type, context, message);
}

class BeatBoardControllerTest : public BoardViewTest {
protected:
    void TearDown() override
    {
        // The window goes first, and the controller with it as its child, while the script and
        // board they use still exist. The controller pointer is only borrowed, so it is nulled
        // rather than deleted.
        recorder.reset();
        controller = nullptr;
        BoardViewTest::TearDown();
    }
    // The controller fills an active window that records what passes it.
    void ShowController(QSize size = QSize(900, 600), std::vector<MQCommandID> windowCommands = {})
    {
        recorder = std::make_unique<BeatBoardRecordingWindow>();
        recorder->resize(size);
        controller = new MCBeatBoardViewController(script.get(), std::move(windowCommands), recorder.get());
        controller->setGeometry(QRect(QPoint(0, 0), size));
        recorder->show();
        recorder->activateWindow();
        // Keyboard focus follows the active window, so the focus checks depend on this wait. A
        // failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(recorder.get()));
        QApplication::processEvents();
    }
    // As a click on the board's background leaves it: the keys on the
    // board view and no field edited.
    void FocusTheBoard()
    {
        // The focused item's mark of an edited field is cleared before the focus moves, so that
        // the board and the widgets agree that nothing is being edited.
        if (const auto focused = ItemOf(beat->GetCurrentFocusedItem()))
            focused->ClearEditControlId();
        controller->beatBoardView()->setFocus();
        QApplication::processEvents();
    }
    bool Perform(const std::string& action, MQCommandID tag)
    {
        // True alone does not show that the controller acted, because the recording window answers
        // everything too; look at heard to tell the two apart.
        return MCResponderChain::TryToPerform(recorder.get(), action, tag);
    }
    // Enabled state, and whether the controller decided.
    std::pair<bool, bool> Update(MQCommandID tag)
    {
        auto* item = new MQTestUIObject(tag);
        // Starts enabled, so a false afterwards can only come from UpdateCommand(). The second
        // half of the pair tells a command the controller switched off from one it left alone.
        item->enabled = true;
        const MQCommandUIObject ui(item);
        const bool decided = controller->UpdateCommand(ui);
        return {item->enabled, decided};
    }
    std::string Content(const std::shared_ptr<MQListItem>& item)
    {
        return item->GetAttribute(ContentKey())->GetValue()->GetText(MQDocumentRangeSpec(), false, false).str();
    }

    std::unique_ptr<BeatBoardRecordingWindow> recorder;
    MCBeatBoardViewController* controller = nullptr;
};

// ---- The lasso

TEST_F(BeatBoardControllerTest, TheLassoGrowsFromItsFirstPoint)
{
    MCLasso lasso;
    EXPECT_FALSE(lasso.isActive());
    lasso.dragAt(QPointF(50, 40));
    EXPECT_TRUE(lasso.isActive());
    // The first point only anchors the lasso and gives it a size of one by one.
    EXPECT_EQ(lasso.geometry(), QRect(50, 40, 1, 1));
    lasso.dragAt(QPointF(10, 90));
    // The corners are sorted, so dragging left works: x runs from 10 to 50 and y from 40 to 90,
    // giving origin (10, 40) and size 40 by 50. The anchor itself stays at (50, 40).
    EXPECT_EQ(lasso.geometry(), QRect(10, 40, 40, 50));
    EXPECT_EQ(lasso.initialPoint(), QPointF(50, 40));
    // Put on a view again, it starts from its next point.
    lasso.viewDidMoveToSuperview();
    // Had the old anchor (50, 40) survived, this point would give a rectangle of 45 by 34 at (5,
    // 6) instead of a single point.
    lasso.dragAt(QPointF(5, 6));
    EXPECT_EQ(lasso.geometry(), QRect(5, 6, 1, 1));
}

TEST_F(BeatBoardControllerTest, TheBoardsLassoShowsAboveTheBoxesUntilItEnds)
{
    AddBeat(MQPoint(0, 30), "Under");
    AddBeat(MQPoint(20, 60), "Over");
    ShowController();
    MCBeatBoardView* board = controller->beatBoardView();
    EXPECT_TRUE(!board->lasso() || board->lasso()->isHidden()) << "no lasso before one starts";

    // The lasso is driven on the board, not by mouse events; the view picks it up in syncData().
    beat->StartLasso(MQPoint(50, 40));
    beat->LassoTo(MQPoint(10, 90));
    board->syncData(true);
    MCLasso* lasso = board->lasso();
    ASSERT_NE(lasso, nullptr);
    ASSERT_TRUE(lasso->isVisible());
    EXPECT_EQ(lasso->geometry(), QRect(10, 40, 40, 50));
    // The board's rectangle and the widget's geometry are compared number for number, so board
    // points and view coordinates must coincide here.
    const MQRect r = beat->GetLassoRect();
    EXPECT_EQ(lasso->geometry(), QRect(r.origin.x, r.origin.y, r.size.width, r.size.height));
    // The last child is drawn on top, above every box.
    QWidget* top = nullptr;
    // Qt keeps child widgets in stacking order, back to front. Hidden ones are passed over because
    // they may come later in the list without being seen.
    for (QObject* child : board->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
            top = widget;
    EXPECT_EQ(top, lasso);
    // A press goes through it to what lies below.
    EXPECT_NE(board->hitTest(QPoint(20, 70)), lasso);
    // Its frame is the gray line two points wide.
    const QImage image = lasso->grab().toImage();
    // A grabbed image is measured in device pixels. At a ratio of 2, point row 20 is pixel row 40
    // and the second point column starts at pixel 2; the two checks thus cover both columns of the
    // left edge.
    const qreal ratio = image.devicePixelRatio();
    EXPECT_TRUE(Near(image.pixel(0, int(20 * ratio)), 128, 128, 128, 8)) << std::hex << image.pixel(0, int(20 * ratio));
    EXPECT_TRUE(Near(image.pixel(int(ratio), int(20 * ratio)), 128, 128, 128, 8));

    beat->EndLasso();
    EXPECT_TRUE(lasso->isVisible()) << "until the next sync";
    // Ending the lasso changes the board alone; the widget stays up until this sync hides it.
    board->syncData(false);
    EXPECT_TRUE(lasso->isHidden());
}

// ---- Commands

TEST_F(BeatBoardControllerTest, TextCommandsAndReportsStopAtTheBoardAndDoNothing)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    // Save as PDF's number is the window's.
    ShowController(QSize(900, 600), {1007});
    controller->beatBoardView()->setFocus();
    QApplication::processEvents();
    // Text and title are kept from before the commands, to show at the end that none of them
    // changed the script or the beat.
    const std::string text = script->GetText().GetText(MQDocumentRangeSpec(), false, false).str();
    const std::string title = beat->GetListItem(a)->GetAttribute(TitleKey())->GetValue();
    const struct {
        const char* name;
        std::string action;
        MQCommandID tag;
    } silenced[] = {
        {"a font by name", "performCommand:", MQCommandIDs::kFontByName},
        {"the font panel", "performCommand:", MQCommandIDs::kFontDialog},
        {"bold", "performCommand:", MQCommandIDs::kBold},
        {"double spacing", "performCommand:", MQCommandIDs::kDoubleSpace},
        {"the cast report", "performCommand:", MQReportCommands::kCastReport},
        {"the scene report", "performCommand:", MQReportCommands::kSceneReport},
        {"the statistics report", "performCommand:", MQReportCommands::kStatisticsReport},
        {"printing", "performCommand:", MQCommandIDs::kPrint},
        {"save as PDF", "saveAsPDF:", 1007},
    };
    for (const auto& c : silenced) {
        SCOPED_TRACE(c.name);
        recorder->heard.clear();
        // The chain reports success in either case, so the empty heard below is what proves that
        // the controller consumed the command.
        EXPECT_TRUE(Perform(c.action, c.tag));
        EXPECT_TRUE(recorder->heard.empty()) << "the command went past the board";
        EXPECT_EQ(Update(c.tag), std::make_pair(false, true)) << "disabled by the board";
    }
    EXPECT_EQ(script->GetText().GetText(MQDocumentRangeSpec(), false, false).str(), text);
    EXPECT_EQ(beat->GetListItem(a)->GetAttribute(TitleKey())->GetValue(), title);

    // What is not the board's goes on to the window, unanswered here.
    for (const MQCommandID tag : {MQCommandIDs::kUndo, MQCommandIDs::kSave, MQCommandID(7101)}) {
        recorder->heard.clear();
        EXPECT_TRUE(Perform("performCommand:", tag));
        ASSERT_EQ(recorder->heard.size(), 1u);
        EXPECT_EQ(recorder->heard.front().second, tag);
        // Only the second half matters: the controller must leave the decision to others, whatever
        // the enabled state is.
        EXPECT_FALSE(Update(tag).second);
    }
}

TEST_F(BeatBoardControllerTest, TheBoardsCommandsFollowItsSelectionAndTheClipboard)
{
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    ShowController();
    // Cut, Copy and Clear depend on the selection, which is emptied here. Paste depends on the
    // clipboard instead, and SetUp() has just installed a new in-memory one. New Beat needs
    // neither.
    beat->UnSelectAll();
    EXPECT_EQ(Update(MQCommandIDs::kCut), std::make_pair(false, true));
    EXPECT_EQ(Update(MQCommandIDs::kCopy), std::make_pair(false, true));
    EXPECT_EQ(Update(MQCommandIDs::kClear), std::make_pair(false, true));
    EXPECT_EQ(Update(MQCommandIDs::kPaste), std::make_pair(false, true)) << "nothing of the board's to paste";
    EXPECT_EQ(Update(MCBeatBoardViewController::kNewBeatCommand), std::make_pair(true, true));
    beat->SelectItem(beat->GetListItem(a));
    EXPECT_EQ(Update(MQCommandIDs::kCut), std::make_pair(true, true));
    EXPECT_TRUE(controller->validateUserInterfaceItem(MQCommandIDs::kCopy));

    // New Beat by number: one more beat, selected, the board's keys.
    const std::size_t before = beat->GetZOrder().size();
    EXPECT_TRUE(Perform("performCommand:", MCBeatBoardViewController::kNewBeatCommand));
    EXPECT_EQ(beat->GetZOrder().size(), before + 1);
    EXPECT_TRUE(recorder->heard.empty());
    // The second command adds to the first, hence before + 2; Select All below must then reach
    // that same number.
    EXPECT_TRUE(Perform("performCommand:", MCBeatBoardViewController::kNewStructurePointCommand));
    EXPECT_EQ(beat->GetZOrder().size(), before + 2);
    // Select All selects every item of the board, the board view keyed,
    // once no field is being edited (it selects the field's text then).
    if (const auto focused = ItemOf(beat->GetCurrentFocusedItem()))
        focused->ClearEditControlId();
    EXPECT_TRUE(Perform("selectAll:", MQCommandIDs::kSelectAll));
    EXPECT_EQ(beat->GetSelection().size(), before + 2);
    EXPECT_EQ(QApplication::focusWidget(), controller->beatBoardView());
}

// ---- The board clipboard through the system's

TEST_F(BeatBoardControllerTest, ACopyPastedThroughTheSystemClipboardGivesNewSelectedItemsInTheMiddle)
{
    // Replaces the in-memory clipboard of SetUp(), so that Copy and Paste go through QClipboard.
    // That one outlives a single test, so what an earlier one left there is cleared.
    MCClipboard::Install();
    QGuiApplication::clipboard()->clear();
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    const MQUUID b = AddBeat(MQPoint(400, 300), "Two");
    const auto first = beat->GetListItem(a);
    const auto second = beat->GetListItem(b);
    // The two beats differ in title and colour, and only the first is given a goal and content
    // here, so a copy that mixed up their attributes would fail the comparison below.
    first->GetAttribute(ColorKey())->SetColor(MQColor(0xFFFF, 0x8000, 0x0000));
    first->SetPageGoal(2.5);
    first->GetAttribute(ContentKey())->GetValue()->InsertTextAt(MQString("What she wants."), MQRangeSpec(0), false, 0);
    second->GetAttribute(ColorKey())->SetColor(MQColor(0x0000, 0x8000, 0xFFFF));
    ShowController();
    beat->UnSelectAll();
    beat->SelectItem(first);
    beat->SelectItem(second);

    // The copy keeps the selection's order: its first is the lead.
    const bool oneLeads = beat->GetSelection().front() == a;
    EXPECT_TRUE(Perform("copy:", MQCommandIDs::kCopy));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-marrowquill-List")));
    EXPECT_EQ(Update(MQCommandIDs::kPaste), std::make_pair(true, true));

    // The keys stay on the board view: no pasted box's field takes them.
    FocusTheBoard();
    const std::vector<MQUUID> copied{a, b};
    EXPECT_TRUE(Perform("paste:", MQCommandIDs::kPaste));
    // Several turns of the event loop give posted events time to run, so a pasted box that took
    // the focus late would still be noticed.
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), controller->beatBoardView());

    const std::deque<MQUUID>& selection = beat->GetSelection();
    ASSERT_EQ(selection.size(), 2u);
    std::map<std::string, std::shared_ptr<MQListItem>> pasted;
    for (const MQUUID& id : selection) {
        // Pasting must make items with ids of their own, even though both originals are still on
        // the board.
        EXPECT_EQ(std::count(copied.begin(), copied.end(), id), 0) << "a new item";
        const auto item = beat->GetListItem(id);
        ASSERT_NE(item, nullptr);
        pasted[item->GetAttribute(TitleKey())->GetValue()] = item;
    }
    // The map is keyed by title, so two pasted items with the same title would collapse into one
    // entry and fail here.
    ASSERT_EQ(pasted.size(), 2u);
    for (const auto& original : {first, second}) {
        const std::string title = original->GetAttribute(TitleKey())->GetValue();
        SCOPED_TRACE(title);
        ASSERT_TRUE(pasted.contains(title));
        const auto& copy = pasted[title];
        EXPECT_EQ(copy->GetAttribute(ColorKey())->GetValue(), original->GetAttribute(ColorKey())->GetValue());
        EXPECT_EQ(copy->GetAttribute(PageGoalKey())->GetValue(), original->GetAttribute(PageGoalKey())->GetValue());
        EXPECT_EQ(Content(copy), Content(original));
    }
    // The first copied lands centred in what the view shows, the next 32
    // right of it and 32 below.
    const QRect visible = controller->beatBoardView()->visibleRect();
    const MQRect one = pasted["One"]->GetItemForSubscriber(beat->GetSubscriberId())->GetRect();
    const MQRect two = pasted["Two"]->GetItemForSubscriber(beat->GetSubscriberId())->GetRect();
    const MQRect& lead = oneLeads ? one : two;
    const MQRect& next = oneLeads ? two : one;
    // Both halves are whole-number divisions. For example, a view 900 wide scrolled to 0 puts a
    // lead box 200 wide at 450 - 100 = 350, and the next one at 382.
    EXPECT_EQ(lead.origin.x, visible.x() + visible.width() / 2 - lead.size.width / 2);
    EXPECT_EQ(lead.origin.y, visible.y() + visible.height() / 2 - lead.size.height / 2);
    EXPECT_EQ(next.origin.x, lead.origin.x + 32);
    EXPECT_EQ(next.origin.y, lead.origin.y + 32);
    // The view must already have a box for the pasted item, at the rectangle the board holds for
    // it.
    const MCItemBox* box = controller->beatBoardView()->getSubViewFrom(pasted["One"]->GetUUID());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), QRect(one.origin.x, one.origin.y, one.size.width, one.size.height));
}

TEST_F(BeatBoardControllerTest, CutAndDeleteTakeTheSelectionEachAsOneUndoStep)
{
    MCClipboard::Install();
    QGuiApplication::clipboard()->clear();
    const MQUUID a = AddBeat(MQPoint(40, 40), "One");
    const MQUUID b = AddBeat(MQPoint(400, 300), "Two");
    ShowController();
    // The keys on the board, no field edited: the new beat's field had them.
    FocusTheBoard();
    ASSERT_FALSE(undo.HasOpenGroup());
    // Steps left from the set-up are dropped, so the counts below are those of the cut and the
    // delete alone. An open group would gather them into one step, which the line above rules out.
    undo.ClearUndo();
    beat->UnSelectAll();
    beat->SelectItem(beat->GetListItem(a));
    // The same beat is selected a second time: the cut must still remove it and leave a single
    // step, titled for one beat.
    beat->SelectItem(beat->GetListItem(a));
    EXPECT_TRUE(Perform("cut:", MQCommandIDs::kCut));
    EXPECT_EQ(beat->GetItem(a), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-marrowquill-List")));
    EXPECT_EQ(controller->beatBoardView()->getSubViewFrom(a), nullptr);
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Cut Beat");
    beat->SelectItem(beat->GetListItem(b));
    EXPECT_TRUE(Perform("delete:", MQCommandIDs::kClear));
    EXPECT_EQ(beat->GetItem(b), nullptr);
    ASSERT_EQ(undo.GetUndoCount(), 2u);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Delete Beat");
    // Undo runs backwards: the first brings back only the deleted beat b, the second the beat a
    // that was cut before it.
    undo.Undo();
    EXPECT_NE(beat->GetItem(b), nullptr);
    EXPECT_EQ(beat->GetItem(a), nullptr);
    undo.Undo();
    EXPECT_NE(beat->GetItem(a), nullptr);
}

// ---- Without the board

TEST_F(BeatBoardControllerTest, OnceTheBoardIsGoneItsCommandsAreOffAndDoNothingWithOneWarning)
{
    AddBeat(MQPoint(40, 40), "One");
    ShowController();
    // The id is read before the fixture lets go of its pointer. Dropping that pointer matters,
    // because it would keep the board alive after the script removed it.
    const MQSubscriberId id = beat->GetSubscriberId();
    beat.reset();
    ASSERT_EQ(script->RemoveBoard(MQDisplayBoard::kBeatBoard, id), 1);
    // The controller must not keep the board alive itself; from here on it has nothing to act on.
    ASSERT_EQ(controller->board(), nullptr);
    gBeatBoardWarnings = 0;
    // Up to the line that puts the old handler back there are only EXPECT checks, which carry on
    // after a failure; an ASSERT in between could leave the counting handler installed.
    gPreviousHandler = qInstallMessageHandler(CountBeatBoardWarnings);
    for (const MQCommandID tag : {MQCommandIDs::kCut, MQCommandIDs::kPaste, MCBeatBoardViewController::kNewBeatCommand,
                                  MCBeatBoardViewController::kNewStructurePointCommand}) {
        EXPECT_EQ(Update(tag), std::make_pair(false, true)) << tag;
        EXPECT_FALSE(controller->validateUserInterfaceItem(tag));
        // The command is still consumed: it returns true, and heard stays empty at the end, so a
        // missing board does not send its commands on to the window.
        EXPECT_NO_THROW(EXPECT_TRUE(Perform("performCommand:", tag)));
    }
    EXPECT_NO_THROW(controller->insertNewBeat());
    EXPECT_NO_THROW(controller->selectAll());
    qInstallMessageHandler(gPreviousHandler);
    // Four commands tried three ways and two direct calls make fourteen calls in all, yet the
    // warning may appear only once.
    EXPECT_EQ(gBeatBoardWarnings, 1);
    EXPECT_TRUE(recorder->heard.empty());
}

// ---- Undo of a title whose item or board went

TEST_F(BeatBoardControllerTest, UndoingATitleWhoseItemOrBoardWentRaisesAndChangesNothing)
{
    struct Case {
        const char* name;
        bool boardGoes;
        const char* message;
    };
    const Case cases[] = {
        {"the beat removed by other means", false, "Attempting undo on a item that does not exist."},
        {"the board removed", true, "Attempting undo on a board that does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The board's removal comes last: it takes the board for good.
        ASSERT_NE(beat, nullptr);
        const MQUUID a = AddBeat(MQPoint(40, 40), "Old");
        ShowController();
        const auto list = beat->GetListItem(a);
        // Holding the attribute by itself lets its value be read after the beat or the board has
        // been removed.
        const auto title = list->GetAttribute(TitleKey());
        {
            // The inner scope closes the group, so the change is one finished step before Undo.
            // The step is prepared ahead of SetString() and so sees "Old".
            MQUndoGroup group(script.get(), kMQUndoBoardItemTyping, false);
            controller->beatBoardView()->prepareUndoForListItem(a, "Title", script.get());
            title->SetString("New");
        }
        ASSERT_TRUE(undo.CanUndo());
        if (c.boardGoes) {
            const MQSubscriberId id = beat->GetSubscriberId();
            beat.reset();
            ASSERT_EQ(script->RemoveBoard(MQDisplayBoard::kBeatBoard, id), 1);
        } else {
            // The beat is removed from the selection, from the board and from the script's list
            // items, so the step finds the board but no longer the item.
            beat->UnSelectItem(a, true);
            beat->RemoveItemById(a);
            script->RemoveListItem(a);
        }
        std::string raised;
        try {
            undo.Undo();
        } catch (const std::runtime_error& error) {
            // If nothing is thrown, raised stays empty and the comparison below fails. An
            // exception of a type not derived from std::runtime_error is not caught here and fails
            // the test.
            raised = error.what();
        }
        EXPECT_EQ(raised, c.message);
        // The undo must raise before it touches the value: "New" stays, although the step was made
        // to restore "Old".
        EXPECT_EQ(title->GetValue(), "New");
        EXPECT_TRUE(undo.CanUndo()) << "the step stays to be tried again";
        // The failed step is still on the stack and would carry over into the next case, which
        // expects only its own. The window is closed as well, before the next case shows another.
        undo.ClearUndo();
        undo.ClearRedo();
        recorder.reset();
    }
}

} // namespace
