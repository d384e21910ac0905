// Commands over our responder chain: the chain's order, validation,
// performing, commands made for ids from the main menu, Undo and Redo, and
// QActions as command UI objects.
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUndoObject.h"
#include "Desktop/Framework/MCActionUIObject.h"
#include "Desktop/Framework/MCCocoaCommand.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Framework/MCUndoRedoCocoaCommand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// What a responder answers is set by the test; every call is logged.
struct Answers {
    // The actions this responder says it can perform, by name.
    std::set<std::string> actions;
    bool validates = false;
    bool valid = true;
    // Null means that this responder offers no undo manager.
    MQUndoMgr* undo = nullptr;
    // What performing answers: false passes the action on.
    bool performs = true;
};

// A responder driven by its Answers. Performing and validating write to the log; the questions
// about actions, validation and the undo manager leave no trace, so an expected log lists just the
// responders that were really asked to act or to validate.
class TestResponder : public MCResponder {
public:
    TestResponder(std::string label, Log& log) : label(std::move(label)), log(log) {}
    bool RespondsToAction(const std::string& action) const override { return answers.actions.count(action) != 0; }
    bool PerformAction(const std::string& action, MQCommandID tag) override
    {
        log.push_back(label + (answers.performs ? " performs " : " declines ") + action + " " + std::to_string(tag));
        return answers.performs;
    }
    bool ValidatesItems() const override { return answers.validates; }
    bool ValidateUserInterfaceItem(const MCUserInterfaceItem& item) override
    {
        log.push_back(label + " validates " + item.action);
        return answers.valid;
    }
    MQUndoMgr* GetUndoManager() override { return answers.undo; }

    std::string label;
    // Shared with the other responders, so that the log shows the order of calls across the chain.
    // It must outlive this object.
    Log& log;
    Answers answers;
};

// Both a real Qt widget and a responder, so that a chain built from the widget tree takes it in.
class ResponderEdit : public QLineEdit, public TestResponder {
public:
    ResponderEdit(QWidget* parent, Log& log) : QLineEdit(parent), TestResponder("edit", log) {}
};

class ResponderPanel : public QWidget, public TestResponder {
public:
    ResponderPanel(QWidget* parent, Log& log) : QWidget(parent), TestResponder("panel", log) {}
};

class ResponderWindow : public QWidget, public TestResponder {
public:
    explicit ResponderWindow(Log& log) : TestResponder("window", log) {}
};

// A window whose focus is an edit field inside a panel inside a plain
// widget, with a document and an application behind it.
class MCCommandTest : public ::testing::Test {
protected:
    // Builds window, plain, panel and edit, each the parent of the next, so the window deletes
    // them all. The plain widget is no responder and stands there to be skipped.
    MCCommandTest()
    {
        plain = new QWidget(&window);
        panel = new ResponderPanel(plain, log);
        edit = new ResponderEdit(panel, log);
        edit->setFocus();
        window.show();
        edit->setFocus();
        MCResponderChain::SetDocumentResponder(&window, &document);
        MCResponderChain::SetApplicationResponder(&application);
    }
    // The application responder is set for the whole program and points at a member of this
    // fixture, so it must be cleared before that member goes.
    ~MCCommandTest() override { MCResponderChain::SetApplicationResponder(nullptr); }

    // Hands over the log and leaves it empty, so each check sees only the calls made since the one
    // before.
    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    // Declared before the responders because they hold a reference to it: members are built in
    // this order and destroyed in reverse.
    Log log;
    ResponderWindow window{log};
    QWidget* plain;
    ResponderPanel* panel;
    ResponderEdit* edit;
    TestResponder document{"document", log};
    TestResponder application{"application", log};
    // The order of these three matters too: the UI object wraps the action, and the command item
    // wraps the UI object.
    QAction itemAction{"Item"};
    std::shared_ptr<MCActionUIObject> itemImp = std::make_shared<MCActionUIObject>(&itemAction);
    MQCommandUIObject item{itemImp};
};

TEST_F(MCCommandTest, TheChainRunsFromTheFocusWidgetToTheApplication)
{
    ASSERT_EQ(window.focusWidget(), edit);
    const std::vector<MCResponder*> chain = MCResponderChain::Chain(&window);
    EXPECT_EQ(chain, (std::vector<MCResponder*>{edit, panel, &window, &document, &application}));
    // Without a window there is no focus, window or document to ask, and only the application is
    // left.
    EXPECT_EQ(MCResponderChain::Chain(nullptr), (std::vector<MCResponder*>{&application}));
}

TEST_F(MCCommandTest, ADestroyedDocumentLeavesTheChain)
{
    {
        // The inner scope destroys this responder while it is still registered for the window. The
        // chain must drop it, and must not go back to the fixture's document that it replaced.
        TestResponder shortLived("short", log);
        MCResponderChain::SetDocumentResponder(&window, &shortLived);
    }
    EXPECT_EQ(MCResponderChain::Chain(&window), (std::vector<MCResponder*>{edit, panel, &window, &application}));
}

