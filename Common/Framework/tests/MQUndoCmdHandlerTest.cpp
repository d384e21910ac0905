// The Undo and Redo items of a document: titles, enabling, read-only text,
// the disabled handler and the report of a failed step.
#include "MQTestDialogFactory.h"
#include "AppTestSupport.h"
#include "MQTestUIObject.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQUndoCmdHandler.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUndoable.h"
#include "Common/Framework/tests/MQTestTextInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Checks how a document's command handler turns the state of its undo history into the look of the
// Undo and Redo items. The test document is undo manager, command handler and undoable in one, so
// an edit files a step into the same object that later updates the items. The tests bring the
// history into a state, call UpdateCommand for an item and read the result from the UI object
// behind it. A text whose read-only flag can be switched and a scripted dialog factory supply the
// remaining inputs and outputs.
class TestText : public MQTestTextInterface {
public:
    bool IsReadOnly() const override { return readOnly; }
    void BeginChanges() override {}
    void EndChanges(int) override {}
    bool readOnly = false;
};

class TestDocument : public MQUndoMgr, public MQUndoCmdHandler, public MQUndoable {
public:
    MQTextInterface* GetTextInterface() override { return text.get(); }
    std::shared_ptr<MQTextInterface> GetTextInterfacePtr() override { return text; }
    MQUndoMgr* GetUndoMgr() override { return this; }

    // Files one titled step that changes no data; with fail set, the step throws when it is
    // undone.
    void Edit(const MQString& title, bool fail = false)
    {
        // Has to be open before the action is set, since an action set outside a group is dropped;
        // its destructor files the step on return.
        MQUndoGroup group(this, title, false);
        // The flag is captured by value because the action runs long after Edit has returned.
        SetUndoGroupAction([fail](MQUndoObject&, MQUndoObject&) {
            if (fail)
                throw std::runtime_error("the page is locked");
        });
    }

    std::shared_ptr<TestText> text = std::make_shared<TestText>();
};

class MQUndoCmdHandlerTest : public ::testing::Test {
protected:
    // A new factory for the test means its list of alerts starts empty.
    MQUndoCmdHandlerTest() : factory(MQTestDialogFactory::Install()) { MQManualPeriodicActionFactory::Install(); }
    ~MQUndoCmdHandlerTest() override { MQDialogFactory::DeleteInstance(); }

    MQTestDialogFactory& factory;
    TestDocument document;
    std::shared_ptr<MQTestUIObject> undoImp = std::make_shared<MQTestUIObject>(MQCommandIDs::kUndo);
    std::shared_ptr<MQTestUIObject> redoImp = std::make_shared<MQTestUIObject>(MQCommandIDs::kRedo);
    MQCommandUIObject undoItem{undoImp};
    MQCommandUIObject redoItem{redoImp};
};

TEST_F(MQUndoCmdHandlerTest, OnlyTheUndoAndRedoTagsAreHandled)
{
    auto other = std::make_shared<MQTestUIObject>(MQCommandIDs::kCopy);
    EXPECT_TRUE(document.UpdateCommand(undoItem));
    EXPECT_TRUE(document.UpdateCommand(redoItem));
    EXPECT_FALSE(document.UpdateCommand(MQCommandUIObject(other)));
    // A refused command must leave the item untouched, not merely return false.
    EXPECT_EQ(other->changes, 0);
}

TEST_F(MQUndoCmdHandlerTest, ItemsFollowTheStacks)
{
    document.UpdateCommand(undoItem);
    document.UpdateCommand(redoItem);
    EXPECT_FALSE(undoImp->enabled);
    EXPECT_EQ(undoImp->title, MQString("Can't Undo"));
    EXPECT_FALSE(redoImp->enabled);
    EXPECT_EQ(redoImp->title, MQString("Can't Redo"));

    document.Edit("Typing");
    document.UpdateCommand(undoItem);
    EXPECT_TRUE(undoImp->enabled);
    EXPECT_EQ(undoImp->title, MQString("Undo Typing"));

    // Both the manager and the handler have an Undo, so the call names the one under test.
    document.MQUndoCmdHandler::Undo();
    document.UpdateCommand(undoItem);
    document.UpdateCommand(redoItem);
    EXPECT_FALSE(undoImp->enabled);
    EXPECT_TRUE(redoImp->enabled);
    EXPECT_EQ(redoImp->title, MQString("Redo Typing"));
    document.MQUndoCmdHandler::Redo();
    EXPECT_EQ(document.GetUndoCount(), 1u);
}

TEST_F(MQUndoCmdHandlerTest, AReadOnlyTextRefusesUndoButNotRedo)
{
    document.Edit("a");
    document.Edit("b");
    // Leaves "a" to undo and "b" to redo, so the refusal below comes from the text and not from an
    // empty stack.
    document.MQUndoCmdHandler::Undo();
    document.text->readOnly = true;
    document.UpdateCommand(undoItem);
    document.UpdateCommand(redoItem);
    EXPECT_FALSE(undoImp->enabled);
    EXPECT_TRUE(redoImp->enabled);

    // Without a text only the stacks count.
    document.text.reset();
    document.UpdateCommand(undoItem);
    EXPECT_TRUE(undoImp->enabled);
}

TEST_F(MQUndoCmdHandlerTest, ADisabledHandlerDisablesBothItems)
{
    document.Edit("a");
    document.MQUndoCmdHandler::Undo();
    // Leaves "b" to undo, so the Undo item would be enabled if the handler were not disabled.
    document.Edit("b");
    document.Disable();
    document.UpdateCommand(undoItem);
    document.UpdateCommand(redoItem);
    EXPECT_FALSE(undoImp->enabled);
    EXPECT_FALSE(redoImp->enabled);
    document.Enable();
    document.UpdateCommand(undoItem);
    EXPECT_TRUE(undoImp->enabled);
}

TEST_F(MQUndoCmdHandlerTest, AFailedUndoIsReportedInAnAlert)
{
    document.Edit("a");
    document.Edit("b", true);
    // The exception does not leave the handler: its text becomes the informative part of the
    // alert.
    document.MQUndoCmdHandler::Undo();
    ASSERT_EQ(factory.alerts.size(), 1u);
    EXPECT_EQ(factory.alerts[0].message, "Can't Undo");
    EXPECT_EQ(factory.alerts[0].informative, "the page is locked");
    EXPECT_EQ(factory.alerts[0].buttonSet, kMQButtonsOK);
    // The step that failed and the one before it are still there.
    EXPECT_EQ(document.GetUndoCount(), 2u);
    EXPECT_FALSE(document.CanRedo());
}

TEST_F(MQUndoCmdHandlerTest, APlatformThatTitlesTheItemsKeepsItsTitles)
{
    // Only the titles belong to the platform here; the handler still sets the enabled state, as
    // the Redo item going from true to false shows.
    struct PlatformTitles : apptest::TestApp {
        bool PlatformTitlesUndoItems() override { return true; }
    } app;
    document.Edit("Typing");
    document.UpdateCommand(undoItem);
    document.UpdateCommand(redoItem);
    EXPECT_TRUE(undoImp->enabled);
    EXPECT_FALSE(redoImp->enabled);
    EXPECT_EQ(undoImp->title, MQString("unset"));
    EXPECT_EQ(redoImp->title, MQString("unset"));
}

} // namespace
