// Autosave with a manual clock and manual timers: the interval arithmetic,
// when a run may happen, the questions, turning autosave off and the "AutO"
// preference record.
#include "Common/Framework/MQAutoSaveMgr.h"

#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"
#include "Common/Framework/MQAutoSaveBusyGuard.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "DocumentTestSupport.h"
#include "MQTestDialogFactory.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using doctest::TestPlatformDocument;

namespace {

// The autosave question answered from a script: the answer and the two
// check boxes.
struct AskAnswer {
    // The defaults save and leave both boxes clear. A question with no scripted answer gets these.
    int answer = MQAskBeforeAutosaveDlgImp::kSave;
    bool dontAskAgain = false;
    bool turnOff = false;
};

// Stands in for the modal dialog: Run returns at once with the scripted answer, after whatever the
// test wants to happen while the question is open.
class ScriptedAskDialog : public MQAskBeforeAutosaveDlgImp {
public:
    ScriptedAskDialog(const MQString& message, const MQString& title, const MQString& saveTitle, AskAnswer answer,
                      std::function<void()> whileWaiting)
        : MQAskBeforeAutosaveDlgImp(message, title, saveTitle), mAnswer(answer), mWhileWaiting(std::move(whileWaiting))
    {
    }
    int Run() override
    {
        // Runs before the boxes are set and the answer is returned, so the callback sees the
        // manager with its question still unanswered.
        if (mWhileWaiting)
            mWhileWaiting();
        SetDontAskAgain(mAnswer.dontAskAgain);
        SetTurnAutosaveOff(mAnswer.turnOff);
        return mAnswer.answer;
    }
    void SetWindowTitle(const MQString&) override {}
    void SetMessage(const MQString&) override {}
    void SetSaveButtonTitle(const MQString&) override {}

private:
    AskAnswer mAnswer;
    std::function<void()> mWhileWaiting;
};

// Records the wording of each question and deals out the scripted answers in order, one to a
// dialog.
class AutosaveDialogFactory : public MQTestDialogFactory {
public:
    std::unique_ptr<MQAskBeforeAutosaveDlgImp> NewAskBeforeAutosaveDialog(const MQString& message,
                                                                          const MQString& title,
                                                                          const MQString& saveTitle) override
    {
        // The three texts are joined into one string, so a single comparison covers them. An empty
        // save title leaves the string ending in " | ".
        questions.push_back(message.str() + " | " + title.str() + " | " + saveTitle.str());
        AskAnswer answer;
        // A script that has run out is no error: the answer stays at its default, which saves.
        if (!askAnswers.empty()) {
            answer = askAnswers.front();
            askAnswers.pop_front();
        }
        return std::make_unique<ScriptedAskDialog>(message, title, saveTitle, answer, whileWaiting);
    }
    std::vector<std::string> questions;
    std::deque<AskAnswer> askAnswers;
    // What happens while a question waits in its modal loop.
    std::function<void()> whileWaiting;
};

// Only the mouse buttons and the modal window can be set, the two conditions that hold an autosave
// run back here; the rest are fixed values.
class TestEventSystem : public MQEventSystem {
public:
    std::uint32_t GetModifierFlags() const override { return 0; }
    double GetDoubleClickInterval() const override { return 0.5; }
    std::uint32_t GetPressedMouseButtons() const override { return buttons; }
    bool HasModalWindow() const override { return modal; }
    std::uint32_t buttons = 0;
    bool modal = false;
};

// Looks the expected wording up by resource ID, so the tests follow the resource text instead of
// repeating it.
std::string Text(std::int32_t id) { return MQStringResource(id).GetString(); }

class AutosaveTest : public preftest::ConfigFolderFixture {
protected:
    // The base comes first, so that the preferences folder is in place before a manager reads its
    // settings. After it every process-wide service is replaced, and the raw pointers kept here do
    // not own what they point to.
    void SetUp() override
    {
        preftest::ConfigFolderFixture::SetUp();
        clock = &MQManualClock::Install(1000000, 1000);
        timers = &MQManualPeriodicActionFactory::Install();
        auto factory = std::make_unique<AutosaveDialogFactory>();
        // Taken before the move, which leaves the unique_ptr empty. The pointer is good until the
        // factory is deleted or replaced.
        dialogs = factory.get();
        MQDialogFactory::SetInstance(std::move(factory));
        auto system = std::make_unique<TestEventSystem>();
        events = system.get();
        MQEventSystem::SetInstance(std::move(system));
        // A new application object is busy, and a busy application stops the autosave count.
        app.SetBusy(false);
        // The last input is process-wide: stamped on the manual clock, it
        // would lie in the future of the real one for later tests.
        savedLastInput = GetLastInputTicks();
        StampLastInput(clock->GetTicks());
        Idle();
    }
    void TearDown() override
    {
        // Restored while the fixture is being taken apart, since the stamp outlives the manual
        // clock it was taken from.
        SetLastInputTicks(savedLastInput);
        MQEventSystem::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQClock::DeleteInstance();
        preftest::ConfigFolderFixture::TearDown();
    }

