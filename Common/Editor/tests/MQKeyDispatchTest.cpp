// The key road of a text display: one handler per key, the notifications
// and the redraw after it (a typed character's, a Tab's), the function
// keys, and what happens when a handler fails.
#include "Common/Editor/MQKeyEntry.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Editor/MQTextPaneCommandFactory.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/Framework/MQCommandImp.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {


} // namespace

namespace {

// Every test starts with a pane over two paragraphs, a heard selection and an empty log. The tests
// then place a selection, send a key and compare the text, the selection the pane has cached and
// the number of posts and redraws.
class KeyDispatchTest : public EditorTest {
public:
    void SetUp() override
    {
        // The order matters: the pane registers, then takes in the selection that the new script
        // left, and the log is cleared last so that nothing posted during set-up is counted in a
        // test.
        EditorTest::SetUp();
        Script({{"Action", "The door opens."}, {"Character", "BOB"}});
        display->RegisterNotifications();
        display->CheckSelection();
        log.Clear();
    }
    int Count(const char* name) const { return log.Count(name, Pane()); }
    int CheckScrollCount() const
    {
        // The scroll check is counted for the script's text, not for the pane, so Count() would
        // look under the wrong object.
        const MQTextInterface* text = &script->GetText();
        return log.Count(MQNotificationNames::kCheckMaxScrollChanged, text);
    }
    // The event is taken by value so that a temporary such as Char('x') becomes an lvalue here.
    // Whatever the dispatch marks on it stays in this copy.
    bool Dispatch(MQKeyEvent event) { return display->DispatchKeyEvent(event); }

    // The log is set up for these three names, so an empty log speaks for these three and not for
    // other notifications.
    NotificationLog log{MQNotificationNames::kSelectionChanged, MQNotificationNames::kSelectionDidChange,
                        MQNotificationNames::kCheckMaxScrollChanged};
};

TEST_F(KeyDispatchTest, TypingAtTheCaretReportsTheSelectionOnceWithoutRedrawingWhole)
{
    // Select moves the selection in the text, CheckSelection lets the pane catch up, and clearing
    // the log drops that report. What is counted afterwards belongs to the key.
    Select(4, 4);
    display->CheckSelection();
    log.Clear();

    EXPECT_TRUE(Dispatch(Char('x')));

    // The caret stood at 4, between the blank and the "d", so one typed character leaves it at 5.
    EXPECT_EQ(Content(), "The xdoor opens.\rBOB");
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(5, 5));
    EXPECT_EQ(Count(MQNotificationNames::kSelectionChanged), 1);
    EXPECT_EQ(Count(MQNotificationNames::kSelectionDidChange), 1);
    EXPECT_EQ(CheckScrollCount(), 1);
    EXPECT_EQ(display->redraws, 0);
    EXPECT_EQ(display->scrolledReports, 0);
    EXPECT_FALSE(display->IsInteractionActive());
}

TEST_F(KeyDispatchTest, ATabAtACuesEndReportsTheCaretOnceWithoutRedrawingWhole)
{
    // The script's own factory has to be installed first, since it gives Tab its meaning in a cue.
    // It receives the navigation factory as the next one to ask.
    display->SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(
        script->GetText(), std::make_unique<MQNavigationKeyHandlerFactory>()));
    // The first paragraph has 15 characters, its return makes 16 and "BOB" ends at 19, so this is
    // the end of the cue and of the text.
    Select(19, 19);
    display->CheckSelection();
    log.Clear();

    EXPECT_TRUE(Dispatch(Key(MQKey::kTab)));

    EXPECT_EQ(Content(), "The door opens.\rBOB\r()");
    // The return after "BOB" takes position 19 and the opening parenthesis 20, so 21 is the place
    // between the two parentheses.
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(21, 21));
    EXPECT_EQ(Count(MQNotificationNames::kSelectionChanged), 1);
    EXPECT_EQ(Count(MQNotificationNames::kSelectionDidChange), 1);
    EXPECT_EQ(display->redraws, 0);
}