TEST_F(MCCommandTest, UpdateFollowsTheChainsAnswers)
{
    // The answers of three responders, whether the item should end up enabled, and the validation
    // calls expected on the way.
    struct Case {
        const char* name;
        Answers edit, panel, document;
        bool enabled;
        Log calls;
    };
    // Each Answers lists its actions, whether it validates, and its verdict. With nobody able to
    // copy, the item is disabled and the document's validator is not even asked. A performer with
    // no validator enables it. The edit's refusal counts although it cannot copy itself, and the
    // panel is not asked after it. A validator further along than the performer is still heard.
    const Case cases[] = {
        {"nobodyResponds", {}, {}, {{"paste:"}, true, true}, false, {}},
        {"respondsWithoutValidation", {}, {{"copy:"}}, {}, true, {}},
        {"firstValidatorDecides", {{}, true, false}, {{"copy:"}, true, true}, {}, false, {"edit validates copy:"}},
        {"validatorAfterPerformer", {{"copy:"}}, {}, {{}, true, true}, true, {"document validates copy:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->answers = c.edit;
        panel->answers = c.panel;
        document.answers = c.document;
        // Starts from the opposite state, so that Update has to change it for the check to pass.
        itemAction.setEnabled(!c.enabled);
        MCCocoaCommand command("Copy", "copy:", MQCommandIDs::kCopy, &window);
        // Update answers true even where it disables the item.
        EXPECT_TRUE(command.Update(item));
        EXPECT_EQ(itemAction.isEnabled(), c.enabled);
        EXPECT_EQ(itemAction.text(), "Copy");
        EXPECT_EQ(Take(), c.calls);
    }
}

TEST_F(MCCommandTest, ExecuteGoesToTheFirstResponderThatCanPerform)
{
    panel->answers.actions = {"selectAll:"};
    application.answers.actions = {"selectAll:", "performCommand:"};
    MCCocoaCommand selectAll("Select All", "selectAll:", MQCommandIDs::kSelectAll, &window);
    // The command's id travels with the action as its tag, which is how one "performCommand:" can
    // serve many commands. It shows up as the number at the end of a log entry.
    MCCocoaCommand speak("Speak", "performCommand:", MQCommandIDs::kSpeak, &window);
    MCCocoaCommand nothing("Nothing", "nothing:", 1, &window);
    EXPECT_TRUE(selectAll.Execute());
    EXPECT_TRUE(speak.Execute());
    // Execute answers true even when nobody can perform the action; the log shows that no
    // responder was called.
    EXPECT_TRUE(nothing.Execute());
    EXPECT_EQ(Take(), (Log{"panel performs selectAll: 16", "application performs performCommand: 32879"}));
}

TEST_F(MCCommandTest, AResponderThatDeclinesPassesTheActionOn)
{
    // A window takes its own commands by number, the application the rest.
    window.answers.actions = {"performCommand:"};
    window.answers.performs = false;
    document.answers.actions = {"performCommand:"};
    document.answers.performs = false;
    application.answers.actions = {"performCommand:"};
    // The search goes on past each responder that answers false. The edit and the panel do not
    // respond to the action, so they are passed over without being called.
    EXPECT_TRUE(MCResponderChain::TryToPerform(&window, "performCommand:", 2));
    EXPECT_EQ(Take(), (Log{"window declines performCommand: 2", "document declines performCommand: 2",
                           "application performs performCommand: 2"}));
    application.answers.performs = false;
    // When all of them decline, the caller is told by a false result, unlike with Execute.
    EXPECT_FALSE(MCResponderChain::TryToPerform(&window, "performCommand:", 2600));
    EXPECT_EQ(Take(), (Log{"window declines performCommand: 2600", "document declines performCommand: 2600",
                           "application declines performCommand: 2600"}));
}

TEST_F(MCCommandTest, CommandsForIdsTakeTheirTitleFromTheMainMenu)
{
    QMenuBar menuBar;
    QMenu* empty = menuBar.addMenu("Empty");
    (void)empty;
    // Hides the fixture's edit field of the same name for the rest of this test.
    QMenu* edit = menuBar.addMenu("Edit");
    MCSetTag(edit->addAction("Copy Text"), MQCommandIDs::kCopy);
    edit->addSeparator();
    QMenu* nested = edit->addMenu("Align");
    MCSetTag(nested->addAction("Align Left"), MQCommandIDs::kAlignLeft);
    QMenu* format = menuBar.addMenu("Format");
    MCSetTag(format->addAction("Speak Aloud"), MQCommandIDs::kSpeak);
    MCSetTag(format->addAction("Copy Again"), MQCommandIDs::kCopy);

    struct Case {
        const char* name;
        MQCommandID id;
        bool found;
        const char* title;
        const char* action;
        bool undoRedo;
    };
    // Only the direct entries of the menu bar's menus are searched: Align Left sits one menu
    // deeper and is not found. Copy appears twice, and the earlier title is taken. Undo and Redo
    // have no entry here, yet get a command of their own class with a fixed title.
    const Case cases[] = {
        {"firstItemWins", MQCommandIDs::kCopy, true, "Copy Text", "copy:", false},
        {"appCommand", MQCommandIDs::kSpeak, true, "Speak Aloud", "performCommand:", false},
        {"onlyOneLevelDeep", MQCommandIDs::kAlignLeft, false, "", "", false},
        {"noSuchItem", 999, false, "", "", false},
        {"undo", MQCommandIDs::kUndo, true, "Undo", "undo:", true},
        {"redo", MQCommandIDs::kRedo, true, "Redo", "redo:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQCommand command = MCCocoaCommand::MakeForCommandId(c.id, &window, &menuBar);
        // An id that is not found gives an empty command, which has nothing further to check.
        ASSERT_EQ(!command.IsEmpty(), c.found);
        if (!c.found)
            continue;
        auto* cocoa = dynamic_cast<MCCocoaCommand*>(command.GetImp());
        ASSERT_NE(cocoa, nullptr);
        EXPECT_EQ(cocoa->GetTitle(), MQString(c.title));
        EXPECT_EQ(cocoa->GetAction(), c.action);
        EXPECT_EQ(dynamic_cast<MCUndoRedoCocoaCommand*>(cocoa) != nullptr, c.undoRedo);
    }
    EXPECT_TRUE(MCCocoaCommand::MakeForCommandId(MQCommandIDs::kCopy, &window, nullptr).IsEmpty());
}

TEST_F(MCCommandTest, UndoAndRedoNeedAnUndoManagerWithSomethingToDo)
{
    MQManualPeriodicActionFactory::Install();
    MQUndoMgr manager;
    // The edit responds to both actions throughout, so only the undo manager can make the
    // difference below.
    edit->answers.actions = {"undo:", "redo:"};
    MCUndoRedoCocoaCommand undo("Undo", "undo:", MQCommandIDs::kUndo, &window);
    MCUndoRedoCocoaCommand redo("Redo", "redo:", MQCommandIDs::kRedo, &window);

    undo.Update(item);
    EXPECT_FALSE(itemAction.isEnabled());
    // The manager is found on the document although the edit is the one that would perform the
    // action. It holds nothing yet, so Undo stays disabled.
    document.answers.undo = &manager;
    undo.Update(item);
    EXPECT_FALSE(itemAction.isEnabled());

    // One recorded step enables Undo but not Redo; undoing it is what gives Redo something to do.
    // The step's callback is empty because only the manager's state matters here.
    manager.AddUndoObject(std::make_unique<MQUndoObject>("Typing", [](MQUndoObject&, MQUndoObject&) {}));
    undo.Update(item);
    EXPECT_TRUE(itemAction.isEnabled());
    redo.Update(item);
    EXPECT_FALSE(itemAction.isEnabled());
    manager.Undo();
    redo.Update(item);
    EXPECT_TRUE(itemAction.isEnabled());
    EXPECT_EQ(itemAction.text(), "Redo");
}

TEST(MCActionUIObjectTest, AQActionCarriesTitleStateAndTag)
{
    QAction action("Bold");
    MCSetTag(&action, 412);
    const MQCommandUIObject menuItem(std::make_shared<MCActionUIObject>(&action));
    EXPECT_EQ(menuItem.GetTag(), 412);
    EXPECT_EQ(menuItem.GetTitle(), MQString("Bold"));
    EXPECT_FALSE(menuItem.IsToolbarItem());
    // Titles are converted both ways: the Mac Roman byte 0x8E becomes é in the action and comes
    // back as 0x8E.
    menuItem.SetTitle("Caf\x8E");
    EXPECT_EQ(action.text(), QString::fromUtf8("Café"));
    EXPECT_EQ(menuItem.GetTitle(), MQString("Caf\x8E"));
    menuItem.SetSelected(true);
    EXPECT_TRUE(action.isChecked());

    QAction tool("Print");
    const MQCommandUIObject toolbarItem(std::make_shared<MCActionUIObject>(&tool, true));
    // On a toolbar item, selecting leaves the action's check mark alone and only SetChecked sets
    // it, whereas on the menu item above selecting was enough.
    toolbarItem.SetSelected(true);
    EXPECT_FALSE(tool.isChecked());
    toolbarItem.SetChecked(true);
    EXPECT_TRUE(tool.isChecked());
    EXPECT_TRUE(toolbarItem.IsToolbarItem());
    // An action that was never tagged answers 0.
    EXPECT_EQ(toolbarItem.GetTag(), 0);

    auto* gone = new QAction("Gone");
    const MQCommandUIObject dangling(std::make_shared<MCActionUIObject>(gone));
    // The action is destroyed while its UI object lives on. Setting a state must then do nothing,
    // and the title must read as empty.
    delete gone;
    dangling.SetEnabled(false);
    EXPECT_EQ(dangling.GetTitle(), MQString());
}

} // namespace
