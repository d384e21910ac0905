// The palette's bottom panes and the ScriptNote list as the program builds
// them, driven through their widgets offscreen.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCFloatingPaletteImp.h"
#include "Desktop/Navigator/MCNavFields.h"
#include "Desktop/Navigator/MCNavSceneDynamicController.h"
#include "Desktop/Navigator/MCNavScenePropertiesController.h"
#include "Desktop/Navigator/MCNavScriptNoteController.h"
#include "Desktop/Navigator/MCNavScriptNoteNavigatorController.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQNavigator.h"

#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteNavigatorLink.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPreference.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QTest>

namespace {

// Runs the palette with its installed panels over a script of three scenes. The tests act on the
// widgets and then read the result back from the front script, so a passing check covers the way
// from widget to model. SetUp makes a new window for each test, and the helpers below reach
// whatever pane that window has at the bottom at the time of the call.
class PalettePanesTest : public NavigatorTest {
public:
    static void SetUpTestSuite()
    {
        NavigatorTest::SetUpTestSuite();
        MQManualPeriodicActionFactory::Install();
    }
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Scenes({"INT. KITCHEN - DAY", "EXT. GARDEN - NIGHT", "INT. HALL - DAY"});
        // The colour pop-up test counts on this size: eight named colours give eight pop-up
        // entries, the first of them without a swatch.
        Front().GetText().GetTextData().GetNamedColors().resize(8);
        // A tab stored by an earlier run would decide which pane opens. The scene properties test
        // selects no tab itself and casts the bottom pane straight to the scenes controller.
        MQPreference().Remove(MQString(kPrefNavigatorOpenTab));
        // The panels and the window factory have to be in place before EnsureWindow, which is what
        // builds the window from them.
        MCInstallNavigatorPanels();
        MCNavigatorWindowFactory::Install();
        // Drops a window that may already exist, so that EnsureWindow makes a new one instead of
        // handing back one built before these installs.
        MQNavigator::GetInstance().DestroyWindow();
        // The cast is unchecked and holds because the factory installed above is the one that
        // makes the window.
        window = static_cast<MCNavigatorWindow*>(MQNavigator::GetInstance().EnsureWindow());
        window->Show();
    }
    void TearDown() override
    {
        // The window goes first, while the script it shows is still there; the base TearDown comes
        // last. The factory, the link and the panel maker outlive a single test, so they are
        // cleared here to keep them from reaching the next fixture.
        MQNavigator::GetInstance().DestroyWindow();
        MQNavigatorWindowFactory::DeleteInstance();
        MQScriptNoteNavigatorLink::DeleteInstance();
        MCNavigatorWindow::SetPanelMaker({});
        NavigatorTest::TearDown();
    }
    // Valid while the scenes tab is open. The reference cast throws std::bad_cast when another
    // kind of pane is at the bottom, which fails the test at once.
    MCNavScenePropertiesController& Properties()
    {
        return dynamic_cast<MCNavScenePropertiesController&>(*window->GetBottomPane());
    }
    // The counterpart for the notes tab: select that tab first, or the cast throws.
    MCNavScriptNoteController& Viewer() { return dynamic_cast<MCNavScriptNoteController&>(*window->GetBottomPane()); }
    MQScriptNoteMgr& Notes() { return Front().GetText().GetScriptNoteMgr(); }
    // Puts an empty selection at the start of a scene's heading. Scenes count from zero, so
    // Caret(1) lands in the garden scene. The tests that read the caret's effect in the palette
    // call RefreshContents or UpdateTopPanel afterwards.
    void Caret(int scene)
    {
        const std::int32_t at = Front().GetSceneHeading(scene).position;
        pane->SetSelection(MQRangeSpec(at, at), false);
    }
    // Types into a field and leaves it with Return.
    static void TypeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // With the old text selected, the first key replaces it; otherwise the new text would be
        // added to what the field already holds. Return then makes the line edit report that
        // editing is finished.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    MCNavigatorWindow* window = nullptr;
};

TEST_F(PalettePanesTest, TheScenePropertiesPaneEditsTheSceneAtTheCaret)
{
    Caret(1);
    window->RefreshContents();
    MCNavScenePropertiesController& properties = Properties();
    EXPECT_EQ(properties.GetHeadingField()->text(), QStringLiteral("EXT. GARDEN - NIGHT"));
    EXPECT_TRUE(properties.GetHeadingField()->isReadOnly());
    // An assertion rather than an expectation, since typing into a disabled field would make the
    // checks that follow meaningless.
    ASSERT_TRUE(properties.GetTitleField()->isEnabled());

    TypeInto(properties.GetTitleField(), QStringLiteral("Escape"));
    EXPECT_EQ(Front().GetSceneHeading(1).GetTitle(), "Escape");

    // The pop-up: no colour, then the seven swatches.
    QComboBox* colors = properties.GetColorPopup();
    ASSERT_EQ(colors->count(), 8);
    EXPECT_TRUE(colors->itemIcon(0).isNull());
    EXPECT_FALSE(colors->itemIcon(4).isNull());
    colors->setCurrentIndex(4);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test emits
    // it. Entry 4 then gives colour index 4: the entry number is the index, with no offset for the
    // entry without colour.
    emit colors->activated(4);
    EXPECT_EQ(Front().GetSceneHeading(1).GetColorIndex(), 4);

    // The summary applies when the editor lets go of the focus.
    MCNavigatorTextView* summary = properties.GetSummaryView();
    summary->setPlainText(QStringLiteral("They run."));
    // Emitted by hand, so the test does not depend on the platform moving the focus.
    emit summary->editingFinished();
    EXPECT_EQ(Front().GetSceneHeading(1).GetSummary(), "They run.");
    // A single Undo brings the summary back to empty, so the whole text went in as one undoable
    // step.
    Front().GetUndoMgr()->Undo();
    EXPECT_EQ(Front().GetSceneHeading(1).GetSummary(), "");
}

