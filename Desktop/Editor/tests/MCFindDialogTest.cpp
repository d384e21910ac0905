// The find window offscreen: its tabs and kinds, the find flows through its
// model, the histories, Use Selection for Find and the go-to lists.
#include "Desktop/Editor/MCFindDialog.h"

#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQTextPaneCommandFactory.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQUsageEventSender.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives an MCFindDialog over a four-paragraph script, with test doubles for the display manager
// and the usage sender. SetUp fills the text, installs both doubles as the shared instances, makes
// the dialog and posts kActiveDocumentChanged so that its controller looks at the front display.
// The tests then set values by key or call the controller, and read back widgets, the text's
// selection, the histories and the recorded events. A test that changes the displays has to post
// the notification again before it checks the outcome.
class FindWindowDisplays : public MQDisplayMgr {
public:
    MQDisplayPane* GetActiveDisplayPane() const override { return display; }
    MQTextDisplay* GetActiveTextDisplay() const override { return display; }
    MQTelaDocument* GetFrontDocument() const override { return nullptr; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    // Needs both fields: clearing script alone gives a plain text window, while clearing display
    // gives no document at all, whatever script says.
    bool IsScriptWindowActive() const override { return display != nullptr && script; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return display; }
    void Subscribe(MQNotificationCenter&) override {}
    MQTextDisplay* display = nullptr;
    bool script = true;
};

class FindWindowUsage : public MQUsageEventSender {
public:
    // Names stay in the order sent, repeats included, so a command reporting twice would fail a
    // comparison.
    void Send(const MQString& name) override { events.push_back(name.str()); }
    std::vector<std::string> events;
};

class MCFindDialogTest : public DesktopScriptTest {
protected:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        // Paragraph starts 0, 17, 35 and 40.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "Mara opens doors."},
                {"Character", "MARA"},
                {"Dialogue", "Doors, Mara."}});
        // Drops whatever filling the script recorded, so that a later GetUndoCount counts the
        // test's own changes alone.
        undo.ClearUndo();
        display = std::make_unique<MQTestTextDisplay>(&Text());
        auto owned = std::make_unique<FindWindowDisplays>();
        // The raw pointer is taken before the move hands ownership to the manager; it serves the
        // tests until TearDown deletes the instance. The usage sender is handled the same way.
        displays = owned.get();
        displays->display = display.get();
        MQDisplayMgr::SetInstance(std::move(owned));
        auto sender = std::make_unique<FindWindowUsage>();
        usage = sender.get();
        MQUsageEventSender::SetInstance(std::move(sender));
        dialog = std::make_unique<MCFindDialog>();
        // The commands are given a display and no dialog, so they reach the window through this
        // shared pointer. The fixture keeps ownership.
        MQFindDialog::SetShared(dialog.get());
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    }
    void TearDown() override
    {
        // The dialog goes while the display manager and sender it works with still exist. The
        // display was built on Text(), so it goes before the base class tears down.
        dialog.reset();
        MQUsageEventSender::DeleteInstance();
        MQDisplayMgr::DeleteInstance();
        display.reset();
        DesktopScriptTest::TearDown();
    }
    MCFindController& Controller() { return dialog->GetController(); }
    // Offsets count the whole text, with one return after each paragraph, and the end is
    // exclusive: 28 to 33 is "doors" in the second paragraph.
    void Select(std::int32_t start, std::int32_t end) { Text().SetSelection(MQRangeSpec(start, end), 0); }
    void Set(const char* key, const QVariant& value) { Controller().SetValue(key, value); }
    QString Label() { return Controller().Value("result").toString(); }

    std::unique_ptr<MQTestTextDisplay> display;
    FindWindowDisplays* displays = nullptr;
    FindWindowUsage* usage = nullptr;
    std::unique_ptr<MCFindDialog> dialog;
};

