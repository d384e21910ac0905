// The core scene panes over a real script through a fake platform half:
// keys, new scenes, drops, commands, editing in place and the Tab walk.
#include "Common/ScenePanes/tests/ScenePaneTestSupport.h"

#include "Common/ScenePanes/MQScenePaneArea.h"
#include "Common/ScenePanes/MQScenePaneCommands.h"

#include "Common/ScriptDocuments/MQSceneCopyScrap.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQContextMenuFactory.h"
#include "Common/Framework/MQContextMenuImp.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the notifications it was registered for, in order of arrival, so that a test can compare
// the whole sequence at once. A name not given to the constructor is not heard.
class Listener : public MQObserver {
public:
    explicit Listener(std::vector<std::string> names)
    {
        for (const std::string& name : names)
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
    }
    // The notification centre is a shared instance that outlives a listener local to one test, so
    // the listener has to come off before it is destroyed.
    ~Listener() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
    void Notify(const MQNotification& n) override
    {
        // The parameter is joined to the name with no space: a parameter of 42 gives "scene
        // properties changed42". A notification may come without a message, and then the name
        // stands alone.
        heard.push_back(n.GetName().str() + (n.GetMessage() ? n.GetMessage()->GetParameter().str() : std::string()));
    }
    std::vector<std::string> heard;
};

// Adds a clipboard held in memory to the script fixture, so that cut, copy and paste work without
// the system's clipboard, and helpers for building keys and asking for a command's state.
class MQScenePaneTest : public ScenePaneTest {
public:
    void SetUp() override
    {
        ScenePaneTest::SetUp();
        auto memory = std::make_unique<MQMemoryClipboard>();
        // The clipboard becomes the shared instance. The paste test casts that instance back to
        // MQMemoryClipboard, so the type set here must stay the same.
        MQClipboardImp::SetInstance(std::move(memory));
    }
    void TearDown() override
    {
        // The base fixture is taken down while the clipboard still exists; the clipboard goes
        // afterwards.
        ScenePaneTest::TearDown();
        MQClipboardImp::DeleteInstance();
    }
    static MQKeyEvent Key(std::uint32_t code, bool shift = false)
    {
        return MQKeyEvent(false, false, shift, 0, MQKey(code));
    }
    // Sends one id through UpdateCommand and reads the state left in the UI object. The return
    // value is dropped, so tests that care whether the pane took the id call UpdateCommand
    // themselves.
    bool Enabled(MQScenePane& pane, std::int32_t id)
    {
        const auto ui = std::make_shared<MQTestUIObject>(id);
        pane.UpdateCommand(MQCommandUIObject(ui));
        return ui->enabled;
    }
};

TEST_F(MQScenePaneTest, KeysDoNothingWithoutASelectedScene)
{
    Scenes(3);
    TestCardPane pane(script.get());
    // These keys are all pressed with nothing selected. Delete must leave the three headings
    // alone, which the count below confirms.
    for (const std::uint32_t code : {MQKey::kDownArrow, MQKey::kDelete, MQKey::kEnter})
        EXPECT_FALSE(pane.HandleKeyDown(Key(code)));
    EXPECT_EQ(Headings().size(), 3u);
    // With a scene: Enter edits its heading, Delete clears it.
    pane.SelectScene(1);
    EXPECT_TRUE(pane.HandleKeyDown(Key(MQKey::kEnter)));
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kHeading);
    // The heading edit is closed first, so that Delete acts on the selected scene and not with an
    // edit open.
    pane.EndEditing();
    EXPECT_TRUE(pane.HandleKeyDown(Key(MQKey::kDelete)));
    // Scene 1 is gone as a whole, and the scenes around it keep their headings.
    EXPECT_EQ(Headings(), (std::vector<std::string>{"INT. ROOM 0 - DAY", "INT. ROOM 2 - DAY"}));
    EXPECT_FALSE(pane.HandleKeyDown(MQKeyEvent(MQKey('a', 0))));
}

TEST_F(MQScenePaneTest, InsertNewSceneAppendsAfterTheLastOrGoesAfterTheSelectedScene)
{
    // newScene is both the index where the empty heading must appear and the one scene selected
    // afterwards.
    struct Case {
        const char* name;
        std::vector<std::int32_t> selected;
        std::int32_t newScene;
    };
    const Case cases[] = {
        {"nothing selected", {}, 3},
        {"last scene selected", {2}, 3},
        {"scene 0 selected", {0}, 1},
        {"scene 1 selected", {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework sets the fixture up once per test, but each row needs an untouched
        // script and undo list. The pane is local to the loop body, so it is gone before the next
        // TearDown.
        TearDown();
        SetUp();
        Scenes(3);
        TestCardPane pane(script.get());
        // The list is written directly, which also allows the row with no selection.
        pane.selected = c.selected;
        EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kInsertNewScene));
        const std::vector<std::string> headings = Headings();
        // Stops here on a wrong count, since the next line indexes the list.
        ASSERT_EQ(headings.size(), 4u);
        EXPECT_EQ(headings[static_cast<std::size_t>(c.newScene)], "");
        EXPECT_EQ(pane.selected, std::vector<std::int32_t>{c.newScene});
        // One undo step takes it back.
        EXPECT_EQ(undo.GetUndoTitle().str(), "Undo New Scene");
        // Undoing once must remove the whole new scene and bring the count back to three.
        undo.Undo();
        EXPECT_EQ(Headings().size(), 3u);
    }
}

