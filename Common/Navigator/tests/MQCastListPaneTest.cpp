// The character tab over a real script: the scene table's character and
// arc columns, their sort, filter, clicks and stored layout; the cast pane's
// selection notices, Remove for silent characters only, Add-and-rename as
// one undo step, refused renames, arc beats stored once, the heading for
// several scenes and the collaboration block.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Navigator/MQCastListDynamicTableDelegate.h"
#include "Common/Navigator/MQNavCastListController.h"
#include "Common/Navigator/MQNavScenePropertiesController.h"
#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Framework/MQUndoMgr.h"

#include <gtest/gtest.h>

namespace {

// Every notice of the names, "name parameter".
class Heard : public MQObserver {
public:
    // Observes just the names given, so a test's log holds nothing but the notices it asks about,
    // in the order they arrive.
    explicit Heard(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name), nullptr);
    }
    // The observer has to leave the center before it is destroyed, or a later notice would be sent
    // to a dead object.
    ~Heard() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    void Notify(const MQNotification& notification) override
    {
        std::string line = notification.GetName().str();
        // A message's parameter goes before the notification's own. A message with an empty
        // parameter still adds the blank, which is why some expected lines end in one.
        if (const MQMessage* message = notification.GetMessage())
            line += " " + message->GetParameter().str();
        else if (!notification.GetParameter().empty())
            line += " " + notification.GetParameter().str();
        log.push_back(line);
    }
    std::vector<std::string> log;
};

// Stands in for the user in the character chooser: picks holds the answers still to be given,
// first one first, and asked records the title of each chooser that was opened.
class CastTabTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        MQCastListDynamicTableDelegate::SetCharacterPicker([this](const std::string& title) {
            asked.push_back(title);
            // With no answer left the chooser returns an empty name, which the tests use as a
            // cancel.
            if (picks.empty())
                return std::string();
            const std::string pick = picks.front();
            picks.erase(picks.begin());
            return pick;
        });
    }
    void TearDown() override
    {
        // The picker is static and its lambda holds this fixture, so it is cleared before the
        // fixture goes away.
        MQCastListDynamicTableDelegate::SetCharacterPicker({});
        NavigatorTest::TearDown();
    }
    // Six scenes: ANNA in the first three (silent in the third), BEN in the
    // last three.
    void SixScenes()
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        const char* headings[] = {"INT. KITCHEN - DAY", "INT. HALL - DAY", "EXT. YARD - DAY",
                                  "INT. ATTIC - NIGHT", "INT. CELLAR - NIGHT", "EXT. ROAD - NIGHT"};
        for (int i = 0; i < 6; ++i) {
            paragraphs.emplace_back("Scene Heading", headings[i]);
            if (i < 2 || i >= 3) {
                paragraphs.emplace_back("Character", i < 2 ? "ANNA" : "BEN");
                paragraphs.emplace_back("Dialogue", "Words.");
            } else {
                paragraphs.emplace_back("Action", "Quiet.");
            }
        }
        FillScript(Front(), paragraphs);
        // Scene() looks scenes up in the scene list, so the list has to be brought up to date
        // before the lines below can reach the third scene.
        Front().UpdateSceneListNow();
        Front().RefreshChangedScenes();
        // A silent character has no Character paragraph, so ANNA's entry is written straight into
        // the cast list, after the refresh, and the list is then marked as built. Her arc text has
        // two lines, which lets the tests tell a first line from the whole text.
        Scene(2).SetCastList(MQCastEntryList{{"ANNA", "hides\rand waits", false}});
        Scene(2).GetParagraphRun()->SetCastListBuilt(true);
    }
    MQSceneRef Scene(std::int32_t index) { return Front().GetSceneHeading(index); }
    // Builds a table the way the tab would: script first, then columns, then rows. Each call
    // points delegate at the new table's delegate, so Row() and the direct checks speak to the
    // latest table made.
    std::unique_ptr<MQTestDynamicTable> Table()
    {
        delegate = new MQCastListDynamicTableDelegate;
        auto table = std::make_unique<MQTestDynamicTable>("Char", delegate);
        table->UpdateScript();
        table->BuildColumns();
        table->Reload();
        return table;
    }
    // Asks the delegate directly and passes no table, so no filter plays a part. The scene index
    // counts from 0, while the Order column counts from 1.
    MQDynamicRow Row(std::int32_t scene) { return delegate->MakeRow(scene, &Front(), nullptr); }

    MQCastListDynamicTableDelegate* delegate = nullptr;
    std::vector<std::string> picks;
    std::vector<std::string> asked;
};

