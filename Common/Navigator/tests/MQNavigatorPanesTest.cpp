// The bottom panes and the ScriptNote list over a real screenplay: the
// scene properties pane, the ScriptNote list's rows and buttons and the
// ScriptNote viewer, in a navigator window whose platform half is a fake.
#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQFloatingPaletteImp.h"
#include "Common/Navigator/MQNavScenePropertiesController.h"
#include "Common/Navigator/MQNavScriptNoteController.h"
#include "Common/Navigator/MQNavScriptNoteLink.h"
#include "Common/Navigator/MQNavScriptNoteNavigatorController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/Navigator/MQSceneDynamicTableDelegate.h"
#include "Common/Navigator/MQScriptNoteDynamicTableDelegate.h"
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQUndoMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

namespace {

namespace names = MQNotificationNames;
using Notices = std::vector<std::string>;

// Visibility is a plain flag that Show and Hide flip, and the tests read it back through the
// window. The frames are constants and SetFrame drops its argument, so no test can depend on a
// moved or resized window.
class PanePaletteImp : public MQFloatingPaletteImp {
public:
    bool IsVisible() const override { return visible; }
    MQRect GetFrame() const override { return MQRect(10, 10, 300, 400); }
    void SetFrame(const MQRect&) override {}
    MQRect GetInitialFrame() const override { return MQRect(10, 10, 300, 400); }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void MakeKey() override { ++keys; }
    bool IsKey() const override { return true; }
    std::vector<MQRect> GetScreenRects() const override { return {MQRect(0, 0, 1440, 900)}; }
    bool visible = false;
    int keys = 0;
};

// The scene properties pane's controls as plain values.
class TestSceneProperties : public MQNavScenePropertiesController {
public:
    // Update runs in this constructor's body because the fields below exist by then and virtual
    // calls reach the overrides here. From a base constructor the same calls would stop at the
    // base class.
    TestSceneProperties() { Update(); }
    std::string GetTitleText() const override { return title; }
    void SetTitleText(const std::string& text) override { title = text; }
    std::int32_t GetColorIndex() const override { return color; }
    void SetColorIndex(std::int32_t index) override { color = index; }
    std::string GetSummaryText() const override { return summary; }
    void SetSummaryText(const std::string& text) override
    {
        summary = text;
        // Replacing the text puts the caret back at the start, as in a real edit control. A
        // refresh that rewrites the summary without restoring the selection therefore shows up as
        // (0, 0).
        selection = MQRange(0, 0);
    }
    MQRange GetSummarySelection() const override { return selection; }
    void SetSummarySelection(const MQRange& range) override { selection = range; }
    void EnableTitle(bool on) override { titleOn = on; }
    void EnableHeading(bool on) override { headingOn = on; }
    void EnableSummary(bool on) override { summaryOn = on; }
    void EnableColor(bool on) override { colorOn = on; }
    std::string GetHeadingText() const override { return heading; }
    void SetHeadingText(const std::string& text) override { heading = text; }

    std::string title, summary, heading;
    // -1 means that no colour is chosen. The pane shows it when the selected scenes differ in
    // colour, and a Commit with it applies nothing.
    std::int32_t color = -1;
    MQRange selection{0, 0};
    bool titleOn = false, headingOn = false, summaryOn = false, colorOn = false;
};

class TestNoteViewer : public MQNavScriptNoteController {
public:
    TestNoteViewer() { Update(); }
    void SetNameText(const std::string& text) override { name = text; }
    std::string GetNameText() const override { return name; }
    void SetColorIndex(std::int32_t index) override { color = index; }
    std::int32_t GetColorIndex() const override { return color; }
    void SetNoteText(const std::string& t) override
    {
        text = t;
        selection = MQRange(0, 0);
    }
    std::string GetNoteText() const override { return text; }
    MQRange GetNoteTextSelection() const override { return selection; }
    void SetNoteTextSelection(const MQRange& range) override { selection = range; }
    // Works like a popup: a type that is not among the items leaves the earlier choice standing.
    // RebuildTypePopup must have listed a new type before this call can show it. Tests that assign
    // the type field directly skip this check.
    void SetTypeText(const std::string& t) override
    {
        if (std::find(types.begin(), types.end(), t) != types.end())
            type = t;
    }
    std::string GetTypeText() const override { return type; }
    void EnableName(bool on) override { enabled = on; }
    void FocusNoteText() override { ++focused; }
    void RebuildTypePopup() override
    {
        // Without a note manager the list holds just the kNewType item, so it is never empty.
        // kNewType always comes last, after the manager's own types.
        types = GetNoteMgr() != nullptr ? GetNoteMgr()->GetNoteTypes() : std::vector<std::string>();
        types.push_back(kNewType);
    }
    bool AskNewType(std::string& answer) override
    {
        ++asked;
        // The typed text is handed over even when confirm is false, so a caller has to go by the
        // return value and not by whether the answer is empty.
        answer = typed;
        return confirm;
    }

