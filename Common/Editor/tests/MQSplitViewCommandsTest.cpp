// The display-mode commands of a script pane and the split view's commands
// on a split view without a window: pane types as undo steps, splits that
// empty the undo history, swap, the disabled flag and locked pages.
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQScriptPaneCommandFactory.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQSplitViewCommandFactory.h"
#include "Common/Editor/MQView.h"
#include "Common/Editor/tests/ScriptDisplayTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Item {
    bool handled;
    bool enabled;
    bool checked;
};

// The command is asked directly, without going through a pane or window. The result is copied out
// of imp before item leaves scope at the return, since imp is handed to item and never deleted
// here.
Item UpdateItem(const MQCommand& command)
{
    auto* imp = new MQTestUIObject(0);
    const MQCommandUIObject item(imp);
    const bool handled = command.Update(item);
    return {handled, imp->enabled, imp->checked};
}

// The front window shows the display.
class FrontDisplay : public MQDisplayMgr {
public:
    // Every display query answers from the one pointer, so setting it to null makes all of them
    // agree that no script is in front.
    MQDisplayPane* GetActiveDisplayPane() const override { return display; }
    MQTextDisplay* GetActiveTextDisplay() const override { return display; }
    MQTelaDocument* GetFrontDocument() const override { return nullptr; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return display != nullptr; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return display; }
    void Subscribe(MQNotificationCenter&) override {}
    // Not owned. It has to be cleared, or the manager deleted, before the fixture's display goes
    // away.
    MQTextDisplay* display = nullptr;
};

class FakePane : public MQView {
public:
    FakePane(std::uint16_t t, std::int32_t m) : type(t), mode(m) {}
    std::uint16_t GetPaneType() const override { return type; }
    MQDisplayPane* GetDisplayPane() const override { return nullptr; }
    std::int32_t GetPaneMode() const override { return mode; }
    bool Activate() override { return true; }
    bool IsActive() const override { return active; }
    void Hide() override {}
    std::uint16_t type;
    std::int32_t mode;
    bool active = false;
};

// Panes as pairs of type and mode; the first is active unless told.
class FakeSplitView : public MQSplitView {
public:
    FakeSplitView() { first = std::make_unique<FakePane>(1, 0); }
    MQView* GetFirstPane() const override { return first.get(); }
    MQView* GetSecondPane() const override { return second.get(); }
    MQView* GetActivePane() const override
    {
        // The second pane counts as active when its flag is set; otherwise the first is returned
        // without looking at its flag. That can be null once a test has reset the first pane.
        if (second && second->active)
            return second.get();
        return first.get();
    }
    int ActivatePane(MQView*) override { return 0; }
    int GetActivePaneNumber() const override { return second && second->active ? 2 : 1; }
    int SetPaneType(int number, std::uint16_t type, std::int32_t mode) override
    {
        // Any number other than 2 means the first pane. The pane is changed in place, so pointers
        // to it stay valid, and a missing pane gives 0 and changes nothing.
        FakePane* pane = number == 2 ? second.get() : first.get();
        if (pane == nullptr)
            return 0;
        pane->type = type;
        pane->mode = mode;
        return 1;
    }
    std::uint16_t GetSplitMode() const override { return splitMode; }
    std::uint16_t SetSplitMode(std::uint16_t mode) override
    {
        splitMode = mode;
        // Leaving the split destroys the second pane. Going from one split mode to another keeps
        // the existing one, so its type and mode survive; a new pane starts with type 3, mode 3
        // and inactive.
        if (mode == 0)
            second.reset();
        else if (!second)
            second = std::make_unique<FakePane>(3, 3);
        return mode;
    }
    void SwapPanes() override
    {
        // Exchanges the owning pointers, so the pane objects move with their type, mode and active
        // flag. Without a second pane this would leave the first one null.
        std::swap(first, second);
        ++swaps;
    }
    std::int16_t GetDividerPosition() const override { return 0; }
    std::int16_t GetDividerLimit() const override { return 0; }

