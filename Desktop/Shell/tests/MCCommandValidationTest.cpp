// Command validation: the command UI objects, the one validation road with
// the collaboration block, the coalesced pass, running commands by id and
// the menus shared by every window.
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCCommandUIObjects.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// Enables what it is told to, counts what it is asked.
class TableUpdater : public MCCommandUpdater {
public:
    // The tag is recorded before the lookup, so asked also lists commands this updater declines.
    // False means nobody answered here and leaves the item untouched; a command answered with
    // "disabled" still returns true.
    bool UpdateCommand(const MQCommandUIObject& item) override
    {
        asked.push_back(item.GetTag());
        if (!answers.contains(item.GetTag()))
            return false;
        item.SetEnabled(answers[item.GetTag()]);
        // A tag missing from checked gets no SetChecked call at all, so the item's earlier check
        // state stays rather than being cleared.
        if (checked.contains(item.GetTag()))
            item.SetChecked(true);
        return true;
    }
    void CommandWasValidated() override { ++blocked; }

    // Three cases: true enables, false disables, and a missing tag means the command is not
    // answered.
    std::map<MQCommandID, bool> answers;
    std::set<MQCommandID> checked;
    std::vector<MQCommandID> asked;
    int blocked = 0;
};

// A shared document where this user lacks control. With it installed, the test below expects 2600
// to be blocked while 1800 still goes through.
class BlockingCollab : public MQCollabFactory {
public:
    MQCollabController* GetController() override { return nullptr; }
    bool IsSharedDocument(const MQDocument*) override { return true; }
    bool HasControl() override { return false; }
};

// A widget that answers for commands, as a text view or pane does.
class UpdaterWidget : public QWidget, public MCCommandUpdater {
public:
    using QWidget::QWidget;
    // Declines whatever it is asked, so the chain test can compare updaters by pointer without one
    // of them changing an item.
    bool UpdateCommand(const MQCommandUIObject&) override { return false; }
};

// The parent owns the action, so the tests let a local QObject or its like clean up and never
// delete the result.
QAction* Tagged(QObject* parent, MQCommandID tag, const QString& title = QStringLiteral("item"))
{
    auto* action = new QAction(title, parent);
    MCSetTag(action, tag);
    return action;
}

using CommandValidationTest = shelltest::DesktopUser;

TEST_F(CommandValidationTest, AMenuItemShowsItsTitleWithoutMnemonicsAndOnlyAnswersEnabled)
{
    QObject owner;
    QAction* item = Tagged(&owner, 1441);
    // Starts disabled so that an enabled answer written straight to the action would show up
    // below; the answer must land in the bool alone.
    item->setEnabled(false);
    bool enabled = false;
    MQCommandUIObject wrapper(new MCMenuCommandUIObject(item, &enabled));
    wrapper.SetTitle("Hide Story &Map");
    EXPECT_EQ(item->text(), QStringLiteral("Hide Story Map"));
    wrapper.SetEnabled(true);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(item->isEnabled()) << "validation applies the answer";
    wrapper.SetSelected(true);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(wrapper.GetTag(), 1441);
    EXPECT_FALSE(wrapper.IsToolbarItem());

    // The empty object has no item behind it: its tag is 0 and its title empty, yet the enabled
    // answer still comes through.
    bool empty = false;
    MQCommandUIObject other(new MCEmptyCommandUIObject(&empty));
    other.SetEnabled(true);
    EXPECT_TRUE(empty);
    EXPECT_EQ(other.GetTag(), 0);
    EXPECT_EQ(other.GetTitle(), MQString());
}

