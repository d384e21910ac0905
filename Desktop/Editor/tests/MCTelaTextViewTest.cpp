// The text view offscreen: the table of editing keys and the core keys they
// become, key equivalents before shortcuts, input method commits, the
// key-up flag, a scene typed into a real script, its last paragraph emptied
// by Backspace, and the text handed from pane to pane as the focus moves.
#include "Desktop/Editor/MCTelaTextView.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/tests/ViewPaintProbes.h"
#include "Desktop/Editor/MCTextViewKeys.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"
#include "Common/Foundation/tests/MQScriptTextCases.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"

#include "TelaText/Common/MQTelaTextScroller.h"

#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Engine/Draw/TeDraw.h"

#include "Desktop/Foundation/MCKeyUp.h"

#include "Common/Framework/MQFrameworkPrefKeys.h"

#include "Common/Foundation/MQPreference.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What reached the pane, one line a key: the entry, the key's code and
// character, and the flags or the platform code.
class RecordingPane : public MCTelaTextPP {
public:
    using MCTelaTextPP::MCTelaTextPP;
    bool HandleKey(const MQKey& key) override
    {
        calls.push_back({"key", key.GetCode(), key.GetCharacter(), key.GetPlatformCode()});
        return Answer();
    }
    bool HandleKeyWithModifiers(const MQKey& key, std::uint32_t flags) override
    {
        calls.push_back({"flags", key.GetCode(), key.GetCharacter(), flags});
        return Answer();
    }
    // Run as a key reaches the pane; it may delete the view and this pane.
    std::function<void()> onKey;
    void SetTypingState(int state) override { calls.push_back({"state", 0, 0, static_cast<std::uint32_t>(state)}); }

    struct Call {
        std::string entry;
        std::uint32_t code;
        unsigned char character;
        std::uint32_t modifiers;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    bool answer = false;

private:
    bool Answer()
    {
        const bool given = answer;
        if (const std::function<void()> run = onKey)
            run();
        return given;
    }
};

void PrintTo(const RecordingPane::Call& c, std::ostream* out)
{
    *out << c.entry << " 0x" << std::hex << c.code << " '" << std::dec << static_cast<int>(c.character) << "' 0x"
         << std::hex << c.modifiers;
}

class RecordingView : public MCTelaTextView {
public:
    RecordingView() { CreateDisplayPane(); }
    RecordingPane& Pane() { return static_cast<RecordingPane&>(*GetDisplayPane()); }

protected:
    std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp() override { return std::make_unique<RecordingPane>(this); }
};

using Call = RecordingPane::Call;
constexpr std::uint32_t kShift = MQEventSystem::kShiftFlag;
constexpr std::uint32_t kOption = MQEventSystem::kOptionFlag;
constexpr std::uint32_t kCommand = MQEventSystem::kCommandFlag;
constexpr std::uint32_t kChar = MQKey::kCharacterKey;
// The platform code a typed character carries, as the key keeps it.
constexpr std::uint32_t kTyped = 0xFF;

class TextViewKeysTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { MQManualPeriodicActionFactory::Install(); }
    void SetUp() override
    {
        view.resize(300, 200);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
    }
    std::vector<Call> Type(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        view.Pane().calls.clear();
        if (text.isEmpty())
            QTest::keyClick(&view, static_cast<Qt::Key>(key), modifiers);
        else
            QTest::sendKeyEvent(QTest::Click, &view, static_cast<Qt::Key>(key), text, modifiers);
        return view.Pane().calls;
    }

    PreferenceFolder preferences;
    RecordingView view;
};

// Each way a key reaches a view, sent straight to the view's handler
// (View::Deliver).
template <class View>
struct KeyDelivery {
    const char* name;
    std::function<void(View&)> send;
};