TEST_F(PalettePanesTest, TheSecondTabButtonShowsTheNotesAndKeepsTheSearch)
{
    // Set before the tab changes: the notes list has to take over a search that was typed while
    // another list was open.
    window->GetSearchField()->setText(QStringLiteral("kettle"));
    const std::int32_t kept = window->GetSplitterPosition();
    window->GetTabButtons()->button(1)->click();
    EXPECT_EQ(window->GetOpenTab(), MQNavigatorTabs::kScriptNotes);
    ASSERT_NE(window->GetTopDynamic(), nullptr);
    EXPECT_EQ(window->GetTopDynamic()->GetTable()->GetName(), "SN");
    EXPECT_EQ(window->GetTopDynamic()->GetTable()->GetFilter(), "kettle");
    // The pointer form of the cast gives null for another type of pane, so this checks the pane's
    // type as well as its presence.
    EXPECT_NE(dynamic_cast<MCNavScriptNoteController*>(window->GetBottomPane()), nullptr);
    EXPECT_EQ(window->GetSplitterPosition(), kept);
}

// Follows one note through its life: added at the caret, renamed, given a new type, taken out of
// the script and removed. The steps build on each other, so their order matters.
TEST_F(PalettePanesTest, TheNoteButtonsAddNameAnchorAndRemoveANote)
{
    window->SelectTab(MQNavigatorTabs::kScriptNotes);
    auto* list = dynamic_cast<MCDynamicTable*>(window->GetTopDynamic()->GetTable());
    ASSERT_NE(list, nullptr);
    QTableView* view = list->GetView();
    Caret(2);
    // Brings the buttons up to date with the caret and the empty list before their enabled states
    // are read.
    window->UpdateTopPanel();
    QWidget* panel = view->parentWidget();
    const QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
    ASSERT_GE(buttons.size(), 4);
    QAbstractButton* addInScript = nullptr;
    QAbstractButton* remove = nullptr;
    QAbstractButton* anchor = nullptr;
    // The buttons are found by their labels among the descendants of the table's parent widget.
    // Renaming a label in the panel leaves its pointer null here and stops the test at the
    // assertion below.
    for (QAbstractButton* button : buttons) {
        if (button->text() == QStringLiteral("Add in Script"))
            addInScript = button;
        else if (button->text() == QStringLiteral("Remove"))
            remove = button;
        else if (button->text() == QStringLiteral("Anchor"))
            anchor = button;
    }
    ASSERT_TRUE(addInScript && remove && anchor);
    // No note yet: nothing to remove or anchor.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(addInScript->isEnabled());
    QTest::mouseClick(addInScript, Qt::LeftButton);
    ASSERT_EQ(Notes().GetNoteCount(), 1);
    // The note is looked up by its ID from here on, which keeps working while its name and type
    // change.
    const std::int32_t id = Notes().GetFirstNote()->GetID();
    // The caret was at the start of scene 2's heading, so the note's paragraph is that heading's
    // position.
    EXPECT_EQ(Notes().FindNoteParagraph(id), Front().GetSceneHeading(2).position);
    EXPECT_EQ(view->model()->rowCount(), 1);
    window->UpdateTopPanel();
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(anchor->isChecked());

    // The viewer shows the new note; its name field renames it.
    MCNavScriptNoteController& viewer = Viewer();
    ASSERT_TRUE(viewer.GetNameField()->isEnabled());
    TypeInto(viewer.GetNameField(), QStringLiteral("Kettle"));
    EXPECT_EQ(Notes().GetNote(id)->GetName(), "Kettle");
    // The list shows the new name without a Reload from the test, so the rename itself has to
    // reach the table.
    EXPECT_EQ(list->GetCell(0, "Name").GetText(), "Kettle");
    // The type pop-up: the manager's types, then "New Type...".
    QComboBox* types = viewer.GetTypePopup();
    EXPECT_EQ(types->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(types->itemText(types->count() - 1), QStringLiteral("New Type..."));
    // Answers the question for a type name without a dialog: it fills in the name and returns true
    // to accept it. The asker is static, so it is emptied again after use.
    MCNavScriptNoteController::SetTypeAsker([](std::string& name) {
        name = "Continuity";
        return true;
    });
    types->setCurrentIndex(types->count() - 1);
    emit types->activated(types->count() - 1);
    MCNavScriptNoteController::SetTypeAsker({});
    EXPECT_EQ(Notes().GetNote(id)->GetType(), "Continuity");
    EXPECT_EQ(types->currentText(), QStringLiteral("Continuity"));

    // The anchor button was checked, so this click takes the note out of the script but keeps the
    // note itself. The next click, on the remove button, deletes it.
    QTest::mouseClick(anchor, Qt::LeftButton);
    EXPECT_FALSE(Notes().GetNote(id)->IsInScript());
    EXPECT_FALSE(anchor->isChecked());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(Notes().GetNoteCount(), 0);
    EXPECT_EQ(view->model()->rowCount(), 0);
}

TEST_F(PalettePanesTest, ADoubleClickOnAGeneralNoteMovesNoPaneButFocusesTheNoteText)
{
    window->SelectTab(MQNavigatorTabs::kScriptNotes);
    Caret(1);
    Notes().InsertNote(false, -1);
    auto* list = dynamic_cast<MCDynamicTable*>(window->GetTopDynamic()->GetTable());
    ASSERT_NE(list, nullptr);
    // The note went straight into the manager and not through the list's buttons, so the list is
    // told to read its rows again.
    list->Reload();
    ASSERT_EQ(list->GetRowCount(), 1);
    MCNavScriptNoteController& viewer = Viewer();
    viewer.GetNoteView()->setPlainText(QStringLiteral("Ask about the kettle."));
    emit viewer.GetNoteView()->editingFinished();
    const auto before = pane->GetCachedSelection();
    // The selection was saved just before this, so the comparison covers the double click alone.
    list->DoubleClickCell(0, 1);
    EXPECT_EQ(pane->GetCachedSelection(), before);
    // The palette was made key: once the window system says so, the text
    // has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->GetPaletteImp()->GetNSWindow()));
    EXPECT_TRUE(viewer.GetNoteView()->hasFocus());
    // The cursor belongs after the last character, ready for more typing: position 21 for this
    // text.
    EXPECT_EQ(viewer.GetNoteView()->textCursor().position(),
              static_cast<int>(viewer.GetNoteView()->toPlainText().size()));
}

} // namespace