    std::string name, text, type;
    std::vector<std::string> types;
    std::int32_t color = 0;
    MQRange selection{0, 0};
    bool enabled = false;
    int focused = 0;
    int asked = 0;
    std::string typed;
    bool confirm = true;

protected:
    // Counts the request instead of moving the focus, which lets a test require that a remote move
    // asks for none.
    void FocusPane(MQDisplayPane*) override { ++panesFocused; }

public:
    int panesFocused = 0;
};

class TestNoteButtons : public MQNavScriptNoteNavigatorController {
public:
    void EnableAddGeneral(bool on) override { addGeneral = on; }
    void EnableRemove(bool on) override { remove = on; }
    void SetAnchorState(bool on) override { anchored = on; }
    void EnableAnchor(bool on) override { anchor = on; }
    void EnableAddInScript(bool on) override { addInScript = on; }
    // The flags start out true, so a false seen by a test must have come from a call made by the
    // controller.
    bool addGeneral = true, remove = true, anchored = true, anchor = true, addInScript = true;
};

// A navigator window with the real lists and panes of each tab over
// tables that keep their view state in memory.
class PaneWindow : public MQNavigatorWindow {
public:
    // The tab is selected in this body, where top and bottom are already constructed as empty
    // pointers and the Replace overrides of this class are the ones called.
    PaneWindow() { SelectTab(MQNavigatorTabs::kScenes); }
    // The panes go while this object is still a whole PaneWindow. reset() empties the pointer
    // before it deletes the old object, so a call to GetBottomPane or GetTopDynamic from a dying
    // pane gets null and not a half-destroyed object.
    ~PaneWindow() override
    {
        bottom.reset();
        top.reset();
    }
    // The accessor is const but callers need a palette they can show and hide. The cast is sound
    // as long as the window itself is not created const, and the factory creates it non-const. The
    // pointer is good for as long as the window lives.
    MQFloatingPaletteImp* GetImp() const override { return const_cast<PanePaletteImp*>(&imp); }
    int GetSplitterPosition() const override { return 200; }
    void SetSplitterPosition(int) override {}
    MQDynamic* GetTopDynamic() const override { return top.get(); }
    MQNavBottomPaneController* GetBottomPane() const override { return bottom.get(); }
    void UpdateTabButtons() override {}
    void ReleaseControlFocus() override {}
    void ReplaceTopPanel(MQNavigatorTabs::Kind kind) override
    {
        // The old list is destroyed before its successor is built, so the two never exist side by
        // side. Every kind other than kScriptNoteTab gets the scene list, and ReplaceBottomPane
        // makes the same split, which keeps list and pane matched.
        top.reset();
        MQDynamicTableDelegate* delegate = nullptr;
        if (kind == MQNavigatorTabs::kScriptNoteTab)
            delegate = new MQScriptNoteDynamicTableDelegate;
        else
            delegate = new MQSceneDynamicTableDelegate;
        top = std::make_unique<MQDynamic>(new MQTestDynamicTable(kind == MQNavigatorTabs::kScriptNoteTab ? "SN" : "Sc",
                                                                 delegate));
        top->GetTable()->BuildColumns();
    }
    void ReplaceBottomPane(MQNavigatorTabs::Kind kind) override
    {
        bottom.reset();
        if (kind == MQNavigatorTabs::kScriptNoteTab)
            bottom = std::make_unique<TestNoteViewer>();
        else
            bottom = std::make_unique<TestSceneProperties>();
    }
    void SetTopFilterText(const std::string& text) override { top->GetTable()->SetFilter(text); }
    void MakeBottomPaneFirstResponder() override {}

    // The static_cast holds because ReplaceTopPanel wraps an MQTestDynamicTable for every kind. A
    // tab change that replaces the list leaves an earlier result dangling, so fetch the table
    // after selecting the tab.
    MQTestDynamicTable* Table() const { return static_cast<MQTestDynamicTable*>(top->GetTable()); }

    PanePaletteImp imp;
    std::unique_ptr<MQDynamic> top;
    std::unique_ptr<MQNavBottomPaneController> bottom;
};

class PaneWindowFactory : public MQNavigatorWindowFactory {
public:
    std::unique_ptr<MQNavigatorWindow> CreateNavigatorWindow() override { return std::make_unique<PaneWindow>(); }
};

// A session that shares the front document without this user in control.
class BlockingSession : public MQCollabFactory {
public:
    MQCollabController* GetController() override { return nullptr; }
    // The null test matters while shared is still unset: without it a null document would equal
    // the null pointer and count as shared.
    bool IsSharedDocument(const MQDocument* d) override { return d != nullptr && d == shared; }
    bool HasControl() override { return false; }
    const MQDocument* shared = nullptr;
};

// Gives each test a four-scene screenplay in the front document and a fresh PaneWindow. Tests act
// through the helpers below, by editing a pane's plain fields and calling Commit, or by
// dispatching the messages a click would send.
class NavigatorPanesTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        // The factory has to be in place before EnsureWindow, and any window left over has to go
        // first, or EnsureWindow could hand back one that this factory did not make. The
        // static_cast at the end of SetUp depends on both.
        MQNavigatorWindowFactory::SetInstance(std::make_unique<PaneWindowFactory>());
        MQNavigator::GetInstance().DestroyWindow();
        MQNavScriptNoteLink::Install();
        Scenes({"INT. KITCHEN - DAY", "EXT. GARDEN - NIGHT", "INT. HALL - DAY", "EXT. ROAD - DAY"});
        // Eight entries keep the colour indexes the scene tests use, the highest being 5, inside
        // the list.
        Front().GetText().GetTextData().GetNamedColors().resize(8);
        window = static_cast<PaneWindow*>(MQNavigator::GetInstance().EnsureWindow());
    }
    void TearDown() override
    {
        // The window goes first, while the link, the factories and the document its panes work on
        // are still there. The collaboration session goes before the base TearDown because a
        // BlockingSession keeps a raw pointer to the document.
        MQNavigator::GetInstance().DestroyWindow();
        MQScriptNoteNavigatorLink::DeleteInstance();
        MQNavigatorWindowFactory::DeleteInstance();
        MQCollabFactory::DeleteInstance();
        NavigatorTest::TearDown();
    }
    // The cast to a reference throws std::bad_cast when the other tab's pane is open, so a test
    // must select the scene tab first. Viewer() has the same rule for the note tab. Call these
    // each time and don't keep the reference, since a tab change rebuilds the pane.
    TestSceneProperties& Properties() { return dynamic_cast<TestSceneProperties&>(*window->bottom); }
    TestNoteViewer& Viewer() { return dynamic_cast<TestNoteViewer&>(*window->bottom); }
    MQUndoMgr& Undo() { return *Front().GetUndoMgr(); }
    MQSceneRef Scene(int index) { return Front().GetSceneHeading(index); }
    // The caret in a scene's heading, or the selection over whole scenes.
    void Select(int first, int last = -1)
    {
        const std::int32_t start = Scene(first).position;
        // With no last scene, start and end are equal, which is a caret. Otherwise the selection
        // stops one short of the last scene's end so that the following scene stays out: Select(0,
        // 2) covers scenes 0 to 2 and leaves 3 alone.
        const std::int32_t end = last < 0 ? start : Scene(last).GetRange().end - 1;
        pane->SetSelection(MQRangeSpec(start, end), false);
    }
    void Block()
    {
        // Takes effect for whatever is asked after this call. Enabled states already shown stay as
        // they were until the next Update. Deleting the MQCollabFactory instance lifts the block
        // again.
        auto session = std::make_unique<BlockingSession>();
        session->shared = document.get();
        MQCollabFactory::SetInstance(std::move(session));
    }
    void NoteTab() { window->SelectTab(MQNavigatorTabs::kScriptNotes); }
    MQScriptNoteMgr& Notes() { return Front().GetText().GetScriptNoteMgr(); }
    // A note in the script at a scene's heading, or a general one.
    std::int32_t AddNote(bool inScript, int scene = 0)
    {
        // The selection moves to the scene for a general note too, so a test that needs another
        // caret sets it afterwards. Inserting also shows the navigator on its note tab with the
        // new note in the viewer, which is why some tests select the scene tab again after adding.
        Select(scene);
        return Notes().InsertNote(inScript, -1);
    }

    // Owned by MQNavigator and set anew in each SetUp; it dangles once DestroyWindow has run.
    PaneWindow* window = nullptr;
};

