// The find window's core: the Find, Replace and Replace All flows, the
// go-to page's kinds and lists, and the commands that open the window.
#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQFindReplaceDialog.h"
#include "Common/Editor/MQGotoDialog.h"
#include "Common/Editor/MQScriptPaneCommandFactory.h"
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextPaneCommandFactory.h"

#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include "Common/Foundation/MQSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the pane queries with one display pointer that the test sets and that is not owned here.
// Null plays the state with no document open, and scriptWindow tells a script window from a plain
// text one.
class FindFrontDisplay : public MQDisplayMgr {
public:
    MQDisplayPane* GetActiveDisplayPane() const override { return display; }
    MQTextDisplay* GetActiveTextDisplay() const override { return display; }
    MQTelaDocument* GetFrontDocument() const override { return nullptr; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return scriptWindow; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return display; }
    void Subscribe(MQNotificationCenter&) override {}
    MQTextDisplay* display = nullptr;
    bool scriptWindow = true;
};

// The page's controls as plain values.
class FakeFindPage : public MQFindReplaceDialog {
public:
    // The engine is given a function instead of a text, so the text comes from whatever display is
    // in front when the function is called; without a display manager or a display it gives null.
    FakeFindPage() : engine([] {
        const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        MQTextDisplay* display = displays ? displays->GetActiveTextDisplay() : nullptr;
        return display ? display->GetTextInterface() : nullptr;
    }, nullptr) {}

    // The scope rows travel both ways: here they are copied out for the test to check or uncheck,
    // and PrepareSearch hands them back before a search. A test that skips RefreshElements would
    // search with an empty list.
    void RefreshElements() override
    {
        ++elementRefreshes;
        rows = GetScopeRows();
    }
    void EnableButtons(bool enabled) override { buttons = enabled; }
    void PrepareSearch() override
    {
        ++prepared;
        SetScopeRows(rows);
    }
    void UpdateFindHistory() override { findHistory.push_back(find); }
    void UpdateReplaceHistory() override { replaceHistory.push_back(replace); }
    std::string GetFindText() override { return find; }
    std::string GetReplaceText() override { return replace; }
    bool MatchCase() override { return matchCase; }
    bool WholeWords() override { return wholeWords; }
    bool FindBackwards() override { return backwards; }
    MQDocFindReplace& GetFindReplace() override { return engine; }
    void SetResultsLabel(const std::string& text) override { label = text; }

    MQDocFindReplace engine;
    // The label starts with a text of its own, so a test can tell a label set to empty from one
    // that was never set.
    std::string find, replace, label = "untouched";
    bool matchCase = false, wholeWords = false, backwards = false;
    bool buttons = false;
    int prepared = 0, elementRefreshes = 0;
    std::vector<std::string> findHistory, replaceHistory;
    std::vector<ScopeRow> rows;
};

// Stores what the go-to page is given. Page labels and kinds are kept as lists and revisions,
// elements and note types as counts, while scenes, bookmarks and label updates go to the log,
// which therefore also shows their order and number.
class FakeGotoPage : public MQGotoDialog {
public:
    void SetPageLabels(const std::vector<std::string>& l) override { labels = l; }
    void UpdateScenes() override { log += "scenes;"; }
    void SetRevisions(const std::vector<MQRevisionObject>& r) override { revisions = r.size(); }
    void SetElements(const std::vector<MQElement>& e) override { elements = e.size(); }
    void UpdateBookmarks() override { log += "bookmarks " + std::to_string(GetFinder().GetCount()) + ";"; }
    void UpdateLabels() override { log += "labels;"; }
    void SetNoteTypes(const std::vector<MQNoteMarker>& t) override { noteTypes = t.size(); }
    std::int32_t GetGoToType() override { return kind; }
    void SetKinds(const std::vector<std::string>& names) override { kinds = names; }
    void UpdateDefaultButton() override {}
    // Kind 0 needs only a text; the other kinds need a script as well.
    void SetGoEnabled(bool hasText, bool isScript) override { goEnabled = hasText && (isScript || kind == 0); }

    std::int32_t kind = 0;
    std::vector<std::string> kinds, labels;
    std::size_t revisions = 0, elements = 0, noteTypes = 0;
    std::string log;
    // Starts true, so a case expecting false proves that the page really was told.
    bool goEnabled = true;
};

