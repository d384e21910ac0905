// The Characters tab on the desktop, offscreen: the palette's two panels,
// only non-speaking names are edited in place, the beat editor's end stores
// the beat, Add while a name is typed renames first, drops only between
// rows of the same table, and the Replace Character dialog and its modal
// run.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Desktop/Navigator/MCCastListTab.h"
#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCNavSceneDynamicController.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"
#include "Desktop/Navigator/MCReplaceCharacterDlg.h"
#include "Desktop/Navigator/MCReplaceCharacterDlgController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQNavigator.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

namespace {

// Fixture with a front script of two scenes and the palette open on the Characters tab. In scene 0
// ANNA speaks, while GUARD and MAID are added as silent members, so the tests have both kinds of
// name in one table.
class CastListTabTest : public NavigatorTest {
public:
    static void SetUpTestSuite()
    {
        NavigatorTest::SetUpTestSuite();
        MQManualPeriodicActionFactory::Install();
    }
    void SetUp() override
    {
        NavigatorTest::SetUp();
        FillScript(Front(), {{"Scene Heading", "INT. KITCHEN - DAY"},
                             {"Character", "ANNA"},
                             {"Dialogue", "Tea?"},
                             {"Scene Heading", "INT. HALL - DAY"},
                             {"Action", "Empty."}});
        // The scene list must be current before the cast is added, because GetSceneHeading finds
        // the scenes by their index in it.
        Front().UpdateSceneListNow();
        Front().RefreshChangedScenes();
        Front().GetSceneHeading(0).AddCastMember("GUARD", "", false);
        Front().GetSceneHeading(0).AddCastMember("MAID", "", false);
        // Adding the two members is not to count as undo steps: the beat test expects exactly one
        // step after its own change.
        Front().GetUndoMgr()->Clear();
        pane->SetSelection(MQRangeSpec(2), false);
        pane->CheckSelection();
        // The panel maker and the window factory are both in place before EnsureWindow, which
        // makes the window through the factory; otherwise the cast to MCNavigatorWindow would not
        // hold.
        MCInstallNavigatorPanels();
        MQNavigatorWindowFactory::SetInstance(std::make_unique<MCNavigatorWindowFactory>());
        window = dynamic_cast<MCNavigatorWindow*>(MQNavigator::GetInstance().EnsureWindow());
        ASSERT_NE(window, nullptr);
        window->SelectTab(MQNavigatorTabs::kCharacters);
        window->Show();
        castPane = dynamic_cast<MCNavCastListController*>(window->GetBottomPane());
        ASSERT_NE(castPane, nullptr);
        // Points the pane at scene 0 directly, so that the tests do not depend on what the
        // selection alone would have shown.
        castPane->SetCurrent(0, std::string());
        castPane->Update();
    }
    // The window goes first, while its factory, the panel maker and the script it shows are still
    // there; the base, which holds the script, is torn down last.
    void TearDown() override
    {
        MQNavigator::GetInstance().DestroyWindow();
        MQNavigatorWindowFactory::DeleteInstance();
        MCNavigatorWindow::SetPanelMaker({});
        MQReplaceCharacterDlgFactory::DeleteInstance();
        NavigatorTest::TearDown();
    }
    // The cast stored in a scene, read from its paragraph run and not from the table, with + for a
    // speaking name and - for a silent one. The fixture's scene 0 gives "ANNA+ GUARD- MAID-".
    std::string Kept(std::int32_t index)
    {
        std::string out;
        for (const MQCastEntry& entry : Front().GetSceneHeading(index).GetParagraphRun()->GetCastList())
            out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "+" : "-");
        return out;
    }
    // The names as the table's model lists them, top row first. Compared with Kept, this shows the
    // order on screen and not what is stored in the scene.
    std::string Rows() const
    {
        std::string out;
        const MCCastListTableModel& model = *castPane->GetModel();
        for (int row = 0; row < model.rowCount(QModelIndex()); ++row)
            out += (row == 0 ? "" : " ") + model.NameAtRow(row);
        return out;
    }
    QModelIndex Name(int row) const
    {
        return castPane->GetModel()->index(row, MCCastListTableModel::kNameColumn);
    }

    MCNavigatorWindow* window = nullptr;
    MCNavCastListController* castPane = nullptr;
};