TEST_F(KeyDispatchTest, DeletingARangeRedrawsTheWholePane)
{
    // Positions 4 to 9 hold "door" and the blank after it; the caret falls back to 4 once they are
    // gone.
    Select(4, 9);
    // The range is shown (a redraw of its own) before the key.
    display->CheckSelection();
    log.Clear();
    // Clearing the log does not touch the display's own counters. The redraws are reset by hand,
    // while scrolledReports is not, so the 1 expected for it below counts from set-up on.
    display->redraws = 0;

    Dispatch(Key(MQKey::kDelete));

    // The text takes the blank that belonged to the word too.
    EXPECT_EQ(Content(), "The opens.\rBOB");
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(4, 4));
    EXPECT_EQ(Count(MQNotificationNames::kSelectionChanged), 1);
    EXPECT_EQ(display->redraws, 1);
    EXPECT_EQ(display->scrolledReports, 1);
}

TEST_F(KeyDispatchTest, AKeyWithoutEffectStillChecksScrollAndSelection)
{
    // Answers every key with a handler that does nothing. The navigation factory goes to the base
    // class, but this override never asks it, so no key can fall through to it.
    class Nothing : public MQKeyHandlerFactory {
    public:
        Nothing() : MQKeyHandlerFactory(std::make_unique<MQNavigationKeyHandlerFactory>()) {}
        std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane&, const MQKeyEvent&) override
        {
            return std::make_unique<MQNullKeyHandler>();
        }
    };
    display->SetKeyHandlerFactory(std::make_unique<Nothing>());
    // The selection moved behind the pane's back: the check after the key
    // reports it although the key did nothing.
    Select(2, 2);

    // CheckSelection was not called after Select, so the pane's cache is still the old one when
    // the key arrives. The result is false because it tells whether the key was used, not whether
    // something was reported.
    EXPECT_FALSE(Dispatch(Char('x')));

    EXPECT_EQ(Content(), "The door opens.\rBOB");
    EXPECT_EQ(CheckScrollCount(), 1);
    EXPECT_EQ(Count(MQNotificationNames::kSelectionChanged), 1);
}

TEST_F(KeyDispatchTest, WhileADocumentOpensTheCacheFollowsSilently)
{
    // The pane hears this because the fixture registered its notifications. From here until the
    // finishing notification it updates its cache but posts no selection change.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentIsBeingOpened, nullptr);
    Select(0, 0);

    Dispatch(Char('A'));

    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(1, 1));
    EXPECT_EQ(Count(MQNotificationNames::kSelectionChanged), 0);
    EXPECT_EQ(Count(MQNotificationNames::kSelectionDidChange), 0);

    // Opening has to be ended before reports come back. The "B" then moves the caret from 1 to 2,
    // and that is the first selection change posted in this test.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentHasFinishedOpening, nullptr);
    Dispatch(Char('B'));
    EXPECT_EQ(Count(MQNotificationNames::kSelectionChanged), 1);
}

// Hands out handlers that fail in Handle(), and counts in alive how many of them exist at the
// moment.
class Throwing : public MQKeyHandlerFactory {
public:
    Throwing() : MQKeyHandlerFactory(std::make_unique<MQNavigationKeyHandlerFactory>()) {}
    std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane&, const MQKeyEvent&) override
    {
        // The constructor adds one and the destructor takes it away, so the count is back at zero
        // only if the handler was destroyed while the exception passed through.
        class Fails : public MQKeyHandler {
        public:
            explicit Fails(int* alive) : mAlive(alive) { ++*mAlive; }
            ~Fails() override { --*mAlive; }
            bool Handle() override { throw MQException("The key could not be typed."); }

        private:
            int* mAlive;
        };
        // The handler keeps a pointer to this factory's counter, so the factory must outlive every
        // handler it makes.
        return std::make_unique<Fails>(&alive);
    }
    int alive = 0;
};