// ---- Scene properties.

TEST_F(NavigatorPanesTest, OneSceneShowsItsPropertiesAndEditsPostTheHeadingsParagraph)
{
    Scene(1).SetTitle("Escape");
    Scene(1).SetColorIndex(3);
    Select(1);
    // SyncWithSelection makes the pane take up the scene at the caret, and Update then fills the
    // controls from it. The tests call both by hand after moving the selection.
    Properties().SyncWithSelection();
    Properties().Update();
    EXPECT_EQ(Properties().GetCurrentSceneIndex(), 1);
    EXPECT_EQ(Properties().title, "Escape");
    EXPECT_EQ(Properties().color, 3);
    EXPECT_EQ(Properties().heading, "EXT. GARDEN - NIGHT");
    EXPECT_TRUE(Properties().titleOn && Properties().summaryOn && Properties().colorOn);

    NoticeLog changed({names::kScenePropertiesChanged});
    Properties().title = "Flight";
    Properties().Commit();
    EXPECT_EQ(Scene(1).GetTitle(), "Flight");
    // The heading's paragraph, not the scene's place in the list.
    EXPECT_EQ(changed.parameters, Notices{std::to_string(Scene(1).position)});
    // Shows that the check above can tell the two apart: if the heading's position were also 1, a
    // parameter holding the scene index would pass unnoticed.
    EXPECT_NE(Scene(1).position, 1);
    // The cast gives null for an undo object of another class and for no undo object at all, so
    // this one line checks both that a step was recorded and its kind.
    EXPECT_NE(dynamic_cast<MQSceneTitleUndoObject*>(Undo().GetLastUndo()), nullptr);

    // Equal values: nothing recorded, nothing posted.
    const auto steps = Undo().GetUndoCount();
    Properties().Commit();
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(changed.heard.size(), 1u);
    Undo().Undo();
    EXPECT_EQ(Scene(1).GetTitle(), "Escape");
}

TEST_F(NavigatorPanesTest, SeveralScenesTakeOneColourInOneStep)
{
    for (int i = 0; i < 3; ++i)
        Scene(i).SetColorIndex(2);
    Select(0, 2);
    Properties().SyncWithSelection();
    Properties().Update();
    EXPECT_EQ(Properties().color, 2);
    EXPECT_TRUE(Properties().colorOn);
    EXPECT_FALSE(Properties().titleOn || Properties().summaryOn || Properties().headingOn);

    NoticeLog changed({names::kScenePropertiesChanged});
    const auto steps = Undo().GetUndoCount();
    Properties().color = 5;
    Properties().Commit();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Scene(i).GetColorIndex(), 5);
    // Scene 3 lies just past the selection and keeps its untouched 0, so the colour went to the
    // selected scenes alone.
    EXPECT_EQ(Scene(3).GetColorIndex(), 0);
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    // One notice stands for all three scenes, and its parameter is empty because no single heading
    // position would fit. With one scene selected the parameter is that heading's position.
    EXPECT_EQ(changed.parameters, Notices{""});
    // A single undo has to bring back 2 in all three scenes, which matches the count of one step
    // checked above.
    Undo().Undo();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Scene(i).GetColorIndex(), 2);
}