TEST_F(CommandValidationTest, AToolbarItemShowsItsCheckThroughItsImageAndPressedLookOnlyWhileEnabled)
{
    struct Case {
        const char* name;
        const char* image;
        bool enabled;
        bool checked;
        const char* after;
        bool pressedBefore;
        bool pressedAfter;
    };
    // In the first row an enabled item showing PageView is checked, so the image becomes
    // PageViewSelected and the button looks pressed. The third row makes sure the Selected ending
    // is not added twice. In the last two rows the item is disabled, so image and pressed look
    // stay as they were, even where they disagree with the check.
    const Case cases[] = {
        {"checked", "PageView", true, true, "PageViewSelected", false, true},
        {"unchecked", "PageViewSelected", true, false, "PageView", true, false},
        {"checked again", "PageViewSelected", true, true, "PageViewSelected", true, true},
        {"unchecked plain", "PageView", true, false, "PageView", false, false},
        {"disabled, checked", "PageView", false, true, "PageView", false, false},
        {"disabled, unchecked", "PageViewSelected", false, false, "PageViewSelected", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QObject owner;
        QAction* item = Tagged(&owner, 7102);
        MCSetToolbarImageName(item, QString::fromLatin1(c.image));
        item->setCheckable(c.pressedBefore);
        item->setChecked(c.pressedBefore);
        bool enabled = false;
        MQCommandUIObject wrapper(new MCToolbarCommandUIObject(item, &enabled));
        wrapper.SetTitle("Page View");
        // The enabled answer comes before the check because the disabled rows expect the check
        // that follows it to change nothing.
        wrapper.SetEnabled(c.enabled);
        wrapper.SetChecked(c.checked);
        EXPECT_EQ(MCToolbarImageName(item), QString::fromLatin1(c.after));
        EXPECT_EQ(item->isChecked(), c.pressedAfter) << "the button's pressed look follows the image";
        EXPECT_EQ(item->text(), QStringLiteral("item")) << "the label stays";
        EXPECT_EQ(wrapper.GetTitle(), MQString("Page View"));
        EXPECT_TRUE(wrapper.IsToolbarItem());
    }
}

TEST_F(CommandValidationTest, ABlockedCommandIsDisabledWithoutAskingItsUpdater)
{
    MCMarrowquillApp app({}, std::make_unique<shelltest::NoEngine>());
    QObject owner;
    QAction* report = Tagged(&owner, 2600);
    QAction* close = Tagged(&owner, 1800);
    TableUpdater updater;
    // Both commands would be enabled if asked, so the refusal of 2600 further down can only come
    // from the collaboration block.
    updater.answers = {{2600, true}, {1800, true}};

    bool handled = false;
    // The return value is the resulting enabled state; handled tells separately whether the state
    // was decided for the item or merely left alone.
    EXPECT_TRUE(ValidateCommandItem(report, updater, false, &handled));
    EXPECT_TRUE(handled);

    // The factory instance is global, so it has to be deleted again before the later checks, which
    // expect the updater to be asked as usual.
    MQCollabFactory::SetInstance(std::make_unique<BlockingCollab>());
    EXPECT_FALSE(ValidateCommandItem(report, updater, false, &handled));
    EXPECT_TRUE(handled);
    EXPECT_FALSE(report->isEnabled());
    EXPECT_EQ(updater.blocked, 1);
    // The single 2600 is from the call made before the block. This check must precede the one for
    // 1800, which asks the updater again.
    EXPECT_EQ(updater.asked, std::vector<MQCommandID>{2600}) << "the updater is not asked while blocked";
    EXPECT_TRUE(ValidateCommandItem(close, updater)) << "what the session does not block goes on";
    MQCollabFactory::DeleteInstance();

    // An item nobody answers keeps its state.
    QAction* other = Tagged(&owner, 2606);
    other->setEnabled(true);
    EXPECT_TRUE(ValidateCommandItem(other, updater, false, &handled));
    EXPECT_FALSE(handled);
    // With the block gone, a plain false answer from the updater disables the same item.
    updater.answers[2600] = false;
    EXPECT_FALSE(ValidateCommandItem(report, updater));
    EXPECT_FALSE(report->isEnabled());
}

TEST_F(CommandValidationTest, InputAndChangesTogetherGiveOnePass)
{
    MCCommandValidator& validator = MCCommandValidator::Instance();
    TableUpdater updater;
    updater.answers = {{2600, true}, {7102, true}};
    updater.checked = {7102};
    // The validator is shared by the whole process and the lambda refers to a local updater, so
    // the chain must be emptied before this test returns.
    validator.SetChain([&updater] { return std::vector<MCCommandUpdater*>{&updater}; });
    QObject owner;
    QAction* report = Tagged(&owner, 2600);
    report->setEnabled(false);
    QAction* pageView = Tagged(&owner, 7102);
    MCSetToolbarImageName(pageView, QStringLiteral("PageView"));
    validator.AddItem(report);
    // Added with the flag set, this item takes its check as a toolbar image, which is why
    // PageViewSelected is expected at the end.
    validator.AddItem(pageView, true);
    // Runs whatever adding the items may have queued, so that it cannot be counted among the
    // passes measured below.
    shelltest::Drain();

    QWidget target;
    // The count carries over from earlier work of the shared validator, so only the difference
    // means anything: one key press and three notifications must add 1, not 4.
    const int before = validator.PassCount();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&target, &key);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQNotificationNames::kSelectionChanged);
    center.PostNotification(MQNotificationNames::kTextChanged);
    center.PostNotification(MQNotificationNames::kActiveDocumentWasMarkedDirty);
    EXPECT_EQ(validator.PassCount(), before) << "nothing runs before the loop turns";
    shelltest::Drain();
    EXPECT_EQ(validator.PassCount(), before + 1);
    EXPECT_TRUE(report->isEnabled());
    EXPECT_EQ(MCToolbarImageName(pageView), QStringLiteral("PageViewSelected"));
    // A further turn of the loop adds nothing: a pass must not schedule another one.
    shelltest::Drain();
    EXPECT_EQ(validator.PassCount(), before + 1);
    validator.SetChain({});
}