template <class View>
std::vector<KeyDelivery<View>> KeyDeliveries()
{
    const auto send = [](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        return [=](View& view) {
            QKeyEvent event(type, key, modifiers, text);
            view.Deliver(event);
        };
    };
    const QEvent::Type press = QEvent::KeyPress;
    return {
        {"a character", send(press, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"))},
        {"two characters at once", send(press, Qt::Key_A, Qt::NoModifier, QStringLiteral("ab"))},
        {"Return", send(press, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"))},
        {"Tab", send(press, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"))},
        {"Delete", send(press, Qt::Key_Backspace, Qt::NoModifier, QString())},
        {"a key equivalent", send(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier, QStringLiteral("x"))},
        {"a function key", send(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier, QString())},
        {"a macro", send(press, Qt::Key_1, Qt::AltModifier, QStringLiteral("1"))},
        {"an input method commit",
         [](View& view) {
             QInputMethodEvent event;
             event.setCommitString(QStringLiteral("xy"));
             view.Deliver(event);
         }},
    };
}

// A key whose handling deletes its own view (a shortcut or an observer
// closing the window) ends there: nothing touches the deleted view, and the
// after-key call, which works for that view, does not run. The events go
// straight to the view's handler (Qt's own delivery reads its receiver
// after the handler, so a window is closed later there).
TEST(TextViewKeyDeletingItsView, NothingTouchesTheDeletedView)
{
    class DeliveringView : public RecordingView {
    public:
        bool Deliver(QEvent& event) { return this->event(&event); }
    };
    MQManualPeriodicActionFactory::Install();
    PreferenceFolder preferences;
    for (const KeyDelivery<DeliveringView>& c : KeyDeliveries<DeliveringView>()) {
        SCOPED_TRACE(c.name);
        QPointer<DeliveringView> view = new DeliveringView;
        view->resize(300, 200);
        view->show();
        int afterKeys = 0;
        view->SetAfterKey([&afterKeys] { ++afterKeys; });
        view->Pane().onKey = [&view] { delete view.data(); };
        c.send(*view);
        EXPECT_TRUE(view.isNull()) << "the key reached the pane";
        EXPECT_EQ(afterKeys, 0);
        delete view.data();
    }
}

TEST_F(TextViewKeysTest, EachEditingKeyReachesThePaneAsItsCoreKey)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        Call expected;
    };
    const Qt::KeyboardModifiers none{};
    const Qt::KeyboardModifiers ctrl{Qt::ControlModifier};
    const Qt::KeyboardModifiers alt{Qt::AltModifier};
    const Qt::KeyboardModifiers shift{Qt::ShiftModifier};
    const std::vector<Case> cases{
        {"left", Qt::Key_Left, none, {"key", MQKey::kLeftArrow, 0, 0}},
        {"Alt+Left: a word", Qt::Key_Left, alt, {"flags", MQKey::kLeftArrow, 0, kOption}},
        {"Ctrl+Left: the line's end, as Command", Qt::Key_Left, ctrl, {"flags", MQKey::kLeftArrow, 0, kCommand}},
        {"Shift+Right", Qt::Key_Right, shift, {"flags", MQKey::kRightArrow, 0, kShift}},
        {"Alt+Shift+Right", Qt::Key_Right, alt | shift, {"flags", MQKey::kRightArrow, 0, kOption | kShift}},
        {"Ctrl+Shift+Right", Qt::Key_Right, ctrl | shift, {"flags", MQKey::kRightArrow, 0, kCommand | kShift}},
        {"Alt+Up: the paragraph", Qt::Key_Up, alt, {"flags", MQKey::kUpArrow, 0, kOption}},
        {"Ctrl+Down: the document", Qt::Key_Down, ctrl, {"flags", MQKey::kDownArrow, 0, kCommand}},
        {"Alt+Shift+Down", Qt::Key_Down, alt | shift, {"flags", MQKey::kDownArrow, 0, kOption | kShift}},
        {"Home scrolls", Qt::Key_Home, none, {"key", MQKey::kHome, 0, 0}},
        {"Shift+End", Qt::Key_End, shift, {"flags", MQKey::kEnd, 0, kShift}},
        {"Ctrl+Home: the text's start", Qt::Key_Home, ctrl, {"flags", MQKey::kHome, 0, kCommand}},
        {"Ctrl+Shift+End", Qt::Key_End, ctrl | shift, {"flags", MQKey::kEnd, 0, kCommand | kShift}},
        {"Page Down", Qt::Key_PageDown, none, {"key", MQKey::kPageDown, 0, 0}},
        {"Shift+Page Up: Shift by platform code", Qt::Key_PageUp, shift, {"key", MQKey::kPageUp, 0, 56}},
        {"Backspace", Qt::Key_Backspace, none, {"key", MQKey::kDelete, 0, 0}},
        {"Alt+Backspace", Qt::Key_Backspace, alt, {"flags", MQKey::kDelete, 0, kCommand}},
        {"Ctrl+Backspace", Qt::Key_Backspace, ctrl, {"flags", MQKey::kDelete, 0, kCommand}},
        {"Delete", Qt::Key_Delete, none, {"key", MQKey::kFwdDelete, 0, 0}},
        {"Alt+Delete", Qt::Key_Delete, alt, {"flags", MQKey::kFwdDelete, 0, kCommand}},
        {"Return", Qt::Key_Return, none, {"key", MQKey::kEnter, 0, 0}},
        {"Shift+Return: a line break", Qt::Key_Return, shift, {"flags", MQKey::kEnter, 0, kShift}},
        {"Shift+Alt+Return: Return", Qt::Key_Return, shift | alt, {"key", MQKey::kEnter, 0, 0}},
        {"Tab stays in the view", Qt::Key_Tab, none, {"key", MQKey::kTab, 0, 0}},
        {"Backtab", Qt::Key_Backtab, shift, {"flags", MQKey::kTab, 0, kShift}},
        {"Escape", Qt::Key_Escape, none, {"key", MQKey::kEsc, 0, 0}},
        {"Alt+1: the macro digit", Qt::Key_1, alt, {"flags", kChar, '1', kOption}},
        {"Alt+Shift+1 gives !: the digit", Qt::Key_Exclam, alt | shift, {"flags", kChar, '1', kOption | kShift}},
        {"Ctrl+Alt+1: a key equivalent, no macro", Qt::Key_1, ctrl | alt, {"flags", kChar, '1', kCommand | kOption}},
        {"plain F1", Qt::Key_F1, none, {"flags", MQKey::kF1, 0, kMCFunctionKeyFlag}},
        {"plain F4", Qt::Key_F4, none, {"flags", MQKey::kF1 + 3, 0, kMCFunctionKeyFlag}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Call> calls = Type(c.key, c.modifiers);
        ASSERT_FALSE(calls.empty());
        // A key equivalent the pane left alone goes on to the editing keys:
        // only the first call counts.
        EXPECT_EQ(calls.front().entry, c.expected.entry);
        EXPECT_EQ(calls.front().code, c.expected.code);
        if (c.expected.code == kChar) {
            EXPECT_EQ(calls.front().character, c.expected.character);
        }
        EXPECT_EQ(calls.front().modifiers, c.expected.modifiers);
    }
}

TEST_F(TextViewKeysTest, TextIsTypedCharacterByCharacterAndControlCombinationsAreNot)
{
    // A plain letter, AltGr's euro sign (Mac Roman 0xDB) and a Meta
    // combination are text, between one pair of typing states.
    EXPECT_EQ(Type(Qt::Key_A, {}, "a"), (std::vector<Call>{{"state", 0, 0, 3}, {"key", kChar, 'a', kTyped}, {"state", 0, 0, 6}}));
    EXPECT_EQ(Type(0x20AC, Qt::GroupSwitchModifier, QString(QChar(0x20AC))),
              (std::vector<Call>{{"state", 0, 0, 3}, {"key", kChar, 0xDB, kTyped}, {"state", 0, 0, 6}}));
    EXPECT_EQ(Type(Qt::Key_Greater, Qt::MetaModifier | Qt::ShiftModifier, ">").size(), 3u);

    // Ctrl+X is a key equivalent the pane did not take: no text follows.
    const std::vector<Call> cut = Type(Qt::Key_X, Qt::ControlModifier, "\x18");
    EXPECT_EQ(cut, (std::vector<Call>{{"flags", kChar, 'x', kCommand}}));
    // Alt with a letter is no macro and no text.
    EXPECT_TRUE(Type(Qt::Key_E, Qt::AltModifier, "e").empty());
}

TEST_F(TextViewKeysTest, WithTheWordLayoutOffCtrlHomeIsNoKey)
{
    PreferenceFolder::SetMimicsWord(false);
    const std::vector<Call> calls = Type(Qt::Key_Home, Qt::ControlModifier);
    // Only the key equivalent was asked (and not taken): Home is a
    // navigation key, so not even that.
    EXPECT_TRUE(calls.empty());
    PreferenceFolder::SetMimicsWord(true);
}

TEST_F(TextViewKeysTest, AKeyThePaneTakesRunsNoShortcut)
{
    int fired = 0;
    QAction action(&view);
    action.setShortcut(QKeySequence(Qt::Key_F2));
    action.setShortcutContext(Qt::WindowShortcut);
    view.addAction(&action);
    QObject::connect(&action, &QAction::triggered, [&] { ++fired; });

    view.Pane().answer = true;
    EXPECT_EQ(Type(Qt::Key_F2, {}).size(), 1u);
    EXPECT_EQ(fired, 0);

    view.Pane().answer = false;
    Type(Qt::Key_F2, {});
    EXPECT_EQ(fired, 1);
}

// A key that only types is the view's at the shortcut override: Qt then
// neither climbs the parents nor searches the shortcuts. Any other key goes
// on to them, so a chord still runs its action while letters type.
TEST_F(TextViewKeysTest, TheOverrideTakesTypingKeysAndLeavesChordsToTheShortcuts)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool taken;
    };
    const std::vector<Case> cases{
        {"a letter", Qt::Key_A, {}, "a", true},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, "A", true},
        {"a space", Qt::Key_Space, {}, " ", true},
        {"a keypad digit", Qt::Key_5, Qt::KeypadModifier, "5", true},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, "", false},
        {"Ctrl+Shift+K", Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, "K", false},
        {"Alt+1, a macro", Qt::Key_1, Qt::AltModifier, "1", false},
        {"Meta with a sign", Qt::Key_Greater, Qt::MetaModifier | Qt::ShiftModifier, ">", false},
        {"AltGr", 0x20AC, Qt::GroupSwitchModifier, QString(QChar(0x20AC)), false},
        {"Return", Qt::Key_Return, {}, "\r", false},
        {"Tab", Qt::Key_Tab, {}, "\t", false},
        {"Escape", Qt::Key_Escape, {}, "\x1b", false},
        {"F2", Qt::Key_F2, {}, QString(), false},
        {"F5", Qt::Key_F5, {}, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers, c.text);
        QApplication::sendEvent(&view, &override);
        EXPECT_EQ(override.isAccepted(), c.taken);
    }

    int chords = 0;
    int functions = 0;
    QAction chord(&view);
    chord.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    chord.setShortcutContext(Qt::WindowShortcut);
    view.addAction(&chord);
    QObject::connect(&chord, &QAction::triggered, [&] { ++chords; });
    QAction function(&view);
    function.setShortcut(QKeySequence(Qt::Key_F5));
    function.setShortcutContext(Qt::WindowShortcut);
    view.addAction(&function);
    QObject::connect(&function, &QAction::triggered, [&] { ++functions; });

    EXPECT_EQ(Type(Qt::Key_A, {}, "a"), (std::vector<Call>{{"state", 0, 0, 3}, {"key", kChar, 'a', kTyped}, {"state", 0, 0, 6}}));
    EXPECT_EQ(Type(Qt::Key_A, Qt::ShiftModifier, "A"),
              (std::vector<Call>{{"state", 0, 0, 3}, {"key", kChar, 'A', kTyped}, {"state", 0, 0, 6}}));
    Type(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(chords, 1);
    Type(Qt::Key_F5, {});
    EXPECT_EQ(functions, 1);
}

TEST_F(TextViewKeysTest, AnInputMethodCommitIsOneCharacterKeyPerMacRomanByte)
{
    auto commit = [&](const QString& text, const QString& preedit = QString()) {
        view.Pane().calls.clear();
        QInputMethodEvent event(preedit, {});
        event.setCommitString(text);
        QApplication::sendEvent(&view, &event);
        return view.Pane().calls;
    };
    EXPECT_EQ(commit("ab\u00e9"), (std::vector<Call>{{"state", 0, 0, 3},
                                                    {"key", kChar, 'a', kTyped},
                                                    {"key", kChar, 'b', kTyped},
                                                    {"key", kChar, 0x8E, kTyped},
                                                    {"state", 0, 0, 6}}));
    // No Mac Roman form: left out, never a "?".
    EXPECT_EQ(commit(QString(QChar(0x4E2D))), (std::vector<Call>{{"state", 0, 0, 3}, {"state", 0, 0, 6}}));
    // Marked text alone changes nothing.
    EXPECT_TRUE(commit(QString(), "ni").empty());
    EXPECT_TRUE(view.inputMethodQuery(Qt::ImEnabled).toBool());
}

// Typed text and an input method's commit go in with what a script can
// hold; the rest is left out with one beep and a notice.
TEST_F(TextViewKeysTest, TypedAndCommittedTextLeavesOutWhatAScriptCannotHoldAndTellsIt)
{
    MCNoticeRecorder& liaison = MCNoticeRecorder::Install();
    struct Path {
        const char* name;
        std::function<void(const QString&)> send;
    };
    const Path paths[] = {
        {"typed", [&](const QString& text) { QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_A, text, {}); }},
        {"input method commit",
         [&](const QString& text) {
             QInputMethodEvent event;
             event.setCommitString(text);
             QApplication::sendEvent(&view, &event);
         }},
    };
    for (const mqtest::ScriptTextCase& c : mqtest::ScriptTextCases()) {
        const QString text = QString::fromStdString(c.utf8);
        for (const Path& path : paths) {
            // A key whose text starts with no printable character types nothing.
            if (std::string(path.name) == "typed" && !text.front().isPrint())
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            view.Pane().calls.clear();
            liaison.Clear();
            path.send(text);
            std::string typed;
            for (const Call& call : view.Pane().calls)
                if (call.entry == "key")
                    typed.push_back(static_cast<char>(call.character));
            EXPECT_EQ(typed, c.leftOut);
            EXPECT_EQ(liaison.beeps, c.unheld > 0 ? 1 : 0);
            EXPECT_EQ(liaison.notices, LeftOutNotices(c.unheld));
        }
    }
    MQUserLiason::DeleteInstance();
}

TEST_F(TextViewKeysTest, AutoRepeatReleasesAreNoKeyUps)
{
    QTest::sendKeyEvent(QTest::Press, &view, Qt::Key_A, "a", {});
    EXPECT_FALSE(MCIsKeyUp());
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_A, {}, "a", true);
    QApplication::sendEvent(&view, &repeatRelease);
    EXPECT_FALSE(MCIsKeyUp());
    QTest::sendKeyEvent(QTest::Release, &view, Qt::Key_A, "a", {});
    EXPECT_TRUE(MCIsKeyUp());
}