    std::unique_ptr<FakePane> first;
    std::unique_ptr<FakePane> second;
    std::uint16_t splitMode = 0;
    int swaps = 0;
};

class SplitViewCommandsTest : public EditorTest {
public:
    // The base fixture and the script come first, because the front display takes the raw pointer
    // of the display they leave in place.
    void SetUp() override
    {
        EditorTest::SetUp();
        Script({{"Action", "The door opens."}});
        auto front = std::make_unique<FrontDisplay>();
        front->display = display.get();
        MQDisplayMgr::SetInstance(std::move(front));
    }
    void TearDown() override
    {
        // The manager goes before the base fixture, as it still points at the display that the
        // base fixture looks after.
        MQDisplayMgr::DeleteInstance();
        EditorTest::TearDown();
    }
    MQCommand Make(MQCommandID id) { return factory.MakeCommand(id, view); }
    // A step the script's history can take back.
    void TypeSomething()
    {
        // Places the caret at the very start and sends one key through the display, so the edit is
        // recorded like real typing.
        Select(0, 0);
        MQKeyEvent key = Char('x');
        display->DispatchKeyEvent(key);
    }

    FakeSplitView view;
    MQSplitViewCommandFactory factory;
};

TEST_F(SplitViewCommandsTest, EachNumberShowsItsPaneTypeAndMode)
{
    struct Case {
        MQCommandID command;
        std::uint16_t type;
        std::int32_t mode;
    };
    // The fixture's pane starts as type 1, mode 0, so the first row asks for what is already shown
    // and must still succeed. From 7103 to 1703 the type stays 3 and just the mode moves from 3 to
    // 4, which shows that the mode counts too.
    const std::vector<Case> cases{
        {7102, 1, 0}, {50308, 1, 1}, {50309, 1, 2}, {7101, 6, 6}, {7103, 3, 3}, {1703, 3, 4}, {1705, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const MQCommand command = Make(c.command);
        ASSERT_FALSE(command.IsEmpty());
        EXPECT_TRUE(command.Execute());
        EXPECT_EQ(view.first->type, c.type);
        EXPECT_EQ(view.first->mode, c.mode);
        // Asked after Execute, so the check mark has to follow the pane's new type and mode.
        const Item item = UpdateItem(command);
        EXPECT_TRUE(item.handled);
        EXPECT_TRUE(item.enabled);
        EXPECT_TRUE(item.checked);
    }
    // A number the factory does not know gives an empty command instead of one that fails when
    // run.
    EXPECT_TRUE(Make(12).IsEmpty());
    EXPECT_TRUE(Make(16).IsEmpty());
}

TEST_F(SplitViewCommandsTest, APaneTypeChangeIsOneUndoStepBothWays)
{
    NotificationLog log{MQNotificationNames::kSplitViewChanged};
    // Counted relative to the start, so steps left by the fixture's setup do not matter.
    const std::uint32_t steps = undo.GetUndoCount();
    EXPECT_TRUE(Make(7103).Execute());
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    EXPECT_EQ(log.Count(MQNotificationNames::kSplitViewChanged, &view), 1);

    // The same type and mode again is no step.
    EXPECT_TRUE(Make(7103).Execute());
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);

    undo.Undo();
    EXPECT_EQ(view.first->type, 1);
    EXPECT_EQ(view.first->mode, 0);
    undo.Redo();
    EXPECT_EQ(view.first->type, 3);
    EXPECT_EQ(view.first->mode, 3);
    // One notification each for the change, its undo and its redo. The repeated command in between
    // added none.
    EXPECT_EQ(log.Count(MQNotificationNames::kSplitViewChanged, &view), 3);

    // In the second pane when that one is active.
    view.SetSplitMode(1);
    // SetSplitMode creates the second pane inactive, so without this flag the command would go to
    // the first pane.
    view.second->active = true;
    EXPECT_TRUE(Make(1705).Execute());
    EXPECT_EQ(view.second->type, 5);
    EXPECT_EQ(view.first->type, 3);
    undo.Undo();
    // Back to the type the new pane was created with, which shows that the step remembers which
    // pane it changed.
    EXPECT_EQ(view.second->type, 3);
}

