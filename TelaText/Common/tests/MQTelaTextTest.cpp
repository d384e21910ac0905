// The text object over a real engine: its record's set-up, streaming and
// copies, selection and drawing suppression, notifications, editing and
// keys with their undo steps, scrolling and the change report.
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTelaTextHooks.h"
#include "TelaText/Common/MQTextProcessor.h"
#include "TelaText/Common/MQTelaTextScroller.h"
#include "TelaText/Common/MQTelaUndo.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQTextListener.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Registers for three notification names when built and keeps the posts in order of arrival. A
// test builds it after its own Fill, or clears posts, so that set-up edits are not counted.
class Recorder : public MQObserver {
public:
    Recorder()
    {
        for (const char* name : {MQNotificationNames::kTextChanged, MQNotificationNames::kSelectionChanged,
                                 MQNotificationNames::kScrollPositionChanged})
            MQNotificationCenter::GetInstance().AddObserver(this, name);
    }
    void Notify(const MQNotification& notification) override
    {
        // The name goes into a std::string of its own, so a post can be read after the
        // notification is gone. The subject is kept as a bare pointer, for tests to compare only.
        posts.emplace_back(notification.GetName().c_str(), notification.GetSubject());
    }
    int Count(const char* name) const
    {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of posts with that name.
        // std::string compares the characters, not the address of the constant.
        for (const auto& post : posts)
            n += post.first == name;
        return n;
    }
    std::vector<std::pair<std::string, MQSubject*>> posts;
};

// Keeps one entry per event delivered, so the vector's size tells how often the text reported and
// each entry which flags were gathered by then.
class FlagListener : public MQTextListener {
public:
    void HandleTextEvent(const MQTextEvent& event) override { flags.push_back(event.GetFlags()); }
    std::vector<std::uint32_t> flags;
};

MQKeyEvent Key(std::uint32_t code, bool command = false, bool shift = false)
{
    return MQKeyEvent(command, false, shift, 0, MQKey(code));
}

// The character goes in as an unsigned byte, since a plain char above 127 could be negative and
// would be widened to a wrong code.
MQKeyEvent Char(char c, bool command = false)
{
    return MQKeyEvent(command, false, false, 0, MQKey(static_cast<unsigned char>(c), 0));
}