TEST(TextViewKeyTable, EveryBoundSelectorHasAKey)
{
    const int keys[] = {Qt::Key_Left,     Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,
                        Qt::Key_End,      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete,
                        Qt::Key_Return,   Qt::Key_Enter,  Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Escape};
    const Qt::KeyboardModifiers sets[] = {{},
                                          Qt::ShiftModifier,
                                          Qt::AltModifier,
                                          Qt::ControlModifier,
                                          Qt::AltModifier | Qt::ShiftModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    int bound = 0;
    for (const int key : keys) {
        for (const Qt::KeyboardModifiers modifiers : sets) {
            if (const char* selector = MCSelectorForKey(key, modifiers)) {
                SCOPED_TRACE(selector);
                ++bound;
                EXPECT_NE(MCKeyOfSelector(selector), nullptr);
            }
        }
    }
    EXPECT_GT(bound, 40);
    // The keypad flag is not compared.
    EXPECT_STREQ(MCSelectorForKey(Qt::Key_Left, Qt::KeypadModifier), "moveLeft:");
    EXPECT_EQ(MCSelectorForKey(Qt::Key_A, {}), nullptr);
    EXPECT_EQ(MCKeyOfSelector("noSuchCommand:"), nullptr);
}

// ---- A real script.

class TextViewScriptTest : public TwoTextViewTest {
public:
    void SetUp() override
    {
        TwoTextViewTest::SetUp();
        for (MCTelaTextView* view : {first, second})
            view->GetDisplayPane()->SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(
                Text(), std::make_unique<MCNavigationKeyHandlerFactory>()));
    }
};