TEST_F(CastTabTest, TheMostFrequentCharacterGetsTheDefaultColumns)
{
    SixScenes();
    const auto table = Table();
    // ANNA and BEN are in three scenes each, counting ANNA's silent one, and ANNA gets the
    // columns.
    EXPECT_EQ(table->ShownColumns(), "Order Title Location ANNA ANNA'S ARC");
    // The six cells are joined by single blanks. Only the third scene has an arc text, so two
    // blanks stand before it and three after it, and just the first of its two lines is shown.
    EXPECT_EQ(table->Column("ANNA'S ARC"), "  hides   ");
    // The cell's number tells the three cases apart: 9 where she speaks, 10 where she is silent
    // and -1 where she is absent. The sort on a character relies on this order.
    EXPECT_EQ(GetCellNumber(Row(0), "ANNA"), 9.0f);
    EXPECT_EQ(GetCellNumber(Row(2), "ANNA"), 10.0f);
    EXPECT_EQ(GetCellNumber(Row(3), "ANNA"), -1.0f);
    EXPECT_EQ(delegate->GetColumnAlignment("ANNA"), 1);
    EXPECT_TRUE(delegate->IsImageColumn("ANNA"));
    EXPECT_FALSE(delegate->IsImageColumn("ANNA'S ARC"));

    // Without a character: the placeholder columns, with no cells.
    TearDown();
    // The fixture is closed and opened by hand so that the second half starts with a fresh script.
    // The framework's own TearDown then closes this second SetUp.
    SetUp();
    Scenes({"INT. ONE"});
    const auto empty = Table();
    EXPECT_EQ(empty->ShownColumns(), "Order Title Location CHARACTER CHARACTER'S ARC");
    EXPECT_TRUE(delegate->GetCharacterColumns().empty());
}

TEST_F(CastTabTest, SortingOnACharacterPutsAbsentThenSpeakingThenSilent)
{
    SixScenes();
    const auto table = Table();
    table->SetSort("ANNA", true);
    // Ascending by cell number: scenes 4 to 6 have -1, scenes 1 and 2 have 9, and scene 3 has 10.
    // Equal numbers fall back to the scene order.
    EXPECT_EQ(table->Column("Order"), "4 5 6 1 2 3");
    table->SetSort("ANNA", false);
    // The descending list is the exact reverse, so scenes that tie are turned round as well.
    EXPECT_EQ(table->Column("Order"), "3 2 1 6 5 4");
}

TEST_F(CastTabTest, TheChooserAddsEachCharacterOnce)
{
    SixScenes();
    const auto table = Table();
    // No picks are set yet, so the first toggle is a cancelled choice: the chooser is opened but
    // no column is added.
    MQContextMenuItem cancelled(MQCastListDynamicTableDelegate::kShowCharacter, 1, true, false, "");
    table->ToggleColumn(cancelled);
    EXPECT_EQ(asked, std::vector<std::string>{"Show Character"});
    EXPECT_EQ(table->ShownColumns(), "Order Title Location ANNA ANNA'S ARC");
    // One answer for each of the three toggles that follow. The second BEN goes to the same
    // character chooser and must change nothing; the third goes to the arc chooser.
    picks = {"BEN", "BEN", "BEN"};
    table->ToggleColumn(cancelled);
    table->ToggleColumn(cancelled);
    MQContextMenuItem arc(MQCastListDynamicTableDelegate::kShowCharacterArc, 2, true, false, "");
    table->ToggleColumn(arc);
    EXPECT_EQ(table->ShownColumns(), "Order Title Location ANNA ANNA'S ARC BEN BEN'S ARC");
    std::string menu;
    for (const MQDynamicColumnInfo& info : delegate->GetAllColumns())
        menu += (menu.empty() ? "" : "|") + info.GetName();
    // The two choosers come first, then the character columns in use, then the fixed columns with
    // Order ahead of an alphabetical rest.
    EXPECT_EQ(menu, "Show Character...|Show Character Arc...|-|ANNA|ANNA'S ARC|BEN|BEN'S ARC|-|Order|Color|Intro|"
                    "Length|Location|Page|Scene #|Time|Title");

    // The layout is the script's: character columns by type, arcs under the character's name.
    table->SaveColumns();
    const std::vector<MQCharacterColumn> stored = Front().GetCharacterColumns();
    // Order, Title, Location and two columns for each of the two characters make seven, so index 3
    // is ANNA's own column and index 6 is BEN's arc.
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored[3], (MQCharacterColumn{"ANNA", 50, "CharacterColumnType"}));
    EXPECT_EQ(stored[6], (MQCharacterColumn{"BEN", 50, "CharacterArcColumnType"}));
    // A new table and delegate can know the layout only from the script, so this shows that the
    // saved columns are read back.
    const auto again = Table();
    EXPECT_EQ(again->ShownColumns(), "Order Title Location ANNA ANNA'S ARC BEN BEN'S ARC");
    // A damaged record ends the list there; "Order" is always shown.
    Front().SetCharacterColumns({{"Title", 70, ""}, {"Nonsense", 10, ""}, {"BEN", 10, "CharacterColumnType"}});
    const auto damaged = Table();
    // Title is read before the unknown name stops the reading, and BEN's record after it is not
    // reached. Order is then added, and ANNA's pair comes in as the default for a layout without a
    // character.
    EXPECT_EQ(damaged->ShownColumns(), "Title Order ANNA ANNA'S ARC");
}