TEST_F(SplitViewCommandsTest, AChangeViewStepIsDroppedWhileAnotherDocumentIsInFront)
{
    const std::uint32_t steps = undo.GetUndoCount();
    EXPECT_TRUE(Make(7103).Execute());
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Change View");
    auto& front = static_cast<FrontDisplay&>(*MQDisplayMgr::GetInstance());
    // From here the manager reports no active display, which is how the step finds that its script
    // is not in front.
    front.display = nullptr;
    undo.Undo();
    // The step is gone from both histories and the view is as it was.
    EXPECT_EQ(undo.GetUndoCount(), steps);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(view.first->type, 3);

    // With the display in front again a new step works normally: 7102 takes the pane from type 3
    // to 1, undo brings back 3, and the step moves to the redo side.
    front.display = display.get();
    EXPECT_TRUE(Make(7102).Execute());
    undo.Undo();
    EXPECT_EQ(view.first->type, 3);
    EXPECT_EQ(undo.GetRedoTitle().str(), "Redo Change View");
}

TEST_F(SplitViewCommandsTest, ASplitChangeEmptiesTheUndoHistory)
{
    TypeSomething();
    // Without something to undo, the later check for an empty history would pass for no reason.
    ASSERT_TRUE(undo.CanUndo());
    const MQCommand split = Make(50305);
    EXPECT_TRUE(UpdateItem(split).enabled);
    EXPECT_FALSE(UpdateItem(split).checked);
    EXPECT_TRUE(split.Execute());
    EXPECT_EQ(view.GetSplitMode(), 2);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_TRUE(UpdateItem(Make(50305)).checked);

    // The mode it is in already changes nothing.
    TypeSomething();
    // The view is already in mode 2, so the command succeeds without touching the split, and the
    // typing from the line above stays undoable.
    EXPECT_TRUE(Make(50305).Execute());
    EXPECT_TRUE(undo.CanUndo());

    EXPECT_TRUE(UpdateItem(Make(50307)).enabled);
    EXPECT_TRUE(Make(50307).Execute());
    EXPECT_EQ(view.swaps, 1);
    // Closing the split takes away the second pane, so swapping has nothing to work on and its
    // item must go off.
    EXPECT_TRUE(Make(50306).Execute());
    EXPECT_FALSE(view.IsSplit());
    EXPECT_FALSE(UpdateItem(Make(50307)).enabled);
}

TEST_F(SplitViewCommandsTest, DisabledCommandsAndLockedPagesTurnItemsOff)
{
    Text().GetLockedPageMgr().LockPages();
    // Locked pages turn off 50308, which stands for type 1 with mode 1, while 50309, the same type
    // with mode 2, stays available.
    EXPECT_FALSE(UpdateItem(Make(50308)).enabled);
    EXPECT_TRUE(UpdateItem(Make(50309)).enabled);

    // The flag overrides the state of each command: 50309 was on a moment ago with locked pages
    // and must now be off as well.
    view.SetCommandsDisabled(true);
    for (MQCommandID id : {7102, 50309, 7101, 7103, 50304, 50306, 50307}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(UpdateItem(Make(id)).enabled);
    }
}

TEST_F(SplitViewCommandsTest, WithoutAnActivePaneTheTypeCommandsAreNotHandled)
{
    view.first.reset();
    // Not handled differs from disabled: Update returns false, so the item is left for someone
    // else to answer, and Execute reports failure as well.
    const MQCommand command = Make(7102);
    EXPECT_FALSE(command.Execute());
    EXPECT_FALSE(UpdateItem(command).handled);
}