    // The user has not touched anything for a while.
    void Idle()
    {
        // Ticks and seconds of the manual clock move separately, and the pause has to show in
        // both.
        clock->AdvanceTicks(10 * kMQTicksPerSecond);
        clock->AdvanceSeconds(10);
    }
    // The user just typed.
    void Type() { StampLastInput(clock->GetTicks()); }

    // One firing of the manager's timer.
    void Tick(MQAutoSaveMgr& manager)
    {
        MQManualPeriodicActionInvoker* invoker = timers->FindInvoker(&manager);
        // A fatal assertion in a helper leaves only the helper; the calling test goes on after the
        // failure.
        ASSERT_NE(invoker, nullptr);
        invoker->Fire();
    }
    void Ticks(MQAutoSaveMgr& manager, int count)
    {
        for (int i = 0; i < count; ++i)
            Tick(manager);
    }

    apptest::ProductApp app;
    MQManualClock* clock = nullptr;
    MQTicks savedLastInput = 0;
    MQManualPeriodicActionFactory* timers = nullptr;
    AutosaveDialogFactory* dialogs = nullptr;
    TestEventSystem* events = nullptr;
};

TEST_F(AutosaveTest, AllowedIntervals)
{
    // Goes past both ends, so zero, a negative value and 120 are covered along with every minute
    // between the allowed ones.
    for (int minutes = -1; minutes <= 121; ++minutes) {
        SCOPED_TRACE(minutes);
        const bool allowed = minutes == 3 || minutes == 5 || minutes == 10 || minutes == 15 || minutes == 30 ||
                             minutes == 60;
        EXPECT_EQ(MQAutoSaveMgr::IsValidInterval(minutes), allowed);
    }
}

TEST_F(AutosaveTest, ShorteningTheIntervalBringsTheCountDown)
{
    struct Case {
        const char* name;
        int newInterval;
        int interval;
        int seconds;
    };
    // 12 minutes counted on a 15-minute interval.
    const Case cases[] = {
        {"7 is no interval", 7, 15, 720},
        {"0 is no interval", 0, 15, 720},
        {"120 is no interval", 120, 15, 720},
        {"5 is shorter than the minutes counted", 5, 5, 300},
        {"10 is shorter than the minutes counted", 10, 10, 600},
        {"30 keeps the count", 30, 30, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case; its interval is set outright because the one before it may
        // have stored another.
        MQAutoSaveMgr manager;
        manager.SetInterval(15);
        manager.SetAskBeforeSaving(false);
        // Counting without a due run: no document, nothing saved.
        Ticks(manager, 720);
        ASSERT_EQ(manager.GetSecondsCounted(), 720);
        // A valid interval caps the count at its own length: with 720 counted, 5 minutes gives
        // min(720, 300) = 300, while 30 minutes leaves 720. An invalid one changes neither value.
        manager.SetInterval(c.newInterval);
        EXPECT_EQ(manager.GetInterval(), c.interval);
        EXPECT_EQ(manager.GetSecondsCounted(), c.seconds);
    }
}

TEST_F(AutosaveTest, TheFirstRunComesWhenTheIntervalIsCounted)
{
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;
    manager.SetAskBeforeSaving(false);
    // The tick counts below rest on this default: 15 * 60 = 900.
    ASSERT_EQ(manager.GetInterval(), 15);

    // The 900th tick fills the interval but does not save. The next one finds the run due, saves,
    // and leaves the count at 1 because that tick is counted too.
    Ticks(manager, 900);
    EXPECT_EQ(manager.GetSecondsCounted(), 900);
    EXPECT_TRUE(platform.log.empty());
    EXPECT_TRUE(manager.IsDue());

    Tick(manager);
    // The status text stands around the save, and C9 is the ellipsis of Mac Roman. No file was
    // set, so the save changes only the log and the modified state.
    const std::vector<std::string> saved{"status " + std::string("Autosaving \xD2Pilot.mqx\xD3\xC9"), "save",
                                         "clear status"};
    EXPECT_EQ(platform.log, saved);
    EXPECT_FALSE(platform.modified);
    EXPECT_EQ(manager.GetSecondsCounted(), 1);
}

// The file's name is outside Mac Roman (Cyrillic): the save reaches it by
// its native path, not by a name with substitutes.
TEST_F(AutosaveTest, AFileNamedOutsideMacRomanIsSavedInPlace)
{
    const std::string folder = Folder() + "/Scripts";
    const std::string path = folder + "/\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0.mqx";
    std::filesystem::create_directories(folder);
    std::ofstream(path) << "old";
    TestPlatformDocument platform("Scene");
    platform.file = MQFileSpec::FromNativePath(path);
    platform.Core().text = "autosaved";
    platform.modified = true;
    MQAutoSaveMgr manager;
    manager.SetAskBeforeSaving(false);
    // Called directly, without the count or the check for a pause that a tick would go through.
    EXPECT_TRUE(manager.Run());
    EXPECT_FALSE(platform.modified);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "autosaved");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    // One entry under the exact bytes shows that no second file with a substitute name was made
    // and that no temporary file stayed behind.
    EXPECT_EQ(names, std::vector<std::string>{"\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0.mqx"});
}

TEST_F(AutosaveTest, NoCountWhileDisabledOrWhileTheApplicationIsBusy)
{
    MQAutoSaveMgr manager;
    manager.SetEnabled(false);
    Ticks(manager, 10);
    EXPECT_EQ(manager.GetSecondsCounted(), 0);

    manager.SetEnabled(true);
    // The busy application only suspends the count; the manager itself stays enabled and picks it
    // up when the flag is cleared.
    app.SetBusy(true);
    Ticks(manager, 10);
    EXPECT_EQ(manager.GetSecondsCounted(), 0);

    app.SetBusy(false);
    Ticks(manager, 10);
    EXPECT_EQ(manager.GetSecondsCounted(), 10);
    // Switching on again restarts the count.
    manager.SetEnabled(false);
    manager.SetEnabled(true);
    EXPECT_EQ(manager.GetSecondsCounted(), 0);
}

TEST_F(AutosaveTest, ARunWaitsForTheUserAndIsRetriedOnTheNextTick)
{
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;
    manager.SetInterval(3);
    manager.SetAskBeforeSaving(false);
    // Fills the three minutes exactly, so that from here on each tick attempts a run.
    Ticks(manager, 180);

    struct Case {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    std::unique_ptr<MQAutoSaveBusyGuard> guard;
    // Each pair sets one condition and takes it away again, so that only the named one can hold
    // the run back.
    const Case cases[] = {
        {"a mouse button is down", [&] { events->buttons = 1; }, [&] { events->buttons = 0; }},
        {"a modal window is up", [&] { events->modal = true; }, [&] { events->modal = false; }},
        {"the manager is busy", [&] { manager.SetBusy(true); }, [&] { manager.SetBusy(false); }},
        {"input this very moment", [&] { Type(); }, [&] { Idle(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        // Read anew for each case, since every blocked tick adds one: the count goes from 180 to
        // 184 over the four cases.
        const int counted = manager.GetSecondsCounted();
        EXPECT_FALSE(manager.CanRun());
        Tick(manager);
        // Not run: the count goes on, so the next tick tries again.
        EXPECT_EQ(manager.GetSecondsCounted(), counted + 1);
        EXPECT_TRUE(platform.modified);
        c.unblock();
    }
    EXPECT_TRUE(manager.CanRun());
    Tick(manager);
    EXPECT_FALSE(platform.modified);
    // The run starts the count over, however far the blocked ticks had taken it past the interval.
    EXPECT_EQ(manager.GetSecondsCounted(), 1);
}

TEST_F(AutosaveTest, BusyGuardsNestAndReachTheApplicationsManager)
{
    // There is no manager before Start, so the guards are made only after it.
    EXPECT_EQ(app.GetAutoSaveMgr(), nullptr);
    app.Start();
    MQAutoSaveMgr* manager = app.GetAutoSaveMgr();
    ASSERT_NE(manager, nullptr);
    {
        MQAutoSaveBusyGuard outer;
        EXPECT_TRUE(manager->IsBusy());
        {
            MQAutoSaveBusyGuard inner;
            EXPECT_EQ(MQAutoSaveBusyGuard::GetDepth(), 2);
        }
        // The end of the inner guard takes the depth from 2 to 1, and the manager stays busy until
        // the outer one is gone too.
        EXPECT_TRUE(manager->IsBusy());
        EXPECT_FALSE(manager->CanRun());
    }
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_EQ(MQAutoSaveBusyGuard::GetDepth(), 0);
    app.Stop();
    EXPECT_EQ(app.GetAutoSaveMgr(), nullptr);
}

TEST_F(AutosaveTest, TheQuestionWaitsForAPauseInTyping)
{
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;
    ASSERT_TRUE(manager.IsAskingBeforeSave());
    Type();
    clock->AdvanceTicks(kMQTicksPerSecond);
    clock->AdvanceSeconds(5);
    // Five seconds after the last input is still too soon to interrupt with a question; the sixth
    // second allows it.
    EXPECT_FALSE(manager.CanRun());
    clock->AdvanceSeconds(1);
    EXPECT_TRUE(manager.CanRun());

    // Without the question a pause of a few ticks is enough.
    Type();
    manager.SetAskBeforeSaving(false);
    EXPECT_FALSE(manager.CanRun());
    // The clock's seconds stand still here, so these ticks alone make up the pause that a run
    // without a question needs.
    clock->AdvanceTicks(6);
    EXPECT_TRUE(manager.CanRun());
}

TEST_F(AutosaveTest, NothingModifiedAsksNothing)
{
    TestPlatformDocument platform("Pilot.mqx");
    MQAutoSaveMgr manager;
    EXPECT_TRUE(manager.Run());
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(platform.log.empty());
}

TEST_F(AutosaveTest, OneDocumentAskedByName)
{
    // Open but unmodified: it must not turn the question into the one for several documents, nor
    // be saved.
    TestPlatformDocument clean("Clean.mqx");
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;

    dialogs->askAnswers = {{MQAskBeforeAutosaveDlgImp::kDoNotSave, false, false}};
    EXPECT_TRUE(manager.Run());
    ASSERT_EQ(dialogs->questions.size(), 1u);
    // The name stands in quotation marks after the resource text, and the save title is empty when
    // there is one document.
    EXPECT_EQ(dialogs->questions[0], Text(65022) + " \"Pilot.mqx\"? | " + Text(65023) + " | ");
    // With a missing string both sides of the comparison above could be equally empty and still
    // match.
    EXPECT_FALSE(Text(65022).empty());
    // Declined: nothing saved, and the settings stay.
    EXPECT_TRUE(platform.modified);
    EXPECT_TRUE(manager.GetAskBeforeSaving());
    EXPECT_TRUE(manager.IsEnabled());

    // Also shows that declining once does not keep the next run from asking.
    dialogs->askAnswers = {{MQAskBeforeAutosaveDlgImp::kSave, true, false}};
    EXPECT_TRUE(manager.Run());
    EXPECT_FALSE(platform.modified);
    EXPECT_TRUE(clean.log.empty());
    // Don't ask again.
    EXPECT_FALSE(manager.GetAskBeforeSaving());
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(AutosaveTest, SeveralDocumentsAskedTogether)
{
    TestPlatformDocument first("First.mqx");
    TestPlatformDocument second("Second.mqx");
    first.modified = true;
    second.modified = true;
    MQAutoSaveMgr manager;

    // No answer is scripted, so the default saves. One question covers both documents.
    EXPECT_TRUE(manager.Run());
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Do you want Autosave to save the 2 documents with unsaved changes? | " +
                                         Text(65023) + " | " + Text(65031));
    EXPECT_FALSE(first.modified);
    EXPECT_FALSE(second.modified);
}

TEST_F(AutosaveTest, DecliningWaitsAWholeIntervalForTheNextQuestion)
{
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;
    manager.SetInterval(3);
    dialogs->askAnswers = {{MQAskBeforeAutosaveDlgImp::kDoNotSave, false, false}};
    // 180 ticks fill the interval and the 181st asks, leaving the count at 1. Another 179 bring it
    // back to 180 without a question, and the tick after that asks again.
    Ticks(manager, 181);
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(manager.GetSecondsCounted(), 1);
    Ticks(manager, 179);
    EXPECT_EQ(dialogs->questions.size(), 1u);
    Tick(manager);
    EXPECT_EQ(dialogs->questions.size(), 2u);
}

// The writer's own save stands for autosave's: a script saved a minute
// before the run is neither asked about nor saved, but becomes due an
// interval after that save, not an interval after the run. The question
// came at the run for a script just saved and edited once more.
TEST_F(AutosaveTest, AWritersSaveWithinTheIntervalStandsForTheRun)
{
    TestPlatformDocument pilot("Pilot.mqx");
    TestPlatformDocument notes("Notes.mqx");
    pilot.modified = true;
    notes.modified = true;
    MQAutoSaveMgr manager;
    manager.SetInterval(3);
    // Both answers save, one for each of the two questions expected at different times.
    dialogs->askAnswers = {{MQAskBeforeAutosaveDlgImp::kSave, false, false},
                           {MQAskBeforeAutosaveDlgImp::kSave, false, false}};
    // Moves the clock along with the timer, because the age of the writer's save is measured on
    // the clock while the interval is counted in ticks.
    const auto seconds = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock->AdvanceSeconds(1);
            Tick(manager);
        }
    };
    seconds(120);
    // Saved by the writer, then edited again.
    pilot.Core().NoteSaved();
    // Second 181 is the run. Notes.mqx is due, while the save of Pilot.mqx at second 120 is only
    // 61 seconds old.
    seconds(61);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], Text(65022) + " \"Notes.mqx\"? | " + Text(65023) + " | ");
    EXPECT_FALSE(notes.modified);
    EXPECT_TRUE(pilot.modified);
    EXPECT_EQ(pilot.log, std::vector<std::string>{});
    // Due three minutes after the writer's save.
    EXPECT_EQ(manager.GetSecondsCounted(), 62);
    // Takes the count from 62 to 180, full but not yet run; the run has to fall within the two
    // seconds after it.
    seconds(118);
    EXPECT_EQ(dialogs->questions.size(), 1u);
    seconds(2);
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions[1], Text(65022) + " \"Pilot.mqx\"? | " + Text(65023) + " | ");
    EXPECT_FALSE(pilot.modified);
}