TEST_F(MCFindDialogTest, ShowOpensTheTabAndKind)
{
    // A message left from an earlier search, so that the empty label below proves that Show
    // cleared it.
    Set("result", "Not found");
    dialog->Show(MQFindDialog::kShowFind);
    dialog->Show(MQFindDialog::kShowFind);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(Controller().tabView()->currentIndex(), 0);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Controller().resultsLabel()->text(), "");
    // Offscreen there may be no focused widget at all, which passes; if one has the focus, it has
    // to be the find field.
    EXPECT_EQ(QApplication::focusWidget() == nullptr || Controller().findField()->hasFocus(), true);

    // The type is what Show takes, the kind is the index expected in the go-to list. Types 2 to 5
    // give the type less 2, types 7 and 8 the type less 3: type 7 opens kind 4.
    struct Case {
        int type;
        int kind;
    };
    // Show type 6 asks for ScriptNotes, a kind the list does not name: the
    // rebuild that follows the change of kind falls back to Page.
    const std::vector<Case> cases = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 0}, {7, 4}, {8, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        dialog->Show(c.type);
        EXPECT_EQ(Controller().tabView()->currentIndex(), 1);
        EXPECT_EQ(Controller().goToType(), c.kind);
        EXPECT_EQ(Controller().goToTypeCombo()->currentIndex(), c.kind);
    }
    dialog->Show(MQFindDialog::kShowGoTo);
    EXPECT_EQ(Controller().tabView()->currentIndex(), 1);
    dialog->Hide();
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(MCFindDialogTest, TheCommandsOpenTheWindowAndReportTheirUse)
{
    MQTextPaneCommandFactory factory;
    EXPECT_TRUE(factory.MakeCommand(MQCommandIDs::kFind, *display).Execute());
    EXPECT_EQ(Controller().tabView()->currentIndex(), 0);
    EXPECT_TRUE(factory.MakeCommand(MQCommandIDs::kGoTo, *display).Execute());
    EXPECT_EQ(Controller().tabView()->currentIndex(), 1);
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Find", "Go To"}));
}

TEST_F(MCFindDialogTest, FindAndReplaceThroughTheModel)
{
    dialog->Show(MQFindDialog::kShowFind);
    EXPECT_TRUE(Controller().findButton()->isEnabled());
    Select(0, 0);
    Set("findText", "window");
    dialog->FindNext();
    EXPECT_EQ(Label(), "Not found");
    // The hit has to clear the message of the miss before it. The second paragraph starts at 17
    // and "Mara opens " takes 11 characters, so the match runs from 28 to 33.
    Set("findText", "doors");
    dialog->FindNext();
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Selection(), (MQRange{28, 33}));
    // The selection is still at 28, behind "opens" at 22 to 27, so Replace All must not be limited
    // to the text after it.
    Set("findText", "opens");
    Set("replaceText", "shuts");
    dialog->ReplaceAll();
    EXPECT_EQ(Label(), "1 replaced");
    EXPECT_EQ(undo.GetUndoCount(), 1U);
    // Each search once, the latest first; empty ones are not kept.
    Controller().addToFindHistory(QString());
    EXPECT_EQ(Controller().GetFindHistory(), (QStringList{"opens", "doors", "window"}));
    // A repeated search moves to the front instead of being added: "doors" passes "opens" and the
    // count stays at three, in the field's own list too.
    Set("findText", "doors");
    dialog->FindNext();
    EXPECT_EQ(Controller().GetFindHistory(), (QStringList{"doors", "opens", "window"}));
    EXPECT_EQ(Controller().findField()->count(), 3);
    EXPECT_EQ(dialog->GetFindText().str(), "doors");
}

TEST_F(MCFindDialogTest, UncheckedElementsAreSkipped)
{
    const std::vector<MQFindReplaceDialog::ScopeRow>& rows = Controller().GetElementRows();
    ASSERT_EQ(rows.size(), script->GetElements().GetItems().size());
    // Leaves Dialogue as the one element searched. Row i and element index i have to mean the same
    // entry.
    for (std::size_t i = 0; i < rows.size(); ++i)
        Controller().SetElementSearched(static_cast<int>(i), rows[i].first == "Dialogue");
    Set("findText", "mara");
    Set("replaceText", "jo");
    dialog->ReplaceAll();
    EXPECT_EQ(Label(), "1 replaced");
    // "mara" occurs in the action, the character and the dialogue, and just the last changes. The
    // search ignores case, and "jo" takes the capital of the "Mara" it replaces.
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rMara opens doors.\rMARA\rDoors, Jo.");
    EXPECT_EQ(Controller().elementsTable()->count(), static_cast<int>(rows.size()));
}

TEST_F(MCFindDialogTest, UseSelectionForFindDropsTheTrailingBlanks)
{
    // "doors." with the return after it, then the caret goes back to the start.
    Select(28, 35);
    dialog->UseSelectionForFind();
    EXPECT_EQ(Controller().Value("findText").toString(), "doors.");
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Find Selection"}));
    // The search ran, from after the selection: it wraps to the same match
    // only when asked, so nothing else is selected.
    EXPECT_EQ(Controller().GetFindHistory(), (QStringList{"doors."}));
}

