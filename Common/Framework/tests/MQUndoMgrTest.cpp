// The undo manager: stacks, groups, merging, limits, delegates, the usage
// events and the notification of filed steps.
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUndoMgrDelegate.h"
#include "Common/Framework/MQUndoable.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Drives the undo manager through a small list of words and compares what happens with a text log.
// Adding a word opens a group, changes the list and sets an action that takes the word out again;
// running that action gives the inverse step the opposite action, so undo and redo can alternate.
// The usage sender, the delegate and the typing steps write to one shared log, which makes the
// order of their calls testable, while an observer collects the subjects of posted notifications.
// Tests empty the log with Take before the part they want to compare.
class RecordingSender : public MQUsageEventSender {
public:
    explicit RecordingSender(Log& log) : mLog(log) {}
    void Send(const MQString& name) override { mLog.push_back("usage " + name.str()); }

private:
    Log& mLog;
};

// Writes the manager's calls to the log under a label, so that two delegates can be told apart.
// The two Should methods answer from flags and log nothing, so a veto shows as a missing "will
// undo" or "will redo" line.
class RecordingDelegate : public MQUndoMgrDelegate {
public:
    RecordingDelegate(std::string label, Log& log) : mLabel(std::move(label)), mLog(log) {}

    void UndoGroupOpened(MQUndoMgr&, std::int32_t type, bool merge) override
    {
        // An untyped group opened for merging gives "opened -1 merge".
        Add("opened " + std::to_string(type) + (merge ? " merge" : ""));
    }
    void UndoGroupClosed(MQUndoMgr&) override { Add("closed"); }
    void UndoObjectAdded(MQUndoMgr&) override { Add("added"); }
    void WillUndo(MQUndoMgr&) override { Add("will undo"); }
    void WillRedo(MQUndoMgr&) override { Add("will redo"); }
    bool ShouldUndo(MQUndoMgr&) override { return allowUndo; }
    bool ShouldRedo(MQUndoMgr&) override { return allowRedo; }

    bool allowUndo = true;
    bool allowRedo = true;

private:
    void Add(const std::string& line) { mLog.push_back(mLabel + " " + line); }

    std::string mLabel;
    Log& mLog;
};

// A step of typing: records its changes and merges with further typing.
class TypingUndoObject : public MQUndoObject {
public:
    TypingUndoObject(Log& log, const MQUndoable* owner) : mLog(log), mOwner(owner) {}
    void RecordChange(std::int32_t type, std::int32_t first, std::int32_t second) override
    {
        // Only logs; the step gains no content from it, so a group that just records still needs
        // an action to be filed.
        mLog.push_back("record " + std::to_string(type) + " " + std::to_string(first) + " " + std::to_string(second));
    }
    // Decides by the type of the new change alone, so typing joins typing even when the group did
    // not ask for a merge.
    bool CanMerge(std::int32_t type, MQUndoable*) override { return type == kTyping; }
    // Compares identity: typing in another list does not count as this step's, even under the same
    // manager.
    bool RecordsChangesOf(const MQUndoable* undoable) const override { return undoable == mOwner; }

    static constexpr std::int32_t kTyping = 1;

private:
    Log& mLog;
    const MQUndoable* mOwner;
};

// A list of words changed under undo; the list itself is the subject.
class WordList : public MQUndoable, public MQSubject {
public:
    WordList(MQUndoMgr* manager, Log& log) : mManager(manager), mLog(log) {}