TEST_F(CommandValidationTest, CommandsRunByIdThroughTheMenus)
{
    MCCommandValidator& validator = MCCommandValidator::Instance();
    TableUpdater updater;
    updater.answers = {{2600, false}, {2601, true}};
    validator.SetChain([&updater] { return std::vector<MCCommandUpdater*>{&updater}; });

    QMenuBar bar;
    QMenu* reports = bar.addMenu(QStringLiteral("Reports"));
    MCSetTag(reports->menuAction(), -7);
    // The two handlers add different amounts, so the sum tells which ran: 1 is the scene report
    // alone, 11 is each of them once.
    int ran = 0;
    QAction* scene = reports->addAction(QStringLiteral("Scene Report"));
    MCSetTag(scene, 2600);
    QObject::connect(scene, &QAction::triggered, [&ran] { ran += 1; });
    QAction* notes = reports->addAction(QStringLiteral("Note Report"));
    MCSetTag(notes, 2601);
    QObject::connect(notes, &QAction::triggered, [&ran] { ran += 10; });
    // Deep sits two submenus below Reports, one level further than running by id looks, though the
    // item search still reaches it.
    QMenu* deeper = reports->addMenu(QStringLiteral("More"));
    QMenu* deepest = deeper->addMenu(QStringLiteral("Even More"));
    QAction* hidden = deepest->addAction(QStringLiteral("Deep"));
    MCSetTag(hidden, 2605);
    scene->setEnabled(false);

    EXPECT_TRUE(MCPerformCommandWithID(2600, false, &bar)) << "a disabled item runs";
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(scene->isEnabled());
    // The true argument asks the chain first; 2600 is answered false, so the handler does not run
    // and the sum stays at 1.
    EXPECT_FALSE(MCPerformCommandWithID(2600, true, &bar));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(MCPerformCommandWithID(2601, true, &bar));
    EXPECT_EQ(ran, 11);
    EXPECT_FALSE(MCValidateCommandWithID(2600, &bar));
    EXPECT_TRUE(MCValidateCommandWithID(2601, &bar));
    EXPECT_FALSE(MCPerformCommandWithID(2605, false, &bar)) << "only one level of submenus is searched";
    EXPECT_FALSE(MCPerformCommandWithID(0, false, &bar));

    EXPECT_EQ(MCMenuWithTag(&bar, -7), reports);
    // 2600 belongs to an item without a menu, so the menu search gives null instead of the menu
    // that holds it.
    EXPECT_EQ(MCMenuWithTag(&bar, 2600), nullptr);
    // Zero matches nothing, although the bar does contain menus that were never given a tag, such
    // as More.
    EXPECT_EQ(MCMenuWithTag(&bar, 0), nullptr);
    EXPECT_EQ(MCMenuItemWithTag(2605, &bar), hidden) << "the item search goes all the way down";
    EXPECT_EQ(MCMenuItemWithTag(2601, reports), notes);
    EXPECT_EQ(MCMenuItemWithTag(9999, &bar), nullptr);
    validator.SetChain({});
}