TEST_F(CastTabTest, TheFilterLooksInTheCastAndClicksNameTheCharacter)
{
    SixScenes();
    Scene(4).SetSummary("In the KITCHEN later");
    // KITCHENHAND holds the filter word inside a longer name, so the match is on part of a word
    // and not on a whole name.
    Scene(5).SetCastList(MQCastEntryList{{"BEN", "", true}, {"KITCHENHAND", "", false}});
    Scene(5).GetParagraphRun()->SetCastListBuilt(true);
    Scene(3).SetCastList(MQCastEntryList{{"BEN", "goes to the Kitchen", true}});
    Scene(3).GetParagraphRun()->SetCastListBuilt(true);
    const auto table = Table();
    table->SetFilter("Kitchen");
    table->Reload();
    // Each row matches in a different place: 1 in its heading, 4 in BEN's arc text, 5 in the
    // summary and 6 in a cast name. The letter case differs between them, so the filter has to
    // ignore it.
    EXPECT_EQ(table->Column("Order"), "1 4 5 6");

    Heard heard({MQSelectSceneMessage::kName, MQSelectCharacterArcMessage::kName});
    const MQDynamicRow row = Row(1);
    delegate->CellClicked(row, delegate->GetColumnInfo("Title"));
    delegate->CellClicked(row, delegate->GetColumnInfo("ANNA'S ARC"));
    delegate->CellClicked(row, delegate->GetColumnInfo("ANNA"));
    // Each click sends two notices, the scene first and the character after it. A click on Title
    // names no character, and the arc column and the character's own column both name ANNA. The
    // scene number is the index from 0.
    EXPECT_EQ(heard.log, (std::vector<std::string>{"Navigator Selected Scene 1", "Select Character Arc ",
                                                   "Navigator Selected Scene 1", "Select Character Arc ANNA",
                                                   "Navigator Selected Scene 1", "Select Character Arc ANNA"}));
}