    MQUndoMgr* GetUndoMgr() override { return mManager; }
    std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t type) override
    {
        if (type == TypingUndoObject::kTyping)
            return std::make_unique<TypingUndoObject>(mLog, this);
        // Types other than typing are left to the base, which supports the untyped change; a type
        // such as 77 ends in the exception that AnUnsupportedChangeTypeOpensNothing expects.
        return MQUndoable::NewUndoObject(type);
    }

    // Adds the word as one step (or into the step that the group merges with).
    void Add(const std::string& word, std::int32_t type = kMQUntypedChange, bool merge = false)
    {
        // Lives until Add returns, so the action below is set while the group is open and the step
        // is filed after that.
        MQUndoGroup group(this, type, merge);
        words.push_back(word);
        SetUndoGroupAction(RemoveAction(word));
    }

    MQUndoAction RemoveAction(const std::string& word)
    {
        // Holds a copy of the word but only a pointer to the list, so the step may run only while
        // the list exists.
        return [this, word](MQUndoObject&, MQUndoObject& inverse) {
            // Throws before the list or the inverse is touched, which is what lets the same step
            // be tried again later.
            if (failNextUndo)
                throw std::runtime_error("disk gone");
            // Takes out the last occurrence: with a, b, a the reverse search for "a" stops at
            // index 2, base() gives 3, and one less is 2 again. The word has to be in the list.
            words.erase(std::find(words.rbegin(), words.rend(), word).base() - 1);
            // Gives the inverse its content; with no action set it would be an empty step with
            // nothing to redo.
            inverse.SetAction(AddAction(word));
        };
    }
    MQUndoAction AddAction(const std::string& word)
    {
        return [this, word](MQUndoObject&, MQUndoObject& inverse) {
            words.push_back(word);
            inverse.SetAction(RemoveAction(word));
        };
    }

    std::vector<std::string> words;
    bool failNextUndo = false;

private:
    MQUndoMgr* mManager;
    Log& mLog;
};

class ChangeObserver : public MQObserver {
public:
    // A notification without a subject adds a null entry, so the number of entries is the number
    // of posts.
    void Notify(const MQNotification& n) override { subjects.push_back(n.GetSubject()); }
    std::vector<MQSubject*> subjects;
};

class MQUndoMgrTest : public ::testing::Test {
protected:
    MQUndoMgrTest()
    {
        MQManualPeriodicActionFactory::Install();
        MQUsageEventSender::SetInstance(std::make_unique<RecordingSender>(log));
        manager.AddDelegate(&delegate);
        MQNotificationCenter::GetInstance().AddObserver(&observer, MQNotificationNames::kUndoRedoChanged);
    }
    // The sender is shared by the process and refers to the fixture's log, so it is dropped here,
    // before the members are destroyed.
    ~MQUndoMgrTest() override { MQUsageEventSender::DeleteInstance(); }

    // The log from here on.
    Log Take()
    {
        // The swap empties the member in place, so the sender, the delegate and the list go on
        // writing to the same log.
        Log taken;
        taken.swap(log);
        return taken;
    }

    // Declared first, because the delegate and the list below are built with a reference to it and
    // must not outlive it.
    Log log;
    MQUndoMgr manager;
    RecordingDelegate delegate{"delegate", log};
    WordList list{&manager, log};
    ChangeObserver observer;
};

