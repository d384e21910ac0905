// The floating palette's screen rules and the navigator window over fake
// panels and a fake platform window.
#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQFloatingPaletteImp.h"
#include "Common/Navigator/MQNavBottomPaneController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorCommands.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQMessageDispatcher.h"
#include "Common/Foundation/MQPreference.h"

#include <gtest/gtest.h>

namespace {

namespace names = MQNotificationNames;

// Every answer comes from a public field that a test sets directly, so no real window is needed.
// Hide leaves key as it was, and a test that needs a window without key status must clear the
// field itself. framesSet counts the SetFrame calls, which tells a palette left alone from one
// moved to the same place.
class FakePaletteImp : public MQFloatingPaletteImp {
public:
    bool IsVisible() const override { return visible; }
    MQRect GetFrame() const override { return frame; }
    void SetFrame(const MQRect& f) override
    {
        frame = f;
        ++framesSet;
    }
    MQRect GetInitialFrame() const override { return MQRect(10, 10, 300, 400); }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void MakeKey() override { key = true; }
    bool IsKey() const override { return key; }
    std::vector<MQRect> GetScreenRects() const override { return screens; }

    bool visible = false;
    bool key = false;
    MQRect frame{100, 100, 300, 400};
    int framesSet = 0;
    std::vector<MQRect> screens{MQRect(0, 0, 1440, 900)};
};

class TestPalette : public MQFloatingPalette {
public:
    MQString GetPrefsKey() const override { return MQString("Test Palette Visible"); }
    // GetImp is const but hands out a mutable pointer, hence the cast on the member. The palette
    // holds imp by value, so nobody may delete the result or keep it longer than the palette.
    MQFloatingPaletteImp* GetImp() const override { return const_cast<FakePaletteImp*>(&imp); }
    FakePaletteImp imp;
};

TEST(FloatingPaletteTest, AShownPaletteKeepsToAScreen)
{
    // Rectangles are x, y, width, height. With the second screen gone, a 300 wide frame at x 1800
    // goes to the 1440 wide screen and ends at its right edge, 1440 - 300 = 1140, with y
    // unchanged. Below that screen, y becomes 900 - 400 = 500. A frame wider than its screen is
    // cut to the screen's width, and with no screen at all the frame keeps its size and goes to
    // the origin.
    const struct {
        const char* name;
        std::vector<MQRect> screens;
        MQRect frame;
        MQRect expected;
    } cases[] = {
        {"on its screen", {MQRect(0, 0, 1440, 900)}, MQRect(100, 100, 300, 400), MQRect(100, 100, 300, 400)},
        // The second screen was detached: it lay to the right of the first.
        {"on a detached screen", {MQRect(0, 0, 1440, 900), MQRect(0, 900, 1024, 768)},
         MQRect(1800, 200, 300, 400), MQRect(1140, 200, 300, 400)},
        {"below the nearest screen", {MQRect(0, 0, 1440, 900), MQRect(2000, 0, 800, 600)},
         MQRect(300, 1200, 300, 400), MQRect(300, 500, 300, 400)},
        {"wider than the screen", {MQRect(0, 0, 1024, 768)}, MQRect(200, 100, 1500, 400), MQRect(0, 100, 1024, 400)},
        {"over the right and bottom", {MQRect(0, 0, 1440, 900)}, MQRect(1300, 700, 300, 400),
         MQRect(1140, 500, 300, 400)},
        {"above and left of it", {MQRect(0, 22, 1440, 878)}, MQRect(-50, 0, 300, 400), MQRect(0, 22, 300, 400)},
        {"no screen", {}, MQRect(500, 600, 300, 400), MQRect(0, 0, 300, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPalette palette;
        palette.imp.screens = c.screens;
        palette.imp.frame = c.frame;
        palette.ConstrainToScreen();
        EXPECT_EQ(palette.GetFrame(), c.expected);
        // A frame that already fits must not be set again, so the expected count is 0 for the
        // first case and 1 for the others.
        EXPECT_EQ(palette.imp.framesSet, c.expected == c.frame ? 0 : 1);
    }
}

// ---- The navigator window.

// A bottom pane that writes its calls into the window's log.
class RecordingBottomPane : public MQNavBottomPaneController {
public:
    // The log is held by reference and belongs to the caller, so it has to outlive the pane.
    RecordingBottomPane(std::vector<std::string>& log, int kind) : mLog(log), mKind(kind) {}
    void Update() override { Log("update"); }
    void Commit() override { Log("commit"); }
    void Flush() override { Log("flush"); }
    // The pointer itself is not logged, only whether there was one, so the expected logs can tell
    // a commit to a pane from one to none.
    void CommitToPane(MQScriptPaneInterface* pane) override { Log(pane ? "commit to pane" : "commit to none"); }
    void SyncWithSelection() override { Log("sync"); }
    void Subscribe() override { Log("subscribe"); }
    void Unsubscribe() override { Log("unsubscribe"); }
    void BindToPane(MQScriptPaneInterface* pane) override { Log(pane ? "bind" : "unbind"); }
    // Tests dispatch key and focus messages on this object as if the pane's text field had sent
    // them. The window's message handler listens to it once the window has been shown.
    MQMessageDispatcher* GetTextEdit() override { return &editor; }

    MQMessageDispatcher editor;

private:
    // Update on the pane of kind 1 gives "bottom 1 update". The number separates the old pane's
    // calls from the new one's during a tab switch. An entry with no verb, such as "bottom 1",
    // comes from the window replacing the pane.
    void Log(const std::string& what) { mLog.push_back("bottom " + std::to_string(mKind) + " " + what); }
    std::vector<std::string>& mLog;
    int mKind;
};

// Each hook that the window calls on its platform side leaves an entry in one shared log, so a
// test can compare the order of steps across the window, the top list and the bottom pane.
class FakeNavigatorWindow : public MQNavigatorWindow {
public:
    // The tab is selected here and not in a base constructor, where virtual calls would not reach
    // these overrides. By now all members exist, so the panels are built and logged before the
    // constructor returns.
    FakeNavigatorWindow() { SelectTab(GetStoredOpenTab()); }
    ~FakeNavigatorWindow() override
    {
        // The log is the last member and would be destroyed first, while the bottom pane still
        // holds a reference to it. Dropping the panels here keeps that reference valid for the
        // pane's whole life.
        bottom.reset();
        top.reset();
    }

    MQFloatingPaletteImp* GetImp() const override { return const_cast<FakePaletteImp*>(&imp); }
    int GetSplitterPosition() const override { return divider; }
    void SetSplitterPosition(int position) override
    {
        log.push_back("divider " + std::to_string(position));
        // A position of -1 is logged but does not move the divider, so GetSplitterPosition keeps
        // returning the last real position.
        if (position != -1)
            divider = position;
    }
    MQDynamic* GetTopDynamic() const override { return top.get(); }
    MQNavBottomPaneController* GetBottomPane() const override { return bottom.get(); }
    void UpdateTabButtons() override
    {
        // The kind is derived from the open tab's name. A name that is no known tab gives 0, so
        // the first button is chosen for it.
        button = MQNavigatorTabs::KindOf(GetOpenTab());
        log.push_back("buttons " + std::to_string(button));
    }
    void ReleaseControlFocus() override { log.push_back("focus away"); }
    void ReplaceTopPanel(MQNavigatorTabs::Kind kind) override
    {
        log.push_back("top " + std::to_string(kind));
        // The old list is destroyed before the new one is built, so two never exist together and
        // pointers from Table() end here.
        top.reset();
        topKind = kind;
        top = std::make_unique<MQDynamic>(new MQTestDynamicTable(kNames[kind], new RecordingDelegate));
        Table()->BuildColumns();
    }
    void ReplaceBottomPane(MQNavigatorTabs::Kind kind) override
    {
        log.push_back("bottom " + std::to_string(kind));
        // The new pane is built first, then the assignment destroys the old pane together with its
        // editor. Whoever listens to that editor must have let go by now, which is why a tab
        // switch logs "bottom 0 unsubscribe" before "bottom 1".
        bottom = std::make_unique<RecordingBottomPane>(log, kind);
    }
    void SetTopFilterText(const std::string& text) override
    {
        // The quotes make an empty filter visible in the log as ''.
        log.push_back("filter '" + text + "'");
        Table()->SetFilter(text);
    }
    void MakeBottomPaneFirstResponder() override { log.push_back("bottom focus"); }
    void PostWillReplacePanel() override
    {
        // The entry is written before the base call, which still posts the real notification, so
        // observers outside the window can be tested too.
        log.push_back("will replace");
        MQNavigatorWindow::PostWillReplacePanel();
    }
    void PostDidReplacePanel() override
    {
        log.push_back("did replace");
        MQNavigatorWindow::PostDidReplacePanel();
    }
    void UpdateTopPanel() override { log.push_back("update top"); }

    // The cast holds because ReplaceTopPanel puts only this table type into top. It needs a list:
    // after top.reset() this must not be called.
    MQTestDynamicTable* Table() const { return static_cast<MQTestDynamicTable*>(top->GetTable()); }
    // Ask for the pane again after each tab switch, since the switch destroys the one returned
    // earlier.
    RecordingBottomPane* Bottom() const { return bottom.get(); }

    // Indexed by the tab's kind, so the order must match the kinds: 1 is the notes list and 2 the
    // characters list.
    static constexpr const char* kNames[] = {"Sc", "SN", "Char"};
    FakePaletteImp imp;
    int divider = 240;
    // -1 means that no button has been updated yet, which keeps it apart from kind 0. topKind
    // below starts the same way.
    int button = -1;
    int topKind = -1;
    std::unique_ptr<MQDynamic> top;
    std::unique_ptr<RecordingBottomPane> bottom;
    std::vector<std::string> log;
};

class NavigatorWindowTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Scenes({"INT. A", "EXT. B"});
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it does not outlive the
        // document and pane it was working with.
        window.reset();
        NavigatorTest::TearDown();
    }
    FakeNavigatorWindow& Open()
    {
        // A second call builds the new window before the old one is destroyed, so for a moment
        // both exist. References from an earlier call are invalid afterwards.
        window = std::make_unique<FakeNavigatorWindow>();
        // The constructor has already selected a tab and logged its steps. Tests start from an
        // empty log.
        window->log.clear();
        return *window;
    }
    void Post(const char* name, MQSubject* subject = nullptr)
    {
        MQNotificationCenter::GetInstance().PostNotification(MQString(name), subject);
    }
    std::vector<std::string> Heard(const char* name, MQSubject* subject = nullptr)
    {
        // Clearing first means the result holds just what this one notice caused. It relies on the
        // notification being delivered before PostNotification returns.
        window->log.clear();
        Post(name, subject);
        return window->log;
    }
    static bool StoredVisible()
    {
        bool visible = false;
        MQPreference().GetBool(MQString(kPrefNavigatorVisible), visible);
        return visible;
    }

    std::unique_ptr<FakeNavigatorWindow> window;
};

using Log = std::vector<std::string>;

// The subject decides. A text change counts for the text of any script, even one in the
// background, but not when the script object itself is the subject. A script change counts for the
// front script, and for nothing once there is no front document.
TEST_F(NavigatorWindowTest, ATextChangeOfAnyScriptTextRefreshesTheBottomPane)
{
    Open().Show();
    MQSPDocument background;
    // The cast chooses the text's MQTextInterface base as the subject.
    EXPECT_EQ(Heard(names::kBufferedTextChanged, static_cast<MQTextInterface*>(&background.GetScript().GetText())),
              (Log{"bottom 0 sync", "bottom 0 update", "update top"}));
    EXPECT_EQ(Heard(names::kBufferedTextChanged, &background.GetScript()), Log{});
    EXPECT_EQ(Heard(names::kBufferedScriptChanged, &Front()), (Log{"bottom 0 sync", "bottom 0 update", "update top"}));
    displays->document = nullptr;
    EXPECT_EQ(Heard(names::kBufferedScriptChanged, &Front()), Log{});
}

TEST_F(NavigatorWindowTest, ANoteSelectionWithoutSubjectOnlyMattersWithoutAnActivePane)
{
    Open().Show();
    window->log.clear();
    MQSelectScriptNoteMessage::Deliver(3);
    EXPECT_EQ(window->log, Log{});
    // The same message that was ignored a moment ago now syncs and updates the bottom pane,
    // because no active pane is left to answer for the selection. The top list is not refreshed
    // for it.
    displays->pane = nullptr;
    MQSelectScriptNoteMessage::Deliver(3);
    EXPECT_EQ(window->log, (Log{"bottom 0 sync", "bottom 0 update"}));
}

TEST_F(NavigatorWindowTest, AHiddenWindowHearsOnlyDocumentClosed)
{
    Open().Show();
    window->Hide();
    // In a visible window pane activation, undo, refresh and window activation all reach the
    // bottom pane, so empty logs here come from hiding.
    for (const char* name : {names::kPaneActivated, names::kUndoOccurred, names::kBufferedRefreshNavigator,
                             names::kDocumentWindowActivated})
        EXPECT_EQ(Heard(name, pane.get()), Log{}) << name;
    // Closing still has to be heard while hidden, so that the bottom pane lets go of its pane.
    EXPECT_EQ(Heard(names::kDocumentClosed, document.get()), Log{"bottom 0 unbind"});
}

// An unknown stored name opens the panels of kind 0 but is kept as the open tab's name, so
// "Nowhere" is still reported. With no key stored, the name is "Scenes".
TEST_F(NavigatorWindowTest, TheStoredTabOpensItsPanels)
{
    const struct {
        const char* name;
        const char* stored; // null: no key
        int kind;
        std::string openTab;
    } cases[] = {
        {"notes", "Notes", 1, "Notes"},
        {"characters", "Characters", 2, "Characters"},
        {"an unknown tab", "Nowhere", 0, "Nowhere"},
        {"nothing stored", nullptr, 0, "Scenes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored != nullptr)
            MQPreference().SetString(MQString(kPrefNavigatorOpenTab), MQString(c.stored));
        else
            MQPreference().Remove(MQString(kPrefNavigatorOpenTab));
        Open();
        EXPECT_EQ(window->topKind, c.kind);
        EXPECT_EQ(window->Table()->GetName(), FakeNavigatorWindow::kNames[c.kind]);
        EXPECT_EQ(window->button, c.kind);
        EXPECT_EQ(window->GetOpenTab(), c.openTab);
    }
    // The last case already left Scenes open, so this selects the tab that is open.
    window->SelectTab("Scenes");
    EXPECT_EQ(window->GetOpenTab(), "Scenes");
}

TEST_F(NavigatorWindowTest, ATabSwitchRunsItsStepsInOrderKeepingFilterAndDivider)
{
    Open().Show();
    window->Table()->SetFilter("Kitchen");
    // Set directly and not through SetSplitterPosition, as if the user had dragged the divider.
    // The switch has to read 310, store it and apply it again.
    window->divider = 310;
    window->log.clear();
    window->SelectTab("ScriptNotes");
    // The order matters in several places. Focus leaves the controls before their panels are
    // destroyed, the old pane is unsubscribed before it is replaced, and the filter is applied
    // after the new table exists. The two panel notices enclose everything. The filter was typed
    // as "Kitchen" and comes back in lower case.
    EXPECT_EQ(window->log, (Log{"will replace", "focus away", "top 1", "bottom 0 unsubscribe", "bottom 1",
                                "bottom 1 subscribe", "update top", "filter 'kitchen'", "bottom focus",
                                "divider 310", "buttons 1", "did replace"}));
    EXPECT_EQ(window->Table()->GetFilter(), "kitchen");
    std::int32_t stored = 0;
    MQPreference().GetInt(MQString(kPrefNavigatorSplitterPosition), stored);
    EXPECT_EQ(stored, 310);
    // The old table's layout was kept.
    std::int32_t position = 0;
    MQPreference().GetInt(MQString("TestDynamic.Name.position"), position);
    EXPECT_EQ(position, 2);
}

TEST_F(NavigatorWindowTest, EscapeHidesOnlyOnceShownAgainAfterASwitch)
{
    Open().Show();
    const MQGenericMessage escape(MQString(MQNavigatorWindow::MQNavMessageHandler::kEditEscapeKeyPressed));
    // The message goes in through the bottom pane's editor, so this also checks that Show attached
    // the window's handler to it.
    window->Bottom()->editor.DispatchMessage(escape);
    EXPECT_FALSE(window->IsVisible());

    window->Show();
    window->SelectTab("Characters");
    // Bottom() now returns the pane made by the switch, with a new editor. Escape from it does
    // nothing yet, although the window is visible.
    window->Bottom()->editor.DispatchMessage(escape);
    EXPECT_TRUE(window->IsVisible());
    // Calling Show on a visible window is not idle: afterwards the handler listens to the current
    // editor, and the next escape hides the window.
    window->Show();
    window->Bottom()->editor.DispatchMessage(escape);
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(NavigatorWindowTest, TheEditorsMessagesFlushAndPassTabOn)
{
    class TabWindow : public FakeNavigatorWindow {
    public:
        // Records the direction in place of moving the focus, so the log shows what the message
        // handler passed on.
        void HandleTabKey(bool backwards) override { log.push_back(backwards ? "tab back" : "tab"); }
    } tabs;
    tabs.Show();
    tabs.log.clear();
    tabs.Bottom()->editor.DispatchMessage(MQTabKeyMessage(true));
    // This carries the tab message's name but is not an MQTabKeyMessage, so it has no direction to
    // read and is ignored. Three messages therefore leave two entries.
    tabs.Bottom()->editor.DispatchMessage(MQGenericMessage(MQString(MQTabKeyMessage::kName)));
    tabs.Bottom()->editor.DispatchMessage(
        MQGenericMessage(MQString(MQNavigatorWindow::MQNavMessageHandler::kEditLoseFocus)));
    EXPECT_EQ(tabs.log, (Log{"tab back", "bottom 0 flush"}));
}

TEST_F(NavigatorWindowTest, WhileAFieldIsEditedASelectionCommitsFirst)
{
    Open().Show();
    Post(names::kControlGainedFocus);
    // Gaining focus marks a field as being edited. The commit comes before the sync, so the edit
    // is written while the bottom pane still shows the old selection.
    EXPECT_EQ(Heard(names::kBufferedSelectionChange, pane.get()),
              (Log{"bottom 0 commit", "bottom 0 sync", "bottom 0 update"}));
    Post(names::kControlLostFocus);
    EXPECT_EQ(Heard(names::kBufferedSelectionChange, pane.get()), (Log{"bottom 0 sync", "bottom 0 update"}));
    // Another pane's selection is not the active one's.
    FakeScriptPane other(&Front());
    EXPECT_EQ(Heard(names::kBufferedSelectionChange, &other), Log{});
    // Activation binds and ends the editing.
    Post(names::kControlGainedFocus);
    // Unlike a selection change, activation does not commit, even though a field was marked as
    // edited just before.
    EXPECT_EQ(Heard(names::kPaneActivated, pane.get()), (Log{"bottom 0 bind", "bottom 0 update", "update top"}));
    EXPECT_FALSE(window->HasFocus());
}

// A deactivated pane and a save in progress concern the navigator only while its own window is
// key. Otherwise neither leaves a trace in the log.
TEST_F(NavigatorWindowTest, KeyWindowNoticesCommit)
{
    Open().Show();
    window->imp.key = false;
    EXPECT_EQ(Heard(names::kPaneDeactivated, pane.get()), Log{});
    EXPECT_EQ(Heard(names::kDocumentIsBeingSaved), Log{});
    window->imp.key = true;
    EXPECT_EQ(Heard(names::kPaneDeactivated, pane.get()),
              (Log{"bottom 0 commit to pane", "bottom 0 update", "update top"}));
    EXPECT_EQ(Heard(names::kDocumentIsBeingSaved), Log{"bottom 0 commit"});
    // The commit precedes the bind, so the edit is finished under the earlier binding and not
    // under the newly activated pane.
    EXPECT_EQ(Heard(names::kDocumentWindowActivated, pane.get()),
              (Log{"bottom 0 commit", "bottom 0 bind", "bottom 0 update", "update top"}));
}

TEST_F(NavigatorWindowTest, SavingIsDisabledForTheFrontScriptOnly)
{
    Open().Show();
    MQSPDocument other;
    // The flag starts out true, and a notice about a script that is not in front must leave it so.
    Post(names::kEditSaveDisabled, &other.GetScript());
    EXPECT_TRUE(window->IsSaveEnabled());
    Post(names::kEditSaveDisabled, &Front());
    EXPECT_FALSE(window->IsSaveEnabled());
    Post(names::kEditSaveEnabled, &Front());
    EXPECT_TRUE(window->IsSaveEnabled());
}

TEST_F(NavigatorWindowTest, ShowAndHideStoreTheVisibility)
{
    Open();
    window->Show();
    EXPECT_TRUE(StoredVisible());
    window->Hide();
    EXPECT_FALSE(StoredVisible());
    MQString stored;
    // Nothing in the test writes this key, so the value comes from the window itself.
    MQPreference().GetString(MQString(kPrefNavigatorOpenTab), stored);
    EXPECT_EQ(stored.str(), "Scenes");
}

// The navigator object with the fake window from its factory.
class FakeWindowFactory : public MQNavigatorWindowFactory {
public:
    std::unique_ptr<MQNavigatorWindow> CreateNavigatorWindow() override
    {
        return std::make_unique<FakeNavigatorWindow>();
    }
};

TEST_F(NavigatorWindowTest, TheStoredVisibilityIsRestoredAndSavingNeedsAWindow)
{
    // The factory is global and outlives the test unless DeleteInstance is called at the end. It
    // must be set before EnsureWindow, which gets its window from it.
    MQNavigatorWindowFactory::SetInstance(std::make_unique<FakeWindowFactory>());
    MQNavigator& navigator = MQNavigator::GetInstance();
    const struct {
        const char* name;
        int stored; // -1: nothing stored
        bool shown;
    } cases[] = {{"nothing stored", -1, true}, {"stored hidden", 0, false}, {"stored shown", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The navigator is a single shared object and may still hold the previous case's window. A
        // new window starts hidden, so a visible one after the restore was shown by the restore.
        navigator.DestroyWindow();
        ASSERT_NE(navigator.EnsureWindow(), nullptr);
        // The preference is written after the window exists and right before it is read back. With
        // no key stored, the navigator is shown.
        if (c.stored < 0)
            MQPreference().Remove(MQString(kPrefNavigatorVisible));
        else
            MQPreference().SetBool(MQString(kPrefNavigatorVisible), c.stored == 1);
        RestoreNavigatorVisibility();
        EXPECT_EQ(navigator.GetNavigatorWindow()->IsVisible(), c.shown);
        EXPECT_TRUE(navigator.IsSaveEnabled());
    }
    navigator.DestroyWindow();
    EXPECT_EQ(navigator.GetNavigatorWindow(), nullptr);
    EXPECT_FALSE(navigator.IsSaveEnabled());
    MQNavigatorWindowFactory::DeleteInstance();

    NoticeLog selected({MQSelectSceneMessage::kName});
    // This runs with the window already destroyed: the message is still sent, with scene -1 for no
    // scene and without a subject.
    ClearNavigatorSceneSelection();
    EXPECT_EQ(selected.parameters, std::vector<std::string>{"-1"});
    EXPECT_EQ(selected.subjects, std::vector<MQSubject*>{nullptr});
}

TEST_F(NavigatorWindowTest, TheMenuCommandsShowHideAndSwitchTabs)
{
    MQNavigatorWindowFactory::SetInstance(std::make_unique<FakeWindowFactory>());
    MQNavigator& navigator = MQNavigator::GetInstance();
    navigator.DestroyWindow();
    // The raw pointer is kept to read the title and the enabled state that the command sets
    // through item.
    auto* imp = new MQTestUIObject(1439);
    const MQCommandUIObject item(imp);
    MQShowHideNavigatorCommand toggle;
    ASSERT_TRUE(toggle.Update(item));
    EXPECT_EQ(imp->title.str(), MQShowHideNavigatorCommand::kShowTitle);
    EXPECT_TRUE(imp->enabled);

    // There is no window yet, so executing the command has to create one as well as show it.
    EXPECT_TRUE(toggle.Execute());
    EXPECT_TRUE(StoredVisible());
    // The title is read only after another Update, which is where the command adjusts it to the
    // window's state.
    toggle.Update(item);
    EXPECT_EQ(imp->title.str(), MQShowHideNavigatorCommand::kHideTitle);
    EXPECT_TRUE(toggle.Execute());
    EXPECT_FALSE(StoredVisible());
    EXPECT_FALSE(navigator.GetNavigatorWindow()->IsVisible());

    // The cast holds because the factory set above makes only this type. Hiding kept the window,
    // so the pointer is valid until DestroyWindow below.
    auto* fake = static_cast<FakeNavigatorWindow*>(navigator.GetNavigatorWindow());
    fake->log.clear();
    // One command shows the hidden window and switches its tab. The switch builds a new table, and
    // the reload count checked below is that table's own.
    EXPECT_TRUE(MQShowNavigatorTabCommand(MQNavigatorTabs::kCharacters).Execute());
    EXPECT_TRUE(fake->IsVisible());
    EXPECT_EQ(fake->GetOpenTab(), MQNavigatorTabs::kCharacters);
    EXPECT_EQ(fake->Table()->GetName(), "Char");
    // Shown, switched, then the new list refreshed once more.
    EXPECT_EQ(fake->Table()->reloads, 2);
    navigator.DestroyWindow();
    MQNavigatorWindowFactory::DeleteInstance();
    // With the window and the factory both gone, there is nothing to show or to create, so the
    // item is disabled.
    toggle.Update(item);
    EXPECT_FALSE(imp->enabled);
}

// A session that shares one document; the user holds control or not.
class SharingSession : public MQCollabFactory {
public:
    MQCollabController* GetController() override { return nullptr; }
    // The null check matters because shared is null at first: without it, a null document would
    // equal it and count as shared.
    bool IsSharedDocument(const MQDocument* document) override { return document != nullptr && document == shared; }
    bool HasControl() override { return control; }
    const MQDocument* shared = nullptr;
    bool control = false;
};

TEST_F(NavigatorWindowTest, ABottomPaneIsBlockedOnlyInASessionWithoutControl)
{
    std::vector<std::string> log;
    RecordingBottomPane bottom(log, 0);
    EXPECT_FALSE(bottom.IsEditingBlocked());
    auto made = std::make_unique<SharingSession>();
    // Ownership moves to the factory on the next line. The reference stays valid until
    // DeleteInstance and lets the test change the session in place.
    SharingSession& session = *made;
    MQCollabFactory::SetInstance(std::move(made));
    session.shared = document.get();
    EXPECT_TRUE(bottom.IsEditingBlocked());
    session.control = true;
    EXPECT_FALSE(bottom.IsEditingBlocked());
    session.control = false;
    MQSPDocument other;
    session.shared = &other;
    EXPECT_FALSE(bottom.IsEditingBlocked());
    // The session is global and points at the local document other, so it has to go before the
    // test returns.
    MQCollabFactory::DeleteInstance();
}

TEST_F(NavigatorWindowTest, ShowingRefreshesTheListAndTheBottomPaneBetweenThePanelNotices)
{
    Open();
    NoticeLog panels({names::kNavigatorWillReplacePanel, names::kNavigatorDidReplacePanel});
    // Building the window may already have loaded the list. From here on only Show is counted.
    window->Table()->reloads = 0;
    window->Show();
    // The entry "update top" is absent: showing reloads the list directly, which the reload count
    // of 1 below confirms.
    EXPECT_EQ(window->log, (Log{"will replace", "bottom 0 sync", "bottom 0 update", "did replace", "buttons 0"}));
    EXPECT_EQ(window->Table()->reloads, 1);
    EXPECT_EQ(window->Table()->Column("Name"), "INT. A EXT. B");
    EXPECT_EQ(panels.heard, (std::vector<std::string>{names::kNavigatorWillReplacePanel,
                                                      names::kNavigatorDidReplacePanel}));
    EXPECT_FALSE(window->HasFocus());
    ASSERT_NE(window->GetMessageHandler(), nullptr);
    EXPECT_EQ(window->GetMessageHandler()->GetDispatcher(), &window->Bottom()->editor);
}

// Usage events stay quiet between the two notices, so every one that opens
// a refresh is closed, a list or none.
TEST_F(NavigatorWindowTest, ShowingWithoutAListStillClosesThePanelNotices)
{
    Open();
    // GetTopDynamic now returns null. Show must skip the list and still post both notices.
    window->top.reset();
    NoticeLog panels({names::kNavigatorWillReplacePanel, names::kNavigatorDidReplacePanel});
    window->Show();
    EXPECT_EQ(panels.heard, (std::vector<std::string>{names::kNavigatorWillReplacePanel,
                                                      names::kNavigatorDidReplacePanel}));
}

TEST_F(NavigatorWindowTest, RefreshNoticesUpdateTheBottomPaneAndCloseEndsTheEditing)
{
    Open().Show();
    for (const char* name : {names::kUndoOccurred, names::kBufferedRefreshNavigator, names::kScriptNoteDataUpdated,
                             names::kAllScriptNoteDataUpdated}) {
        SCOPED_TRACE(name);
        // These notices name no subject and cause no sync, since the selection has not moved.
        EXPECT_EQ(Heard(name), (Log{"bottom 0 update", "update top"}));
    }
    EXPECT_EQ(Heard(names::kScenePropertiesChanged, &Front()), (Log{"bottom 0 update", "update top"}));
    MQSPDocument other;
    EXPECT_EQ(Heard(names::kScenePropertiesChanged, &other.GetScript()), Log{});
    // While a field is edited the update commits first.
    Post(names::kControlGainedFocus);
    EXPECT_EQ(Heard(names::kUndoOccurred), (Log{"bottom 0 commit", "bottom 0 update", "update top"}));
    // A field is still marked as edited, yet closing does not commit: the pane is unbound and the
    // editing ends.
    EXPECT_EQ(Heard(names::kDocumentClosed, document.get()), Log{"bottom 0 unbind"});
    EXPECT_FALSE(window->HasFocus());
}

} // namespace