TEST_F(KeyDispatchTest, AFailingHandlerIsCleanedUpAndTheKeyReportedAsNotUsed)
{
    auto factory = std::make_unique<Throwing>();
    // The pointer is taken before the move, because the display owns the factory afterwards. It
    // stays good as long as the display keeps that factory.
    Throwing* throwing = factory.get();
    display->SetKeyHandlerFactory(std::move(factory));
    std::vector<std::string> reports;
    // The reporter holds a reference to the local vector, so it must be removed before the test
    // returns. The checks in between are EXPECT and not ASSERT, which would return early and skip
    // the reset.
    MQTelaText::SetFailureReporter([&](const std::string& what) { reports.push_back(what); });
    Select(3, 3);
    log.Clear();

    MQKeyEvent direct = Char('x');
    // Called directly, the dispatch lets the exception out, yet the handler is destroyed, the
    // interaction is closed and nothing is posted.
    EXPECT_THROW(display->DispatchKeyEvent(direct), MQException);
    EXPECT_EQ(throwing->alive, 0);
    EXPECT_FALSE(display->IsInteractionActive());
    EXPECT_TRUE(log.posted.empty());

    MQKeyEvent entered = Char('x');
    // EnterKey is the outer layer: it catches the same exception, passes its text to the reporter
    // and answers false.
    EXPECT_FALSE(display->EnterKey(entered));
    // The vector was not cleared after the direct dispatch, so a single entry also shows that
    // DispatchKeyEvent reports nothing by itself.
    EXPECT_EQ(reports, std::vector<std::string>{"The key could not be typed."});
    EXPECT_EQ(throwing->alive, 0);
    EXPECT_FALSE(display->IsInteractionActive());
    EXPECT_TRUE(log.posted.empty());
    MQTelaText::SetFailureReporter(nullptr);
}

// Records the commands the pane makes and answers as told.
class RecordingCommands : public MQTextPaneCommandFactory {
public:
    MQCommand MakeCommand(MQCommandID command, MQTextDisplay&) override
    {
        class Run : public MQCommandImp {
        public:
            // The command writes into the factory's own list by reference, so it must not outlive
            // the factory.
            Run(std::vector<MQCommandID>& ran, MQCommandID id) : mRan(ran), mId(id) {}
            bool Execute() override
            {
                mRan.push_back(mId);
                return true;
            }
            bool Update(const MQCommandUIObject&) override { return true; }

        private:
            std::vector<MQCommandID>& mRan;
            MQCommandID mId;
        };
        made.push_back(command);
        // Cut, copy and paste get a command that records its run; every other id gets an empty
        // command, which stands for one the pane does not know.
        if (command == MQCommandIDs::kCut || command == MQCommandIDs::kCopy || command == MQCommandIDs::kPaste)
            return MQCommand(std::make_shared<Run>(ran, command));
        return MQCommand();
    }
    std::vector<MQCommandID> made;
    std::vector<MQCommandID> ran;
};