// The pane's controls kept in memory.
class MemoryCastPane : public MQNavCastListController {
public:
    void EnableCastTable() override { tableEnabled = true; }
    void DisableCastTable() override { tableEnabled = false; }
    // Records the request and selects the row as a real editor would. The rows change only in
    // Show(), so a name added since then is noted in editing while the selection stays where it
    // was.
    void EditCharacter(const std::string& name) override
    {
        editing = name;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name)
                selected = static_cast<int>(i);
    }
    int GetSelectedRow() const override { return selected; }
    // A row outside the list gives an empty name, which covers the -1 of no selection.
    std::string GetNameAtRow(int row) const override
    {
        return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : "";
    }
    void SelectRow(int row) override { selected = row; }
    void SetCastTableEnabled(bool enabled) override { tableEnabled = enabled; }
    void SetAddEnabled(bool enabled) override { addEnabled = enabled; }
    void SetRemoveEnabled(bool enabled) override { removeEnabled = enabled; }
    void EnableArcBeat() override { beatEnabled = true; }
    void DisableArcBeat() override { beatEnabled = false; }
    void DeselectAll() override { selected = -1; }
    void SetArcBeatText(const std::string& text) override { beat = text; }
    bool HasArcBeatEdit() const override { return true; }
    std::string GetArcBeatText() const override { return beat; }
    void FocusArcBeat() override {}
    void SetHeadingEnabled(bool enabled) override { headingEnabled = enabled; }
    std::string GetHeadingText() const override { return heading; }
    void SetHeadingText(const std::string& text) override { heading = text; }
    bool IsEditingBlocked() const override { return blocked; }
    // The table's rows as the view shows them after an update.
    void Show()
    {
        // Update comes first, so the controls and the list are both taken from the scene that is
        // current now.
        Update();
        rows.clear();
        for (const MQCastEntry& entry : RefreshCastList())
            rows.push_back(entry.name);
    }

    // A copy made by the last Show(). Changes to the scene are not seen here until Show() runs
    // again.
    std::vector<std::string> rows;
    int selected = -1;
    std::string editing;
    std::string beat;
    std::string heading;
    bool tableEnabled = false, addEnabled = false, removeEnabled = false, beatEnabled = false;
    bool headingEnabled = false;
    // Set by a test to act as a pane that may not be edited.
    bool blocked = false;
};

// Adds a pane showing the first scene, whose cast is the speaking ANNA and the silent GUARD. Most
// rules for the pane turn on that difference.
class CastPaneTest : public CastTabTest {
public:
    void SetUp() override
    {
        CastTabTest::SetUp();
        SixScenes();
        Scene(0).AddCastMember("GUARD", "", false);
        // Building the scenes may leave undo steps behind. Clearing them lets the tests count just
        // the steps they cause.
        Front().GetUndoMgr()->Clear();
        castPane = std::make_unique<MemoryCastPane>();
        ShowScene(0);
    }
    void TearDown() override
    {
        // The cast pane goes before the base fixture closes what it works with.
        castPane.reset();
        CastTabTest::TearDown();
    }
    void ShowScene(std::int32_t index)
    {
        // Two characters into the heading, so the caret is clearly inside this scene and not on
        // the border with the one before.
        Select(MQRangeSpec(Scene(index).position + 2));
        castPane->SetCurrent(index, std::string());
        castPane->Show();
    }
    void Select(const MQRangeSpec& range)
    {
        pane->SetSelection(range, false);
        pane->CheckSelection();
    }
    // Reads the cast stored with the scene and not the pane's rows, so it shows what an edit
    // really kept. A plus marks a speaking character and a minus a silent one, as in "ANNA+
    // GUARD-".
    std::string Kept(std::int32_t index)
    {
        std::string out;
        for (const MQCastEntry& entry : Scene(index).GetParagraphRun()->GetCastList())
            out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "+" : "-");
        return out;
    }
    std::unique_ptr<MemoryCastPane> castPane;
};

TEST_F(CastPaneTest, SelectingTellsWhetherTheCharacterSpeaksAndRemoveIsForTheSilent)
{
    EXPECT_EQ(castPane->rows, (std::vector<std::string>{"ANNA", "GUARD"}));
    EXPECT_EQ(castPane->heading, "INT. KITCHEN - DAY");
    EXPECT_TRUE(castPane->headingEnabled);
    Heard heard({kMQSpeakingCharacterSelected, kMQNonSpeakingCharacterSelected});
    castPane->SelectRow(0);
    castPane->SelectionChanged();
    castPane->UpdateRemoveButton();
    // ANNA has dialogue in the scene, so she cannot be removed or renamed from the pane. GUARD
    // exists only as a cast entry and can be.
    EXPECT_FALSE(castPane->removeEnabled);
    castPane->SelectRow(1);
    castPane->SelectionChanged();
    castPane->UpdateRemoveButton();
    EXPECT_TRUE(castPane->removeEnabled);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"Navigator Speaking Character Selected ANNA",
                                                   "Navigator Non-Speaking Character Selected GUARD"}));
    EXPECT_FALSE(castPane->CanEditCharacter("ANNA"));
    EXPECT_TRUE(castPane->CanEditCharacter("GUARD"));

    castPane->RemoveClicked();
    EXPECT_EQ(Kept(0), "ANNA+");
    // GUARD was row 1. With that row gone the selection moves to row 0, and the current character
    // follows it.
    EXPECT_EQ(castPane->selected, 0);
    EXPECT_EQ(castPane->GetCurrentCharacter(), "ANNA");
}