TEST_F(AutosaveTest, TurningAutosaveOffStillSavesThisTime)
{
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;
    // Saves and ticks the second box, the one that turns autosave off, but not the one that ends
    // the questions.
    dialogs->askAnswers = {{MQAskBeforeAutosaveDlgImp::kSave, false, true}};

    EXPECT_TRUE(manager.Run());
    EXPECT_FALSE(platform.modified);
    EXPECT_FALSE(manager.IsEnabled());
    // The notice that autosave is now off comes as an alert of its own, without an owner window.
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, Text(65026));
    EXPECT_EQ(dialogs->alerts[0].buttonSet, kMQButtonsOK);
    EXPECT_EQ(dialogs->alerts[0].owner, nullptr);

    // Off: the ticks no longer count.
    Ticks(manager, 5);
    EXPECT_EQ(manager.GetSecondsCounted(), 0);
}

TEST_F(AutosaveTest, SettingsRecordKeepsEnabledIntervalAndQuestion)
{
    MQAutoSaveMgr manager;
    manager.SetEnabled(false);
    manager.SetInterval(30);
    manager.SetAskBeforeSaving(false);

    // Written to memory first, to fix the exact layout of the record before it goes through the
    // preferences below.
    MQMemObject memory;
    {
        MQOStream out(memory);
        manager.Write(out);
    }
    // A 16-bit bool, a big-endian 32-bit interval, a 16-bit bool.
    EXPECT_EQ(std::string(memory.GetDataConst(), memory.GetLength()), std::string("\0\0\0\0\0\x1E\0\0", 8));

    {
        // Its destructor stores the settings, so it must be gone before the next manager is made.
        // The outer manager is still alive, and its own values, disabled and 30 minutes, must not
        // show up in the reread.
        MQAutoSaveMgr stored;
        stored.SetInterval(5);
    }
    // Deleting the manager stored its settings; a new one reads them back.
    MQAutoSaveMgr reread;
    EXPECT_EQ(reread.GetInterval(), 5);
    EXPECT_TRUE(reread.IsEnabled());
    EXPECT_TRUE(reread.GetAskBeforeSaving());
}