TEST_F(NavigatorPanesTest, MixedColoursShowNoColourAndTheSeveralScenesHeading)
{
    Scene(0).SetColorIndex(1);
    Scene(1).SetColorIndex(4);
    // The third scene's colour was never set, so the selection holds 1, 4 and an unset colour, and
    // no common value exists.
    Select(0, 2);
    // Plants a leftover title so that the empty title expected below proves that the refresh
    // cleared the control and did not merely leave it alone.
    Properties().title = "stale";
    Properties().SyncWithSelection();
    Properties().Update();
    EXPECT_EQ(Properties().color, -1);
    EXPECT_EQ(Properties().title, "");
    EXPECT_EQ(Properties().summary, "");
    EXPECT_FALSE(Properties().titleOn || Properties().summaryOn);
    EXPECT_FALSE(Properties().heading.empty());
    // The wording for several scenes is left open here; it just has to be present and differ from
    // the first scene's own heading.
    EXPECT_NE(Properties().heading, Scene(0).GetHeadingText());
    // Nothing chosen: nothing applied.
    const auto steps = Undo().GetUndoCount();
    Properties().Commit();
    EXPECT_EQ(Undo().GetUndoCount(), steps);
}

TEST_F(NavigatorPanesTest, TheSummaryKeepsItsCaretOverARefresh)
{
    Scene(2).SetSummary("They meet in the hall.");
    Select(2);
    Properties().SyncWithSelection();
    Properties().Update();
    Properties().selection = MQRange(5, 9);
    // SetSummaryText would drop the selection to (0, 0), so 5 to 9 survives only if the refresh
    // puts it back or leaves unchanged text alone.
    Properties().Update();
    EXPECT_EQ(Properties().summary, "They meet in the hall.");
    EXPECT_EQ(Properties().selection, MQRange(5, 9));
    Properties().summary = "They part.";
    // Flush stores the pending summary without a Commit, and still as an undoable step.
    Properties().Flush();
    EXPECT_EQ(Scene(2).GetSummary(), "They part.");
    EXPECT_NE(dynamic_cast<MQSceneSummaryUndoObject*>(Undo().GetLastUndo()), nullptr);
}

TEST_F(NavigatorPanesTest, NavigateSceneMovesTheActivePaneOnceAndADoubleClickUnsplitDoesNothing)
{
    const MQNavigateSceneMessage go(2);
    // Dispatch has done its work by the time it returns, so the message can live on the stack and
    // the result can be checked on the next line.
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&go, nullptr));
    EXPECT_EQ(pane->GetCachedSelection().first, Scene(2).position);

    const MQSelectSceneMessage chosen(3);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&chosen, nullptr));
    EXPECT_EQ(Properties().GetCurrentSceneIndex(), 3);
    // Choosing a scene moves the script pane as well as the properties pane, so both must agree on
    // scene 3.
    EXPECT_EQ(pane->GetSelectedScene().sceneIndex, 3);
    EXPECT_EQ(Properties().heading, "EXT. ROAD - DAY");

    // No split window: the double click leaves every pane where it is.
    const auto before = pane->GetCachedSelection();
    MQNotificationCenter::GetInstance().PostNotification(MQString("scene double click"), pane.get());
    EXPECT_EQ(pane->GetCachedSelection(), before);
}

// ---- The ScriptNote list.

TEST_F(NavigatorPanesTest, TheNoteListsColumnsAndOrders)
{
    // The notes are created against their script order: the one in scene 0 comes last but has to
    // get Order 1, and the one in scene 2 gets 2. Order therefore cannot be mistaken for the order
    // of creation.
    const std::int32_t general = AddNote(false);
    const std::int32_t second = AddNote(true, 2);
    const std::int32_t first = AddNote(true, 0);
    Notes().GetNote(second)->SetName("Beach");
    Notes().GetNote(first)->SetName("beach");
    Notes().GetNote(general)->SetName("Beach");
    // Numbers and names are settled before the tab is opened, so the list is built from the final
    // values.
    Notes().RenumberNotes();
    NoteTab();
    MQTestDynamicTable& table = *window->Table();
    EXPECT_EQ(table.ShownColumns(), "Order Name Type Color Date Created Page");
    EXPECT_EQ(MQScriptNoteDynamicTableDelegate::kPrefsName, std::string("ScriptNoteDynamic"));
    ASSERT_EQ(table.GetRowCount(), 3);
    // The general note: no Order, no check mark, first ascending.
    EXPECT_EQ(table.Column("Order"), " 1 2");
    EXPECT_EQ(table.GetCell(0, "UniqueId").GetText(), std::to_string(general));
    EXPECT_EQ(table.GetRow(0).back().GetName(), "In Script");
    EXPECT_EQ(table.GetRow(0).back().GetNumber(), 0.0f);
    EXPECT_EQ(table.GetRow(1).back().GetNumber(), 8.0f);
    // Reads the rows afresh at each call, so it gives the order after the latest SetSort. In
    // ascending Order that is the general note, then first, then second.
    const auto ids = [&] {
        std::string out;
        for (int row = 0; row < table.GetRowCount(); ++row)
            out += (out.empty() ? "" : " ") + table.GetCell(row, "UniqueId").GetText();
        return out;
    };
    const std::string byOrder = ids();
    for (const char* column : {"In Script", "Page"}) {
        SCOPED_TRACE(column);
        table.SetSort(column, true);
        EXPECT_EQ(ids(), byOrder);
    }
    // Equal names ignoring case: by Order, the general note's -1 first.
    table.SetSort("Name", true);
    EXPECT_EQ(ids(), byOrder);
    table.SetSort("Name", false);
    // Descending turns the fallback round too. All three names are equal ignoring case, so the
    // rows come out by Order 2, 1 and then the general note.
    EXPECT_EQ(ids(), std::to_string(second) + " " + std::to_string(first) + " " + std::to_string(general));
}