TEST_F(CastPaneTest, AddThenTypingANameIsOneUndoStep)
{
    castPane->AddClicked();
    EXPECT_EQ(castPane->editing, "NEW CHARACTER");
    // The new entry is stored at once under its provisional name, before anything is typed.
    EXPECT_EQ(Kept(0), "ANNA+ GUARD- NEW CHARACTER-");
    castPane->RenameInCurrentScene("NEW CHARACTER", "Maid");
    // The typed "Maid" is kept in capitals.
    EXPECT_EQ(Kept(0), "ANNA+ GUARD- MAID-");
    MQUndoMgr& undo = *Front().GetUndoMgr();
    // The rename joins the step that Add opened. The single undo below therefore takes the whole
    // entry away and does not bring the provisional name back.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(Kept(0), "ANNA+ GUARD-");

    // A later rename is a step of its own.
    castPane->RenameInCurrentScene("GUARD", "WATCHMAN");
    EXPECT_EQ(Kept(0), "ANNA+ WATCHMAN-");
    // The undone step no longer counts, so this one is the rename of GUARD alone.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
}

TEST_F(CastPaneTest, ARenameToASpeakerIsRefusedAndTheEditorComesBack)
{
    // Written in small letters to show that names are compared without regard to case.
    castPane->RenameInCurrentScene("GUARD", "anna");
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "ANNA is already in the scene");
    // The editor opens again on the old name, and the stored cast is as it was.
    EXPECT_EQ(castPane->editing, "GUARD");
    EXPECT_EQ(Kept(0), "ANNA+ GUARD-");
    castPane->RenameInCurrentScene("GUARD", "");
    EXPECT_EQ(dialogs->alerts.back().message, "Non-speaking characters cannot have blank names");
}

TEST_F(CastPaneTest, ABeatIsStoredOnceWhenItChanged)
{
    castPane->SelectCharacter("GUARD");
    castPane->ShowArcBeat("GUARD");
    EXPECT_TRUE(castPane->beatEnabled);
    MQUndoMgr& undo = *Front().GetUndoMgr();
    // The text is still the one that was shown, so this commit must not create an undo step.
    castPane->CommitToPane(pane.get());
    EXPECT_EQ(undo.GetUndoCount(), 0u);
    castPane->beat = "keeps watch";
    Heard heard({kMQScenePropertiesChanged});
    castPane->CommitToPane(pane.get());
    // The second commit comes after the pane has moved to another scene. The beat must stay with
    // the first scene and must not be stored or announced again.
    ShowScene(1);
    castPane->CommitToPane(pane.get());
    EXPECT_EQ(Scene(0).GetCastEntryText("GUARD"), "keeps watch");
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    // One notice for one change, and its parameter is the position of the scene's heading in the
    // text, not its index.
    EXPECT_EQ(heard.log, std::vector<std::string>{"scene properties changed " + std::to_string(Scene(0).position)});
    undo.Undo();
    EXPECT_EQ(Scene(0).GetCastEntryText("GUARD"), "");
}

TEST_F(CastPaneTest, SeveralScenesShowTheirHeadingDisabled)
{
    // The selection runs from the first heading into the third, so it touches three scenes.
    Select(MQRangeSpec(Scene(0).position, Scene(2).position + 2));
    castPane->Update();
    EXPECT_EQ(castPane->heading, kMQSeveralScenesHeading);
    EXPECT_FALSE(castPane->headingEnabled);
    // Several selected scenes leave no single current one, so the index becomes -1. The table and
    // the Add button are checked after one more Update.
    castPane->SyncWithSelection();
    EXPECT_EQ(castPane->GetCurrentSceneIndex(), -1);
    castPane->Update();
    EXPECT_FALSE(castPane->tableEnabled);
    EXPECT_FALSE(castPane->addEnabled);
}