TEST_F(AutosaveTest, AStoredIntervalOutsideTheAllowedSetIsIgnored)
{
    // Writes the same three fields as the manager does, with an interval that SetInterval would
    // refuse.
    struct Settings : MQStreamObject {
        void Read(MQIStream&) override {}
        void Write(MQOStream& stream) const override { stream << false << 7 << false; }
    };
    // Stored before the manager exists, because the record is read when the manager is made.
    MQPrefsDataStore::GetInstance()->Save(Settings(), MQAutoSaveMgr::kPreferenceKey);
    MQAutoSaveMgr manager;
    EXPECT_FALSE(manager.IsEnabled());
    // Only the interval falls back to its default; the two flags beside it are still taken from
    // the record.
    EXPECT_EQ(manager.GetInterval(), 15);
    EXPECT_FALSE(manager.GetAskBeforeSaving());
}

TEST_F(AutosaveTest, AFailedRunWaitsAnInterval)
{
    TestPlatformDocument platform("Pilot.mqx");
    platform.modified = true;
    MQAutoSaveMgr manager;
    manager.SetInterval(3);
    // No dialog factory: the question cannot be asked.
    MQDialogFactory::DeleteInstance();
    // The factory is gone, and the pointer to it must not be used again.
    dialogs = nullptr;
    Ticks(manager, 181);
    EXPECT_TRUE(platform.modified);
    // The failed run starts a new interval too; otherwise every further tick would try and fail
    // again.
    EXPECT_EQ(manager.GetSecondsCounted(), 1);
}