TEST_F(MQUndoMgrTest, UndoAndRedoWalkTheSteps)
{
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(manager.GetUndoCount(), 2u);
    Take();

    manager.Undo();
    EXPECT_EQ(list.words, (std::vector<std::string>{"a"}));
    EXPECT_EQ(manager.GetUndoCount(), 1u);
    EXPECT_EQ(manager.GetRedoCount(), 1u);
    manager.Redo();
    EXPECT_EQ(list.words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(manager.GetUndoCount(), 2u);
    EXPECT_EQ(manager.GetRedoCount(), 0u);
    // Undo and redo tell the delegate but file nothing and post nothing.
    EXPECT_EQ(Take(), (Log{"usage Undo", "delegate will undo", "usage Redo", "delegate will redo"}));
    // Both come from the two Add calls; Take empties the log but not the observer.
    EXPECT_EQ(observer.subjects.size(), 2u);
}

TEST_F(MQUndoMgrTest, UndoOnAnEmptyStackStillReportsTheUsageEvent)
{
    manager.Undo();
    manager.Redo();
    // The usage event goes out before the manager looks at the stack; the delegate is not told, as
    // nothing will be undone.
    EXPECT_EQ(Take(), (Log{"usage Undo", "usage Redo"}));
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
}

TEST_F(MQUndoMgrTest, TheDelegateMayVetoUndoAndRedo)
{
    list.Add("a");
    delegate.allowUndo = false;
    Take();
    manager.Undo();
    // The veto comes after the usage event and before WillUndo, so only the first line appears and
    // the step stays where it was.
    EXPECT_EQ(Take(), (Log{"usage Undo"}));
    EXPECT_EQ(list.words, (std::vector<std::string>{"a"}));
    EXPECT_EQ(manager.GetUndoCount(), 1u);

    delegate.allowUndo = true;
    manager.Undo();
    delegate.allowRedo = false;
    Take();
    manager.Redo();
    EXPECT_EQ(Take(), (Log{"usage Redo"}));
    EXPECT_EQ(manager.GetRedoCount(), 1u);
}

TEST_F(MQUndoMgrTest, NestedGroupsMakeOneStepOfTheOuterType)
{
    {
        MQUndoGroup outer(&list, TypingUndoObject::kTyping, false);
        list.RecordInUndoGroup(1, 10, 20);
        {
            MQUndoGroup inner(&list, kMQUntypedChange, false);
            // Goes to the typing step of the outer group, which is why "record 2 30 40" shows up
            // although the inner group is untyped.
            list.RecordInUndoGroup(2, 30, 40);
        }
        list.SetUndoGroupAction([](MQUndoObject&, MQUndoObject&) {});
    }
    // The inner group leaves no line of its own: one opening, one step added just before the
    // closing, and the type of the outer group.
    EXPECT_EQ(Take(), (Log{"delegate opened 1", "record 1 10 20", "record 2 30 40", "delegate added",
                           "delegate closed"}));
    ASSERT_EQ(manager.GetUndoCount(), 1u);
    EXPECT_NE(dynamic_cast<TypingUndoObject*>(manager.GetLastUndo()), nullptr);
    EXPECT_EQ(observer.subjects, (std::vector<MQSubject*>{&list}));
}

TEST_F(MQUndoMgrTest, AnEmptyGroupFilesNothingAndKeepsTheRedoHistory)
{
    list.Add("a");
    manager.Undo();
    observer.subjects.clear();
    Take();
    {
        MQUndoGroup group(&list, kMQUntypedChange, false);
    }
    // No "added" line: a group that was given no action is dropped when it closes, and the step to
    // redo survives it.
    EXPECT_EQ(Take(), (Log{"delegate opened -1", "delegate closed"}));
    EXPECT_EQ(manager.GetUndoCount(), 0u);
    EXPECT_EQ(manager.GetRedoCount(), 1u);
    EXPECT_TRUE(observer.subjects.empty());
    EXPECT_FALSE(manager.HasOpenGroup());
}

TEST_F(MQUndoMgrTest, AMergeWithNothingToMergeWithKeepsItsChanges)
{
    list.Add("a", kMQUntypedChange, true);
    // With no last step to reopen, the merge request still reaches the delegate but the group
    // files a new step like any other.
    EXPECT_EQ(Take(), (Log{"delegate opened -1 merge", "delegate added", "delegate closed"}));
    ASSERT_EQ(manager.GetUndoCount(), 1u);
    manager.Undo();
    EXPECT_TRUE(list.words.empty());
}

TEST_F(MQUndoMgrTest, AMergeReopensTheLastStepAndClearsTheRedoStack)
{
    list.Add("a");
    list.Add("b");
    manager.Undo();
    ASSERT_EQ(manager.GetRedoCount(), 1u);
    observer.subjects.clear();
    Take();
    {
        MQUndoGroup group(&list, kMQUntypedChange, true);
        // The redo stack is emptied as the group opens, before any change is made in it.
        EXPECT_EQ(manager.GetRedoCount(), 0u);
        EXPECT_EQ(manager.GetOpenGroup(), manager.GetLastUndo());
    }
    // The reopened step is already on the stack, so closing reports no added step and posts no
    // notification.
    EXPECT_EQ(Take(), (Log{"delegate opened -1 merge", "delegate closed"}));
    EXPECT_EQ(manager.GetUndoCount(), 1u);
    EXPECT_TRUE(observer.subjects.empty());
}

// A change the program makes by itself joins the last step only where
// undoing that step takes it back too; elsewhere it is a step of its own,
// and the saved state stays one Undo away.
TEST_F(MQUndoMgrTest, AnAutomaticChangeJoinsOnlyAStepThatUndoesItToo)
{
    constexpr std::int32_t kTyping = TypingUndoObject::kTyping;
    struct Case {
        const char* name;
        std::function<void(WordList& own, WordList& other, MQUndoMgr& undo)> before;
        bool joins;
    };
    // The first case joins; the others each break one condition: there is no last step, it is the
    // saved one, a step waits to be redone, it belongs to another list, or it is an untyped step
    // that records no changes.
    const Case cases[] = {
        {"after a step of its own changes", [&](WordList& own, WordList&, MQUndoMgr&) { own.Add("a", kTyping); },
         true},
        {"with nothing before it", [](WordList&, WordList&, MQUndoMgr&) {}, false},
        {"after the saved step",
         [&](WordList& own, WordList&, MQUndoMgr& undo) {
             own.Add("a", kTyping);
             undo.MarkSavedStep();
         },
         false},
        {"after an undo, with a step to redo",
         [&](WordList& own, WordList&, MQUndoMgr& undo) {
             // Typing comes first so that, once "b" is undone, the last step would accept the
             // change; only the waiting redo step speaks against it.
             own.Add("a", kTyping);
             own.Add("b");
             undo.Undo();
         },
         false},
        {"after a step of another undoable", [&](WordList&, WordList& other, MQUndoMgr&) { other.Add("a", kTyping); },
         false},
        {"after a step that records no changes", [](WordList& own, WordList&, MQUndoMgr&) { own.Add("a"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for the case and without a recording delegate, so the log holds nothing but the
        // typing step's own lines.
        MQUndoMgr undo;
        WordList own{&undo, log};
        WordList other{&undo, log};
        c.before(own, other, undo);
        const MQUndoObject* last = undo.GetLastUndo();
        const std::uint32_t steps = undo.GetUndoCount();
        // True for the untouched history and after MarkSavedStep.
        const bool saved = undo.IsAtSavedStep();
        Take();
        {
            MQUndoGroup group(&own, kTyping, MQUndoGroup::Automatic());
            own.RecordInUndoGroup(kTyping, 5, 6);
            // A change that joins leaves the last step's action alone; one that stands by itself
            // needs an action, or the empty step would not be filed.
            if (!c.joins)
                own.SetUndoGroupAction([](MQUndoObject&, MQUndoObject&) {});
        }
        // After one step of typing the count stays 1 when the change joins; after the saved step
        // it goes from 1 to 2.
        EXPECT_EQ(undo.GetUndoCount(), steps + (c.joins ? 0 : 1));
        EXPECT_EQ(undo.GetLastUndo() == last, c.joins);
        if (c.joins) {
            EXPECT_EQ(Take(), (Log{"record 1 5 6"}));
        }
        EXPECT_FALSE(undo.IsAtSavedStep());
        if (saved) {
            // A single undo must lead back, which proves the change did not go into the saved step
            // itself.
            undo.Undo();
            EXPECT_TRUE(undo.IsAtSavedStep());
        }
    }
}

TEST_F(MQUndoMgrTest, TypingMergesWithTypingOnly)
{
    list.Add("t", TypingUndoObject::kTyping);
    list.Add("y", TypingUndoObject::kTyping);
    EXPECT_EQ(manager.GetUndoCount(), 1u);
    // An untyped change is refused by the typing step's CanMerge, so it becomes the second step.
    list.Add("z");
    EXPECT_EQ(manager.GetUndoCount(), 2u);
}

TEST_F(MQUndoMgrTest, TheLevelLimitKeepsTheMostRecentSteps)
{
    manager.SetLevelLimit(3);
    for (const char* word : {"1", "2", "3", "4", "5"})
        list.Add(word);
    ASSERT_EQ(manager.GetUndoCount(), 3u);
    // Lowering the limit trims at once and from the old end: of "3", "4" and "5" the step for "3"
    // goes.
    manager.SetLevelLimit(2);
    ASSERT_EQ(manager.GetUndoCount(), 2u);
    manager.Undo();
    manager.Undo();
    manager.Undo();
    // Only "5" and "4" could be undone; the redo stack obeys the limit too.
    EXPECT_EQ(list.words, (std::vector<std::string>{"1", "2", "3"}));
    // Two steps wait to be redone at this point, and one of them is dropped.
    manager.SetLevelLimit(1);
    EXPECT_EQ(manager.GetRedoCount(), 1u);

    // Zero means no limit, so all fifty steps below are kept.
    manager.SetLevelLimit(0);
    for (int i = 0; i < 50; ++i)
        list.Add("x");
    EXPECT_EQ(manager.GetUndoCount(), 50u);
}

TEST_F(MQUndoMgrTest, FilingAStepAfterAnUndoEmptiesTheRedoStack)
{
    list.Add("a");
    list.Add("b");
    manager.Undo();
    manager.Undo();
    ASSERT_EQ(manager.GetRedoCount(), 2u);
    list.Add("c");
    EXPECT_EQ(manager.GetRedoCount(), 0u);
    EXPECT_EQ(manager.GetUndoCount(), 1u);
}

// The steps to redo that a new step or a merge leaves behind are freed on
// the next idle pass or undo, off the key that typed over them; clearing
// the history or ending the manager frees them at once.
TEST(MQUndoMgrDiscardTest, StepsLeftBehindAreFreedOnTheNextIdlePass)
{
    // A step that counts the live steps; its inverse is one too.
    struct Counted : MQUndoObject {
        explicit Counted(int& live) : live(live) { ++live; }
        ~Counted() override { --live; }
        // Undoing creates one object and the manager then frees the undone one, so the live count
        // is the same before and after.
        std::unique_ptr<MQUndoObject> Undo() override { return std::make_unique<Counted>(live); }
        // Without this the manager could take the step for an empty one.
        bool IsEmpty() const override { return false; }
        int& live;
    };
    struct Case {
        const char* name;
        std::function<void(MQUndoMgr&, int&)> leave;
        int liveAfter;
    };
    // Before the case runs, one step can be undone and one redone. A new step makes 3 live
    // objects, as the old redo step is only set aside; a merge adds none, so 2 remain; clearing
    // the redo stack leaves 1 and clearing the history 0.
    const Case cases[] = {
        {"a new step", [](MQUndoMgr& m, int& live) { m.AddUndoObject(std::make_unique<Counted>(live)); }, 3},
        {"a merge",
         [](MQUndoMgr& m, int&) {
             m.BeginGroup(kMQUntypedChange, true, nullptr);
             m.EndGroup(nullptr);
         },
         2},
        {"clearing the redo stack", [](MQUndoMgr& m, int&) { m.ClearRedo(); }, 1},
        {"clearing the history", [](MQUndoMgr& m, int&) { m.Clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int live = 0;
        {
            MQUndoMgr manager;
            manager.AddUndoObject(std::make_unique<Counted>(live));
            manager.AddUndoObject(std::make_unique<Counted>(live));
            manager.Undo();
            ASSERT_EQ(live, 2);
            c.leave(manager, live);
            EXPECT_EQ(manager.GetRedoCount(), 0u);
            EXPECT_FALSE(manager.CanRedo());
            EXPECT_EQ(live, c.liveAfter);
            MQIdleHandler::ProcessIdleHandlers();
            // The set-aside step is gone now, so only those on the undo stack are left: 2, 1, 1
            // and 0 for the four cases.
            EXPECT_EQ(live, static_cast<int>(manager.GetUndoCount()));
            // Left behind again: the next undo frees it, before any idle pass.
            manager.AddUndoObject(std::make_unique<Counted>(live));
            manager.Undo();
            manager.AddUndoObject(std::make_unique<Counted>(live));
            manager.Undo();
            // In the first case 2 steps grow to 3, the undo moves one over, the next new step sets
            // that one aside for 4 live objects, and this undo frees it: 2 to undo and 1 to redo.
            EXPECT_EQ(live, static_cast<int>(manager.GetUndoCount() + manager.GetRedoCount()));
            // And once more, the manager ending first.
            manager.AddUndoObject(std::make_unique<Counted>(live));
        }
        // Includes the step set aside last, for which no idle pass or undo came.
        EXPECT_EQ(live, 0);
    }
}

// A step whose undo throws changed nothing: it stays to be tried again,
// with the rest of the history on both stacks. The history used to be
// emptied, so that the writer could undo nothing more.
TEST_F(MQUndoMgrTest, AFailingUndoKeepsTheHistoryAndReachesTheCaller)
{
    list.Add("a");
    list.Add("b");
    list.Add("c");
    // Puts "c" on the redo stack, so the failure below is tested with steps on both stacks.
    manager.Undo();
    list.failNextUndo = true;
    EXPECT_THROW(manager.Undo(), std::runtime_error);
    EXPECT_EQ(manager.GetUndoCount(), 2u);
    EXPECT_EQ(manager.GetRedoCount(), 1u);
    EXPECT_EQ(list.words, (std::vector<std::string>{"a", "b"}));

    // Tried again, the step goes through and the history walks on.
    list.failNextUndo = false;
    manager.Undo();
    EXPECT_EQ(list.words, (std::vector<std::string>{"a"}));
    manager.Redo();
    // The second redo brings back "c", which was undone before the failure and is still in its
    // place.
    manager.Redo();
    EXPECT_EQ(list.words, (std::vector<std::string>{"a", "b", "c"}));
    list.Add("d");
    manager.Undo();
    EXPECT_EQ(list.words, (std::vector<std::string>{"a", "b", "c"}));
}

// The saved step: undo and redo come back to it (a document is then
// unmodified) until an edit, a merge, a trim or a clearing leaves it
// behind; a failing undo changes nothing. Each letter is one action: a an
// edit, t typing, m an edit merged into the last step, S a save, u undo,
// r redo, c clearing, f a failing undo; each is followed by whether the
// history stands at the saved step.
TEST_F(MQUndoMgrTest, UndoAndRedoComeBackToTheSavedStepUntilItIsLeftBehind)
{
    struct Case {
        const char* name;
        // The level limit of the history; 0 keeps all steps.
        std::uint32_t limit;
        const char* actions;
        const char* atSaved; // 1 or 0 after each action
    };
    // In "aSuru" the edit leaves the start (0), the save marks it (1), undo leaves it (0), redo
    // returns (1) and undo leaves again (0). With a limit of 2, two edits after the save can both
    // be undone and reach it; after three, two undos stop one step short. In "aSuaur" the saved
    // step waits for redo when a new edit discards it, so nothing leads back.
    const Case cases[] = {
        {"a new history is at its start", 0, "au", "01"},
        {"save, then undo and redo", 0, "aSuru", "01010"},
        {"a save after an undo is redone away from", 0, "aauSru", "000101"},
        {"an edit after undoing past the save", 0, "aSuaur", "010000"},
        {"an edit after the save, undone", 0, "aSaurr", "010100"},
        {"typing after a save is a step of its own", 0, "tStuu", "01010"},
        {"a merge into the saved step changes it", 0, "aSmu", "0100"},
        {"the steps kept within the limit reach it", 2, "aSaauu", "010001"},
        {"a step evicted by the limit was needed", 2, "aSaaauu", "0100000"},
        {"clearing at the saved step keeps it", 0, "aSca", "0110"},
        {"clearing away from it loses it", 0, "aaSucr", "001000"},
        {"a failing undo keeps it", 0, "aSfur", "01101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQUndoMgr history;
        history.SetLevelLimit(c.limit);
        WordList words(&history, log);
        std::string seen;
        for (const char* action = c.actions; *action != 0; ++action) {
            switch (*action) {
            case 'a': words.Add("w"); break;
            case 't': words.Add("t", TypingUndoObject::kTyping); break;
            case 'm': words.Add("m", kMQUntypedChange, true); break;
            case 'S': history.MarkSavedStep(); break;
            case 'u': history.Undo(); break;
            case 'r': history.Redo(); break;
            case 'c': history.Clear(); break;
            case 'f':
                // Set for this one undo only, so a later u in the same case goes through.
                words.failNextUndo = true;
                EXPECT_THROW(history.Undo(), std::runtime_error);
                words.failNextUndo = false;
                break;
            }
            // One character for one action, so a position in the result matches the same position
            // in the actions.
            seen += history.IsAtSavedStep() ? '1' : '0';
        }
        EXPECT_EQ(seen, c.atSaved);
    }
}

TEST_F(MQUndoMgrTest, TitlesUseTheCorePrefixes)
{
    EXPECT_EQ(manager.GetUndoTitle(), MQString());
    EXPECT_EQ(manager.GetRedoTitle(), MQString());
    {
        MQUndoGroup group(&list, MQString("Typing"), false);
        // The word is not in the list, which is fine only because this step is never undone; the
        // test reads its title.
        list.SetUndoGroupAction(list.RemoveAction("never"));
    }
    EXPECT_EQ(manager.GetUndoTitle(), MQString("Undo Typing"));
    list.Add("untitled");
    // A step without a title gives the bare prefix, while an empty stack gives an empty string.
    EXPECT_EQ(manager.GetUndoTitle(), MQString("Undo"));
    manager.Undo();
    EXPECT_EQ(manager.GetRedoTitle(), MQString("Redo"));
}

TEST_F(MQUndoMgrTest, AnUnsupportedChangeTypeOpensNothing)
{
    try {
        MQUndoGroup group(&list, 77, false);
        // Reached only when the constructor does not throw; since it does, no group object exists
        // and none has to be closed.
        FAIL() << "the group opened";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Undo object could not be created.");
    }
    EXPECT_FALSE(manager.HasOpenGroup());
    EXPECT_TRUE(Take().empty());
}

TEST_F(MQUndoMgrTest, OnlyTheActiveDelegateIsCalled)
{
    RecordingDelegate top("top", log);
    manager.AddDelegate(nullptr);
    manager.AddDelegate(&top);
    EXPECT_EQ(manager.GetActiveDelegate(), &top);
    list.Add("a");
    EXPECT_EQ(Take(), (Log{"top opened -1", "top added", "top closed"}));

    // Three removals for the three AddDelegate calls, counting the one in the fixture's
    // constructor.
    manager.RemoveDelegate();
    manager.RemoveDelegate();
    manager.RemoveDelegate();
    // The default delegate stays.
    ASSERT_NE(manager.GetActiveDelegate(), nullptr);
    list.Add("b");
    // The default delegate writes nothing to the log, and neither does an untyped step.
    EXPECT_TRUE(Take().empty());
}

TEST_F(MQUndoMgrTest, RecordingOutsideAGroupDoesNothing)
{
    // With no group open there is no step to receive the record or the action, so both calls are
    // dropped without an exception.
    list.RecordInUndoGroup(1, 2, 3);
    list.SetUndoGroupAction([](MQUndoObject&, MQUndoObject&) {});
    EXPECT_EQ(manager.GetUndoCount(), 0u);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MQUndoMgrTest, ClearingTheStackUnderAReopenedGroupIsSafe)
{
    list.Add("a");
    {
        MQUndoGroup group(&list, kMQUntypedChange, true);
        manager.Clear();
        // Clear destroyed the step that the group had reopened, so the pointer must be null, yet
        // the group counts as open until its destructor closes it.
        EXPECT_EQ(manager.GetOpenGroup(), nullptr);
        EXPECT_TRUE(manager.HasOpenGroup());
        list.RecordInUndoGroup(1, 2, 3);
        // Has no step to go to: it is dropped, and closing the group files nothing.
        list.SetUndoGroupAction(list.RemoveAction("a"));
    }
    EXPECT_FALSE(manager.HasOpenGroup());
    EXPECT_EQ(manager.GetUndoCount(), 0u);
}

TEST_F(MQUndoMgrTest, AStepOfAnUndoableThatIsNoSubjectIsPostedWithoutSubject)
{
    // Unlike WordList it does not derive from MQSubject, so there is no object to name as the
    // subject; the notification is posted all the same.
    struct Plain : MQUndoable {
        explicit Plain(MQUndoMgr* m) : manager(m) {}
        MQUndoMgr* GetUndoMgr() override { return manager; }
        MQUndoMgr* manager;
    } plain(&manager);
    {
        MQUndoGroup group(&plain, MQString("Plain"), false);
        plain.SetUndoGroupAction([](MQUndoObject&, MQUndoObject&) {});
    }
    EXPECT_EQ(observer.subjects, (std::vector<MQSubject*>{nullptr}));
}

TEST(MQUndoGroupTest, AnUndoableWithoutManagerRecordsNothing)
{
    MQManualPeriodicActionFactory::Install();
    Log log;
    MQUsageEventSender::SetInstance(std::make_unique<RecordingSender>(log));
    ChangeObserver observer;
    MQNotificationCenter::GetInstance().AddObserver(&observer, MQNotificationNames::kUndoRedoChanged);
    // A manager that another object records into, beside the one without.
    MQUndoMgr bystander;
    RecordingDelegate delegate{"bystander", log};
    bystander.AddDelegate(&delegate);
    struct NoHistory : MQUndoable, MQSubject {
        MQUndoMgr* GetUndoMgr() override { return nullptr; }
        std::unique_ptr<MQUndoObject> NewUndoObject(std::int32_t type) override
        {
            ++made;
            return MQUndoable::NewUndoObject(type);
        }
        // Counts requests for a step; it must stay 0, as without a manager there is nowhere to
        // file one.
        int made = 0;
    } undoable;
    {
        MQUndoGroup group(&undoable, kMQUntypedChange, false);
        undoable.RecordInUndoGroup(1, 2, 3);
        undoable.RecordInUndoGroup(1, nullptr);
        undoable.SetUndoGroupAction([](MQUndoObject&, MQUndoObject&) {});
        // A null undoable is accepted too and opens nothing.
        MQUndoGroup none(nullptr, kMQUntypedChange, false);
        EXPECT_FALSE(bystander.HasOpenGroup());
    }
    EXPECT_EQ(undoable.made, 0);
    EXPECT_EQ(bystander.GetUndoCount(), 0u);
    EXPECT_EQ(bystander.GetRedoCount(), 0u);
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(observer.subjects, std::vector<MQSubject*>{});
    // The notification centre and the sender are shared by the process, while the observer and the
    // log are locals, so both are withdrawn before the test returns.
    MQNotificationCenter::GetInstance().RemoveObserverForName(&observer, "");
    MQUsageEventSender::DeleteInstance();
}

TEST(MQUndoObjectTest, UndoMakesATitledInverseFilledByTheAction)
{
    // The base Undo makes the inverse, gives it the step's title and hands it to the action, which
    // only has to fill in the way back.
    MQUndoObject step("Cut", [](MQUndoObject& undone, MQUndoObject& inverse) {
        inverse.SetAction([title = undone.GetTitle()](MQUndoObject&, MQUndoObject&) { (void)title; });
    });
    EXPECT_FALSE(step.IsEmpty());
    std::unique_ptr<MQUndoObject> inverse = step.Undo();
    EXPECT_EQ(inverse->GetTitle(), MQString("Cut"));
    EXPECT_FALSE(inverse->IsEmpty());
    // A step without an action still returns an inverse, not null, but an empty one.
    EXPECT_TRUE(MQUndoObject().Undo()->IsEmpty());
    EXPECT_FALSE(MQUndoObject().CanMerge(1, nullptr));
}

} // namespace