// Gives each test a fresh text wired to an undo manager and a flag listener, while the engine and
// the manual timer factory are shared by the whole suite. The helpers work through the text's
// public calls: Type and Press go in as key events, Fill as an insertion from code.
class MQTelaTextTest : public ::testing::Test {
protected:
    // Runs once, before any text is made. The timer factory put in here runs nothing by itself, so
    // tests call periodic actions by hand, and the engine starts on the null platform, without a
    // display.
    static void SetUpTestSuite()
    {
        timers = &MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override
    {
        text = std::make_unique<MQTelaText>(&undo, &listener);
        text->SetPageRect(MQRect(0, 0, 1000, 300));
    }

    // Sends one KeyDown per character, so undo merging and notifications happen as for real
    // typing. A '\r' is sent as the Enter key, not as a character.
    void Type(const std::string& keys)
    {
        for (char c : keys) {
            MQKeyEvent event = c == '\r' ? Key(MQKey::kEnter) : Char(c);
            text->KeyDown(event);
        }
    }
    void Press(std::uint32_t code, bool command = false, bool shift = false)
    {
        MQKeyEvent event = Key(code, command, shift);
        text->KeyDown(event);
    }
    // Reads the text back one position at a time and narrows each to a byte, which is enough for
    // the plain ASCII used here. Paragraph breaks come back as '\r'.
    std::string Text() const
    {
        std::string out;
        for (int32_t i = 0; i < text->GetTextLength(); ++i)
            out.push_back(static_cast<char>(text->GetCharAt(i)));
        return out;
    }
    // Inserts at offset 0 without replacing anything, so on a text that already has content the
    // bytes would go in front. The caret is then put at the end of the whole text.
    void Fill(const std::string& bytes)
    {
        text->InsertText(MQString(bytes.c_str()), MQRangeSpec(0));
        text->SetSelectionRange(MQRangeSpec(text->GetTextLength()), 0);
    }
    MQRange Selection() const { return text->ResolveRange(MQSelectionRangeSpec()); }
    // A new text holding the bytes, the caret at its end.
    void Restart(const std::string& bytes)
    {
        // Must come before the new text is made: the undo steps refer to the old text's record,
        // which goes away when the pointer is reassigned.
        undo.Clear();
        text = std::make_unique<MQTelaText>(&undo, &listener);
        text->SetPageRect(MQRect(0, 0, 1000, 300));
        Fill(bytes);
    }
    // The key, or the character when there is none.
    void PressOrType(std::uint32_t key, char ch)
    {
        // Zero stands for no key, so a table row gives either a key code or a character, with 0
        // for the other.
        if (key != 0)
            Press(key);
        else
            Type(std::string(1, ch));
    }

    // Set once in SetUpTestSuite and not owned here; used to look up the invoker a processor has
    // asked for.
    static inline MQManualPeriodicActionFactory* timers = nullptr;
    // The text outlives the undo records that refer to its record.
    std::unique_ptr<MQTelaText> text;
    MQUndoMgr undo;
    FlagListener listener;
};

TEST_F(MQTelaTextTest, NewTextHasItsHooksLayoutDefaultsAndIsActive)
{
    MQTelaText plain(nullptr, nullptr);
    const TeMemRef record = plain.GetEngineRef();
    TeHookSet hooks{};
    TeGetHooks(record, hooks);
    TeHookSet installed = hooks;
    // Installing over a copy of hooks the text already set up must change nothing, so equality
    // shows they were all in place from the start.
    MQTelaTextHooks::Install(installed);
    EXPECT_EQ(hooks, installed);
    TeHookSet defaults = TeGlobalsOfRecord(record).default_hooks;
    // The comparison above would also hold if Install did nothing, so these four slots are checked
    // to differ from the engine's defaults as well.
    for (int slot : {kTeHookLineAdjust, kTeHookSpecialMarks, kTeHookPageDecoration, kTeHookTextChanged}) {
        SCOPED_TRACE(slot);
        EXPECT_NE(hooks.procs[slot], defaults.procs[slot]);
    }
    EXPECT_NE(TeGetAttributes(record) & kTeAttrNoSmartSelection, 0u);
    EXPECT_NE(TeGetAttributes(record) & 0x100u, 0u);
    TeDocInfo info{};
    TeGetDocInfo(record, info);
    EXPECT_EQ(info.store_word, 1);
    TeRect page{};
    TeGetAreaBounds(record, &page, nullptr);
    EXPECT_EQ(page.bottom - page.top, 100);
    EXPECT_EQ(page.right - page.left, 100);
    EXPECT_TRUE(plain.IsActive());
    EXPECT_EQ(MQTelaText::FromRecord(record), &plain);
}

// A text laid over a record made elsewhere must leave that record's hooks alone. They are read
// before and after the text is built, and have to match.
TEST_F(MQTelaTextTest, DetachedTextKeepsTheRecordsHooks)
{
    MQTelaText owner(nullptr, nullptr);
    TeHookSet before{};
    {
        const TeMemRef borrowed = TeNewRecordFrom(owner.GetEngineRef());
        TeGetHooks(borrowed, before);
        MQTelaText detached(borrowed, true, nullptr, nullptr);
        TeHookSet after{};
        TeGetHooks(borrowed, after);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(detached.IsDetached());
        detached.ScrollByUnits(0, 2); // the scroller is there
        // The record was made by the test, not by the text, so the test disposes of it. This
        // happens before the detached text itself ends with the block.
        TeDisposeRecord(borrowed);
    }
}

TEST_F(MQTelaTextTest, StreamFormAndCopiesRoundTrip)
{
    Fill("Int. Kitchen\rShe waits.");
    MQMemObject memory(1024, 1024);
    MQOStream out(memory);
    out.WriteObject(*text);
    MQTelaText read(nullptr, nullptr);
    // Gives the target some content first, so the length check below fails if reading adds to the
    // old text instead of replacing it.
    read.InsertText("old text", MQRangeSpec(0));
    MQIStream in(memory);
    // Back to the start of the memory before the object is read.
    in.Rewind();
    in.ReadObject(read);
    EXPECT_EQ(read.GetTextLength(), text->GetTextLength());
    // "Int. Kitchen" has 12 characters, and a paragraph's range includes its break, so the first
    // one ends at 13.
    EXPECT_EQ(read.ParagraphRangeAt(0).end, 13);

    const MQTelaText copy(*text);
    EXPECT_EQ(copy.GetTextLength(), text->GetTextLength());
    // A copy takes the text but not the undo manager, so edits to it do not land among the
    // original's steps. The cast is there only because the copy is const.
    EXPECT_EQ(const_cast<MQTelaText&>(copy).GetUndoMgr(), nullptr);
    EXPECT_EQ(copy.GetCharAt(0), 'I');
}

TEST_F(MQTelaTextTest, SetSelectionNotifiesOnlyRealChanges)
{
    Fill(std::string(12000, 'x'));
    Recorder recorder;
    text->SetSelection(MQRangeSpec(100, 110), 0);
    EXPECT_EQ(recorder.Count(MQNotificationNames::kSelectionChanged), 1);
    text->SetSelection(MQRangeSpec(100, 110), 0);
    EXPECT_EQ(recorder.Count(MQNotificationNames::kSelectionChanged), 1) << "the same range again";

    struct Case {
        const char* name;
        MQRange to;
    };
    // The rows build on each other: each starts from the selection the one before left. From 100
    // to 110 the range grows to lengths 9999, 10004 and 10905, and each change must post exactly
    // once, however the text carries it out.
    for (const Case& c : {Case{"extended at the end", {100, 10099}}, Case{"extended at the start", {95, 10099}},
                          Case{"set anew past 9999", {95, 11000}}}) {
        SCOPED_TRACE(c.name);
        recorder.posts.clear();
        text->SetSelection(MQRangeSpec(c.to.start, c.to.end), 0);
        EXPECT_EQ(Selection().start, c.to.start);
        EXPECT_EQ(Selection().end, c.to.end);
        EXPECT_EQ(recorder.Count(MQNotificationNames::kSelectionChanged), 1);
    }
    text->SetSelection(MQRangeSpec(7), 0);
    // Cleared after the caret is first put at 7, so the one post counted below can only come from
    // setting it there again. A range set again posts nothing, a caret does.
    recorder.posts.clear();
    text->SetSelection(MQRangeSpec(7), 0);
    EXPECT_EQ(recorder.Count(MQNotificationNames::kSelectionChanged), 1) << "a caret set again notifies again";
    ASSERT_FALSE(recorder.posts.empty());
    // The cast goes by way of MQTextInterface to reach the same MQSubject base that the text posts
    // with; comparing pointers needs that exact base.
    EXPECT_EQ(recorder.posts.back().second, static_cast<MQSubject*>(static_cast<MQTextInterface*>(text.get())));
}

// The arguments are the unit (0 moves by a character), forward, and extend. The result tells
// whether the caret moved: false going back at 0 or on at 3, the end of "abc". Extending from a
// caret at 1 selects 1 to 2.
TEST_F(MQTelaTextTest, MoveCaretByCharacterStopsAtTheEnds)
{
    Fill("abc");
    text->SetSelectionRange(MQRangeSpec(0), 0);
    EXPECT_FALSE(text->MoveCaret(0, false, false));
    EXPECT_EQ(Selection().start, 0);
    EXPECT_TRUE(text->MoveCaret(0, true, false));
    EXPECT_EQ(Selection().start, 1);
    EXPECT_TRUE(text->MoveCaret(0, true, true));
    EXPECT_EQ(Selection().start, 1);
    EXPECT_EQ(Selection().end, 2);
    text->SetSelectionRange(MQRangeSpec(3), 0);
    EXPECT_FALSE(text->MoveCaret(0, true, false));
}

// Each extension grows the range from where the first one started, back
// or on, as a range set from code would not: it keeps the anchor.
TEST_F(MQTelaTextTest, MoveCaretExtendingKeepsTheAnchor)
{
    Fill("abcdef");
    struct Case {
        const char* name;
        bool forward;
        MQRange selected;
    };
    // Two steps from offset 3: back gives 2 to 3, then 1 to 3; on gives 3 to 4, then 3 to 5.
    // Losing the anchor after the first step would move the wrong end.
    const Case cases[] = {
        {"back", false, MQRange(1, 3)},
        {"on", true, MQRange(3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting a caret starts each row afresh, so the anchor of the row before has no part in
        // it.
        text->SetSelectionRange(MQRangeSpec(3), 0);
        EXPECT_TRUE(text->MoveCaret(0, c.forward, true));
        EXPECT_TRUE(text->MoveCaret(0, c.forward, true));
        EXPECT_EQ(Selection(), c.selected);
    }
}

TEST_F(MQTelaTextTest, DrawingSuppressionNestsAndNeverGoesBelowZero)
{
    text->BeginNoDraw();
    text->BeginNoDraw();
    EXPECT_TRUE(text->EndNoDraw(0));
    EXPECT_FALSE(text->EndNoDraw(0));
    // This call has no BeginNoDraw left to match. If the count fell to -1 here, the next
    // BeginNoDraw would only bring it to 0 and drawing would not be suppressed, which the check
    // after it would catch.
    EXPECT_FALSE(text->EndNoDraw(0));
    EXPECT_FALSE(text->IsDrawingSuppressed());
    text->BeginNoDraw();
    EXPECT_TRUE(text->IsDrawingSuppressed());
    // While drawing is suppressed, the mode asked for is overridden and comes back as 0.
    EXPECT_EQ(text->GetDrawMode(5), 0);
    EXPECT_TRUE(text->EndNoDraw(1)) << "no display: nothing to redraw";
}

// With 0 as second argument the flags are only stored; with 1 everything stored goes out, joined
// in one event. The listener thus sees one event carrying all three flags. With notifying switched
// off, even a 1 delivers nothing.
TEST_F(MQTelaTextTest, ChangeFlagsAccumulateUntilDelivered)
{
    text->NotifyTextChanged(kMQTextSelectionOnly, 0);
    text->NotifyTextChanged(kMQTextContentChanged, 0);
    EXPECT_TRUE(listener.flags.empty());
    text->NotifyTextChanged(kMQTextScrolled, 1);
    ASSERT_EQ(listener.flags.size(), 1u);
    EXPECT_EQ(listener.flags[0], kMQTextSelectionOnly | kMQTextContentChanged | kMQTextScrolled);
    text->SetNotifyEnabled(false);
    text->NotifyTextChanged(kMQTextContentChanged, 1);
    EXPECT_EQ(listener.flags.size(), 1u);
}

TEST_F(MQTelaTextTest, TypedCharactersPostTextChangedAndArrowsSelectionChanged)
{
    Recorder recorder;
    Type("ab");
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(recorder.Count(MQNotificationNames::kTextChanged), 2);
    // The observers were told at once, one post per key, but the listener hears of both keys in a
    // single event, and only when the flags are delivered.
    text->DeliverChangeFlags();
    ASSERT_EQ(listener.flags.size(), 1u);
    EXPECT_EQ(listener.flags[0], kMQTextContentChanged | kMQTextAtSelection);

    recorder.posts.clear();
    Press(MQKey::kLeftArrow);
    EXPECT_EQ(Selection().start, 1);
    ASSERT_EQ(recorder.Count(MQNotificationNames::kSelectionChanged), 1);
    // An arrow key posts without a subject, unlike SetSelection, which names the text. Observers
    // must be ready for a null subject here.
    EXPECT_EQ(recorder.posts[0].second, nullptr);
    EXPECT_EQ(recorder.Count(MQNotificationNames::kTextChanged), 0);
    text->DeliverChangeFlags();
    EXPECT_EQ(listener.flags.back(), kMQTextSelectionOnly);
}

TEST_F(MQTelaTextTest, KeysOverSelections)
{
    struct Case {
        const char* name;
        MQRange selection;
        std::uint32_t key;
        char ch;
        const char* expected;
    };
    // In "One two\rThree" the first break is at 7 and "Three" starts at 8. Typing X over 4 to 8
    // replaces only "two" and leaves the break, while Delete over 0 to 8 removes the break too and
    // joins nothing to "Three".
    const Case cases[] = {
        {"typing over a word and its break keeps the break", {4, 8}, 0, 'X', "One X\rThree"},
        {"Delete over whole paragraphs takes their breaks", {0, 8}, MQKey::kDelete, 0, "Three"},
        {"typing over a range inside a paragraph", {0, 3}, 0, 'Z', "Z two\rThree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart("One two\rThree");
        text->SetSelection(MQRangeSpec(c.selection.start, c.selection.end), 0);
        PressOrType(c.key, c.ch);
        EXPECT_EQ(Text(), c.expected);
    }
}

// Only a character typed at a caret vouches for the text before it: a
// break, a tab, a deletion, a selection typed over or a key that types
// nothing leaves the record of the last such character as it was.
TEST_F(MQTelaTextTest, TheLastTypedCharacterIsOnlyAPlainOneAtACaret)
{
    struct Case {
        const char* name;
        MQRange selection;
        std::uint32_t key;
        char ch;
        bool recorded;
    };
    const Case cases[] = {
        {"a letter at a caret", {3, 3}, 0, 'X', true},
        {"a space at the text's start", {0, 0}, 0, ' ', true},
        {"a letter over a selection", {0, 3}, 0, 'Z', false},
        {"a return", {3, 3}, MQKey::kEnter, 0, false},
        {"a tab", {3, 3}, MQKey::kTab, 0, false},
        {"backspace", {3, 3}, MQKey::kDelete, 0, false},
        {"forward delete", {3, 3}, MQKey::kFwdDelete, 0, false},
        {"an arrow", {3, 3}, MQKey::kLeftArrow, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart("One two\rThree");
        // An offset of -1 means no character is on record, as in any newly made text.
        ASSERT_EQ(text->LastTypedCharacter().offset, -1);
        text->SetSelection(MQRangeSpec(c.selection.start, c.selection.end), 0);
        // Taken after the selection is set, so that between the two stamps lies nothing but the
        // key.
        const std::int64_t before = TeGetChangeStamp(text->GetEngineRef());
        PressOrType(c.key, c.ch);
        const MQTelaText::TypedCharacter& typed = text->LastTypedCharacter();
        const std::int64_t after = TeGetChangeStamp(text->GetEngineRef());
        // Carries is asked about one step: from a stamp and offset before the key to a stamp and
        // offset after it. X typed at 3 has to match 3 and the caret's new place, 4; the space at
        // the start matches 0 and 1.
        EXPECT_EQ(typed.Carries(before, c.selection.start, after, Selection().start), c.recorded);
        if (c.recorded) {
            EXPECT_GT(after, before);
            EXPECT_FALSE(typed.Carries(before, c.selection.start, after + 1, Selection().start)) << "a later change";
            EXPECT_FALSE(typed.Carries(before - 1, c.selection.start, after, Selection().start))
                << "a value found before an earlier change";
            // Both offsets move by one, so the distance between them is still one character and
            // only the place is wrong. Comparing the distance alone would not be enough.
            EXPECT_FALSE(typed.Carries(before, c.selection.start + 1, after, Selection().start + 1))
                << "another offset";
        } else {
            EXPECT_EQ(typed.offset, -1);
        }
    }
}

// A command key adds no text and leaves the caret shown. Over a selection, Esc collapses to its
// start and Right to its end.
TEST_F(MQTelaTextTest, CommandKeysInsertNothingAndEscCollapses)
{
    Fill("Some words");
    MQKeyEvent commandA = Char('a', true);
    text->KeyDown(commandA);
    EXPECT_EQ(Text(), "Some words");
    EXPECT_TRUE(TeIsCaretShown(text->GetEngineRef()));

    text->SetSelection(MQRangeSpec(2, 7), 0);
    Press(MQKey::kEsc);
    EXPECT_EQ(Selection().start, 2);
    EXPECT_EQ(Selection().end, 2);

    text->SetSelection(MQRangeSpec(2, 7), 0);
    Press(MQKey::kRightArrow);
    EXPECT_EQ(Selection().start, 7) << "Right collapses to the end without moving further";
    EXPECT_EQ(Selection().end, 7);
}

// Read-only mode, as tested here, drops keys such as Esc, so the selection stays as it was, but a
// typed character still goes in: "!" at offset 10 lengthens the text.
TEST_F(MQTelaTextTest, ReadOnlyTextIgnoresOnlyNavigation)
{
    Fill("Some words");
    text->SetReadOnly(true);
    text->SetSelection(MQRangeSpec(2, 7), 0);
    Press(MQKey::kEsc);
    EXPECT_EQ(Selection().end, 7);
    EXPECT_EQ(Text(), "Some words") << "keys without text insert nothing";
    text->SetSelection(MQRangeSpec(10), 0);
    Type("!");
    EXPECT_EQ(Text(), "Some words!");
}

TEST_F(MQTelaTextTest, TypingIsOneUndoStepUntilAReturn)
{
    Type("abc");
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(Text(), "");
    undo.Redo();
    EXPECT_EQ(Text(), "abc");

    // Drops the redone step so that the counts below start from nothing.
    undo.Clear();
    text->SetSelection(MQRangeSpec(3), 0);
    // d, e and the return merge into one step, and f opens the second. The first undo therefore
    // takes away only f, and the second takes "de\r" together.
    Type("de\rf");
    EXPECT_EQ(Text(), "abcde\rf");
    EXPECT_EQ(undo.GetUndoCount(), 2u);
    undo.Undo();
    EXPECT_EQ(Text(), "abcde\r");
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(Text(), "abc") << "merged up to the return";
}

// The caret goes from 3 back to 1 before x is typed. Had x merged with "abc", the undo would have
// emptied the text instead of leaving "abc".
TEST_F(MQTelaTextTest, TypingAfterMovingTheCaretIsANewStep)
{
    Type("abc");
    text->SetSelection(MQRangeSpec(1), 0);
    Type("x");
    EXPECT_EQ(Text(), "axbc");
    EXPECT_EQ(undo.GetUndoCount(), 2u);
    undo.Undo();
    EXPECT_EQ(Text(), "abc");
}

TEST_F(MQTelaTextTest, EachFiledStepIsToldOfWithTheTextAsItsSubject)
{
    // Only the keys that file a step tell of it; a merged key files none.
    class StepRecorder : public MQObserver {
    public:
        StepRecorder() { MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kUndoRedoChanged); }
        ~StepRecorder() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
        void Notify(const MQNotification& notification) override { subjects.push_back(notification.GetSubject()); }
        std::vector<MQSubject*> subjects;
    } steps;
    // a files a step, b and the return join it, and c files the second: two steps, so two posts.
    Type("ab\rc");
    EXPECT_EQ(undo.GetUndoCount(), 2u);
    MQSubject* const subject = static_cast<MQTextInterface*>(text.get());
    EXPECT_EQ(steps.subjects, (std::vector<MQSubject*>{subject, subject}));
}

// The range 4 to 8 covers "two" and its break, yet only "two" goes, so the paragraphs are not
// joined.
TEST_F(MQTelaTextTest, DeleteRangeKeepsTheBreakAndUndoes)
{
    Fill("One two\rThree");
    Recorder recorder;
    {
        // The group ends with its block, before the checks, so the undo below finds the deletion
        // as a finished step.
        MQUndoGroup group(text.get(), kMQUntypedChange, false);
        text->DeleteRange(MQRangeSpec(4, 8));
    }
    EXPECT_EQ(Text(), "One \rThree");
    EXPECT_EQ(recorder.Count(MQNotificationNames::kTextChanged), 1);
    undo.Undo();
    EXPECT_EQ(Text(), "One two\rThree");
}

TEST_F(MQTelaTextTest, InsertTextAtKeepsTheSelectionAfterIt)
{
    Fill("Hello world");
    text->SetSelection(MQRangeSpec(6, 11), 0);
    // Four characters in front of the selection push it from 6 to 11 on to 10 to 15, so it still
    // covers "world".
    text->InsertTextAt("big ", MQRangeSpec(0), false, 0);
    EXPECT_EQ(Text(), "big Hello world");
    EXPECT_EQ(Selection().start, 10);
    EXPECT_EQ(Selection().end, 15);
    // Returns the range of the new text, not of the old: "Hello" at 4 to 9 becomes "Hi" at 4 to 6.
    const MQRange replaced = text->ReplaceText("Hi", MQRangeSpec(4, 9));
    EXPECT_EQ(Text(), "big Hi world");
    EXPECT_EQ(replaced.start, 4);
    EXPECT_EQ(replaced.end, 6);
}

TEST_F(MQTelaTextTest, ApplyEditsMakesManyEditsOneChange)
{
    Fill("One two three");
    text->SetSelection(MQRangeSpec(8), 0);
    Recorder recorder;
    MQRange span;
    {
        MQUndoGroup group(text.get(), kMQUntypedChange, false);
        // Offsets count in the text as it was before the call, and the edits may come in any
        // order. The last one removes and inserts nothing, so it does not clash with the
        // replacement at 4 to 7. The length goes from 13 by +5, -2 and +1 to 17, the end of the
        // span.
        span = text->ApplyEdits({{13, 0, "!"}, {0, 0, "Zero "}, {4, 3, "2"}, {6, 0, ""}});
    }
    EXPECT_EQ(Text(), "Zero One 2 three!");
    EXPECT_EQ(span.start, 0);
    EXPECT_EQ(span.end, 17);
    // The caret only moved with the text before it.
    EXPECT_EQ(Selection().start, 11);
    EXPECT_EQ(Selection().end, 11);
    EXPECT_EQ(recorder.Count(MQNotificationNames::kTextChanged), 1);
    EXPECT_EQ(recorder.Count(MQNotificationNames::kSelectionChanged), 0);
    undo.Undo();
    EXPECT_EQ(Text(), "One two three");
    undo.Redo();
    EXPECT_EQ(Text(), "Zero One 2 three!");
    // An empty list is accepted and gives a range ending at 0.
    EXPECT_EQ(text->ApplyEdits({}).end, 0);
}

// The text keeps its latest edits, counted, for the other pane of a split
// window: what it was asked since a count, or false once those are gone.
TEST_F(MQTelaTextTest, TheLatestEditsAreKeptInTheOrderMade)
{
    Fill("Hello world");
    // Taken after Fill, so its insertion is not among the edits asked for.
    const std::uint64_t start = text->GetEditCount();
    text->InsertTextAt("big ", MQRangeSpec(0), false, 0);
    text->DeleteRange(MQRangeSpec(4, 10));
    std::vector<MQTelaText::Edit> edits;
    ASSERT_TRUE(text->GetEditsSince(start, edits));
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].offset, 0);
    EXPECT_EQ(edits[0].delta, 4);
    // Each offset belongs to the text as it stood when that edit was made: the deletion at 4
    // counts the "big " already inserted. Delta is the change in length, here 4 to 10 removed, so
    // -6.
    EXPECT_EQ(edits[1].offset, 4);
    EXPECT_EQ(edits[1].delta, -6);
    // Asking from the current count succeeds with no edits and empties the vector left from the
    // call before. A count not yet reached is refused instead.
    ASSERT_TRUE(text->GetEditsSince(text->GetEditCount(), edits));
    EXPECT_TRUE(edits.empty());
    EXPECT_FALSE(text->GetEditsSince(text->GetEditCount() + 1, edits));
    // Makes 102 edits since start, more than are kept, so asking from start now fails, while the
    // last three can still be had.
    for (int i = 0; i < 100; ++i)
        text->InsertTextAt("x", MQRangeSpec(0), false, 0);
    EXPECT_FALSE(text->GetEditsSince(start, edits)) << "the first edits are no longer kept";
    ASSERT_TRUE(text->GetEditsSince(text->GetEditCount() - 3, edits));
    EXPECT_EQ(edits.size(), 3u);
}

TEST_F(MQTelaTextTest, ApplyEditsRefusesEditsOutsideTheTextOrOverlapping)
{
    // The text has 13 characters. The overlapping row covers 2 to 5 and then touches 4; the row
    // past the end reaches 15. Two insertions at one offset are refused as well, since nothing
    // tells which goes first.
    const struct {
        const char* name;
        std::vector<MQTextEdit> edits;
    } cases[] = {
        {"overlapping", {{2, 3, ""}, {4, 1, "x"}}},
        {"two at one offset", {{3, 0, "a"}, {3, 0, "b"}}},
        {"past the end", {{10, 5, ""}}},
        {"before the start", {{-1, 0, "a"}}},
        {"a negative count", {{4, -2, ""}}},
    };
    Fill("One two three");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(text->ApplyEdits(c.edits), MQException);
        // A refused list must leave the text whole: none of its edits may stay applied, even those
        // that would be valid alone.
        EXPECT_EQ(Text(), "One two three");
    }
}

TEST_F(MQTelaTextTest, PlainTextsShareTheNullParagraphDataManager)
{
    MQTelaText other(nullptr, nullptr);
    MQAbstractParagraphDataMgr& manager = text->GetParagraphDataMgr();
    // One manager serves all plain texts, so its address is the same for both. It holds no runs
    // and belongs to no text, hence the null and empty answers below.
    EXPECT_EQ(&manager, &other.GetParagraphDataMgr());
    const MQTextPosition at(3);
    EXPECT_EQ(manager.FindRun(at), nullptr);
    EXPECT_EQ(manager.FindRunIndex(at, true), 0);
    EXPECT_TRUE(manager.GetRunsInRange(MQRange{0, 10})->empty());
    EXPECT_EQ(manager.GetText(), nullptr);

    Fill("One\rTwo two\rThree");
    // A separate instance, so a text can be set on it without touching the shared one.
    struct Manager : MQNullParagraphDataMgr {};
    Manager keeping;
    keeping.SetText(text.get());
    // 4 to 12 is the second paragraph, "Two two" with its break, and 12 to 17 is the third. The
    // first and last calls leave the range alone, and the middle one moves it on to the third
    // paragraph.
    EXPECT_EQ(keeping.AdjustedRunRange({4, 12}, false, 0, 5), (MQRange{4, 12}));
    EXPECT_EQ(keeping.AdjustedRunRange({4, 12}, true, 8, 4), (MQRange{12, 17})) << "edit at the run's start";
    EXPECT_EQ(keeping.AdjustedRunRange({4, 12}, true, 2, 0), (MQRange{4, 12}));
}

// Makes a typed key fail on its way, at the point where the text asks for its undo object.
class ThrowingText : public MQTelaText {
public:
    using MQTelaText::MQTelaText;
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t) override { throw std::runtime_error("no undo here"); }
};