TEST_F(TextViewScriptTest, AScriptTypedIntoTheViewGetsItsElements)
{
    ASSERT_TRUE(first->hasFocus());
    Script({{"Action", ""}});
    Text().SetSelection(MQRangeSpec(0, 0), 0);

    QTest::keyClicks(first, "int. house - day");
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClicks(first, "John enters.");
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClicks(first, "JOHN");
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClicks(first, "Hello.");

    EXPECT_EQ(ElementTypes(), (std::vector<std::int32_t>{3, 4, 5, 7}));
    EXPECT_NE(Content().find("John enters.\rJOHN\rHello."), std::string::npos) << Content();
    EXPECT_TRUE(failures.empty());
    // The input method places its window at the caret.
    const MQRect caret = Text().GetCaretRect(MQTextPosition(Selection().start));
    EXPECT_EQ(first->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              QRect(caret.origin.x, caret.origin.y, caret.size.width, caret.size.height));

    // What was typed is on the view's image and on the screen.
    first->repaint();
    EXPECT_GT(InkedPixels(first->GetDisplayPane()->GetBackingImage().Image()), 0);
    EXPECT_GT(InkedPixels(first->grab().toImage()), 0);
}

// Backspace through the script pane emptying the last paragraph leaves it
// its element, undone and redone too.
TEST_F(TextViewScriptTest, BackspaceEmptyingTheLastParagraphKeepsItsElement)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> paragraphs;
        const char* emptied;
    };
    const Case cases[] = {
        {"a Transition after a heading", {{"Scene Heading", "INT. HOUSE"}, {"Transition", "X"}},
         "Scene Heading:INT. HOUSE | Transition:"},
        {"a cue after action", {{"Action", "Go."}, {"Character", "A"}}, "Action:Go. | Character:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().DeleteRanges(MQDocumentRangeSpec());
        Script(c.paragraphs);
        undo.Clear();
        Text().SetSelection(MQRangeSpec(Text().GetTextLength()), 0);
        const std::string before = Dump();
        QTest::keyClick(first, Qt::Key_Backspace);
        EXPECT_EQ(Dump(), c.emptied);
        undo.Undo();
        EXPECT_EQ(Dump(), before) << "undone";
        undo.Redo();
        EXPECT_EQ(Dump(), c.emptied) << "redone";
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(TextViewScriptTest, CtrlArrowsAndCtrlHomeKeepLinuxHabitsInTheWordLayout)
{
    Script({{"Action", "The door opens."}, {"Action", "It rains."}});
    Text().SetSelection(MQRangeSpec(14, 14), 0);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MQRange after;
    };
    const std::vector<Case> cases{
        {"Ctrl+Left: the word's start", Qt::Key_Left, Qt::ControlModifier, {9, 9}},
        {"Ctrl+Left again: the word before", Qt::Key_Left, Qt::ControlModifier, {4, 4}},
        {"Ctrl+Shift+Right extends to the next word", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, {4, 9}},
        {"Ctrl+End: the text's end", Qt::Key_End, Qt::ControlModifier, {25, 25}},
        {"Ctrl+Home: the text's start", Qt::Key_Home, Qt::ControlModifier, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(first, c.key, c.modifiers);
        EXPECT_EQ(Selection().start, c.after.start);
        EXPECT_EQ(Selection().end, c.after.end);
    }
    EXPECT_TRUE(failures.empty());
}

// Ctrl+Up and Down move by paragraphs, but Ctrl+Shift+Up and Down only
// reached the start and end of the caret's line: a writer selecting a
// paragraph with them took a line.
TEST_F(TextViewScriptTest, CtrlShiftUpAndDownSelectByParagraphsAsCtrlUpAndDownMove)
{
    Script({{"Action", "The rain falls on the old house while the family sleeps below and the wind moves the "
                       "shutters all night."},
            {"Character", "JOHN"},
            {"Dialogue", "Hello."}});
    const std::int32_t cue = Text().NextParagraphStart(0);
    const std::int32_t speech = Text().NextParagraphStart(cue);
    ASSERT_LT(Text().LineRangeAt(4).end, cue - 1) << "the action takes two lines";
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        MQRange after;
    };
    const Case cases[] = {
        {"Ctrl+Shift+Down: to the next paragraph", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Down,
         {4, cue}},
        {"again: the paragraph after", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Down, {4, speech}},
        {"Ctrl+Shift+Up: back a paragraph", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Up, {4, cue}},
        {"Ctrl+Down moves where Ctrl+Shift+Down went first", Qt::ControlModifier, Qt::Key_Down, {cue, cue}},
    };
    Text().SetSelection(MQRangeSpec(4), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(first, c.key, c.modifiers);
        EXPECT_EQ(Selection().start, c.after.start);
        EXPECT_EQ(Selection().end, c.after.end);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(TextViewScriptTest, KeyEquivalentsReachTheScriptBeforeShortcutsAndTypeNothing)
{
    Script({{"Action", "The door opens."}});
    Text().SetSelection(MQRangeSpec(3, 3), 0);
    const std::vector<std::int32_t> before = ElementTypes();

    QTest::keyClick(first, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(Content(), "The door opens.");

    // Command with a digit is an element shortcut of the script: once, it
    // opens a paragraph of its element inside this one.
    QTest::keyClick(first, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(Content(), "The\r\r door opens.");
    EXPECT_EQ(ElementTypes().size(), before.size() + 2);
    EXPECT_TRUE(failures.empty());
}

// The text scrolls itself after a key; the pane's surface must not put the
// position from before the key back.
TEST_F(TextViewScriptTest, TheViewFollowsTheCaretDownTheScript)
{
    Script({{"Action", ""}});
    Text().SetScrollVertically(true);
    Text().SetSelection(MQRangeSpec(0, 0), 0);
    for (int i = 0; i < 40; ++i) {
        QTest::keyClicks(first, "Line");
        QTest::keyClick(first, Qt::Key_Return);
    }
    EXPECT_GT(Text().GetScrollValues().y, 0);
    EXPECT_TRUE(first->GetDisplayPane()->IsCaretVisible());
    EXPECT_EQ(first->GetDisplayPane()->GetScrollPosition(), Text().GetScrollValues());
}

TEST_F(TextViewScriptTest, TheFocusHandsTheTextFromPaneToPane)
{
    Script({{"Action", "The door opens."}, {"Character", "BOB"}, {"Dialogue", "Hello."}});
    MCTelaTextPP* firstPane = first->GetDisplayPane();
    MCTelaTextPP* secondPane = second->GetDisplayPane();
    ASSERT_EQ(Text().GetDisplay(), firstPane);
    first->GetDisplayPane()->SetSelection(MQRangeSpec(4, 8), false);
    NotificationLog log{MQNotificationNames::kPaneActivated, MQNotificationNames::kPaneDeactivated};

    second->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(log.posted, (std::vector<std::pair<std::string, const MQSubject*>>{
                              {MQNotificationNames::kPaneDeactivated, firstPane},
                              {MQNotificationNames::kPaneActivated, secondPane}}));
    EXPECT_EQ(firstPane->GetCachedSelection(), std::make_pair(4, 8));
    EXPECT_EQ(Text().GetDisplay(), secondPane);
    secondPane->SetSelection(MQRangeSpec(20, 20), false);

    // Back in the first pane, its selection comes back on the shared text.
    first->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Text().GetDisplay(), firstPane);
    EXPECT_EQ(Selection().start, 4);
    EXPECT_EQ(Selection().end, 8);
    EXPECT_EQ(secondPane->GetCachedSelection(), std::make_pair(20, 20));

    // The window going to the background is no resign.
    log.Clear();
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(first, &away);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(first, &popup);
    EXPECT_TRUE(log.posted.empty());
    EXPECT_EQ(Text().GetDisplay(), firstPane);
}

TEST_F(TextViewScriptTest, ScrollingAnUnfocusedPaneSwitchesPanesFirst)
{
    Script({{"Action", "The door opens."}});
    NotificationLog log{MQNotificationNames::kSwitchDocumentPane};
    second->GetDisplayPane()->SetScrollPosition(MQPoint(0, 30));
    second->SyncToDisplay();
    EXPECT_EQ(log.Count(MQNotificationNames::kSwitchDocumentPane, second->GetDisplayPane()), 1);
    // In step already: nothing to switch.
    log.Clear();
    first->GetDisplayPane()->SetScrollPosition(Text().GetScrollValues());
    first->SyncToDisplay();
    EXPECT_TRUE(log.posted.empty());
}

// The engine erases the caret by drawing over it. A Return inserts with
// drawing held back, so the caret shown by the blink must still be erased
// where it was drawn, not at the new paragraph it is moved to.
TEST_F(TextViewScriptTest, MovingToANewParagraphLeavesNoCaretBehind)
{
    Script({{"Action", ""}});
    Text().SetSelection(MQRangeSpec(0, 0), 0);
    MCTelaTextPP& pane = *first->GetDisplayPane();
    struct Step {
        const char* name;
        const char* typed;
        Qt::Key key;
    };
    const std::vector<Step> steps{
        {"Return after a heading", "int. house - day", Qt::Key_Return},
        {"Return after action", "John enters.", Qt::Key_Return},
        {"Tab in an empty action", "", Qt::Key_Tab},
        {"Return after a cue", "JOHN", Qt::Key_Return},
    };
    std::vector<QRect> left;
    for (const Step& s : steps) {
        QTest::keyClicks(first, s.typed);
        first->repaint();
        // The blink shows the caret between keys.
        TeDrawCursor(Text().GetEngineRef(), kTeCaretShow);
        const MQRect caret = Text().GetCaretRect(MQTextPosition(Selection().start));
        left.emplace_back(caret.origin.x, caret.origin.y, std::max<std::int32_t>(caret.size.width, 1),
                          caret.size.height);
        QTest::keyClick(first, s.key);
        first->repaint();
    }
    QTest::keyClicks(first, "Hello.");
    first->repaint();
    const QImage typed = pane.GetBackingImage().Image().copy();
    // The same text drawn whole into the other view's image, which never
    // had a caret.
    MCTelaTextPP& other = *second->GetDisplayPane();
    other.Redraw();
    second->repaint();
    const QImage whole = other.GetBackingImage().Image();
    ASSERT_EQ(typed.size(), whole.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const QRect r = left[i].adjusted(-1, 0, 1, 0) & typed.rect();
        ASSERT_FALSE(r.isEmpty());
        int differing = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                differing += typed.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
        // A glyph drawn twice differs by a few smoothed pixels; a caret is a
        // whole column.
        EXPECT_LT(differing, r.height() / 2) << "at " << r.x() << "," << r.y();
    }
    EXPECT_TRUE(failures.empty());
}

// The caret overlaps the ink of the glyphs beside it; taking it off must
// give back those pixels exactly, wherever it went meanwhile.
TEST_F(TextViewScriptTest, ATakenOffCaretLeavesTheGlyphsBesideItWhole)
{
    MCTelaTextPP& pane = *first->GetDisplayPane();
    const TeMemRef engine = Text().GetEngineRef();
    // Drawn on a clean image (drawing text over itself darkens its edges),
    // and the caret never drawn or taken off there.
    auto freshDrawing = [&] {
        TeDrawCursor(engine, kTeCaretHide);
        Text().SetCaretOff(true);
        TeBackingImage& image = pane.GetBackingImage();
        image.FillRect(image.Bounds(), TeCanvasColor{1, 1, 1, 1}, TeBlendMode::kNormal);
        pane.Redraw();
        first->repaint();
        Text().SetCaretOff(false);
        return image.Image().copy();
    };
    auto keys = [this](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        for (const auto& [key, modifiers] : list)
            QTest::keyClick(first, key, modifiers);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // The last case changes the text.
    const std::vector<Case> cases{
        {"shown and hidden", [] {}},
        {"blinked on and off", [engine] {
             TeDrawCursor(engine, kTeCaretToggle);
             TeDrawCursor(engine, kTeCaretToggle);
         }},
        {"moved away by arrows", [&] { keys({{Qt::Key_Left, {}}, {Qt::Key_Left, {}}, {Qt::Key_Right, {}}}); }},
        {"a selection made and collapsed",
         [&] { keys({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Left, {}}}); }},
        {"a Return", [&] { keys({{Qt::Key_Return, {}}}); }},
    };
    Script({{"Action", "Wallaby mammoth hammers"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Between the "a" and the "m" of "mammoth", whose ink meets the caret.
        Text().SetSelection(MQRangeSpec(10, 10), 1);
        const QImage before = freshDrawing();
        TeDrawCursor(engine, kTeCaretShow);
        const QImage shown = pane.GetBackingImage().Image().copy();
        int inkUnderCaret = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inkUnderCaret += shown.pixel(x, y) != before.pixel(x, y) && qGray(before.pixel(x, y)) < 255 ? 1 : 0;
        EXPECT_GT(inkUnderCaret, 0) << "the caret covers no ink";
        c.act();
        first->repaint();
        TeDrawCursor(engine, kTeCaretHide);
        const QImage after = pane.GetBackingImage().Image().copy();
        const QImage fresh = freshDrawing();
        // A line redrawn for the highlight keeps its ink within its erased
        // box, so the whole image is compared.
        EXPECT_TRUE(after == fresh) << "the image differs from a fresh drawing of its text";
        EXPECT_TRUE(failures.empty());
    }
}


// A selected range shows its highlight on the screen however it was made,
// grown, shrunk or brought back by a redo, as a fresh drawing of the view
// shows it; a caret shows none.
TEST_F(TextViewScriptTest, ASelectionShowsItsHighlightHoweverItWasMade)
{
    MCTelaTextPP& pane = *first->GetDisplayPane();
    Script({{"Scene Heading", "INT. HOUSE - DAY"},
            {"Action", "John walks into the old house and waits by the window for the rain to stop."},
            {"Character", "JOHN"},
            {"Dialogue", "Hello."}});
    // The highlight is the only colour in a script's black and white.
    const auto tinted = [](const QImage& image) {
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                pixels += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) ? 1 : 0;
            }
        return pixels;
    };
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const auto keys = [this](Qt::Key key, Qt::KeyboardModifiers modifiers, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(first, key, modifiers);
    };
    const std::int32_t waits = static_cast<std::int32_t>(Content().find("waits"));
    const auto caretAt = [this](std::int32_t at) { Text().SetSelection(MQRangeSpec(at), 1); };
    struct Case {
        const char* name;
        std::function<void()> select;
        bool range;
    };
    const std::vector<Case> cases{
        {"Shift+Left", [&] { keys(Qt::Key_Left, Qt::ShiftModifier, 3); }, true},
        {"Shift+Right", [&] { keys(Qt::Key_Right, Qt::ShiftModifier, 3); }, true},
        {"Shift+Up", [&] { keys(Qt::Key_Up, Qt::ShiftModifier); }, true},
        {"Shift+Down", [&] { keys(Qt::Key_Down, Qt::ShiftModifier); }, true},
        {"Shift+End", [&] { keys(Qt::Key_End, Qt::ShiftModifier); }, true},
        {"grown, then shrunk",
         [&] {
             keys(Qt::Key_Left, Qt::ShiftModifier, 6);
             keys(Qt::Key_Right, Qt::ShiftModifier, 2);
         },
         true},
        {"a redo of typing",
         [&] {
             QTest::keyClicks(first, "still ");
             undo.Undo();
             undo.Redo();
         },
         true},
        {"collapsed by an arrow",
         [&] {
             keys(Qt::Key_Left, Qt::ShiftModifier, 3);
             settle();
             keys(Qt::Key_Left, {});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caretAt(waits);
        settle();
        c.select();
        settle();
        const MQRange selection = Selection();
        ASSERT_EQ(selection.end > selection.start, c.range) << selection.start << "-" << selection.end;
        const QImage shown = PixelsOnScreen(window, *first);
        if (c.range)
            EXPECT_GT(tinted(shown), 20) << "no highlight on the screen";
        else
            EXPECT_EQ(tinted(shown), 0) << "highlight left behind";
        const QImage fresh = FreshDrawing(pane, *first);
        EXPECT_EQ(tinted(fresh), tinted(shown)) << "the screen differs from a fresh drawing";
        EXPECT_TRUE(failures.empty());
    }
}

// A whole drawing (a click, a scroll, a view shown again) is made in the
// paint event that shows it: the view paints once, not once more for what
// that drawing marked, and shows the drawing.
TEST_F(TextViewScriptTest, AWholeDrawingIsPaintedOnce)
{
    MCTelaTextPP& pane = *first->GetDisplayPane();
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 8; ++i)
        paragraphs.emplace_back("Action", "The wind turns the weather vane on the barn, line " + std::to_string(i) + ".");
    Script(paragraphs);
    Text().SetSelection(MQRangeSpec(30, 30), 1);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const long area = static_cast<long>(first->width()) * first->height();
    for (const bool caretOff : {true, false}) {
        SCOPED_TRACE(caretOff ? "caret off" : "caret shown");
        Text().SetCaretOff(caretOff);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        PaintedPixels painted(*first);
        const long drawsBefore = pane.GetFullDrawCount();
        pane.Redraw();
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        EXPECT_EQ(pane.GetFullDrawCount(), drawsBefore + 1);
        EXPECT_GE(painted.pixels, area);
        EXPECT_LT(painted.pixels, area + area / 2) << "the drawing was painted again";
        if (caretOff) {
            EXPECT_TRUE(PixelsOnScreen(window, *first)
                        == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
                << "the screen differs from the view's image";
        }
    }
    Text().SetCaretOff(false);
    EXPECT_TRUE(failures.empty());
}

// A Return or a joining Backspace moves the lines below it on the screen as
// in the image: the view paints only the lines that change, and what the
// window shows is the image, which is a fresh drawing of the text.
TEST_F(TextViewScriptTest, KeysThatMoveLinesScrollTheScreenAndShowAFreshDrawing)
{
    MCTelaTextPP& pane = *first->GetDisplayPane();
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs.emplace_back("Action", "The rain keeps on falling over the town, line " + std::to_string(i) + ".");
    Script(paragraphs);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const auto onScreen = [&] { return PixelsOnScreen(window, *first); };
    const auto freshDrawing = [&] { return FreshDrawing(pane, *first); };
    struct Case {
        const char* name;
        std::int32_t at;
        Qt::Key key;
    };
    // The ends of the second and fourth paragraphs, and inside the sixth.
    const std::int32_t second = static_cast<std::int32_t>(2 * (paragraphs[0].second.size() + 1)) - 1;
    const std::vector<Case> cases{
        {"Return at a paragraph's end", second, Qt::Key_Return},
        {"Backspace joining it again", second + 1, Qt::Key_Backspace},
        {"Return inside a line", second + 130, Qt::Key_Return},
        {"Return below it", second + 160, Qt::Key_Return},
        {"Backspace joining that", second + 161, Qt::Key_Backspace},
    };
    Text().SetCaretOff(true);
    // The first edit after the script is set lays the view out afresh.
    Text().SetSelection(MQRangeSpec(second, second), 1);
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(first, Qt::Key_Backspace);
    freshDrawing();
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().SetSelection(MQRangeSpec(c.at, c.at), 1);
        settle();
        const MQRect caret = Text().GetCaretRect(MQTextPosition(c.at));
        const long below = static_cast<long>(first->width()) * (first->height() - caret.origin.y);
        ASSERT_GT(below, 0);
        PaintedPixels painted(*first);
        QTest::keyClick(first, c.key);
        settle();
        // Moving everything below the key would paint all of it.
        EXPECT_LT(painted.pixels, below / 2);
        painted.pixels = 0;
        const QImage shown = onScreen();
        EXPECT_TRUE(shown == pane.GetBackingImage().Image().convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the screen differs from the view's image";
        EXPECT_TRUE(shown == freshDrawing()) << "the screen differs from a fresh drawing of the text";
        EXPECT_TRUE(failures.empty());
    }
    Text().SetCaretOff(false);
}

// The first and last rows in a band of columns with ink darker than the
// faintest antialiased edge; (-1, -1) when there is none.
std::pair<int, int> InkRows(const QImage& image, const QRect& band)
{
    int top = -1;
    int bottom = -1;
    const QRect within = band.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 248) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// How many rows the letters ink when the screenplay font draws them on
// their own at a pixel size.
int RowsInkedAlone(const QString& letters, int pixelSize)
{
    QImage image(40 * pixelSize, 4 * pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QFont font(QStringLiteral("Courier Marrowquill"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Courier Marrowquill"));
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(pixelSize, 2 * pixelSize), letters);
    }
    const auto [top, bottom] = InkRows(image, image.rect());
    return bottom - top + 1;
}

// Letters reaching below the baseline keep their tails on the screen at
// every zoom, whatever redrew their line or the line above: on its own rows
// a line inks as many as the font inks on its own, as a fresh drawing shows
// them.
TEST_F(TextViewScriptTest, DescendersKeepTheirTailsOnTheScreenAtEveryZoom)
{
    MCTelaTextPP& pane = *first->GetDisplayPane();
    Script({{"Scene Heading", "INT. HOUSE - DAY"},
            {"Character", "JOHN"},
            {"Parenthetical", "(quietly)"},
            {"Dialogue", "gpqy gpqy"},
            {"Action", "He goes."}});
    Text().SetCaretOff(true);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const auto typeAndTakeBack = [this](const char* after) {
        const std::int32_t at = static_cast<std::int32_t>(Content().find(after) + std::strlen(after));
        Text().SetSelection(MQRangeSpec(at, at), 1);
        QTest::keyClick(first, Qt::Key_X);
        QTest::keyClick(first, Qt::Key_Backspace);
    };
    struct Way {
        const char* name;
        std::function<void()> redraw;
    };
    const std::vector<Way> ways{
        {"a scroll down and back", [this] {
             Text().GetScroller().ScrollByUnits(0, 2);
             QApplication::processEvents();
             Text().GetScroller().ScrollByUnits(0, -2);
         }},
        {"typing in the line", [&] { typeAndTakeBack("gpqy gpqy"); }},
        {"typing in the line above", [&] { typeAndTakeBack("(quietly"); }},
    };
    const std::vector<std::string> lines{"(quietly)", "gpqy gpqy"};
    for (const int zoom : {1000, 1500, 2000}) {
        Text().SetScale(zoom);
        const int pixels = 12 * zoom / 1000;
        // Each line's band: its letters' columns on its own rows.
        const auto band = [&](const std::string& letters) {
            const std::int32_t at = static_cast<std::int32_t>(Content().find(letters));
            const MQRect from = Text().GetCharRect(true, true, MQTextPosition(at));
            const MQRect to =
                Text().GetCharRect(true, true, MQTextPosition(at + static_cast<std::int32_t>(letters.size()) - 1));
            return QRect(QPoint(from.origin.x, from.origin.y),
                         QPoint(to.origin.x + to.size.width - 1, to.origin.y + to.size.height - 1));
        };
        const auto check = [&](const QImage& image) {
            for (const std::string& letters : lines) {
                SCOPED_TRACE(letters);
                const auto [top, bottom] = InkRows(image, band(letters));
                EXPECT_EQ(bottom - top + 1, RowsInkedAlone(QString::fromStdString(letters), pixels))
                    << "rows " << top << "-" << bottom;
            }
        };
        const std::string name = std::to_string(zoom / 10) + " %";
        SCOPED_TRACE(name);
        settle();
        {
            SCOPED_TRACE("a fresh drawing");
            check(FreshDrawing(pane, *first));
        }
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            way.redraw();
            settle();
            const QImage shown = PixelsOnScreen(window, *first);
            check(shown);
            EXPECT_TRUE(shown == FreshDrawing(pane, *first)) << "the screen differs from a fresh drawing";
        }
    }
    EXPECT_TRUE(failures.empty());
    Text().SetCaretOff(false);
}

// Selecting the first line of a paragraph that has a blank line before it
// (an Action, a cue) highlights its text's line only, not the blank above:
// a highlight is a line of the screenplay font high (six lines an inch, 12
// units at 12 points) on each line it covers, as on the screen.
TEST_F(TextViewScriptTest, AHighlightLeavesTheBlankBeforeAParagraphOut)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"},
            {"Action", "John walks into the old house and waits by the window for the rain to stop."},
            {"Character", "JOHN"},
            {"Dialogue", "Hello."}});
    Text().SetCaretOff(true);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const auto find = [this](const char* words) { return static_cast<std::int32_t>(Content().find(words)); };
    constexpr int kFontLine = 12;
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t end;
        int lines;
    };
    const std::vector<Case> cases{
        {"an Action's first word", find("John walks"), find("John walks") + 4, 1},
        {"an Action's first line and on", find("John walks"), find("stop"), 2},
        {"a cue", find("JOHN"), find("JOHN") + 4, 1},
        {"a speech's line, with no blank before it", find("Hello"), find("Hello") + 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().SetSelection(MQRangeSpec(c.start, c.end), 1);
        settle();
        const std::vector<MQRect> rects = Text().GetRangeRects(MQRangeSpec(c.start, c.end));
        ASSERT_FALSE(rects.empty());
        int top = rects.front().origin.y;
        int bottom = top;
        for (const MQRect& r : rects) {
            top = std::min(top, r.origin.y);
            bottom = std::max(bottom, r.origin.y + r.size.height);
        }
        EXPECT_EQ(bottom - top, c.lines * kFontLine) << "rows " << top << "-" << bottom;
        // On the screen the first line's column of highlight is as high.
        const MQRect at = Text().GetCharRect(true, true, MQTextPosition(c.start));
        const QImage shown = PixelsOnScreen(window, *first);
        const int x = at.origin.x + at.size.width / 2;
        int tinted = 0;
        for (int y = std::max(at.origin.y - kFontLine, 0); y < at.origin.y + at.size.height; ++y) {
            const QRgb p = shown.pixel(x, y);
            tinted += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) ? 1 : 0;
        }
        EXPECT_EQ(tinted, kFontLine);
    }
    EXPECT_TRUE(failures.empty());
    Text().SetCaretOff(false);
}

} // namespace

// A key whose own handler deletes the text view (a shortcut that closes the
// window, an unsplit) runs to its end in the real pane: the pane's code after
// the handler still uses the pane, so the pane outlives the view until the
// event loop's next turn and then goes. Under ASan a freed pane fails here.
TEST_F(TextViewScriptTest, AKeyWhoseHandlerDeletesTheViewRunsToItsEndInThePane)
{
    class DeliveringView : public MCTelaTextView {
    public:
        using MCTelaTextView::MCTelaTextView;
        bool Deliver(QEvent& event) { return this->event(&event); }
    };
    class RunningFactory : public MQKeyHandlerFactory {
    public:
        explicit RunningFactory(std::function<void()> run)
            : MQKeyHandlerFactory(std::make_unique<MCNavigationKeyHandlerFactory>()), mRun(std::move(run))
        {
        }
        std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane&, const MQKeyEvent&) override
        {
            class Runs : public MQKeyHandler {
            public:
                explicit Runs(std::function<void()> run) : mRun(std::move(run)) {}
                bool Handle() override
                {
                    mRun();
                    return true;
                }

            private:
                std::function<void()> mRun;
            };
            return std::make_unique<Runs>(mRun);
        }

    private:
        std::function<void()> mRun;
    };
    Script({{"Action", "The door opens."}});
    for (const KeyDelivery<DeliveringView>& c : KeyDeliveries<DeliveringView>()) {
        SCOPED_TRACE(c.name);
        QPointer<DeliveringView> view = new DeliveringView(&window);
        view->setGeometry(0, 0, 800, 340);
        view->SetTheTelaText(script->GetTextPtr());
        int afterKeys = 0;
        view->SetAfterKey([&afterKeys] { ++afterKeys; });
        view->GetDisplayPane()->SetKeyHandlerFactory(std::make_unique<RunningFactory>([&view] { delete view.data(); }));
        view->show();
        view->setFocus();
        Text().SetSelection(MQRangeSpec(4, 4), 0);
        c.send(*view);
        EXPECT_TRUE(view.isNull()) << "the key reached no handler";
        EXPECT_EQ(afterKeys, 0);
        delete view.data();
        // The pane goes at the next turn; the text stays whole.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Content().substr(0, 15), "The door opens.");
        // The view that stays takes the next key.
        QTest::keyClick(first, Qt::Key_Right);
        EXPECT_TRUE(failures.empty()) << failures.front();
        failures.clear();
    }
}