TEST_F(MQScenePaneTest, ADropWithinTheScriptMovesTheScenes)
{
    Scenes(7);
    TestCardPane pane(script.get());
    MQSceneCopyScrap scrap(*script, {script->GetSceneHeading(2), script->GetSceneHeading(3)});
    // The drop index counts positions before the move. 5 means in front of scene 5; with scenes 2
    // and 3 taken out above it, that place becomes 3, so they land at 3 and 4.
    pane.dropIndex = 5;
    pane.DropScenes(scrap, true);
    EXPECT_EQ(Headings(), (std::vector<std::string>{"INT. ROOM 0 - DAY", "INT. ROOM 1 - DAY", "INT. ROOM 4 - DAY",
                                                    "INT. ROOM 2 - DAY", "INT. ROOM 3 - DAY", "INT. ROOM 5 - DAY",
                                                    "INT. ROOM 6 - DAY"}));
    // The selection follows the moved scenes to their new indexes.
    EXPECT_EQ(pane.selected, (std::vector<std::int32_t>{3, 4}));
}

TEST_F(MQScenePaneTest, BytesNamingThisScriptDoNotMoveScenesWithoutTheDragBeingOurs)
{
    Scenes(4);
    TestCardPane pane(script.get());
    // The scrap names the same script as in a move, so the false passed to DropScenes is what
    // makes the difference.
    MQSceneCopyScrap scrap(*script, {script->GetSceneHeading(1)});
    pane.dropIndex = 3;
    // Another process wrote this script's id: a copy, not a move.
    pane.DropScenes(scrap, false);
    // Scene 1 keeps its place and a second one appears in front of scene 3, making five headings
    // out of four.
    EXPECT_EQ(Headings(), (std::vector<std::string>{"INT. ROOM 0 - DAY", "INT. ROOM 1 - DAY", "INT. ROOM 2 - DAY",
                                                    "INT. ROOM 1 - DAY", "INT. ROOM 3 - DAY"}));
}

TEST_F(MQScenePaneTest, ASecureDocumentDisablesEveryCommandAndOtherIdsPassOn)
{
    Scenes(2);
    TestCardPane pane(script.get());
    pane.SelectScene(0);
    // With no edit open, GetCurrentArea still returns a usable object, whose kind is kNone.
    EXPECT_TRUE(pane.GetCurrentArea().GetKind() == MQScenePaneArea::kNone);
    // Not secure: the pane's own ids make commands, unknown ids none, the
    // text commands that mean nothing here are disabled.
    EXPECT_TRUE(Enabled(pane, MQScenePaneCommandIDs::kCopy));
    // Both UpdateCommand and DoCommand answer false for an id the pane doesn't know, so a caller
    // can tell it was not taken.
    EXPECT_FALSE(pane.UpdateCommand(MQCommandUIObject(std::make_shared<MQTestUIObject>(4242))));
    EXPECT_FALSE(pane.DoCommand(4242));
    EXPECT_FALSE(Enabled(pane, 1400));
    pane.SetSecure(true);
    // Once secure, the pane answers true for 4242 as well, which it declined above, and leaves it
    // disabled like the others.
    for (const std::int32_t id : {12, 13, 14, 15, 16, 1701, 1702, 1425, 4242}) {
        SCOPED_TRACE(id);
        const auto ui = std::make_shared<MQTestUIObject>(id);
        EXPECT_TRUE(pane.UpdateCommand(MQCommandUIObject(ui)));
        EXPECT_FALSE(ui->enabled);
    }
}

TEST_F(MQScenePaneTest, TheColourItemsCheckTheLastSelectedScenesColour)
{
    Scenes(2);
    TestCardPane pane(script.get());
    // Adds one more named colour to the script's list. The menu part still has nine items, as
    // checked in the lambda.
    Text().GetTextData().GetNamedColors().push_back(MQNamedColor(MQColor(1, 2, 3), "Dusk"));
    // Builds the items afresh on each call and returns the command ids of those that are checked.
    const auto checked = [&]() {
        MQContextMenuItemList items;
        pane.AppendSceneColorItems(items);
        EXPECT_EQ(items.size(), 9u);
        std::vector<std::int32_t> ids;
        for (const auto& item : items)
            if (item->IsChecked())
                ids.push_back(item->GetCommandID());
        return ids;
    };
    // Without a selected scene there is no colour to show, so no item is checked.
    EXPECT_TRUE(checked().empty());
    pane.SelectScene(1);
    script->GetSceneHeading(1).SetColorIndex(2);
    // The command id is 1424 plus the colour index: index 2 checks 1426.
    EXPECT_EQ(checked(), std::vector<std::int32_t>{1426});
    // The colour ids end at 1431, index 7, so index 8 has no item to check.
    script->GetSceneHeading(1).SetColorIndex(8);
    EXPECT_TRUE(checked().empty());
}