namespace {

// The palette that showed nothing at a first start: it opened where the
// document windows open and lay under them.
class FirstPaletteTest : public NavigatorTest {};

TEST_F(FirstPaletteTest, AFirstPaletteShowsAtTheScreensTopRightAndAStoredFrameStays)
{
    // Frames are x, y, width, height. The palette goes 24 in from the first screen's right and top
    // edges: 1280 - 350 - 24 = 906, and for a screen that starts at 100, 100 + 1024 - 350 - 24 =
    // 750. On the 300 wide screen the sum is -74, so x is held at the screen's left edge, 0. With
    // no screen the frame comes back unchanged.
    const struct {
        const char* name;
        std::vector<MQRect> screens;
        MQRect frame;
        MQRect expected;
    } cases[] = {
        {"one screen", {MQRect(0, 0, 1280, 1024)}, MQRect(0, 0, 350, 600), MQRect(906, 24, 350, 600)},
        {"two screens: the first", {MQRect(100, 0, 1024, 768), MQRect(1124, 0, 1280, 1024)},
         MQRect(0, 0, 350, 600), MQRect(750, 24, 350, 600)},
        {"narrower than the palette", {MQRect(0, 0, 300, 800)}, MQRect(0, 0, 350, 600), MQRect(0, 24, 350, 600)},
        {"no screen", {}, MQRect(5, 6, 350, 600), MQRect(5, 6, 350, 600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MCFloatingPaletteImp::FirstFrame(c.frame, c.screens), c.expected);
    }

    // Without a stored frame the window counts as shown for the first time and takes the computed
    // place.
    MQPreference().Remove(MQString("Window Frame Navigator"));
    {
        // The block ends this window's life before the second one is made, so the second can know
        // the frame only from what was stored.
        MCNavigatorWindow window;
        // A fixed screen makes the expected place independent of the platform the test runs on. It
        // has to be set before Show.
        window.GetPaletteImp()->SetScreenSource([] { return std::vector<MQRect>{MQRect(0, 0, 1280, 1024)}; });
        window.Show();
        EXPECT_TRUE(window.IsVisible());
        // Computed from the window's own width, so the check holds whatever width the palette
        // opens with.
        EXPECT_EQ(window.GetFrame().origin, MQPoint(1280 - window.GetFrame().size.width - 24, 24));
        window.SetFrame(MQRect(40, 50, 360, 500));
        window.Hide();
    }
    // Its own frame next time, kept where the user left it.
    MCNavigatorWindow again;
    again.Show();
    EXPECT_EQ(again.GetFrame().origin, MQPoint(40, 50));
}

} // namespace