TEST_F(NavigatorPanesTest, AnEditedRowOutOfTheFilterStaysUntilTheNextReload)
{
    const std::int32_t id = AddNote(true, 1);
    Notes().GetNote(id)->SetName("kettle");
    NoteTab();
    MQTestDynamicTable& table = *window->Table();
    table.SetFilter("kettle");
    table.Reload();
    ASSERT_EQ(table.GetRowCount(), 1);
    Notes().GetNote(id)->SetName("teapot");
    // The message refreshes the note's row in place and does not test it against the filter, so
    // "teapot" stays visible under the filter "kettle". Reload applies the filter again and drops
    // the row.
    table.UpdateForMessage(names::kScriptNoteDataUpdated, std::to_string(id));
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.Column("Name"), "teapot");
    table.Reload();
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST_F(NavigatorPanesTest, AddingCommitsTheViewerFirstAndOneUndoRemovesTheNote)
{
    const std::int32_t old = AddNote(true, 0);
    NoteTab();
    Viewer().SelectNote(old);
    // The pane and the viewer must agree on the current note before the edit; otherwise the
    // pending name could belong to some other note.
    ASSERT_EQ(pane->GetCurrentScriptNote().note, Notes().GetNote(old).get());
    // Changes the control alone. The note still has its old name until something commits the
    // viewer, which AddNote has to do before the new note takes the viewer over.
    Viewer().name = "Pending";
    TestNoteButtons buttons;
    Select(2);
    buttons.AddNote(true);
    EXPECT_EQ(Notes().GetNote(old)->GetName(), "Pending");
    ASSERT_EQ(Notes().GetNoteCount(), 2);
    // The old note sits in scene 0 and the new one in scene 2, so index 1 is the added note.
    const std::int32_t added = Notes().GetNoteAt(1).first->GetID();
    EXPECT_TRUE(Notes().GetNote(added)->IsInScript());
    EXPECT_EQ(Notes().FindNoteParagraph(added), Scene(2).position);
    EXPECT_NE(dynamic_cast<MQScriptNoteInsertUndoObject*>(Undo().GetLastUndo()), nullptr);
    // The insertion is the last step and the commit of "Pending" comes before it, so one undo
    // takes away the note and nothing else.
    Undo().Undo();
    EXPECT_EQ(Notes().GetNoteCount(), 1);
    EXPECT_EQ(Notes().GetNote(added), nullptr);
    // The viewer shows the note it showed before the addition.
    EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), old);
}

TEST_F(NavigatorPanesTest, TheAnchorToggleAnchorsAtTheSelectionAndBackInOneStepEach)
{
    const std::int32_t id = AddNote(false);
    NoteTab();
    Viewer().SelectNote(id);
    TestNoteButtons buttons;
    buttons.UpdateButtons();
    EXPECT_TRUE(buttons.anchor && buttons.remove && buttons.addGeneral && buttons.addInScript);
    EXPECT_FALSE(buttons.anchored);
    // The toggle anchors at the selection of that moment, so the caret has to be in scene 3 before
    // the call.
    Select(3);
    const auto steps = Undo().GetUndoCount();
    buttons.ToggleAnchor();
    EXPECT_EQ(Notes().FindNoteParagraph(id), Scene(3).position);
    EXPECT_TRUE(Notes().GetNote(id)->IsInScript());
    buttons.UpdateButtons();
    EXPECT_TRUE(buttons.anchored);
    buttons.ToggleAnchor();
    EXPECT_FALSE(Notes().GetNote(id)->IsInScript());
    EXPECT_EQ(Undo().GetUndoCount(), steps + 2);
    // Undo runs backwards through the two toggles: the first undo anchors the note again, the
    // second returns it to the general note it was at the start.
    Undo().Undo();
    EXPECT_TRUE(Notes().GetNote(id)->IsInScript());
    Undo().Undo();
    EXPECT_FALSE(Notes().GetNote(id)->IsInScript());
}

TEST_F(NavigatorPanesTest, RemovingTheNoteInTheLastRowSelectsTheRowBefore)
{
    const std::int32_t a = AddNote(true, 0);
    const std::int32_t b = AddNote(true, 1);
    const std::int32_t c = AddNote(true, 2);
    NoteTab();
    MQTestDynamicTable& table = *window->Table();
    table.Reload();
    ASSERT_EQ(table.GetRowCount(), 3);
    const MQSelectScriptNoteMessage pick(c);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&pick, nullptr));
    // The message puts the note in the viewer; the table's selected row is set separately, so that
    // both point at the same note before the removal.
    table.SelectRow(table.FindRowByUniqueId(c));
    ASSERT_EQ(Viewer().GetSelectedIndex(nullptr), c);
    TestNoteButtons buttons;
    buttons.RemoveNote();
    EXPECT_EQ(Notes().GetNote(c), nullptr);
    // The removed note was in row 2 of rows 0 to 2. No row 2 is left afterwards, so the selection
    // falls back to row 1, which holds b.
    EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), b);
    EXPECT_NE(dynamic_cast<MQScriptNoteDeleteUndoObject*>(Undo().GetLastUndo()), nullptr);
    Undo().Undo();
    ASSERT_NE(Notes().GetNote(c), nullptr);
    // Undo restores the note under its old id and at its old paragraph, and the viewer goes back
    // to it, so ids held elsewhere keep working.
    EXPECT_EQ(Notes().FindNoteParagraph(c), Scene(2).position);
    EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), c);
    (void)a;
}

// ---- The ScriptNote viewer.