TEST_F(CastPaneTest, ABlockedPaneEditsNothing)
{
    // Set before Show(), so that the update inside it already finds the pane blocked.
    castPane->blocked = true;
    castPane->Show();
    EXPECT_FALSE(castPane->addEnabled);
    EXPECT_FALSE(castPane->CanEditCharacter("GUARD"));
    // From here each way of editing is tried in turn: add, remove, rename and a typed beat. The
    // checks at the end look at the script itself, not at the controls.
    castPane->AddClicked();
    castPane->SelectRow(1);
    castPane->RemoveClicked();
    castPane->RenameInCurrentScene("GUARD", "WATCHMAN");
    castPane->SelectCharacter("GUARD");
    castPane->beat = "typed anyway";
    castPane->CommitToPane(pane.get());
    EXPECT_EQ(Kept(0), "ANNA+ GUARD-");
    EXPECT_EQ(Scene(0).GetCastEntryText("GUARD"), "");
    // An edit that was made and then taken back would leave a trace here.
    EXPECT_EQ(Front().GetUndoMgr()->GetUndoCount(), 0u);
}

TEST_F(CastPaneTest, TheSceneAndCharacterFollowThePane)
{
    castPane->SelectCharacter("guard");
    // Scene 0 and cast entry 1, which is GUARD, although the name was given in small letters.
    EXPECT_EQ(pane->GetSelectedScene(), (MQSelectedScene{0, 1}));
    // This second pane is told nothing, so it can know the scene and the character only from what
    // the first one left in the shared script pane.
    MemoryCastPane bound;
    EXPECT_EQ(bound.GetCurrentSceneIndex(), 0);
    EXPECT_EQ(bound.GetCurrentCharacter(), "GUARD");
    // The answer is the scene's index, 0, and not GUARD's place in the cast, which is 1. Without a
    // pane it is -1.
    EXPECT_EQ(bound.GetSelectedIndex(pane.get()), 0);
    EXPECT_EQ(bound.GetSelectedIndex(nullptr), -1);

    // The pane follows scene messages only while it is subscribed, so this has to come before the
    // dispatch.
    castPane->Subscribe();
    const MQSelectSceneMessage select(2);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&select, nullptr));
    // The check follows at once, so the message has to be delivered before Dispatch returns.
    EXPECT_EQ(castPane->GetCurrentSceneIndex(), 2);
    castPane->Show();
    EXPECT_EQ(castPane->rows, std::vector<std::string>{"ANNA"});
    // GUARD is not in this scene, so the beat shown is that of ANNA, its one character. It keeps
    // both lines, where the table's cell shows only the first.
    EXPECT_EQ(castPane->beat, "hides\rand waits");
    castPane->Unsubscribe();
}

// Index cards with a chosen scene: a pane that moves its own way.
class ChosenCardsPane : public MQDisplayPane, public MQScriptPaneInterface {
public:
    explicit ChosenCardsPane(MQScript& shown) : script(shown) {}
    MQScript::SceneList GetSelectedScenes() const override { return selected; }
    // With several cards chosen, the last one counts as the current scene.
    MQSceneRef GetCurrentScene() const override { return selected.empty() ? MQSceneRef() : selected.back(); }
    MQScript* GetScript() const override { return &script; }
    std::unique_ptr<MQPaneNavigator> NewPaneNavigator() override
    {
        return std::make_unique<RecordingPaneNavigator>(navigated);
    }

    MQScript& script;
    MQScript::SceneList selected;
    std::vector<std::string> navigated;

protected:
    MQSubject* GetPaneSubject() override { return this; }
};

TEST_F(CastPaneTest, ADoubleClickedCardMovesTheOtherHalfOfASplitWindow)
{
    ChosenCardsPane cards(Front());
    cards.selected = {Scene(2)};
    FakeScriptPane other(&Front());
    other.ownNavigator = true;
    // The switcher is static and its lambda refers to a local pane, so it has to be cleared again
    // before the test ends.
    MQNavScenePropertiesController::SetSplitSwitcher([&other] { return static_cast<MQDisplayPane*>(&other); });
    // The cards stand in as the displayed pane while the notice is handled. They are local too, so
    // the fixture's own pane is put back below.
    displays->pane = &cards;
    castPane->Subscribe();
    MQNotificationCenter::GetInstance().PostNotification(MQString(MQNotificationNames::kSceneDoubleClick), &cards);
    castPane->Unsubscribe();
    MQNavScenePropertiesController::SetSplitSwitcher({});
    displays->pane = pane.get();
    // The chosen card is the scene with index 2, and the move is recorded by the other half, not
    // by the cards that were clicked.
    EXPECT_EQ(other.navigated, std::vector<std::string>{"scene 2"});
}

} // namespace