TEST_F(MQScenePaneTest, EscapeCommitsAndReportsTheChangeInOrder)
{
    Scenes(2);
    TestCardPane pane(script.get());
    pane.SelectScene(1);
    pane.BeginSummaryEdit(1, MQPoint(0, 0));
    ASSERT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kSummary);
    // Created after the edit has begun, so that the notifications from opening it are not in the
    // list.
    Listener listener({"Control Lost Focus", "scene properties changed", "Control Gained Focus", "Doc Modified"});
    pane.edit.Type("They meet.");
    // The field's change message is dispatched by hand after the typing, before Escape closes the
    // edit.
    pane.edit.DispatchMessage(MQGenericMessage(MQString("Edit Modified")));
    pane.edit.Escape();
    EXPECT_EQ(script->GetSceneHeading(1).GetSummary(), "They meet.");
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kNone);
    // The notification carries the position of the scene's heading paragraph, written as a decimal
    // number.
    const std::string paragraph = std::to_string(script->GetSceneHeading(1).position);
    // The comparison is exact: "Doc Modified" comes once and first, then lost focus, change and
    // gained focus twice over. A missing, extra or reordered notification fails it.
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"Doc Modified", "Control Lost Focus", "scene properties changed" + paragraph,
                                        "Control Gained Focus", "Control Lost Focus",
                                        "scene properties changed" + paragraph, "Control Gained Focus"}));
    // The summary is one undo step.
    undo.Undo();
    EXPECT_EQ(script->GetSceneHeading(1).GetSummary(), "");
}

TEST_F(MQScenePaneTest, ClosingAHeadingReStoresItOnlyWhenItHoldsLowerCase)
{
    // Scene 0 is in lower case and scene 1 already in capitals, so closing them tells the two
    // cases apart.
    Script({{"Scene Heading", "int. barn - day"}, {"Scene Heading", "EXT. YARD - NIGHT"}});
    script->RebuildSceneList();
    // Building the script may have left undo steps; clearing them makes the count below stand for
    // the two edits alone.
    undo.Clear();
    TestCardPane pane(script.get());
    for (const int scene : {1, 0}) {
        SCOPED_TRACE(scene);
        pane.SelectScene(scene);
        pane.BeginHeadingEdit(scene, MQPoint(0, 0));
        pane.EndEditing();
    }
    // Closing scene 1 adds no step, closing scene 0 adds one.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    // The first 15 characters of the script are exactly the length of the first heading.
    EXPECT_EQ(Content().substr(0, 15), "INT. BARN - DAY");
}

TEST_F(MQScenePaneTest, ATitleEditStoresOneTitleAndItsUndoKeepsEverySelectedScenesTitle)
{
    Scenes(3);
    // Gives the scenes different titles, so that a title stored in or restored to the wrong scene
    // shows up.
    for (int i = 0; i < 3; ++i)
        script->GetSceneHeading(i).SetTitle("T" + std::to_string(i));
    TestOutlinePane pane(script.get(), true, true, true);
    // Two scenes are selected but scene 2 alone is edited: the new title must go to scene 2, while
    // the undo record covers scene 0 too.
    pane.selected = {0, 2};
    pane.BeginTitleEdit(2, MQPoint(0, 0));
    pane.edit.Type("New");
    pane.EndEditing();
    EXPECT_EQ(script->GetSceneHeading(2).GetTitle(), "New");
    EXPECT_EQ(script->GetSceneHeading(0).GetTitle(), "T0");
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    // The cast gives null if the last undo step is of another type, hence the check before it is
    // used.
    const auto* record = dynamic_cast<const MQScenePropertyUndoObject*>(undo.GetLastUndo());
    ASSERT_NE(record, nullptr);
    // The edited scene first, so that its undo puts its own title back.
    EXPECT_EQ(record->GetSceneIndexes(), (std::vector<std::int32_t>{2, 0}));
    undo.Undo();
    EXPECT_EQ(script->GetSceneHeading(2).GetTitle(), "T2");
}

TEST_F(MQScenePaneTest, AnArmedAreaStartsAfterTheDoubleClickIntervalOnlyInAnActivePane)
{
    Scenes(2);
    // Installed before the pane arms anything, so its timers are manual ones that FireAll sets
    // off, and the test doesn't have to wait.
    MQManualPeriodicActionFactory& timers = MQManualPeriodicActionFactory::Install();
    TestCardPane pane(script.get());
    pane.SelectScene(0);
    const MQRect heading = pane.GetHeadingRect(0);
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        pane.active = active;
        // One unit in from the heading's corner, so the point is inside the heading whatever its
        // size.
        pane.BeginEditingAt(0, MQPoint(heading.origin.x + 1, heading.origin.y + 1));
        // An armed area is itself the periodic action, so its address serves to find its timer.
        const auto* area = dynamic_cast<const MQPeriodicAction*>(&pane.GetCurrentArea());
        const MQManualPeriodicActionInvoker* timer = timers.FindInvoker(area);
        ASSERT_NE(timer, nullptr);
        // The double-click interval, not its ticks over 10000.
        EXPECT_DOUBLE_EQ(timer->GetIntervalSeconds(), 0.5);
        // Until the timer fires, an armed area reports kNone, just like no area at all.
        EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kNone);
        timers.FireAll();
        // The timer is started and fired in both passes; an inactive pane merely opens nothing
        // when it fires.
        EXPECT_EQ(pane.GetCurrentAreaKind(), active ? MQScenePaneArea::kHeading : MQScenePaneArea::kNone);
        // Ends this pass's area, so that the next pass begins without an open or armed one.
        pane.EndEditing();
    }
    // The area that stands for no edit answers with neutral values, so callers can ask it without
    // checking first.
    MQInactiveEditableArea inactive;
    EXPECT_EQ(inactive.GetKind(), MQScenePaneArea::kNone);
    EXPECT_TRUE(inactive.GetAreaRect().IsEmpty());
    EXPECT_EQ(inactive.GetStoredText(), "");
}