TEST_F(NavigatorPanesTest, TheViewerShowsTheLowestIdAndEditsEachFieldInOneStep)
{
    const std::int32_t first = AddNote(true, 1);
    AddNote(false);
    // Adding the notes left one of them current. Clearing it gives the viewer nothing to follow
    // when the tab opens, so it has to fall back to the lowest id.
    pane->SetCurrentScriptNote(MQScriptNoteRef{});
    NoteTab();
    EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), first);
    EXPECT_TRUE(Viewer().enabled);
    // "None" is how the viewer shows an empty type; choosing it later stores an empty string and
    // not the word.
    EXPECT_EQ(Viewer().type, "None");

    NoticeLog updated({names::kScriptNoteDataUpdated});
    Viewer().text = "Check the kettle.";
    Viewer().name = "Kettle";
    Viewer().Commit();
    EXPECT_EQ(Notes().GetNote(first)->GetName(), "Kettle");
    // Name and text are separate steps with a notice each, though one Commit stored both. The
    // undos below show their order: the first takes back the text and leaves "Kettle", the second
    // takes back the name.
    EXPECT_EQ(updated.parameters, (Notices{std::to_string(first), std::to_string(first)}));
    Undo().Undo();
    EXPECT_EQ(Notes().GetNote(first)->GetName(), "Kettle");
    Undo().Undo();
    EXPECT_EQ(Notes().GetNote(first)->GetName(), "");

    // Item 0 is the default note colour.
    Viewer().SelectNote(first);
    Viewer().color = 3;
    Viewer().Commit();
    EXPECT_EQ(Notes().GetNote(first)->GetColor(), MQScriptNoteMgr::GetNoteColorForIndex(3));
    Viewer().color = 0;
    Viewer().Commit();
    EXPECT_EQ(Notes().GetNote(first)->GetColor(), MQScriptNoteMgr::GetNoteColorForIndex(0));
}

TEST_F(NavigatorPanesTest, NoneStoresNoTypeAndANewTypeReachesEveryNote)
{
    const std::int32_t id = AddNote(true, 0);
    const std::int32_t other = AddNote(true, 1);
    NoteTab();
    Viewer().SelectNote(id);
    // Stands for picking the last popup item. Commit must treat it as a request to ask for a name
    // and never store it as a type.
    Viewer().type = MQNavScriptNoteController::kNewType;
    Viewer().typed = "Continuity";
    const auto steps = Undo().GetUndoCount();
    Viewer().Commit();
    EXPECT_EQ(Viewer().asked, 1);
    EXPECT_EQ(Notes().GetNote(id)->GetType(), "Continuity");
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Viewer().type, "Continuity");
    Viewer().SelectNote(other);
    // The other note was not edited, but its popup offers the new type, because types are gathered
    // in the note manager and not kept per note.
    EXPECT_NE(std::find(Viewer().types.begin(), Viewer().types.end(), "Continuity"), Viewer().types.end());

    Viewer().SelectNote(id);
    Viewer().type = "None";
    Viewer().Commit();
    EXPECT_EQ(Notes().GetNote(id)->GetType(), "");
    EXPECT_EQ(Viewer().type, "None");

    // A cancelled dialog keeps the type.
    Viewer().type = MQNavScriptNoteController::kNewType;
    // The typed answer is still "Continuity" here, so only the false return value can keep it out
    // of the note.
    Viewer().confirm = false;
    const auto kept = Undo().GetUndoCount();
    Viewer().Commit();
    EXPECT_EQ(Notes().GetNote(id)->GetType(), "");
    EXPECT_EQ(Undo().GetUndoCount(), kept);
}

TEST_F(NavigatorPanesTest, ClickingAnotherRowCommitsTheOldNoteFirst)
{
    const std::int32_t a = AddNote(true, 0);
    const std::int32_t b = AddNote(true, 2);
    NoteTab();
    Viewer().SelectNote(a);
    Viewer().text = "Unsaved words.";
    const MQSelectScriptNoteMessage click(b);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&click, nullptr));
    // The words were typed into the control and never committed by the test, so they can only have
    // been stored by the change of note. They must land in a, not in the newly chosen b.
    EXPECT_EQ(Notes().GetNote(a)->GetText()->GetText(MQDocumentRangeSpec(), false, false).str(), "Unsaved words.");
    EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), b);
    EXPECT_EQ(Viewer().text, "");
}

TEST_F(NavigatorPanesTest, NavigatingFollowsTheRequestedNoteNotTheShownOne)
{
    // The requested note and the one shown, anchored or not: only an
    // anchored requested note moves the pane.
    const struct {
        bool requestedAnchored;
        bool shownAnchored;
        bool moves;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.requestedAnchored) + " " + std::to_string(c.shownAnchored));
        // Each pass adds two more notes to the same script, so the cases go by the ids returned
        // here and not by counts or rows.
        const std::int32_t requested = AddNote(c.requestedAnchored, 3);
        const std::int32_t shown = AddNote(c.shownAnchored, 1);
        NoteTab();
        Viewer().SelectNote(shown);
        Select(0);
        // Selecting the note may already have counted a focus request, so the counter starts again
        // just before the message.
        Viewer().focused = 0;
        const MQNavigateScriptNoteMessage go(requested);
        MQNotificationCenter::GetInstance().Dispatch(MQNotification(&go, nullptr));
        // The caret was put in scene 0 above. Scene 3 is the last scene, so a caret at or past its
        // heading is inside it, and the exact place within the scene is left open.
        const std::int32_t caret = pane->GetCachedSelection().first;
        if (c.moves)
            EXPECT_GE(caret, Scene(3).position);
        else
            EXPECT_EQ(caret, Scene(0).position);
        // The focus goes into the note text in every case.
        EXPECT_EQ(Viewer().focused, 1);
        EXPECT_TRUE(Viewer().IsFollowingSelection());
    }
}

