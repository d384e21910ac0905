// The script window's split view: layouts applied and captured, splitting,
// unsplitting, swapping and changing what a pane shows.
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQEditorNotificationNames.h"
#include "Common/Editor/MQSPWindow.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Desktop/Shell/MCPaneView.h"
#include "Desktop/Shell/MCSPSplitView.h"
#include "Desktop/Shell/MCSplitView.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

// Runs the split view on a real Qt splitter with fake panes, so that layouts, sizes and focus can
// be checked without a script document. A layout passes from the window to the split view, which
// asks the factory for panes; the fakes record mode, selection and activations for the tests to
// read back. Which pane is active depends on the keyboard focus, so the fixture shows and
// activates its top window first. Some table-driven tests call TearDown and SetUp themselves to
// start a row with fresh objects.
class FakeDisplayPane : public MQDisplayPane {
public:
    void SetDisplayMode(int mode) override { this->mode = mode; }
    int GetDisplayMode() const override { return mode; }
    std::vector<MQRange> GetSelectionRanges() const override { return ranges; }
    void SetSelectionRanges(const std::vector<MQRange>& r) override { ranges = r; }
    // A count and not a flag, so that a test can show one further call after the layout has
    // already made some.
    void Activate() override { ++activations; }

    int mode = 0;
    int activations = 0;
    std::vector<MQRange> ranges;
};

class FakePaneView : public MCPaneView {
public:
    // The base is initialised first, while pane still owns the object; the move into mPane comes
    // after. Moving the owner leaves the object where it is, so the raw pointer given to the base
    // stays good.
    FakePaneView(std::uint16_t type, std::unique_ptr<FakeDisplayPane> pane)
        : MCPaneView(type, MakeWidget(), pane.get()), mPane(std::move(pane))
    {
    }
    FakeDisplayPane& Pane() { return *mPane; }

private:
    // Static because it runs for the base's initialiser, before this object's own members exist.
    static QWidget* MakeWidget()
    {
        auto* widget = new QWidget;
        // Without a focus policy the pane could not count as active. The 10 by 10 minimum is the
        // floor that the size tests reckon with.
        widget->setFocusPolicy(Qt::StrongFocus);
        widget->setMinimumSize(10, 10);
        return widget;
    }
    std::unique_ptr<FakeDisplayPane> mPane;
};

// Script, index card and outline panes; no beat board.
class FakeFactory : public MCPaneViewFactory {
public:
    std::unique_ptr<MCPaneView> CreatePaneView(std::uint16_t type, MCSplitView&) override
    {
        // Null tells the split view that the type cannot be shown. Type 6, the board in the
        // layouts below, ends here, as do 2 and 7.
        if (type != 1 && type != 3 && type != 5)
            return nullptr;
        // Counted only after the type is accepted, so the tests can tell a reused pane from a new
        // one.
        ++made[type];
        return std::make_unique<FakePaneView>(type, std::make_unique<FakeDisplayPane>());
    }
    std::map<int, int> made;
};

class TestWindow : public MQSPWindow {
public:
    explicit TestWindow(MQSplitView* splitView) { SetSplitView(splitView); }
    MQDocument* GetDocument() const override { return nullptr; }
    MQScript* GetScript() const override { return nullptr; }
    // Differs from the fake pane's starting mode of 0, so a pane found in mode 2 was given that
    // mode and did not just keep its default.
    std::int32_t GetScriptDisplayMode() const override { return 2; }
};

class Counter : public MQObserver {
public:
    void Notify(const MQNotification& n) override { ++counts[n.GetName().str()]; }
    // Reading a name that was never posted gives 0 through operator[], so the tests need not look
    // for it first.
    std::map<std::string, int> counts;
};

class SplitViewTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        // The factory lives as long as the fixture, while SetUp can run several times in one test;
        // without this the counts would add up over the rows.
        factory.made.clear();
        mTop.resize(800, 600);
        // Owned by its Qt parent mTop, so TearDown lets go only of the window and the split view.
        splitter = new MCSPSplitView(&mTop);
        splitter->setGeometry(0, 0, 800, 600);
        new QWidget(splitter); // a designer's placeholder
        splitView = std::make_unique<MCSplitView>(splitter, &factory);
        window = std::make_unique<TestWindow>(splitView.get());
        mTop.show();
        // Qt gives the keyboard focus to a widget only inside the active window.
        QApplication::setActiveWindow(&mTop);
        for (const char* name : {MQNotificationNames::kSwitchPanelType, MQNotificationNames::kPaneActivated})
            MQNotificationCenter::GetInstance().AddObserver(&counter, name);
    }
    void TearDown() override
    {
        // The window goes first because it was handed a raw pointer to the split view.
        window.reset();
        splitView.reset();
        DesktopUser::TearDown();
    }
    FakePaneView& Pane(int number)
    {
        // Any number but 2 means the first pane. The result is dereferenced unchecked, so 2 may be
        // asked for only while the view is split. Ask again after a swap or a change of type, as
        // another view may then stand behind the number.
        return *dynamic_cast<FakePaneView*>(number == 2 ? splitView->GetSecondPane() : splitView->GetFirstPane());
    }

    FakeFactory factory;
    MCSPSplitView* splitter = nullptr;
    std::unique_ptr<MCSplitView> splitView;
    std::unique_ptr<TestWindow> window;
    Counter counter;

private:
    QWidget mTop;
};

TEST_F(SplitViewTest, ASideBySideLayoutIsAppliedAndCapturedAgain)
{
    EXPECT_EQ(splitter->count(), 0) << "the placeholder goes";
    // The arguments are divider, split mode, first and second pane type, active pane, first and
    // second pane mode. Here that is 300 pixels, mode 2 (side by side), two script panes, pane 1
    // active, modes 0 and 2.
    window->ApplySplitViewState(MQSplitViewState(300, 2, 1, 1, 1, 0, 2));
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitView->GetSplitMode(), 2);
    EXPECT_EQ(splitView->GetDividerPosition(), 300);
    EXPECT_EQ(splitView->GetDividerLimit(), 293);
    EXPECT_EQ(Pane(1).Pane().mode, 0);
    EXPECT_EQ(Pane(2).Pane().mode, 2);
    EXPECT_EQ(splitView->GetActivePaneNumber(), 1);
    EXPECT_EQ(splitView->GetActivePane(), splitView->GetFirstPane());
    EXPECT_EQ(splitter->widget(0), Pane(1).GetWidget());

    const MQSplitViewState captured = splitView->CaptureState();
    EXPECT_EQ(captured.GetStreamTag(), 0u);
    EXPECT_EQ(captured.GetDividerPosition(), 300);
    EXPECT_EQ(captured.GetSplitMode(), 2);
    EXPECT_EQ(captured.GetFirstPaneType(), 1);
    EXPECT_EQ(captured.GetSecondPaneType(), 1);
    EXPECT_EQ(captured.GetFirstPaneMode(), 0);
    EXPECT_EQ(captured.GetSecondPaneMode(), 2);
    EXPECT_EQ(captured.GetActivePane(), 1);
    EXPECT_TRUE(captured.IsValid());

    // Applied over the first layout with no reset between, so the orientation, second type, modes
    // and active pane all have to change in place. In split mode 1 the panes are stacked and the
    // 120 is a height.
    MQSplitViewState stacked(120, 1, 1, 3, 2, 1, 4);
    stacked.SetCommandsDisabled(true);
    window->ApplySplitViewState(stacked);
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_EQ(splitView->GetDividerPosition(), 120);
    EXPECT_EQ(Pane(2).GetPaneType(), 3);
    EXPECT_EQ(Pane(2).Pane().mode, 4);
    EXPECT_EQ(Pane(1).Pane().mode, 1);
    EXPECT_EQ(splitView->GetActivePaneNumber(), 2);
    EXPECT_TRUE(splitView->AreCommandsDisabled());
}