TEST_F(MQScenePaneTest, TheTabWalkOfTheCards)
{
    Scenes(4);
    TestCardPane pane(script.get());
    // Shift-Tab on scene 3's heading edits scene 2's summary.
    pane.SelectScene(3);
    pane.BeginHeadingEdit(3, MQPoint(0, 0));
    // The argument is the Shift state: true walks backwards, false forwards. The backward walk
    // also moves the selection, from scene 3 to scene 2.
    pane.edit.SendTabKey(true);
    EXPECT_EQ(pane.GetLastSelectedScene(), 2);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kSummary);
    // Tab: summary, then the next heading; nothing after the last summary.
    pane.edit.SendTabKey(false);
    EXPECT_EQ(pane.GetLastSelectedScene(), 3);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kHeading);
    // Heading to summary stays within scene 3, the last one. The Tab after it has nowhere to go
    // and leaves the summary open.
    pane.edit.SendTabKey(false);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kSummary);
    pane.edit.SendTabKey(false);
    EXPECT_EQ(pane.GetLastSelectedScene(), 3);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kSummary);
    // Shift-Tab on scene 0's heading does nothing.
    pane.EndEditing();
    pane.SelectScene(0);
    pane.BeginHeadingEdit(0, MQPoint(0, 0));
    // There is no scene before 0, so both the selection and the open heading must stay as they
    // are.
    pane.edit.SendTabKey(true);
    EXPECT_EQ(pane.GetLastSelectedScene(), 0);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kHeading);
    pane.EndEditing();
    // Script text: a body click makes no area, Tab goes heading to heading,
    // Send to Script is disabled.
    pane.SetViewMode(MQScenePane::kCardsWithScriptText);
    const MQRect body = pane.GetBodyRect(1);
    // The point lies inside the card's body, where the summary would otherwise be edited. An area
    // object still comes back, of kind kNone.
    EXPECT_EQ(pane.CreateAreaAt(1, MQPoint(body.origin.x + 2, body.origin.y + 2))->GetKind(), MQScenePaneArea::kNone);
    pane.SelectScene(1);
    // The summary has text, so an empty summary can't be the reason the command is disabled.
    script->GetSceneHeading(1).SetSummary("Words.");
    EXPECT_FALSE(Enabled(pane, MQScenePaneCommandIDs::kSendToScript));
    pane.BeginHeadingEdit(1, MQPoint(0, 0));
    // With script text in the body there is no summary stop, so Tab goes from heading 1 straight
    // to heading 2.
    pane.edit.SendTabKey(false);
    EXPECT_EQ(pane.GetLastSelectedScene(), 2);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kHeading);
}

TEST_F(MQScenePaneTest, SendToScriptMakesActionParagraphsOfTheSummaryLines)
{
    Scenes(3);
    TestCardPane pane(script.get());
    // The carriage return separates lines within a summary, so this one makes two paragraphs, A
    // and B.
    script->GetSceneHeading(1).SetSummary("A\rB");
    // A selected scene with an empty summary adds no paragraph. Its title is set to see whether it
    // survives paragraphs being inserted just above its heading.
    script->GetSceneHeading(2).SetSummary("");
    script->GetSceneHeading(2).SetTitle("Yard");
    // Selected in reverse order; the paragraphs must still end up under the scene they belong to.
    pane.selected = {2, 1};
    EXPECT_TRUE(Enabled(pane, MQScenePaneCommandIDs::kSendToScript));
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kSendToScript));
    // The new lines come after the scene's existing action, just before the next heading.
    EXPECT_EQ(Dump(), "Scene Heading:INT. ROOM 0 - DAY | Action:Action 0. | Scene Heading:INT. ROOM 1 - DAY | "
                      "Action:Action 1. | Action:A | Action:B | Scene Heading:INT. ROOM 2 - DAY | Action:Action 2.");
    // The next scene keeps its own data.
    EXPECT_EQ(script->GetSceneHeading(2).GetTitle(), "Yard");
    // The summary is copied into the script, not moved, so it is still there afterwards.
    EXPECT_EQ(script->GetSceneHeading(1).GetSummary(), "A\rB");
    // On the last scene the lines become the last paragraphs.
    script->GetSceneHeading(2).SetSummary("C");
    pane.selected = {2};
    pane.DoCommand(MQScenePaneCommandIDs::kSendToScript);
    const std::string tail = "INT. ROOM 2 - DAY | Action:Action 2. | Action:C";
    EXPECT_EQ(Dump().substr(Dump().size() - tail.size()), tail);
}

TEST_F(MQScenePaneTest, TheCardMenuAndANewScriptsCardSettings)
{
    Scenes(1);
    // Read before a pane exists, so these are the settings the script starts with and not
    // something a pane stored.
    EXPECT_EQ(Text().GetTextData().GetIndexCardPrefs().GetCardsAcross(), 2);
    EXPECT_EQ(Text().GetTextData().GetIndexCardPrefs().GetFontSpec().GetName(), "Verdana");
    EXPECT_EQ(Text().GetTextData().GetIndexCardPrefs().GetFontSpec().GetSize(), 9);
    TestCardPane pane(script.get());
    pane.SelectScene(0);
    const MQContextMenuItemList items = pane.GetContextMenuItems();
    std::vector<std::string> titles;
    std::vector<std::int32_t> ids;
    for (const auto& item : items) {
        titles.push_back(item->GetTitle());
        ids.push_back(item->GetCommandID());
    }
    // The order of the whole menu is fixed here: 17 entries, with id 0 between the groups. The
    // tests below that index the titles rely on it.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{7103, 1703, 0, 1701, 1211, 0, 1702, 0, 1424, 0, 1425, 1426, 1427,
                                              1428, 1429, 1430, 1431}));
    // The two trailing spaces belong to the title and are compared with it.
    EXPECT_EQ(titles[4], "Insert Non-Speaking Character  ");
    EXPECT_EQ(titles[6], "Send to Script  ");
    // The first two entries are the view choices, and exactly the first is checked in a new card
    // pane.
    EXPECT_TRUE(items[0]->IsChecked());
    EXPECT_FALSE(items[1]->IsChecked());
    // The number goes both to the script's card settings and to the pane's own layout.
    pane.SetCardsAcross(3);
    EXPECT_EQ(Text().GetTextData().GetIndexCardPrefs().GetCardsAcross(), 3);
    EXPECT_EQ(pane.across, 3);
}