TEST_F(CastListTabTest, ThePaletteShowsTheSceneTableAndTheScenesCast)
{
    ASSERT_NE(window->GetTopDynamic(), nullptr);
    auto* table = dynamic_cast<MCDynamicTable*>(window->GetTopDynamic()->GetTable());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetName(), "Char");
    EXPECT_EQ(Rows(), "ANNA GUARD MAID");
    EXPECT_EQ(castPane->GetHeadingField()->text(), QStringLiteral("INT. KITCHEN - DAY"));
    EXPECT_TRUE(castPane->GetAddButton()->isEnabled());
}

// Row 0 is ANNA, who has dialogue, so the model withholds the editable flag and edit() opens
// nothing. Row 1 is GUARD, who is silent, and the same call opens an editor.
TEST_F(CastListTabTest, OnlyANonSpeakingNameOpensAnEditor)
{
    MCCastListTableView* view = castPane->GetTableView();
    EXPECT_FALSE(castPane->GetModel()->flags(Name(0)).testFlag(Qt::ItemIsEditable));
    view->edit(Name(0));
    EXPECT_FALSE(view->IsEditing());
    EXPECT_TRUE(castPane->GetModel()->flags(Name(1)).testFlag(Qt::ItemIsEditable));
    view->edit(Name(1));
    EXPECT_TRUE(view->IsEditing());
}

TEST_F(CastListTabTest, LeavingTheBeatEditorStoresTheBeat)
{
    castPane->SelectCharacter("GUARD");
    castPane->ShowArcBeat("GUARD");
    ASSERT_TRUE(castPane->GetArcBeatEdit()->isEnabled());
    castPane->GetArcBeatEdit()->setPlainText(QStringLiteral("keeps watch\nby the door"));
    // The event is sent by hand, so the test does not rely on the offscreen platform moving the
    // real focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(castPane->GetArcBeatEdit(), &out);
    // The line break typed as \n is stored as \r.
    EXPECT_EQ(Front().GetSceneHeading(0).GetCastEntryText("GUARD"), "keeps watch\rby the door");
    EXPECT_EQ(Front().GetUndoMgr()->GetUndoCount(), 1u);
    // Leaving it again without a change stores nothing more.
    QApplication::sendEvent(castPane->GetArcBeatEdit(), &out);
    EXPECT_EQ(Front().GetUndoMgr()->GetUndoCount(), 1u);
}

// The click on Add arrives while the editor still holds uncommitted text. The rename has to be
// stored before the new row changes the list, or the typed name would be lost or land on another
// row.
TEST_F(CastListTabTest, AddWhileANameIsTypedRenamesFirst)
{
    MCCastListTableView* view = castPane->GetTableView();
    castPane->SelectRow(1);
    view->setCurrentIndex(Name(1));
    view->edit(Name(1));
    ASSERT_TRUE(view->IsEditing());
    // The view may not report its open editor as an index widget, so the widget with the focus is
    // the second choice.
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(Name(1)));
    if (editor == nullptr)
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Butler"));
    castPane->GetAddButton()->click();
    // GUARD became BUTLER, in capitals, and the new member was added after it as a silent one.
    EXPECT_EQ(Kept(0), "ANNA+ BUTLER- MAID- NEW CHARACTER-");
    // The selection has moved to the added row, and an editor is open again so that its name can
    // be typed at once.
    EXPECT_EQ(castPane->GetModel()->NameAtRow(castPane->GetSelectedRow()), "NEW CHARACTER");
    EXPECT_TRUE(view->IsEditing());
}