TEST_F(MQTelaTextTest, KeyDownReportsFailuresInsteadOfThrowing)
{
    std::vector<std::string> reports;
    MQTelaText::SetFailureReporter([&](const std::string& what) { reports.push_back(what); });
    ThrowingText failing(&undo, nullptr);
    MQKeyEvent event = Char('a');
    EXPECT_NO_THROW(failing.KeyDown(event));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "no undo here");
    // The reporter is shared by all texts and holds a reference to the local vector, so it is
    // taken out again here.
    MQTelaText::SetFailureReporter({});
}

// A processor that only notes the ranges handed to it, to show which parts of a text an edit has
// marked for work.
class DirtyRanges : public MQTextProcessor {
public:
    DirtyRanges(MQTextInterface* text, bool registered) : MQTextProcessor(text, registered)
    {
        // The suite's manual factory supplies the invoker, so no work is done until the test calls
        // DoPeriodicAction.
        mInvoker = MQPeriodicActionFactory::Get().CreateEvery(this, 250);
    }
    std::vector<MQRange> worked;

protected:
    void ProcessRange(MQRange& range, std::vector<MQRange>&) override { worked.push_back(range); }
};

TEST_F(MQTelaTextTest, EveryEditReachesTheTextsProcessors)
{
    Fill(std::string(200, 'a'));
    DirtyRanges processor(text.get(), true);
    DirtyRanges other(nullptr, true);
    processor.SetEnabled(true);
    processor.SetVisibleOnly(false);
    text->SetSelection(MQRangeSpec(100), 0);
    Type("b");
    ASSERT_EQ(processor.GetPriorityRegion().size(), 1u);
    // The new b lies at 100 to 101, and the region takes in two more characters on each side: 98
    // to 103.
    EXPECT_EQ(processor.GetPriorityRegion()[0], (MQRange{98, 103}));
    EXPECT_TRUE(other.GetPriorityRegion().empty()) << "another text's processor";

    text->DeleteRange(MQRangeSpec(10, 13));
    ASSERT_EQ(processor.GetPriorityRegion().size(), 2u);
    // Nothing is left of the deleted 10 to 13 but the point 10, widened by two on each side to 8
    // to 12. The earlier range lies behind it and moves back by 3, and the region stays in text
    // order.
    EXPECT_EQ(processor.GetPriorityRegion()[0], (MQRange{8, 12}));
    EXPECT_EQ(processor.GetPriorityRegion()[1], (MQRange{95, 100})) << "moved back by the deletion";

    ASSERT_NE(timers->FindInvoker(&processor), nullptr);
    // One action works through both ranges and leaves the region empty.
    processor.DoPeriodicAction();
    ASSERT_EQ(processor.worked.size(), 2u);
    EXPECT_EQ(processor.worked[1], (MQRange{95, 100}));
    EXPECT_TRUE(processor.GetPriorityRegion().empty());
}