TEST_F(MQScenePaneTest, CutAndPasteSelectTheirScenes)
{
    Scenes(8);
    TestCardPane pane(script.get());
    // Cutting the last scenes selects the new last scene.
    pane.selected = {6, 7};
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kCut));
    EXPECT_EQ(Headings().size(), 6u);
    // Scenes 0 to 5 remain, so the index after the cut, 6, no longer exists and 5 is selected.
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{5});
    // Three scenes pasted with scene 4 last selected: 5, 6, 7, 5 first.
    pane.selected = {0, 1, 2};
    pane.DoCommand(MQScenePaneCommandIDs::kCopy);
    // Copying leaves the selection as it was, unlike cutting.
    EXPECT_EQ(pane.selected, (std::vector<std::int32_t>{0, 1, 2}));
    pane.selected = {4};
    EXPECT_TRUE(Enabled(pane, MQScenePaneCommandIDs::kPaste));
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kPaste));
    EXPECT_EQ(pane.selected, (std::vector<std::int32_t>{5, 6, 7}));
    // The first pasted scene stands at 5, right after the selected scene 4, and is the first one
    // copied.
    EXPECT_EQ(Headings()[5], "INT. ROOM 0 - DAY");
    // Paste wants a selection unless there is no scene.
    pane.selected.clear();
    EXPECT_FALSE(Enabled(pane, MQScenePaneCommandIDs::kPaste));
    {
        // The clipboard still holds the copied scenes. The pane is declared after the script it
        // points to, so it is destroyed first.
        MQScript empty;
        TestCardPane none(&empty);
        EXPECT_TRUE(Enabled(none, MQScenePaneCommandIDs::kPaste));
    }
    // Damaged scene bytes are reported and paste nothing.
    std::vector<std::string> failures;
    // The reporter captures a local list by reference, so it must be taken off again before this
    // test returns.
    MQTelaText::SetFailureReporter([&](const std::string& what) { failures.push_back(what); });
    // Works because SetUp installed a memory clipboard as the shared instance.
    auto& board = static_cast<MQMemoryClipboard&>(*MQClipboardImp::GetInstance());
    // A reference into the clipboard's own store: assigning to it changes what the next paste
    // reads.
    std::string& bytes = board.mBoards[0][MQSceneCopyScrap::ClipboardType().GetText()];
    bytes = bytes.substr(0, bytes.size() / 2);
    const std::vector<std::string> kept = Headings();
    pane.selected = {1};
    // The command still counts as handled although the data can't be read; the headings and the
    // selection stay unchanged, and one failure is reported.
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kPaste));
    EXPECT_EQ(Headings(), kept);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{1});
    MQTelaText::SetFailureReporter(nullptr);
    // The font command: enabled, not handled.
    EXPECT_TRUE(Enabled(pane, MQScenePaneCommandIDs::kFont));
    EXPECT_FALSE(pane.DoCommand(MQScenePaneCommandIDs::kFont));
}

TEST_F(MQScenePaneTest, ColourIdsStoreTheirIndexAndOthersNone)
{
    EXPECT_EQ(MQSceneColorCommand::ColorIndexOf(1425), 1);
    // The index is the id minus 1424 for ids 1425 to 1431, so 1431 gives 7. The ids on either
    // side, 1424 and 1432, give 0, not 8 for the latter.
    EXPECT_EQ(MQSceneColorCommand::ColorIndexOf(1431), 7);
    EXPECT_EQ(MQSceneColorCommand::ColorIndexOf(1424), 0);
    EXPECT_EQ(MQSceneColorCommand::ColorIndexOf(1432), 0);
    Scenes(2);
    TestCardPane pane(script.get());
    pane.selected = {0, 1};
    // 1427 - 1424 = 3, stored in both selected scenes.
    EXPECT_TRUE(pane.DoCommand(1427));
    EXPECT_EQ(script->GetSceneHeading(0).GetColorIndex(), 3);
    EXPECT_EQ(script->GetSceneHeading(1).GetColorIndex(), 3);
    // Executed directly with an id outside the range. The scenes had colour 3, so a result of 0
    // shows that the command really stored it.
    MQSceneColorCommand(pane, 1500).Execute();
    EXPECT_EQ(script->GetSceneHeading(1).GetColorIndex(), 0);
}