// A script pane's own display-mode commands, on a text laid out on pages
// and seen through a view shorter than the text.
class DisplayModeCommandTest : public PagedDisplayTest {
public:
    void SetUp() override
    {
        PagedDisplayTest::SetUp();
        std::string many;
        for (int i = 0; i < 400; ++i)
            many += "Line of a long text that goes on.\r";
        // Each line is 33 characters plus the return, 34 in all, so the text has 400 * 34 = 13600
        // characters. The caret test relies on this length for its offset.
        ShowPaged(many);
        pane->surface = MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 800, 600), MQPoint(0, 0)));
        pane->BindPaintSurface();
        pane->SetCommandFactory(std::make_unique<MQScriptPaneCommandFactory>());
        // Both tests start from page view; the factory is set before either of them runs a
        // command.
        pane->SetDisplayMode(MQScriptDisplay::kPageView);
    }
};

TEST_F(DisplayModeCommandTest, PageToSpeedKeepsTheCaretsHeightInTheView)
{
    NotificationLog log{MQNotificationNames::kChangeDisplayMode};
    // Offset 10205, five characters into the line with index 300, far enough down that the view
    // has to scroll to reach it.
    const std::int32_t at = 300 * 34 + 5;
    pane->SetSelection(MQRangeSpec(at, at), false);
    pane->ScrollToRange(1, MQSelectionRangeSpec());
    const std::int32_t before = pane->GetCaretOffsetFromTop();
    // The caret must be inside the 600 high view before the switch, or keeping its height would
    // mean nothing.
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 600);

    EXPECT_TRUE(pane->RunCommand(MQCommandIDs::kSpeedView));
    EXPECT_EQ(pane->GetDisplayMode(), MQScriptDisplay::kSpeedView);
    // The two modes lay the text out differently, so the caret's height is allowed to differ by up
    // to 2.
    EXPECT_NEAR(pane->GetCaretOffsetFromTop(), before, 2);
    EXPECT_EQ(log.Count(MQNotificationNames::kChangeDisplayMode, static_cast<MQDisplayPane*>(pane.get())), 1);
    EXPECT_GE(pane->redraws, 1);

    // The mode it shows already: nothing happens.
    EXPECT_TRUE(pane->RunCommand(MQCommandIDs::kSpeedView));
    // Counts every logged post, so the repeated command is shown to have sent no second
    // notification.
    EXPECT_EQ(log.posted.size(), 1U);
}

TEST_F(DisplayModeCommandTest, ItemsAreCheckedForTheModeShown)
{
    const auto item = [this](MQCommandID id) {
        auto* imp = new MQTestUIObject(id);
        const MQCommandUIObject ui(imp);
        EXPECT_TRUE(pane->UpdateCommand(ui));
        // The pair holds enabled, then checked, copied while ui is still in scope.
        return std::make_pair(imp->enabled, imp->checked);
    };
    EXPECT_EQ(item(MQCommandIDs::kPageView), std::make_pair(true, true));
    EXPECT_EQ(item(MQCommandIDs::kSpeedView), std::make_pair(true, false));
    EXPECT_EQ(item(MQCommandIDs::kNormalView), std::make_pair(true, false));
    // The beat board is the split view's, not a mode of this pane.
    auto* imp = new MQTestUIObject(MQCommandIDs::kBeatBoardView);
    EXPECT_FALSE(pane->UpdateCommand(MQCommandUIObject(imp)));

    // With this factory the item of the current mode keeps its check mark but is turned off.
    // RunCommand still returns true, so the command counts as handled although the pane stays in
    // page view.
    pane->SetCommandFactory(std::make_unique<MQSecureScriptPaneCommandFactory>());
    EXPECT_EQ(item(MQCommandIDs::kPageView), std::make_pair(false, true));
    EXPECT_TRUE(pane->RunCommand(MQCommandIDs::kSpeedView));
    EXPECT_EQ(pane->GetDisplayMode(), MQScriptDisplay::kPageView);
}

} // namespace