// Shift+Up moved the selection's top and Shift+Down its bottom, wherever
// the selection had started: after Shift+Down twice, Shift+Up grew the
// selection upwards instead of taking the last line off again.
TEST_F(TextViewScriptTest, ShiftUpAndDownMoveTheEndAwayFromWhereTheSelectionStarted)
{
    // The action's lines start at 17 and 73, the cue at 122.
    Script({{"Scene Heading", "INT. HOUSE - DAY"},
            {"Action", "The rain falls on the old house while the family sleeps below and the wind moves the "
                       "shutters all night."},
            {"Character", "JOHN"}});
    ASSERT_EQ(Text().LineRangeAt(20).end, 73);
    struct Case {
        const char* name;
        Qt::Key key;
        MQRange after;
    };
    const Case cases[] = {
        {"down a line", Qt::Key_Down, {20, 76}},
        {"down to the cue, indented past the caret", Qt::Key_Down, {20, 122}},
        {"back up a line", Qt::Key_Up, {20, 76}},
        {"back to where it started", Qt::Key_Up, {20, 20}},
        {"up past it", Qt::Key_Up, {3, 20}},
        {"down again", Qt::Key_Down, {20, 20}},
    };
    Text().SetSelection(MQRangeSpec(20), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(first, c.key, Qt::ShiftModifier);
        EXPECT_EQ(Selection().start, c.after.start);
        EXPECT_EQ(Selection().end, c.after.end);
    }
    EXPECT_TRUE(failures.empty());
}