TEST_F(MQScenePaneTest, TheOutlineTabWalkAndItsFields)
{
    Scenes(5);
    {
        // The first flag shows the titles. Without them, Tab goes from heading to heading although
        // the other fields are shown.
        TestOutlinePane pane(script.get(), false, true, true);
        pane.SelectScene(3);
        pane.BeginHeadingEdit(3, MQPoint(0, 0));
        pane.edit.SendTabKey(false);
        EXPECT_EQ(pane.GetLastSelectedScene(), 4);
        EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kHeading);
        // Scene 4 is the last, so Tab stays on it.
        pane.edit.SendTabKey(false);
        EXPECT_EQ(pane.GetLastSelectedScene(), 4);
        pane.EndEditing();
    }
    TestOutlinePane pane(script.get(), true, true, true);
    pane.SelectScene(4);
    pane.BeginHeadingEdit(4, MQPoint(0, 0));
    // With titles shown, the stop before a heading is the title of the scene above.
    pane.edit.SendTabKey(true);
    EXPECT_EQ(pane.GetLastSelectedScene(), 3);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kTitle);
    pane.EndEditing();
    // Hiding fields shortens the rows; the titles follow the flags.
    const std::int32_t tall = pane.rowHeight;
    const std::string shownTitle = pane.GetFieldMenuTitle(1);
    // Puts row 2 at the top of the view.
    pane.scrollTop = 2 * tall;
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kShowHideSummary));
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kShowHideAction));
    EXPECT_LT(pane.rowHeight, tall);
    // The scroll position is recalculated for the new row height, so row 2 stays at the top.
    // Keeping the old value would show a later row, since the rows are now shorter.
    EXPECT_EQ(pane.scrollTop, 2 * pane.rowHeight);
    pane.DoCommand(MQScenePaneCommandIDs::kShowHideTitle);
    EXPECT_NE(pane.GetFieldMenuTitle(1), shownTitle);
    // Each field's title follows its own flag.
    for (const std::int32_t field : {1, 2, 3}) {
        SCOPED_TRACE(field);
        const std::string hidden = pane.GetFieldMenuTitle(field);
        const std::int32_t id = field == 1 ? MQScenePaneCommandIDs::kShowHideTitle
                                : field == 2 ? MQScenePaneCommandIDs::kShowHideSummary
                                             : MQScenePaneCommandIDs::kShowHideAction;
        pane.DoCommand(id);
        EXPECT_NE(pane.GetFieldMenuTitle(field), hidden);
        const auto ui = std::make_shared<MQTestUIObject>(id);
        EXPECT_TRUE(pane.UpdateCommand(MQCommandUIObject(ui)));
        // UpdateCommand puts the same title on the command that the field's menu item has.
        EXPECT_EQ(ui->title.str(), pane.GetFieldMenuTitle(field));
    }
    // The fields are numbered 1 to 3; a number beyond them gives an empty title.
    EXPECT_EQ(pane.GetFieldMenuTitle(4), "");
    const MQContextMenuItemList items = pane.GetContextMenuItems();
    // Guards the indexing below. The field items start at index 1 with the title's.
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items[1]->GetTitle(), pane.GetFieldMenuTitle(1));
    EXPECT_EQ(items[4]->GetTitle(), "Insert New Scene  ");
}

} // namespace

namespace {

TEST_F(MQScenePaneTest, TheSelectionAsRangesAndAnEditWhoseSceneWent)
{
    Scenes(4);
    TestCardPane pane(script.get());
    // Deliberately not in ascending order: the order must survive the trip to ranges and back.
    pane.selected = {3, 1};
    const std::vector<MQRange> ranges = pane.GetSelectionRanges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, script->GetSceneHeading(3).position);
    // A scene becomes an empty range at the start of its heading, one range per scene.
    EXPECT_EQ(ranges[0].end, ranges[0].start);
    // Emptied first, so that the selection checked next can come from the ranges alone.
    pane.ClearSelection();
    pane.SetSelectionRanges(ranges);
    EXPECT_EQ(pane.selected, (std::vector<std::int32_t>{3, 1}));
    // "Script Changed" while the edited scene is gone drops the edit
    // without storing it; otherwise the selection is put back.
    pane.SelectScene(3);
    pane.BeginSummaryEdit(3, MQPoint(0, 0));
    pane.edit.Type("Lost.");
    // The scene is deleted on the script directly, behind the open edit; the notification is then
    // posted by hand.
    script->DeleteScene(3);
    MQNotificationCenter::GetInstance().PostNotification("Script Changed", script.get());
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kNone);
    // Scene 2 is now the last one. The typed text must not end up in it in place of the deleted
    // scene.
    EXPECT_EQ(script->GetSceneHeading(2).GetSummary(), "");
    pane.SelectScene(5);
    MQNotificationCenter::GetInstance().PostNotification("Script Changed", script.get());
    // Three scenes are left, so the selection of scene 5 ends up at the last one, 2.
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{2});
}

} // namespace