TEST_F(NavigatorPanesTest, ARemoteMoveNeedsTheControllerAndAnAnchoredNoteAndTakesNoFocus)
{
    const std::int32_t anchored = AddNote(true, 2);
    const std::int32_t general = AddNote(false);
    NoteTab();
    const struct {
        const char* name;
        std::int32_t id;
        bool fromController;
        bool moves;
    } cases[] = {{"from the controller", anchored, true, true},
                 {"from another user", anchored, false, false},
                 {"a general note", general, true, false},
                 {"no such note", 9999, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(0);
        Viewer().panesFocused = 0;
        // The return value tells whether the pane moved, and the next line checks that the caret
        // tells the same. A move needs all three: the sender is the controller, the note exists
        // and it is anchored.
        EXPECT_EQ(Viewer().ReplayRemoteNavigation(c.id, c.fromController), c.moves);
        EXPECT_EQ(pane->GetCachedSelection().first != Scene(0).position, c.moves);
        EXPECT_EQ(Viewer().panesFocused, 0);
    }
}

TEST_F(NavigatorPanesTest, ABlockedPaneChangesNothingThroughAnyPath)
{
    const std::int32_t id = AddNote(true, 0);
    // Adding the note opened the note tab, and Properties() would throw there.
    window->SelectTab(MQNavigatorTabs::kScenes);
    Select(1);
    Properties().SyncWithSelection();
    Properties().Update();
    Block();
    Properties().Update();
    EXPECT_FALSE(Properties().titleOn || Properties().summaryOn || Properties().colorOn);
    // The fake's fields can be written while disabled, so these edits get past the greyed
    // controls. The refusal has to come from Commit, Flush and CommitToPane themselves.
    Properties().title = "Blocked";
    Properties().summary = "Blocked";
    Properties().color = 4;
    // Taken once and compared at the very end, so it covers the attempts in both panes.
    const auto steps = Undo().GetUndoCount();
    Properties().Commit();
    Properties().Flush();
    Properties().CommitToPane(pane.get());
    EXPECT_EQ(Scene(1).GetTitle(), "");
    EXPECT_EQ(Scene(1).GetColorIndex(), 0);
    // Several scenes: the colour stays disabled too.
    Select(0, 2);
    Properties().SyncWithSelection();
    Properties().Update();
    EXPECT_FALSE(Properties().colorOn);

    // The block is lifted so that the viewer can take up the note normally, then set again before
    // the edits.
    MQCollabFactory::DeleteInstance();
    NoteTab();
    Viewer().SelectNote(id);
    Block();
    Viewer().Update();
    EXPECT_FALSE(Viewer().enabled);
    Viewer().name = "Blocked";
    Viewer().text = "Blocked";
    Viewer().color = 2;
    Viewer().Commit();
    Viewer().CommitToPane(pane.get());
    // ApplyText reports the refusal through its result, unlike the commits before it, whose effect
    // is read from the note and the undo count.
    EXPECT_FALSE(Viewer().ApplyText(pane.get()));
    TestNoteButtons buttons;
    buttons.UpdateButtons();
    EXPECT_FALSE(buttons.addGeneral || buttons.addInScript || buttons.remove || buttons.anchor);
    // The controller's methods are called directly, past the disabled buttons, so each must check
    // for the block itself.
    buttons.AddNote(false);
    buttons.AddNote(true);
    buttons.ToggleAnchor();
    buttons.RemoveNote();
    EXPECT_EQ(Notes().GetNoteCount(), 1);
    EXPECT_EQ(Notes().GetNote(id)->GetName(), "");
    EXPECT_TRUE(Notes().GetNote(id)->IsInScript());
    EXPECT_EQ(Undo().GetUndoCount(), steps);
}

} // namespace

namespace {

TEST_F(NavigatorPanesTest, TheNoteButtonShowsTheNoteTabAndSelectsOrGoesToTheFirstNote)
{
    const std::int32_t first = AddNote(true, 2);
    // A second note at the same heading gives the button a choice; the checks below require the
    // first note for a single and a double click.
    AddNote(true, 2);
    window->SelectTab(MQNavigatorTabs::kScenes);
    window->Hide();
    MQSPText& text = Front().GetText();
    MQSPParagraphRun* run = text.GetParagraphRunAt(Scene(2).position);
    ASSERT_NE(run, nullptr);
    const struct {
        int clicks;
        const char* heard;
    } cases[] = {{1, MQSelectScriptNoteMessage::kName}, {2, MQNavigateScriptNoteMessage::kName}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks);
        // A click clears the hovered button, so it is set again for each pass.
        run->SetHoveredButton(kNoteButton);
        NoticeLog heard({MQSelectScriptNoteMessage::kName, MQNavigateScriptNoteMessage::kName});
        ClickMarginButton(text, *run, kNoteButton, c.clicks);
        EXPECT_TRUE(window->IsVisible());
        EXPECT_EQ(window->GetOpenTab(), MQNavigatorTabs::kScriptNotes);
        ASSERT_FALSE(heard.heard.empty());
        // Other messages may come first, so the last one heard decides: one click ends in the
        // select message and two in the navigate message.
        EXPECT_EQ(heard.heard.back(), c.heard);
        EXPECT_EQ(heard.parameters.back(), std::to_string(first));
        EXPECT_EQ(run->GetHoveredButton(), 0);
        EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), first);
    }
}

} // namespace