// Records the page number of each Show call, in order, without opening a window.
class ShownFindDialog : public MQFindDialog {
public:
    MQString GetFindText() const override { return MQString(); }
    void Show(int type) override { shown.push_back(type); }
    void Hide() override {}
    std::vector<int> shown;
};

// Keeps the names of the usage events in the order they were sent.
class FindUsageSender : public MQUsageEventSender {
public:
    void Send(const MQString& name) override { events.push_back(name.str()); }
    std::vector<std::string> events;
};

// Puts a four-paragraph script, 52 characters long, in front of the dialogs through a display
// manager of its own. The offsets expected in the tests are counted in this text.
class MQFindWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Paragraph starts 0, 17, 35 and 40.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "Mara opens doors."},
                {"Character", "MARA"},
                {"Dialogue", "Doors, Mara."}});
        auto front = std::make_unique<FindFrontDisplay>();
        displays = front.get();
        displays->display = display.get();
        MQDisplayMgr::SetInstance(std::move(front));
        // Building the script may leave undo steps; clearing them lets the tests count only their
        // own.
        undo.ClearUndo();
    }
    void TearDown() override
    {
        // The manager goes first, since it points at the display that the base class destroys.
        MQDisplayMgr::DeleteInstance();
        EditorTest::TearDown();
    }
    FindFrontDisplay* displays = nullptr;
};

TEST_F(MQFindWindowTest, FindTellsNotFoundUntilAHit)
{
    FakeFindPage page;
    page.RefreshElements();
    Select(0, 0);
    page.find = "window";
    page.Find();
    EXPECT_EQ(page.label, "Not found");
    page.find = "doors";
    page.Find();
    EXPECT_EQ(page.label, "");
    // The action starts at 17 and "doors" is 11 characters into it, giving 28 to 33. The
    // lower-case search passes no earlier match.
    EXPECT_EQ(Selection(), (MQRange{28, 33}));
    // Each Find prepares the search once and records its text, whether or not it hits.
    EXPECT_EQ(page.prepared, 2);
    EXPECT_EQ(page.findHistory, (std::vector<std::string>{"window", "doors"}));
    // Backwards from there, case matched: the capitalised one is the only hit.
    page.matchCase = true;
    page.backwards = true;
    page.find = "Doors";
    // The caret is put behind the capitalised word at 40, so the backward search has it ahead.
    Select(50, 50);
    page.Find();
    EXPECT_EQ(Selection(), (MQRange{40, 45}));
}

TEST_F(MQFindWindowTest, ReplaceWithNothingSelectedFindsTheNext)
{
    FakeFindPage page;
    page.RefreshElements();
    page.find = "Mara";
    page.replace = "Jo";
    Select(0, 0);
    // With only a caret there is no match to replace, so this call just selects "Mara" at 17 to 21
    // and leaves the text unchanged.
    page.Replace();
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rMara opens doors.\rMARA\rDoors, Mara.");
    EXPECT_EQ(Selection(), (MQRange{17, 21}));
    page.Replace();
    // The found match is replaced, the next one selected.
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rJo opens doors.\rMARA\rDoors, Mara.");
    // "Jo" is two characters shorter than "Mara", so the cue moves from 35 to 33. It is found
    // although it is in capitals, because case is not matched.
    EXPECT_EQ(Selection(), (MQRange{33, 37}));
    // Both calls record the replacement text, including the one that only searched.
    EXPECT_EQ(page.replaceHistory.size(), 2U);
}