// A document autosave keeps only as a copy for recovery (one never saved)
// writes none of the writer's files: it is not asked about, and a declined
// question about the others does not hold its copy back.
TEST_F(AutosaveTest, ADocumentKeptOnlyAsACopyIsNotAskedAbout)
{
    // Differs from its base only in saying that autosave keeps it as a copy. Saving it still
    // clears the modified flag, which is how the copy is seen here.
    class CopyOnlyDocument : public TestPlatformDocument {
    public:
        using TestPlatformDocument::TestPlatformDocument;
        bool IsAutosavedAsCopy() override { return true; }
    };
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int answer;
        std::vector<std::string> questions;
        // Has no effect for "alone", where there are no files to check.
        bool filesSaved;
    };
    const Case cases[] = {
        {"alone", {}, MQAskBeforeAutosaveDlgImp::kSave, {}, true},
        {"beside a file, declined",
         {"Pilot.mqx"},
         MQAskBeforeAutosaveDlgImp::kDoNotSave,
         {Text(65022) + " \"Pilot.mqx\"? | " + Text(65023) + " | "},
         false},
        {"beside two files, saved",
         {"First.mqx", "Second.mqx"},
         MQAskBeforeAutosaveDlgImp::kSave,
         {"Do you want Autosave to save the 2 documents with unsaved changes? | " + Text(65023) + " | " +
          Text(65031)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->questions.clear();
        // Replaces the whole script, because the case "alone" asks nothing and leaves its answer
        // unused.
        dialogs->askAnswers = {{c.answer, false, false}};
        // Made anew in each pass, so that documents of an earlier case are gone and cannot enter
        // the number in the question.
        CopyOnlyDocument untitled("Untitled");
        untitled.modified = true;
        // Held by pointer because each platform document has handed its own address to its core
        // document, and a growing vector would otherwise move it.
        std::vector<std::unique_ptr<TestPlatformDocument>> files;
        for (const std::string& name : c.files) {
            files.push_back(std::make_unique<TestPlatformDocument>(name));
            files.back()->modified = true;
        }
        MQAutoSaveMgr manager;
        EXPECT_TRUE(manager.Run());
        EXPECT_EQ(dialogs->questions, c.questions);
        // Expected in every case, including the declined one: the answer covers the files and not
        // the copy.
        EXPECT_FALSE(untitled.modified);
        for (const auto& file : files)
            EXPECT_EQ(file->modified, !c.filesSaved) << file->title;
    }
}

// The question waits for the writer in its own modal loop: the copies
// for recovery were written only once it was answered, and not at all
// while it stood. They are written before it is asked and on schedule
// under it; a run under it asks nothing more; the answer still governs
// the files.
TEST_F(AutosaveTest, TheCopiesAreWrittenWhileTheQuestionWaits)
{
    class CopyOnlyDocument : public TestPlatformDocument {
    public:
        using TestPlatformDocument::TestPlatformDocument;
        bool IsAutosavedAsCopy() override { return true; }
    };
    CopyOnlyDocument untitled("Untitled");
    TestPlatformDocument saved("saved.mqx");
    untitled.modified = true;
    saved.modified = true;
    MQAutoSaveMgr manager;
    manager.SetInterval(3);
    // Filled in while the question is open and compared after it has returned.
    struct Seen {
        bool copyWrittenBeforeTheQuestion = false;
        bool copyWrittenOnSchedule = false;
        std::size_t questions = 0;
    } seen;
    dialogs->whileWaiting = [&] {
        // The callback runs inside the question, so an unmodified document at this point was
        // written before the answer.
        seen.copyWrittenBeforeTheQuestion = !untitled.modified;
        // The writer's work goes on in the copy (a collaborator, a macro)
        // while an interval passes under the question.
        untitled.modified = true;
        // The manual dialog opens no real window, so the modal state that would hold back an
        // ordinary run is set by hand.
        events->modal = true;
        EXPECT_TRUE(manager.MustRunNow()) << "the modal loop still ticks autosave";
        // One whole interval and the tick that runs: 180 + 1. These ticks enter the manager again
        // while its outer run is still waiting for the answer.
        for (int i = 0; i < 181; ++i) {
            clock->AdvanceSeconds(1);
            Tick(manager);
        }
        seen.copyWrittenOnSchedule = !untitled.modified;
        // The open question was already recorded when its dialog was made, so 1 means that the
        // nested run added none.
        seen.questions = dialogs->questions.size();
        // Put back before the dialog returns, so that the rest of the outer run does not find a
        // modal window.
        events->modal = false;
    };
    dialogs->askAnswers = {{MQAskBeforeAutosaveDlgImp::kDoNotSave, false, false}};
    // The last of these ticks opens the question, and the whole callback runs within it.
    Ticks(manager, 181);
    // The callback refers to local variables of this test and must not outlive them.
    dialogs->whileWaiting = nullptr;
    EXPECT_EQ(dialogs->questions, std::vector<std::string>{Text(65022) + " \"saved.mqx\"? | " + Text(65023) + " | "});
    EXPECT_TRUE(seen.copyWrittenBeforeTheQuestion);
    EXPECT_TRUE(seen.copyWrittenOnSchedule);
    EXPECT_EQ(seen.questions, 1u) << "no second question over the first";
    EXPECT_TRUE(saved.modified) << "declined: the file stays as it was";
    // Once the question is answered, the manager no longer has to run under a modal loop.
    EXPECT_FALSE(manager.MustRunNow());
}

} // namespace