namespace {

TEST_F(NavigatorPanesTest, ANewNoteShowsTheHiddenNavigatorOnItsNoteTab)
{
    window->Hide();
    // Makes sure the change of tab checked below is caused by the new note and was not there
    // already.
    ASSERT_EQ(window->GetOpenTab(), MQNavigatorTabs::kScenes);
    const std::int32_t id = AddNote(true, 1);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetOpenTab(), MQNavigatorTabs::kScriptNotes);
    EXPECT_EQ(Viewer().GetSelectedIndex(nullptr), id);
    // It is the only note, so its row is the first, and finding it shows that the list was filled
    // along with the viewer.
    EXPECT_EQ(window->Table()->FindRowByUniqueId(id), 0);
    // The viewer follows the double click on a card as the scene pane does:
    // no split window, nothing moves.
    const auto before = pane->GetCachedSelection();
    MQNotificationCenter::GetInstance().PostNotification(MQString(names::kSceneDoubleClick), pane.get());
    EXPECT_EQ(pane->GetCachedSelection(), before);
}

} // namespace

namespace {

// A scene pane with one chosen card.
class CardPane : public FakeScriptPane {
public:
    using FakeScriptPane::FakeScriptPane;
    MQScript::SceneList GetSelectedScenes() const override { return chosen; }
    MQScript::SceneList chosen;
};

TEST_F(NavigatorPanesTest, ADoubleClickedCardInASplitWindowMovesTheOtherHalf)
{
    CardPane cards(&Front());
    // Marks both panes as having a navigator of their own; the moves they receive are then read
    // from their navigated lists.
    cards.ownNavigator = true;
    cards.chosen = {Scene(2)};
    FakeScriptPane other(&Front());
    other.ownNavigator = true;
    int switched = 0;
    bool split = false;
    // The lambda refers to locals of this test, so it must be taken out again before they go out
    // of scope, which the empty switcher at the end does. A null result means the window is not
    // split.
    MQNavScenePropertiesController::SetSplitSwitcher([&]() -> MQDisplayPane* {
        ++switched;
        return split ? &other : nullptr;
    });
    // cards is a local, so the display must not keep pointing at it; it is set back to the
    // fixture's pane further down.
    displays->pane = &cards;
    for (const bool isSplit : {false, true}) {
        SCOPED_TRACE(isSplit);
        split = isSplit;
        MQNotificationCenter::GetInstance().PostNotification(MQString(names::kSceneDoubleClick), &cards);
        // The unsplit pass runs first and must leave the list empty, so the single entry in the
        // second pass comes from that one double click. The pane that was clicked never moves.
        EXPECT_EQ(other.navigated, isSplit ? Notices{"scene 2"} : Notices{});
        EXPECT_TRUE(cards.navigated.empty());
    }
    // A script text pane is no scene pane: nothing is asked.
    displays->pane = pane.get();
    // The loop above has already raised the counter, so it is cleared to count this post alone.
    switched = 0;
    MQNotificationCenter::GetInstance().PostNotification(MQString(names::kSceneDoubleClick), pane.get());
    EXPECT_EQ(switched, 0);
    MQNavScenePropertiesController::SetSplitSwitcher({});
}

} // namespace

namespace {

// A note row of the cells the order reads.
MQDynamicRow NoteRow(int id, const std::string& order, const std::string& name, const std::string& created,
                     const std::string& scene, float color)
{
    // Text cells carry -1 as their number, and the Type and Page cells stay empty in every row. In
    // Script follows from the order argument: an empty order makes a general note with 0, any
    // other an anchored one with 8. One date fills both date columns.
    return {{"UniqueId", std::to_string(id), -1.0f},     {"Order", order, -1.0f},
            {"Name", name, -1.0f},                       {"Type", "", -1.0f},
            {"Date Data", created, -1.0f},               {"Modified Date Data", created, -1.0f},
            {"Page", "", -1.0f},                         {"Scene #", scene, -1.0f},
            {"Color", "", color},                        {"In Script", "", order.empty() ? 0.0f : 8.0f}};
}

TEST(ScriptNoteOrderTest, EachColumnFallsBackToOrderThenId)
{
    const MQScriptNoteDynamicTableDelegate delegate;
    // The rows are chosen so that columns disagree: general has no Order but the latest date,
    // first has Order 1 and scene 12, and second has Order 2, scene 3 and the earliest date. A
    // comparison that read the wrong column would change the result.
    const MQDynamicRow general = NoteRow(9, "", "beach", "20260301T100000", "", 2);
    const MQDynamicRow first = NoteRow(4, "1", "Beach", "20260101T100000", "12", 2);
    const MQDynamicRow second = NoteRow(3, "2", "kettle", "20251231T235959", "3", 1);
    // Matches second in all but the id, 7 against 3, so nothing but the last fallback can separate
    // the two.
    const MQDynamicRow twin = NoteRow(7, "2", "kettle", "20251231T235959", "3", 1);
    const struct {
        const char* column;
        // The cases hold references, so the rows above must outlive the table.
        const MQDynamicRow& later;
        const MQDynamicRow& earlier;
    } cases[] = {
        {"Order", first, general},         // the general note's empty Order reads -1
        {"", second, first},               // no column: "Order"
        {"Page", second, first},           {"In Script", second, first},
        {"Name", first, general},          // equal ignoring case: by Order
        {"Name", second, first},           {"Type", second, first},
        {"Date Created", general, first},  {"Date Created", first, second},
        {"Date Modified", general, first}, {"Scene #", first, second}, // 12 after 3, as numbers
        {"Color", first, second},          {"Color", first, general},  // equal colours: by Order
        {"Order", twin, second},           // equal Order: by id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + ::GetCellText(c.later, "UniqueId") + " after " +
                     ::GetCellText(c.earlier, "UniqueId"));
        // Each pair is asked both ways. An order that said true both ways, or false both ways for
        // rows that differ, would leave a sort without a fixed result.
        EXPECT_TRUE(delegate.SortsAfter(c.later, c.earlier, c.column));
        EXPECT_FALSE(delegate.SortsAfter(c.earlier, c.later, c.column));
    }
}

} // namespace