TEST_F(MQTelaTextTest, ScrollerKeepsTheCaretInViewAndHonoursItsSwitches)
{
    text->SetPageRect(MQRect(0, 0, 400, 60));
    std::string lines;
    // Sixty paragraphs of 13 characters, far more than the page of 60 can show, so there is room
    // to scroll.
    for (int i = 0; i < 60; ++i)
        lines += "Line of text\r";
    Fill(lines);
    MQTelaTextScroller& scroller = text->GetScroller();
    text->SetSelection(MQRangeSpec(0), 0);
    scroller.ScrollToRange(0, MQRangeSpec(0));
    EXPECT_EQ(scroller.GetScrollPosition().y, 0);

    EXPECT_TRUE(scroller.SetScrollVertically(false));
    // The setter returns whether the switch changed, so setting the same value again gives false.
    EXPECT_FALSE(scroller.SetScrollVertically(false));
    scroller.ScrollByUnits(0, 4);
    EXPECT_EQ(scroller.GetScrollPosition().y, 0) << "vertical scrolling is off";
    // Switched on again before code 7 is tried; with scrolling off, that check would pass whatever
    // the code did.
    EXPECT_TRUE(scroller.SetScrollVertically(true));

    scroller.ScrollByUnits(0, 7);
    EXPECT_EQ(scroller.GetScrollPosition().y, 0) << "code 7 is no scroll";
    // Offset 500 lies in the paragraph that starts at 38 times 13, or 494, well below the first
    // page.
    const std::int32_t late = text->ParagraphRangeAt(500).start;
    scroller.ScrollToRange(0, MQRangeSpec(late));
    EXPECT_GT(scroller.GetScrollPosition().y, 0);
    TeRect caret{};
    TeGetCaretRect(text->GetEngineRef(), late, caret);
    // The caret's rectangle is measured from the top of the view, so 0 means the scroll put that
    // line first.
    EXPECT_EQ(caret.top, 0) << "mode 0 puts the caret at the top";
}

} // namespace