// The caret's place on its line was carried to the line above or below
// as a distance from that line's own left edge: Down from a speech onto
// an Action line, or Up from an Action line into a speech, moved it the
// width of the indents sideways.
TEST_F(TextViewScriptTest, UpAndDownKeepTheCaretWhereItIsAcrossTheIndents)
{
    Script({{"Character", "JOHN"},
            {"Dialogue", "I have waited here, my friend."},
            {"Action", "The rain falls on the old house while the family sleeps."},
            {"Character", "MARY"}});
    const auto caretX = [this] { return Text().GetCaretRect(MQTextPosition(Selection().start)).origin.x; };
    const std::int32_t speech = Text().NextParagraphStart(0);
    const std::int32_t action = Text().NextParagraphStart(speech);
    const std::int32_t cue = Text().NextParagraphStart(action);
    // One line each; half a character of the script's font either way.
    ASSERT_EQ(Text().LineRangeAt(speech).end, action);
    ASSERT_EQ(Text().LineRangeAt(action).end, cue);
    const std::int32_t near = (Text().GetCaretRect(MQTextPosition(action + 1)).origin.x
                               - Text().GetCaretRect(MQTextPosition(action)).origin.x + 1)
                              / 2;
    struct Case {
        const char* name;
        std::int32_t from;
        Qt::Key key;
    };
    const Case cases[] = {
        {"down from a speech onto Action", speech + 20, Qt::Key_Down},
        {"up from Action into the speech", action + 30, Qt::Key_Up},
        {"down from a cue into its speech", 2, Qt::Key_Down},
        {"up from a cue onto Action", cue + 2, Qt::Key_Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text().SetSelection(MQRangeSpec(c.from), 0);
        const std::int32_t before = caretX();
        QTest::keyClick(first, c.key);
        EXPECT_NE(Selection().start, c.from);
        EXPECT_NEAR(caretX(), before, near);
    }
    // Down through the short cue and back up: the caret comes back where
    // it set out from, not under the cue's end.
    Text().SetSelection(MQRangeSpec(speech + 20), 0);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down})
        QTest::keyClick(first, key);
    EXPECT_EQ(Selection().start, cue + 4);
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(Selection().start, action + 30);
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(Selection().start, speech + 20);
    EXPECT_TRUE(failures.empty());
}