TEST_F(SplitViewTest, AnUnusableLayoutGivesOneScriptPane)
{
    struct Case {
        const char* name;
        MQSplitViewState state;
    };
    // The board has to stay the last row: the mode check after the loop reads the pane that this
    // row leaves.
    const Case cases[] = {
        {"empty", MQSplitViewState()},
        {"second pane without a split", MQSplitViewState(0, 0, 1, 3, 1, 0, 3)},
        {"second pane active while unsplit", MQSplitViewState(0, 0, 1, 0, 2, 0, 0)},
        {"unknown first pane", MQSplitViewState(0, 0, 7, 0, 1, 0, 0)},
        // Valid, but no board can be shown yet: the script takes its place.
        {"beat board", MQSplitViewState(0, 0, 6, 0, 1, 6, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each row first takes that fixture
        // down. The framework's own final TearDown matches the last SetUp.
        TearDown();
        SetUp();
        window->ApplySplitViewState(c.state);
        ASSERT_EQ(splitter->count(), 1);
        EXPECT_FALSE(splitView->IsSplit());
        EXPECT_EQ(Pane(1).GetPaneType(), 1);
        EXPECT_EQ(splitView->GetSecondPane(), nullptr);
    }
    // The layout carried mode 6 for the board. The script pane that replaces it must not take that
    // over, and shows 0.
    EXPECT_EQ(Pane(1).Pane().mode, 0) << "the board's layout keeps no script mode";

    TearDown();
    SetUp();
    window->ApplySplitViewState(MQSplitViewState());
    EXPECT_EQ(Pane(1).Pane().mode, 2) << "the script text's own mode";

    // A board beside the script comes back as a second script pane.
    window->ApplySplitViewState(MQSplitViewState(200, 1, 1, 6, 2, 0, 6));
    // Only the board's type is replaced here; the split itself is kept, unlike the rows above that
    // end with one pane.
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(Pane(2).GetPaneType(), 1);
}

TEST_F(SplitViewTest, SplittingPutsTheDividerWhereItIsAsked)
{
    struct Case {
        const char* name;
        bool vertically;
        std::int16_t position;
        int divider;
    };
    // Zero asks for the middle (800 / 2 = 400, 600 / 2 = 300), a negative position counts back
    // from the far end (800 - 100 = 700), and a positive one is taken as it stands. The handle's
    // width is not taken off.
    const Case cases[] = {
        {"half the width", true, 0, 400},
        {"half the height", false, 0, 300},
        {"from the far end", true, -100, 700},
        {"as given", false, 250, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        window->ResetSplitView();
        // A new fake pane starts with no ranges, so finding this one in the second pane proves
        // that it was copied.
        Pane(1).Pane().ranges = {MQRange(4, 9)};
        ASSERT_EQ(c.vertically ? splitView->SplitVertically(c.position) : splitView->SplitHorizontally(c.position), 1);
        EXPECT_EQ(splitView->GetDividerPosition(), c.divider);
        EXPECT_EQ(splitView->GetSplitMode(), c.vertically ? 2 : 1);
        EXPECT_EQ(Pane(2).GetPaneType(), 1);
        EXPECT_EQ(Pane(2).Pane().mode, 2) << "the new pane shows the first pane's mode";
        EXPECT_EQ(Pane(2).Pane().ranges, Pane(1).Pane().ranges) << "and reads where it reads";
        EXPECT_EQ(splitView->GetActivePaneNumber(), 1);
    }

    // Turning a split round puts the divider back in the middle.
    splitView->SetSplitMode(2);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitView->GetDividerPosition(), 400);
    // SetUp cleared the counts for the last row, so the two are its first pane and the one its
    // split added.
    EXPECT_EQ(factory.made[1], 2) << "no pane is made for it";
}

// A layout whose divider lies past the window (kept for a larger one)
// splits the window between the panes, each side by side and one over
// the other; one that fits keeps its place, however near the end.
TEST_F(SplitViewTest, ADividerPastTheWindowSharesTheWindowBetweenThePanes)
{
    // The handle's width depends on the style, so the expected positions are worked out from it.
    const int handle = splitter->handleWidth();
    struct Case {
        const char* name;
        std::uint16_t mode;
        std::int16_t stored;
        int divider;
    };
    // With a handle of 4, for example, sharing puts the divider at 796 / 2 = 398. A stored 796
    // would leave the second pane nothing and is shared too, while 786 leaves it 10 pixels, just
    // its minimum, and is kept.
    const Case cases[] = {
        {"side by side, past the width", 2, 1400, (800 - handle) / 2},
        {"one over the other, past the height", 1, 900, (600 - handle) / 2},
        {"side by side, no room for the second pane", 2, std::int16_t(800 - handle), (800 - handle) / 2},
        {"side by side, near the end", 2, std::int16_t(800 - handle - 10), 800 - handle - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ApplySplitViewState(MQSplitViewState(c.stored, c.mode, 1, 1, 1, 0, 2));
        ASSERT_EQ(splitter->count(), 2);
        EXPECT_EQ(splitView->GetDividerPosition(), c.divider);
        const QList<int> sizes = splitter->sizes();
        // The two sizes and the handle have to fill the window exactly; a larger sum would mean
        // that a pane runs past its edge.
        EXPECT_EQ(sizes.front() + sizes.back() + handle, c.mode == 2 ? 800 : 600);
        window->ResetSplitView();
    }
}

// Two panes ask no more room along the split than the larger one alone, so
// that a split never makes the window grow; across the split and once
// unsplit each pane has its own minimum.
TEST_F(SplitViewTest, TwoPanesNeedNoMoreRoomThanOne)
{
    window->ResetSplitView();
    QWidget* first = Pane(1).GetWidget();
    first->setMinimumSize(300, 200);
    const QSize alone = splitter->minimumSizeHint();
    ASSERT_EQ(alone, QSize(300, 200));
    const int handle = splitter->handleWidth();

    ASSERT_EQ(splitView->SplitVertically(0), 1);
    EXPECT_LE(splitter->minimumSizeHint().width(), 300);
    EXPECT_EQ(splitter->minimumSizeHint().height(), 200);
    // Each pane may ask for at most half of what the handle leaves of the larger minimum. With a
    // handle of 4 the first asks (300 - 4) / 2 = 148, and the whole needs 148 + 4 + 10 = 162, well
    // within 300.
    EXPECT_EQ(first->minimumSize(), QSize((300 - handle) / 2, 200));
    EXPECT_EQ(Pane(2).GetWidget()->minimumSize(), QSize(10, 10)) << "a pane smaller than its share keeps its own";

    // Turned round, the width is the pane's own again and the height shared.
    splitView->SetSplitMode(1);
    // The split has overwritten the widget's own minimum by now, so the 300 has to come from a
    // remembered value and not from the widget.
    EXPECT_EQ(first->minimumSize(), QSize(300, (200 - handle) / 2));
    EXPECT_LE(splitter->minimumSizeHint().height(), 200);
    // A new kind of second pane shares the room too.
    ASSERT_EQ(splitView->SetPaneType(2, 3, 0), 1);
    EXPECT_EQ(first->minimumSize(), QSize(300, (200 - handle) / 2));
    EXPECT_LE(splitter->minimumSizeHint().height(), 200);

    // Unsplitting closes the pane that is not active. The first one has to be active here, or the
    // widget read below would be deleted.
    splitView->ActivatePane(splitView->GetFirstPane());
    splitView->SetSplitMode(0);
    ASSERT_EQ(splitter->count(), 1);
    EXPECT_EQ(first->minimumSize(), QSize(300, 200));
    EXPECT_EQ(splitter->minimumSizeHint(), alone);
}

TEST_F(SplitViewTest, ASameTypeOnlyChangesTheMode)
{
    window->ResetSplitView();
    const QWidget* widget = Pane(1).GetWidget();
    // Setting up the first pane may post notifications of its own; only those from here on are to
    // count.
    counter.counts.clear();
    // The result is 1 only when a new pane takes the place of the old one. Both a mere change of
    // mode and a refused type give 0.
    EXPECT_EQ(splitView->SetPaneType(1, 1, 1), 0);
    EXPECT_EQ(Pane(1).GetWidget(), widget);
    EXPECT_EQ(Pane(1).Pane().mode, 1);
    EXPECT_EQ(counter.counts[MQNotificationNames::kSwitchPanelType], 0);
    EXPECT_EQ(factory.made[1], 1);

    EXPECT_EQ(splitView->SetPaneType(1, 5, 5), 1);
    EXPECT_EQ(Pane(1).GetPaneType(), 5);
    EXPECT_EQ(Pane(1).Pane().mode, 5);
    EXPECT_EQ(splitter->count(), 1);
    EXPECT_EQ(counter.counts[MQNotificationNames::kSwitchPanelType], 1);

    EXPECT_EQ(splitView->SetPaneType(1, 6, 6), 0) << "no view for the board yet";
    EXPECT_EQ(splitView->SetPaneType(1, 2, 0), 0);
    // A refused type leaves the old pane standing, so that pane may be given up only once its
    // replacement has been made.
    EXPECT_EQ(Pane(1).GetPaneType(), 5);
}

TEST_F(SplitViewTest, UnsplittingClosesThePaneWithoutTheFocus)
{
    window->ApplySplitViewState(MQSplitViewState(300, 2, 1, 3, 2, 0, 3));
    ASSERT_EQ(splitView->GetActivePaneNumber(), 2);
    // A QPointer turns null when its widget is deleted. No events are processed before the check,
    // so the deletion has to happen within SetSplitMode itself.
    QPointer<QWidget> first = Pane(1).GetWidget();
    MQView* second = splitView->GetSecondPane();
    splitView->SetSplitMode(0);
    EXPECT_TRUE(first.isNull()) << "the first pane's view is deleted";
    // The surviving view is moved up to first place and not made again, so the pointer taken
    // before still matches.
    EXPECT_EQ(splitView->GetFirstPane(), second);
    EXPECT_EQ(splitView->GetSecondPane(), nullptr);
    EXPECT_EQ(splitter->count(), 1);
    EXPECT_EQ(splitView->GetDividerPosition(), 0);

    window->ApplySplitViewState(MQSplitViewState(300, 1, 1, 1, 1, 0, 1));
    QPointer<QWidget> secondWidget = Pane(2).GetWidget();
    // Applying the layout may already have activated the pane, so the test compares with the count
    // just before unsplitting.
    const int activations = Pane(1).Pane().activations;
    splitView->SetSplitMode(0);
    EXPECT_TRUE(secondWidget.isNull());
    EXPECT_EQ(Pane(1).Pane().activations, activations + 1) << "the remaining script pane takes its text back";
}

TEST_F(SplitViewTest, SwappingTwiceGivesTheFirstOrderBack)
{
    window->ApplySplitViewState(MQSplitViewState(300, 2, 1, 5, 1, 2, 5));
    MQView* first = splitView->GetFirstPane();
    MQView* second = splitView->GetSecondPane();
    splitView->SwapPanes();
    EXPECT_EQ(splitView->GetFirstPane(), second);
    // The order of the widgets in the splitter has to change along with the pane numbers, or the
    // numbers would name the wrong side of the screen.
    EXPECT_EQ(splitter->widget(0), Pane(1).GetWidget());
    EXPECT_EQ(splitView->GetActivePane(), first) << "the active pane stays active";
    splitView->SwapPanes();
    EXPECT_EQ(splitView->GetFirstPane(), first);
    EXPECT_EQ(splitView->GetSecondPane(), second);
    EXPECT_EQ(splitter->widget(1), Pane(2).GetWidget());
}

TEST_F(SplitViewTest, WithoutTheFocusTheFirstPaneCounts)
{
    // The layout makes pane 2 active, so the 1 expected below cannot be left over from it.
    window->ApplySplitViewState(MQSplitViewState(300, 2, 1, 1, 2, 0, 0));
    QWidget elsewhere;
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    EXPECT_EQ(splitView->GetActivePaneNumber(), 1);
    // Without the focus the number falls back to 1 but the pane is null, so a caller cannot take a
    // valid number to mean that there is an active view.
    EXPECT_EQ(splitView->GetActivePane(), nullptr);
    EXPECT_EQ(splitView->ActivatePane(nullptr), 0);
}

} // namespace