namespace {

// A pop-up that picks the item with a chosen id, and keeps what it showed.
class PickingMenu : public MQContextMenuImp {
public:
    // Keeps references, not copies: the chosen id is read when the menu pops up, and the item
    // count is written back to the owner, which must outlive the menu.
    PickingMenu(std::int32_t& pick, std::size_t& shown) : mPick(pick), mShown(shown) {}
    int32_t PopUpEmptyAt(int32_t, const MQPoint&) override { return 0; }
    int32_t PopUpEmpty(int32_t, const MQPoint&) override { return 0; }
    MQContextMenuItem PopUpItemsWithCode(int32_t, const MQPoint& point, const MQContextMenuItemList& items,
                                         bool flag) override
    {
        return PopUp(point, items, flag);
    }
    MQContextMenuItem PopUp(const MQPoint&, const MQContextMenuItemList& items, bool) override
    {
        mShown = items.size();
        // The first item with the id wins. A pick of 0 matches the first item whose id is 0, if
        // there is one.
        for (const auto& item : items)
            if (item->GetCommandID() == mPick)
                return *item;
        // No item matched: the result has command id 0, which stands for no choice.
        return MQContextMenuItem(std::string(), 0, true, false, std::string());
    }

private:
    std::int32_t& mPick;
    std::size_t& mShown;
};

// Makes menus that share its two fields, so that a test can change the pick between pop-ups and
// read how many items were shown.
class PickingFactory : public MQContextMenuFactory {
public:
    std::unique_ptr<MQContextMenuImp> NewContextMenuImp() override
    {
        return std::make_unique<PickingMenu>(pick, shown);
    }
    std::int32_t pick = 0;
    std::size_t shown = 0;
};

TEST_F(MQScenePaneTest, TheContextMenuRunsThePanesChoicesAndHandsBackTheOthers)
{
    Scenes(3);
    auto owned = std::make_unique<PickingFactory>();
    // Taken before the move, after which the pointer is empty. The object itself stays where it is
    // and belongs to the shared instance.
    PickingFactory& menu = *owned;
    MQContextMenuFactory::SetInstance(std::move(owned));
    TestCardPane pane(script.get());
    pane.SelectScene(1);
    struct Case {
        const char* name;
        std::int32_t pick;
        std::int32_t handedBack;
    };
    // The rows run on one pane and script, so their effects add up and are checked after the loop.
    const Case cases[] = {
        {"a colour runs at once", 1429, 0},
        {"a pane command runs", MQScenePaneCommandIDs::kInsertNewScene, 0},
        {"the view items go back to the caller", 1703, 1703},
        {"dismissed", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu.pick = c.pick;
        // Command id 0 comes back when the pane has run the choice itself or nothing was chosen;
        // 1703 comes back unhandled.
        EXPECT_EQ(pane.RunContextMenu(MQPoint(3, 4)).GetCommandID(), c.handedBack);
        EXPECT_EQ(menu.shown, 17u);
    }
    // 1429 - 1424 = 5. The scene inserted by the second row went in after scene 1, so scene 1
    // still has its index.
    EXPECT_EQ(script->GetSceneHeading(1).GetColorIndex(), 5);
    EXPECT_EQ(Headings().size(), 4u);
    // This destroys the factory that the local reference names, so it comes after the last use of
    // it.
    MQContextMenuFactory::DeleteInstance();
}

} // namespace

namespace {

TEST_F(MQScenePaneTest, ThePaneNavigatorGoesToScenesAndNotes)
{
    Scenes(6);
    TestOutlinePane pane(script.get(), true, true, true);
    // The navigator asks the pane for its way in.
    const std::unique_ptr<MQPaneNavigator> navigator = static_cast<MQScriptPaneInterface&>(pane).NewPaneNavigator();
    ASSERT_NE(dynamic_cast<MQScenePaneNavigator*>(navigator.get()), nullptr);
    navigator->NavigateToScene(4);
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{4});
    // The outline has one row per scene, so the top of scene 4 is four row heights down.
    EXPECT_EQ(pane.scrollTop, 4 * pane.rowHeight);
    // A note in scene 2's action: the scene is selected, scrolled to on request.
    const std::int32_t action = Text().NextParagraphStart(script->GetSceneHeading(2).position);
    // The note is added where the selection is, so the selection is first put one character into
    // the action.
    Text().SetSelection(MQRangeSpec(action + 1), 0);
    const std::int32_t note = Text().GetScriptNoteMgr().AddNewNote(MQScriptNote(), true);
    // The earlier navigation left the pane scrolled; starting from 0 shows whether the flag alone
    // causes scrolling.
    pane.scrollTop = 0;
    navigator->NavigateToNote(note, false);
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{2});
    EXPECT_EQ(pane.scrollTop, 0);
    navigator->NavigateToNote(note, true);
    EXPECT_EQ(pane.scrollTop, 2 * pane.rowHeight);
    // An unknown note and a pane of another kind change nothing.
    navigator->NavigateToNote(note + 100, true);
    EXPECT_EQ(pane.selected, std::vector<std::int32_t>{2});
    MQDisplayPane other;
    MQScenePaneNavigator elsewhere(&other);
    // The navigator holds a pane that is not a scene pane. The call has to return without touching
    // it.
    elsewhere.NavigateToScene(1);
    // Select All takes every scene.
    EXPECT_TRUE(pane.DoCommand(MQScenePaneCommandIDs::kSelectAll));
    EXPECT_EQ(pane.selected, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

} // namespace

namespace {

TEST_F(MQScenePaneTest, FontsWidthsAndTheDoubleClick)
{
    Scenes(2);
    // Scene 1 alone gets a number, which leaves scene 0 as the case without one.
    Text().GetSceneNumberMgr().SetSceneNumberOfParagraph("7", script->GetSceneHeading(1).position);
    TestCardPane pane(script.get());
    // The number and two spaces in bold; none without a number.
    EXPECT_EQ(pane.GetHeadingWidth(0), 0);
    // The fake pane measures 6 per character: 6 for "7" and 12 for the two spaces.
    EXPECT_EQ(pane.GetHeadingWidth(1), 6 + 12);
    // "p.1" and 5.
    EXPECT_EQ(pane.GetPageTextWidth(0), 18 + 5);
    const MQFontSpec font("Georgia", 10, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    // The pane may have been laid out before, so the count is compared with its value just before
    // the change.
    const std::int32_t relayouts = pane.relayouts;
    pane.SetFontAndStore(font);
    // Setting the font lays the pane out exactly once and also stores the font in the script's
    // card settings.
    EXPECT_EQ(pane.relayouts, relayouts + 1);
    EXPECT_EQ(pane.GetFontSpec().GetName(), "Georgia");
    EXPECT_EQ(Text().GetTextData().GetIndexCardPrefs().GetFontSpec().GetName(), "Georgia");
    // A double click is announced and ends the edit, keeping its text.
    Listener listener({"scene double click"});
    pane.SelectScene(0);
    pane.BeginSummaryEdit(0, MQPoint(0, 0));
    pane.edit.Type("Kept.");
    // No Escape or focus change comes first, so the double click itself must store the typed
    // summary.
    pane.HandleDoubleClick();
    EXPECT_EQ(listener.heard, std::vector<std::string>{"scene double click"});
    EXPECT_FALSE(pane.IsEditing());
    EXPECT_EQ(script->GetSceneHeading(0).GetSummary(), "Kept.");
}

} // namespace

namespace {

TEST_F(MQScenePaneTest, RedrawingASceneDrawsItsCardAtItsSize)
{
    Scenes(3);
    TestCardPane pane(script.get());
    // Drops the drawing calls made so far, so that the first one recorded belongs to the redraw.
    pane.calls.clear();
    pane.RefreshScene(script->GetSceneHeading(2));
    // The following lines read the first call, so an empty list has to stop the test.
    ASSERT_FALSE(pane.calls.empty());
    // The card is drawn at the origin, as big as its place in the grid.
    EXPECT_EQ(pane.calls[0].rect.origin.x, 0);
    EXPECT_EQ(pane.calls[0].rect.size.width, 200);
    EXPECT_EQ(pane.calls[0].rect.size.height, 150);
    // The size would be the same for any card; finding the heading of scene 2 shows that the right
    // one was drawn.
    const auto heading = std::find_if(pane.calls.begin(), pane.calls.end(),
                                      [](const auto& c) { return c.text == "INT. ROOM 2 - DAY"; });
    EXPECT_NE(heading, pane.calls.end());
}

} // namespace

namespace {

TEST_F(MQScenePaneTest, AnEditFollowsItsPartAndEndsWhenTheFieldLosesFocus)
{
    Scenes(6);
    TestCardPane pane(script.get());
    pane.SelectScene(5);
    pane.BeginHeadingEdit(5, MQPoint(0, 0));
    EXPECT_EQ(pane.edit.GetBounds().origin.x, pane.GetHeadingRect(5).origin.x);
    // Two cards across: scene 5 moves to the left column and the field with it.
    pane.SetCardsAcrossInView(2);
    // The field has its own bounds and is moved by this call. Four across, scene 5 is in row 1;
    // two across it is in row 2, so the place has changed.
    pane.GetCurrentArea().Reposition();
    EXPECT_EQ(pane.edit.GetBounds().origin.x, pane.GetHeadingRect(5).origin.x);
    EXPECT_EQ(pane.edit.GetBounds().origin.y, pane.GetHeadingRect(5).origin.y);
    pane.edit.Type("ext. pier - dawn");
    // Sent by hand to the pane's field, this closes the edit without Escape or EndEditing being
    // called.
    pane.edit.DispatchMessage(MQGenericMessage(MQString(MQTelaTextEdit::kEditLoseFocus)));
    EXPECT_FALSE(pane.IsEditing());
    // The lower-case text typed above is stored in capitals.
    EXPECT_EQ(script->GetSceneHeading(5).GetHeadingText(), "EXT. PIER - DAWN");
}

} // namespace

namespace {

TEST_F(MQScenePaneTest, TheOutlinesLastAreaIsTheLastTitleAndOmittedHeadingsAreNotEdited)
{
    Scenes(3);
    TestOutlinePane pane(script.get(), true, false, false);
    pane.SelectScene(2);
    pane.BeginHeadingEdit(2, MQPoint(0, 0));
    // With titles shown, Tab goes from the heading to the title of the same scene.
    pane.edit.SendTabKey(false);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kTitle);
    EXPECT_TRUE(pane.IsAtLastArea());
    // Already at the last area, so Tab must leave the kind and the scene alone.
    pane.edit.SendTabKey(false);
    EXPECT_EQ(pane.GetCurrentAreaKind(), MQScenePaneArea::kTitle);
    EXPECT_EQ(pane.GetLastSelectedScene(), 2);
    pane.EndEditing();
    // A click on the title line makes a title area, below the row none.
    const MQRect title = pane.GetTitleRect(1);
    // One unit inside the title's rectangle, so the point is sure to hit the title line.
    EXPECT_EQ(pane.CreateAreaAt(1, MQPoint(title.origin.x + 1, title.origin.y + 1))->GetSceneIndex(), 1);
    // Index 7 is past the three scenes. The result is used without a null check, so an area of
    // kind kNone has to come back, not null.
    EXPECT_EQ(pane.CreateAreaAt(7, MQPoint(0, 0))->GetKind(), MQScenePaneArea::kNone);
    // An omitted scene's heading is not edited in place.
    script->GetSceneHeading(1).Omit();
    // The scene list is brought up to date after the omission, before the pane is asked about it.
    script->UpdateSceneList();
    EXPECT_FALSE(pane.CanEditHeading(1));
    // Scene 0 was not omitted and shows that the refusal is for the omitted scene alone.
    EXPECT_TRUE(pane.CanEditHeading(0));
}

} // namespace