TEST_F(KeyDispatchTest, FunctionKeysRunTheirCommandsOnlyWhenTheKeyWasLeftAlone)
{
    auto factory = std::make_unique<RecordingCommands>();
    RecordingCommands* commands = factory.get();
    display->SetCommandFactory(std::move(factory));
    // The field handled marks the event before the call and used is the expected answer. The field
    // ran lists commands run by the pane, application those asked of the application.
    struct Case {
        const char* name;
        std::uint32_t code;
        bool handled;
        bool used;
        std::vector<MQCommandID> ran;
        std::vector<MQCommandID> application;
    };
    // The function keys have consecutive codes, so kF1 + 2 is F3. F1 passes Undo to the
    // application but still counts as not used, which is why its row expects false together with a
    // request.
    const std::vector<Case> cases{
        {"F1 asks the application for Undo", MQKey::kF1, false, false, {}, {MQCommandIDs::kUndo}},
        {"F2 cuts", MQKey::kF1 + 1, false, true, {MQCommandIDs::kCut}, {}},
        {"F3 copies", MQKey::kF1 + 2, false, true, {MQCommandIDs::kCopy}, {}},
        {"F4 pastes", MQKey::kF1 + 3, false, true, {MQCommandIDs::kPaste}, {}},
        {"F5 does nothing here", MQKey::kF1 + 4, false, false, {}, {}},
        {"a handled F2 runs nothing", MQKey::kF1 + 1, true, false, {}, {}},
        {"a handled F1 asks nothing", MQKey::kF1, true, false, {}, {}},
        {"Return is no function key", MQKey::kEnter, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory and the display serve all rows, so both records are emptied or a row would
        // see the commands of the one before.
        commands->ran.clear();
        display->applicationCommands.clear();
        MQKeyEvent event = Key(c.code);
        if (c.handled)
            event.SetHandled();
        EXPECT_EQ(display->RunFunctionKeyCommand(event), c.used);
        EXPECT_EQ(commands->ran, c.ran);
        EXPECT_EQ(display->applicationCommands, c.application);
    }
    // A command the factory does not know is empty: not run.
    EXPECT_FALSE(display->RunCommand(MQCommandIDs::kSelectAll));

    // Through the whole road: F3 reaches the text, which leaves it, then copies.
    commands->ran.clear();
    MQKeyEvent f3 = Key(MQKey::kF1 + 2);
    EXPECT_TRUE(display->EnterKey(f3));
    EXPECT_EQ(commands->ran, std::vector<MQCommandID>{MQCommandIDs::kCopy});
    EXPECT_EQ(Content(), "The door opens.\rBOB");
}

TEST(KeyEntryTest, ControlCharactersTypedAsCharactersAreDropped)
{
    // The border lies between 0x1f, which is dropped, and 0x20, the blank, which is kept. Bytes
    // from 0x80 up must be kept too, though they are negative where char is signed and would pass
    // a plain signed comparison with 0x20.
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        // A one-byte name no key has makes a character key of that byte.
        const MQKey typed(MQString(std::string(1, static_cast<char>(c))));
        ASSERT_TRUE(typed.IsCharacterKey());
        EXPECT_EQ(IsDroppedCharacterKey(typed), c < 0x20);
    }
    // As characters 9 and 13 these two were dropped in the loop; given as key codes they are real
    // keys and must pass.
    EXPECT_FALSE(IsDroppedCharacterKey(MQKey(MQKey::kTab)));
    EXPECT_FALSE(IsDroppedCharacterKey(MQKey(MQKey::kEnter)));
}

TEST(KeyEntryTest, ModifiersComeFromThePlatformCodeOrTheFlagWord)
{
    struct Case {
        const char* name;
        std::uint32_t platformCode;
        bool command, option, shift;
    };
    const std::vector<Case> cases{
        {"Command", 0x37, true, false, false},
        {"Shift", 0x38, false, false, true},
        {"Option", 0x3a, false, true, false},
        {"Control gives no flag", 0x3b, false, false, false},
        {"another key's code gives none", 0x00, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key carries the character "a" so that the last check can show that setting a
        // platform code changes the modifiers and leaves the character alone.
        MQKey key(static_cast<unsigned char>('a'), 0);
        key.SetPlatformCode(c.platformCode);
        const MQKeyEvent event = KeyEventFromPlatformCode(key);
        EXPECT_EQ(event.IsCommandDown(), c.command);
        EXPECT_EQ(event.IsOptionDown(), c.option);
        EXPECT_EQ(event.IsShiftDown(), c.shift);
        EXPECT_EQ(event.GetKey().GetCharacter(), 'a');
    }
    // Several bits can be set in one flag word. Control is among them and must not turn up as
    // Option.
    const MQKeyEvent flagged =
        KeyEventFromModifierFlags(MQKey(MQKey::kRightArrow), MQEventSystem::kCommandFlag | MQEventSystem::kShiftFlag
                                                                 | MQEventSystem::kControlFlag);
    EXPECT_TRUE(flagged.IsCommandDown());
    EXPECT_FALSE(flagged.IsOptionDown());
    EXPECT_TRUE(flagged.IsShiftDown());
}

} // namespace