TEST_F(CastListTabTest, RowsMoveBetweenRowsOfTheSameTableOnly)
{
    MCCastListTableModel& model = *castPane->GetModel();
    // Row 2 is MAID. mimeData gives its caller a new object to own, hence the unique_ptr.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(2, 0)}));
    ASSERT_NE(dragged, nullptr);
    // Onto a row: refused.
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(0, 0)));
    // A row that is no row of the list, or no number at all: refused.
    QMimeData forged;
    // The list has rows 0 to 2, so 7 is well formed but out of range, while "x1" further down
    // fails as a number.
    forged.setData(QString::fromLatin1(MCCastListTableModel::kDragType), "7");
    EXPECT_FALSE(model.canDropMimeData(&forged, Qt::MoveAction, 0, 0, QModelIndex()));
    forged.setData(QString::fromLatin1(MCCastListTableModel::kDragType), "x1");
    EXPECT_FALSE(model.canDropMimeData(&forged, Qt::MoveAction, 0, 0, QModelIndex()));
    // A drop from another widget never reaches the model.
    QDropEvent foreign(QPointF(5, 5), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    // The event is sent without a running drag, so it has no source widget and the view cannot
    // take it for its own, although the data itself is valid.
    QApplication::sendEvent(castPane->GetTableView()->viewport(), &foreign);
    EXPECT_EQ(Rows(), "ANNA GUARD MAID");
    // Marked saved here: a change made afterwards shows as a lost saved step.
    document->SetModified(false);
    ASSERT_TRUE(Front().GetUndoMgr()->IsAtSavedStep());
    // The order is made custom before the drop, so that the dropped order is the one the table
    // shows and not a computed sort.
    Front().SetCastListSortOrder(MQScript::kCustomCastOrder);

    // Row 0 with an invalid parent means the gap above the first row. MAID moves from row 2 to row
    // 0 and the other two shift down by one, giving MAID, ANNA, GUARD.
    EXPECT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_EQ(Rows(), "MAID ANNA GUARD");
    EXPECT_FALSE(Front().GetUndoMgr()->IsAtSavedStep());
    // The script keeps the new order too, so it does not live in the table model alone.
    EXPECT_EQ(Front().GetCastListOrder(), (std::vector<std::string>{"MAID", "ANNA", "GUARD"}));
}

TEST_F(CastListTabTest, TheReplaceCharacterDialogRenamesThroughoutTheScript)
{
    // The window is used without a modal run here: OK finds no run to stop and closes through
    // done(1), which is what result() reports as Accepted.
    MCReplaceCharacterDlg object(Front(), document.get());
    MCReplaceCharacterDlgController& dialog = *object.controller();
    ASSERT_EQ(dialog.GetCastListPopUp()->count(), 3);
    EXPECT_EQ(dialog.GetCastListPopUp()->itemText(0), QStringLiteral("ANNA"));
    EXPECT_TRUE(dialog.GetOKButton()->isEnabled());
    dialog.GetNewNameField()->setText(QStringLiteral("Joan"));
    dialog.OK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // "Joan" is stored in capitals and keeps ANNA's speaking mark. The list comes back in
    // alphabetical order, so JOAN stands between GUARD and MAID.
    EXPECT_EQ(Kept(0), "GUARD- JOAN+ MAID-");

    // Nobody in the script: nothing to pick, OK disabled.
    TearDown();
    SetUp();
    // Deleting the whole text takes the headings along, and with them the silent members, so after
    // the rebuild no name is left for the pop-up.
    Front().GetText().DeleteRanges(MQRangeSpec(0, Front().GetText().GetTextLength()));
    Front().RebuildSceneList();
    MCReplaceCharacterDlg emptyObject(Front(), document.get());
    MCReplaceCharacterDlgController& empty = *emptyObject.controller();
    EXPECT_EQ(empty.GetCastListPopUp()->count(), 0);
    EXPECT_FALSE(empty.GetOKButton()->isEnabled());
}

// Renaming ANNA into GUARD merges two characters. The table's two columns for ANNA have to follow
// to the surviving name, and the beats of both must be kept.
TEST_F(CastListTabTest, RenamingIntoAnotherCharacterMovesTheTablesColumnsToTheRight)
{
    auto* table = dynamic_cast<MCDynamicTable*>(window->GetTopDynamic()->GetTable());
    ASSERT_NE(table, nullptr);
    std::string shown;
    for (const MQDynamicColumnInfo& info : table->GetColumns())
        shown += (shown.empty() ? "" : " ") + info.GetName();
    ASSERT_EQ(shown, "Order Title Location ANNA ANNA'S ARC");
    Front().GetSceneHeading(0).SetCastEntryText("ANNA", "pours tea");
    Front().GetSceneHeading(0).SetCastEntryText("GUARD", "watches");
    // The answer is queued before OK, because the duplicate name raises a warning that has to be
    // confirmed for the rename to go on.
    dialogs->answers = {kMQAnswerOK};
    MCReplaceCharacterDlg object(Front(), document.get());
    MCReplaceCharacterDlgController& dialog = *object.controller();
    // Typed in small letters, the name still counts as the existing GUARD, which the one alert
    // proves.
    dialog.GetNewNameField()->setText(QStringLiteral("guard"));
    dialog.OK();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    shown.clear();
    for (const MQDynamicColumnInfo& info : table->GetColumns())
        shown += (shown.empty() ? "" : " ") + info.GetName();
    EXPECT_EQ(shown, "Order Title Location GUARD GUARD'S ARC");
    // The beat of the name that stays comes first, then a line of dashes, then the beat of the
    // renamed character.
    EXPECT_EQ(Front().GetSceneHeading(0).GetCastEntryText("GUARD"), "watches\n---\npours tea");
}

} // namespace