TEST_F(MQFindWindowTest, ReplaceAllCountsInOneUndoStepAndSkipsUncheckedElements)
{
    FakeFindPage page;
    page.RefreshElements();
    // A new script searches every element.
    ASSERT_FALSE(page.rows.empty());
    for (const auto& row : page.rows)
        EXPECT_TRUE(row.second) << row.first;
    page.find = "opens";
    page.replace = "shuts";
    page.ReplaceAll();
    EXPECT_EQ(page.label, "1 replaced");
    EXPECT_EQ(undo.GetUndoCount(), 1U);
    page.ReplaceAll();
    // The first pass left no "opens" behind, so the second reports a miss instead of a count of
    // zero.
    EXPECT_EQ(page.label, "Not found");

    // Only Dialogue checked: the action's and the cue's Mara stay.
    for (auto& row : page.rows)
        row.second = row.first == "Dialogue";
    page.find = "mara";
    page.replace = "jo";
    page.ReplaceAll();
    EXPECT_EQ(page.label, "1 replaced");
    // The typed "jo" comes out as "Jo", following the capital of the "Mara" it replaces.
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rMara shuts doors.\rMARA\rDoors, Jo.");
    // An empty search text is answered like a miss and must leave the script alone.
    page.find.clear();
    page.ReplaceAll();
    EXPECT_EQ(page.label, "Not found");
}

TEST_F(MQFindWindowTest, ReplaceAllOfManyIsOneUndoStep)
{
    FakeFindPage page;
    page.RefreshElements();
    page.find = "mara";
    page.replace = "Joanna";
    page.ReplaceAll();
    EXPECT_EQ(page.label, "3 replaced");
    // The replacement follows the case of each match: the cue in capitals becomes "JOANNA", the
    // other two "Joanna".
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rJoanna opens doors.\rJOANNA\rDoors, Joanna.");
    EXPECT_EQ(undo.GetUndoCount(), 1U);
    // A single Undo has to bring back all three names, which would fail if each replacement were a
    // step of its own.
    undo.Undo();
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rMara opens doors.\rMARA\rDoors, Mara.");
}

TEST_F(MQFindWindowTest, ButtonsAndLabelFollowTheFrontPane)
{
    FakeFindPage page;
    page.UpdateButtons();
    EXPECT_TRUE(page.buttons);
    displays->display = nullptr;
    // Nothing is called on the page itself here: it must react to the notification, switching off
    // its buttons, clearing the label and refreshing its elements once.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    EXPECT_FALSE(page.buttons);
    EXPECT_EQ(page.label, "");
    EXPECT_EQ(page.elementRefreshes, 1);
    EXPECT_TRUE(page.rows.empty());
    MQNotificationCenter::GetInstance().PostNotification(kMQElementsChangedNotification);
    // A change of the elements refreshes the list again even with no display in front.
    EXPECT_EQ(page.elementRefreshes, 2);
    EXPECT_EQ(MQFindReplaceDialog::GetFrontScriptText(), nullptr);
}

// Runs one table of front window states through a page built anew for each, so no list or flag
// carries over from the case before. The kind stays 0, which is why the plain text document still
// has Go enabled.
TEST_F(MQFindWindowTest, TheKindListFollowsTheFrontWindow)
{
    const std::vector<std::string> all{"Page", "Scene", "Paragraph", "Bookmark", "Revision", "Header label"};
    struct Case {
        const char* name;
        bool hasDisplay;
        bool script;
        std::vector<std::string> kinds;
        bool goEnabled;
    };
    const std::vector<Case> cases = {
        {"a script window", true, true, all, true},
        {"a text document offers Page", true, false, {"Page"}, true},
        {"no document: six names, inactive", false, false, all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        displays->display = c.hasDisplay ? display.get() : nullptr;
        displays->scriptWindow = c.script;
        FakeGotoPage page;
        page.Refresh();
        page.UpdateGoEnabled();
        EXPECT_EQ(page.kinds, c.kinds);
        EXPECT_EQ(page.goEnabled, c.goEnabled);
        // Page labels are expected exactly when there is a display, script or not.
        EXPECT_EQ(page.labels.empty(), !c.hasDisplay);
    }
}

TEST_F(MQFindWindowTest, TheGoToPageGathersTheFrontScriptsLists)
{
    // Offset 35 is the start of the character cue, and the finder must give it back unchanged.
    Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, "Cue", 35);
    FakeGotoPage page;
    page.kind = MQGotoDialog::kBookmark;
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    // The log holds nothing but the bookmarks, so only the list of the chosen kind was gathered.
    EXPECT_EQ(page.log, "bookmarks 1;");
    EXPECT_EQ(page.GetFinder().GetItem(0).GetOffset(), 35);
    page.kind = MQGotoDialog::kParagraph;
    page.Refresh();
    EXPECT_EQ(page.elements, script->GetElements().GetItems().size());
    page.kind = MQGotoDialog::kRevision;
    page.Refresh();
    EXPECT_EQ(page.revisions, Text().GetRevisionMgr().GetRevisions().size());
    // No document: the lists are empty.
    displays->display = nullptr;
    page.kind = MQGotoDialog::kBookmark;
    page.Refresh();
    // The paragraph and revision refreshes in between added nothing to the log; only the two
    // bookmark rounds show, the second with a count of 0.
    EXPECT_EQ(page.log, "bookmarks 1;bookmarks 0;");
    page.kind = MQGotoDialog::kParagraph;
    page.Refresh();
    EXPECT_EQ(page.elements, 0U);
}