TEST_F(CommandValidationTest, EveryWindowsMenuBarHoldsTheSameActions)
{
    MCMainMenu& menus = MCMainMenu::Instance();
    QMainWindow first;
    QMainWindow second;
    menus.FillMenuBar(first.menuBar());
    menus.FillMenuBar(second.menuBar());
    QAction* print = menus.Action(9);
    ASSERT_NE(print, nullptr);
    // Compares pointers, not titles: both bars must hold the very same action, since copies could
    // drift apart in state.
    EXPECT_EQ(MCMenuItemWithTag(9, first.menuBar()), print);
    EXPECT_EQ(MCMenuItemWithTag(9, second.menuBar()), print);
    ASSERT_NE(MCMenuWithTag(second.menuBar(), -3), nullptr);
    EXPECT_TRUE(MCMenuWithTag(second.menuBar(), -3)->actions().contains(print));
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));

    TableUpdater updater;
    updater.answers = {{9, false}};
    // The lambda reads the updater by reference, so replacing its answers below takes effect
    // without setting the chain again.
    MCCommandValidator::Instance().SetChain([&updater] { return std::vector<MCCommandUpdater*>{&updater}; });
    // Validates at once, so no turn of the event loop is needed before the state is read.
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_FALSE(MCMenuItemWithTag(9, first.menuBar())->isEnabled()) << "one state, so one shortcut, for all";
    updater.answers = {{9, true}};
    MCCommandValidator::Instance().ValidateNow();
    EXPECT_TRUE(MCMenuItemWithTag(9, second.menuBar())->isEnabled());
    MCCommandValidator::Instance().SetChain({});
}

} // namespace

// The widget tree is window with outer and beside, outer holding plain, and plain holding inner.
// Only outer and inner answer for commands, so the expected chain is read off the ancestors of the
// focused widget, innermost first.
TEST_F(CommandValidationTest, TheFrontWindowsChainFollowsFocusReparentingAndWidgetsMadeAnew)
{
    QWidget window;
    window.resize(300, 200);
    auto* outer = new UpdaterWidget(&window);
    auto* plain = new QWidget(outer);
    auto* inner = new UpdaterWidget(plain);
    auto* beside = new QWidget(&window);
    for (QWidget* widget : {static_cast<QWidget*>(outer), plain, static_cast<QWidget*>(inner), beside})
        widget->setFocusPolicy(Qt::StrongFocus);
    TableUpdater document;
    // The document is destroyed before the window, being declared after it, so this link is
    // cleared at the end of the test.
    MCCommandValidator::SetWindowUpdater(&window, &document);
    window.show();
    window.activateWindow();
    // Focus is reported only within an active window, so nothing below would mean anything if this
    // failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    using Chain = std::vector<MCCommandUpdater*>;
    const auto chainFrom = [](QWidget* focus) {
        focus->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), focus);
        return MCCommandValidator::FrontWindowChain();
    };
    // The window's document and whatever answers for the application.
    const Chain tail = chainFrom(beside);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.front(), &document);
    // Puts the expected widgets in front of the common tail; with inner focused that gives inner,
    // outer, document and then the rest of the tail.
    const auto then = [&tail](Chain head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    EXPECT_EQ(chainFrom(inner), then({inner, outer}));
    EXPECT_EQ(chainFrom(plain), then({outer}));
    EXPECT_EQ(chainFrom(inner), then({inner, outer}));
    // Moved under another parent, the same widget answers from there.
    inner->setParent(beside);
    // Changing the parent hides a widget, so it must be shown again before it can take focus.
    inner->show();
    EXPECT_EQ(chainFrom(inner), then({inner}));
    // Widgets made one after the other at one address, of the other kind
    // each time: each is taken for what it is.
    alignas(UpdaterWidget) unsigned char place[sizeof(UpdaterWidget)];
    static_assert(sizeof(UpdaterWidget) >= sizeof(QWidget));
    // Repeating the pair covers both changes of kind: from the second round on, a plain widget
    // also follows an updater at the same address.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QWidget* made = new (place) QWidget(outer);
        made->setFocusPolicy(Qt::StrongFocus);
        made->show();
        EXPECT_EQ(chainFrom(made), then({outer}));
        // The storage is not from the heap, so the widget is destroyed by hand. That also takes it
        // out of outer's children, which outer would otherwise delete.
        made->~QWidget();
        auto* updater = new (place) UpdaterWidget(outer);
        // Makes sure the address really is reused, comparing the QWidget part because the class
        // has two bases.
        ASSERT_EQ(static_cast<void*>(static_cast<QWidget*>(updater)), static_cast<void*>(made));
        updater->setFocusPolicy(Qt::StrongFocus);
        updater->show();
        EXPECT_EQ(chainFrom(updater), then({updater, outer}));
        updater->~UpdaterWidget();
    }
    MCCommandValidator::SetWindowUpdater(&window, nullptr);
}