TEST_F(MCFindDialogTest, BookmarksListedAndADoubleClickGoesThere)
{
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    // Set in the reverse of their text order, and "Cue" sorts before "Door" by name, so finding
    // "Door" in row 0 shows that the list goes by offset.
    numbers.SetSceneNumber(MQSceneNumberMgr::kBookmark, "Cue", 35);
    numbers.SetSceneNumber(MQSceneNumberMgr::kBookmark, "Door", 17);
    dialog->Show(MQFindDialog::kShowBookmark);
    const std::vector<MCFindListRow>& rows = Controller().GetRows(MCFindController::kBookmarks);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].description, "Door");
    EXPECT_EQ(rows[0].offset, 17);
    EXPECT_EQ(rows[1].offset, 35);
    // Showing the list selects no row, so Go stays off until one is picked.
    EXPECT_FALSE(Controller().canGo());
    Controller().SetSelectedRow(MCFindController::kBookmarks, 1);
    EXPECT_TRUE(Controller().canGo());
    EXPECT_TRUE(Controller().goButton()->isEnabled());
    QListWidget* table = Controller().table(MCFindController::kBookmarks);
    // Emits the table's signal directly instead of sending mouse events. Row 1 is the bookmark at
    // 35, and going there selects its paragraph without the return: 35 to 39.
    emit table->itemDoubleClicked(table->item(1));
    EXPECT_EQ(Selection(), (MQRange{35, 39}));
    // Next goes on to the following bookmark, wrapping to the first.
    Controller().next();
    EXPECT_EQ(Selection(), (MQRange{17, 34}));
}

TEST_F(MCFindDialogTest, GoIsOffForTheStepOnlyKinds)
{
    dialog->Show(MQFindDialog::kShowPage);
    Set("goToPage", "1");
    // Whether "1" names a page depends on the text's pagination, so Go is compared with the text's
    // own answer, not with a fixed value.
    EXPECT_TRUE(Controller().canGo() == (Text().ParsePageNumber("1") >= 0));
    dialog->Show(MQFindDialog::kShowScene);
    EXPECT_FALSE(Controller().canGo());
    // The script has a single scene heading, yet Go comes on: the entry in the field is enough.
    Set("goToScene", "4");
    EXPECT_TRUE(Controller().canGo());
    for (int type : {MQFindDialog::kShowParagraph, MQFindDialog::kShowRevision}) {
        dialog->Show(type);
        EXPECT_FALSE(Controller().canGo());
        EXPECT_FALSE(Controller().goButton()->isEnabled());
        EXPECT_TRUE(Controller().nextButton()->isEnabled());
    }
    // The paragraph kind's starts-with text is found in any element.
    dialog->Show(MQFindDialog::kShowParagraph);
    Select(0, 0);
    // The action at 17 starts with "Mara" and is passed over for "MARA" at 35, so letter case
    // counts here, unlike in the replace test.
    Set("goToParStart", "MARA");
    Controller().next();
    EXPECT_EQ(Selection(), (MQRange{35, 39}));
}

TEST_F(MCFindDialogTest, TheKindsFollowTheFrontDocument)
{
    // A plain text window: Page only, and another kind falls back to it.
    displays->script = false;
    // Kind 3 lies outside the one-entry list, so the fall back to 0 is seen to happen rather than
    // being the starting state.
    Controller().setGoToType(3);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    EXPECT_EQ(Controller().GetKinds(), (QStringList{"Page"}));
    EXPECT_EQ(Controller().goToType(), 0);
    EXPECT_TRUE(Controller().Value("isTextPaneActive").toBool());
    // No document: the six kinds, empty lists, nothing to act on.
    displays->display = nullptr;
    Controller().setGoToType(3);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    EXPECT_EQ(Controller().GetKinds().size(), 6);
    EXPECT_TRUE(Controller().GetRows(MCFindController::kBookmarks).empty());
    EXPECT_FALSE(Controller().Value("isTextPaneActive").toBool());
    EXPECT_FALSE(Controller().nextButton()->isEnabled());
    EXPECT_FALSE(Controller().findButton()->isEnabled());
}

} // namespace