TEST_F(MQFindWindowTest, FindAndGoToOpenTheWindowFromAnyTextPane)
{
    auto owned = std::make_unique<FindUsageSender>();
    // The raw pointer is taken before ownership moves to the shared instance, and is good only
    // until DeleteInstance below.
    FindUsageSender* sender = owned.get();
    MQUsageEventSender::SetInstance(std::move(owned));
    ShownFindDialog dialog;
    MQFindDialog::SetShared(&dialog);
    MQTextPaneCommandFactory factory;
    EXPECT_TRUE(factory.MakeCommand(1400, *display).Execute());
    EXPECT_TRUE(factory.MakeCommand(1406, *display).Execute());
    // Number 1401 is refused by this command: it opens no page and sends no event, as the two
    // lists below confirm.
    EXPECT_FALSE(MQFindReplaceCommand(1401).Execute());
    EXPECT_EQ(dialog.shown, (std::vector<int>{0, 1}));
    EXPECT_EQ(sender->events, (std::vector<std::string>{"Find", "Go To"}));
    // The dialog lives on the stack, so the shared pointer is cleared before the test returns.
    MQFindDialog::SetShared(nullptr);
    MQUsageEventSender::DeleteInstance();
}

TEST_F(MQFindWindowTest, NextAndPreviousRevisionWalkTheActiveSetsRuns)
{
    MQRevisionObject pink;
    pink.SetName("Pink");
    pink.SetID(8);
    std::vector<MQRevisionObject> sets = Text().GetRevisionMgr().GetRevisions();
    sets.push_back(pink);
    Text().GetRevisionMgr().SetRevisions(sets);
    // The new set was appended last, so size - 1 makes it the active one; the marks below use its
    // ID, 8, not its index.
    Text().GetRevisionMgr().SetActiveIndex(static_cast<std::int32_t>(sets.size() - 1));
    // "opens" in the action and "Doors" in the dialogue.
    Text().SetRevisionAt(8, MQRangeSpec(22, 27));
    Text().SetRevisionAt(8, MQRangeSpec(40, 45));
    // Drops whatever the marking recorded, so that the count at the end covers the navigation
    // alone.
    undo.ClearUndo();

    MQScriptPaneCommandFactory factory;
    // Builds the command anew for each step, expects it to be enabled and to execute, and returns
    // the selection it leaves. The expectations hold at either end too, where the command still
    // succeeds but the selection stays.
    const auto run = [&](MQCommandID command) {
        MQCommand made = factory.MakeCommand(command, *display);
        auto* imp = new MQTestUIObject(command);
        const MQCommandUIObject item(imp);
        EXPECT_TRUE(made.Update(item));
        EXPECT_TRUE(imp->enabled);
        EXPECT_TRUE(made.Execute());
        return Selection();
    };
    Select(0, 0);
    EXPECT_EQ(run(2205), (MQRange{22, 27}));
    EXPECT_EQ(run(2205), (MQRange{40, 45}));
    EXPECT_EQ(run(2205), (MQRange{40, 45})); // none further: nothing moves
    // Going back from 40 reaches the run at 22; a further step finds none before it and keeps the
    // selection.
    EXPECT_EQ(run(2206), (MQRange{22, 27}));
    EXPECT_EQ(run(2206), (MQRange{22, 27}));
    // Nothing undoable happened.
    EXPECT_EQ(undo.GetUndoCount(), 0U);
}

} // namespace