namespace {

// The rename window run modally through its dialog object, answered by the
// function.
int RunRenameWindow(MQScript& script, MQSPDocument* document,
                    const std::function<void(MCReplaceCharacterDlgController&)>& answer)
{
    // The guard is made before the dialog object and lives through RunModal, whose nested run
    // calls the function. The ASSERT may stand in the lambda because that returns void; when it
    // fails, the answer is not given.
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        auto* window = dynamic_cast<MCReplaceCharacterDlgController*>(&dialog);
        ASSERT_NE(window, nullptr);
        answer(*window);
    }});
    MCReplaceCharacterDlg object(script, document);
    return object.RunModal();
}

} // namespace

TEST_F(CastListTabTest, RunModalAnswersOneAfterOkAndZeroAfterCancelRenamedOrNot)
{
    struct Case {
        const char* typed;
        bool ok;
        int code;
        const char* kept;
    };
    // Each case picks row 0, ANNA, and all share one script, so the case that really renames has
    // to come last. A blank name and the same name in small letters change nothing and still
    // answer 1; "  Joan\t" loses its surrounding blanks before it is stored.
    const Case cases[] = {
        {"BERTHA", false, 0, "ANNA+ GUARD- MAID-"},
        {" \t\r ", true, 1, "ANNA+ GUARD- MAID-"},
        {"anna", true, 1, "ANNA+ GUARD- MAID-"},
        {"  Joan\t", true, 1, "GUARD- JOAN+ MAID-"},
    };
    for (const Case& c : cases) {
        const int code = RunRenameWindow(Front(), document.get(), [&](MCReplaceCharacterDlgController& window) {
            window.GetNewNameField()->setText(QString::fromLatin1(c.typed));
            if (c.ok)
                window.GetOKButton()->click();
            else
                window.Cancel();
        });
        EXPECT_EQ(code, c.code) << c.typed;
        EXPECT_EQ(Kept(0), c.kept) << c.typed;
    }
}

TEST_F(CastListTabTest, CancellingTheDuplicateWarningKeepsTheWindowUp)
{
    dialogs->answers = {kMQAnswerCancel};
    bool stillUp = false;
    const int code = RunRenameWindow(Front(), document.get(), [&](MCReplaceCharacterDlgController& window) {
        window.GetNewNameField()->setText(QStringLiteral("GUARD"));
        window.OK();
        // Asked inside the run, between the refused OK and the Cancel; once RunRenameWindow has
        // returned, the window is gone.
        stillUp = MCModalStack::IsRunning(window);
        // The refused OK leaves the run going, so without this call RunModal would not return.
        window.Cancel();
    });
    EXPECT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Kept(0), "ANNA+ GUARD- MAID-");
}

TEST_F(CastListTabTest, ADialogNeverRunClosesAndReleasesItsWindowOnce)
{
    // A QPointer turns null when its widget is deleted, so it can tell after the block whether the
    // window really went with the dialog object.
    QPointer<MCReplaceCharacterDlgController> window;
    {
        MCReplaceCharacterDlg object(Front(), document.get());
        window = object.controller();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->GetCastListPopUp()->count(), 3) << "loaded before it is shown";
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(window.isNull());

    // Nobody in the script: OK disabled, Cancel answers 0.
    Front().GetText().DeleteRanges(MQRangeSpec(0, Front().GetText().GetTextLength()));
    Front().RebuildSceneList();
    const int code = RunRenameWindow(Front(), document.get(), [](MCReplaceCharacterDlgController& empty) {
        EXPECT_FALSE(empty.GetOKButton()->isEnabled());
        empty.Cancel();
    });
    EXPECT_EQ(code, 0);
}
