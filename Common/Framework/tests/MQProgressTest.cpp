// Progress notifications, updaters and the progress runner.
#include "MQTestDialogFactory.h"

#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQIncrementalActionTaker.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQProgressMessages.h"
#include "Common/Framework/MQProgressRunner.h"
#include "Common/Framework/MQProgressUpdater.h"
#include "Common/Framework/MQStreamProgressUpdater.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using namespace MQProgressMessages;

class MQProgressTest : public ::testing::Test {
protected:
    MQProgressTest() { MQManualPeriodicActionFactory::Install(); }
    // Runs after tests that installed no dialog factory too, so DeleteInstance has to accept that
    // there is none.
    ~MQProgressTest() override { MQDialogFactory::DeleteInstance(); }

    // The message is usually a temporary of the calling line and is passed by address, so it has
    // to be delivered before Dispatch returns. The tests rely on this as well, since they check
    // the result on the next line.
    static void Post(const MQMessage& message) { MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr)); }

    Log log;
};

TEST_F(MQProgressTest, NotificationsDriveEveryOpenDisplay)
{
    MQTestProgressDialog first(log, "first");
    MQTestProgressDialog second(log, "second");
    Post(MQStartProgressMessage("Reading", {0, 40}));
    for (int i = 0; i < 4; ++i)
        Post(MQIncrementProgressMessage(10, ""));
    // Four increments of 10 fill the range 0 to 40, in each of the two dialogs.
    EXPECT_EQ(first.value, 40);
    EXPECT_EQ(second.value, 40);
    // The increments carried an empty text, which leaves the caption as it was.
    EXPECT_EQ(first.caption, "Reading");

    // An increment of 0 with a text changes the caption without moving the bar.
    Post(MQIncrementProgressMessage(0, "Writing"));
    EXPECT_EQ(second.caption, "Writing");
    log.clear();
    Post(MQGenericMessage(kStopProgress));
    // Delivery order is the centre's business.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"first.percent 100", "second.percent 100"}));
}

// The name of a message is not enough: the dialog also needs the class that carries the range or
// the steps, and a generic message has neither.
TEST_F(MQProgressTest, MessagesOfAnotherClassUnderAProgressNameAreIgnored)
{
    MQTestProgressDialog dialog(log);
    Post(MQGenericMessage(kStartProgress));
    Post(MQGenericMessage(kIncrementProgress));
    Post(MQGenericMessage("Text Changed"));
    EXPECT_TRUE(log.empty());
}

TEST_F(MQProgressTest, ADeletedDisplayHearsNothingMore)
{
    {
        MQTestProgressDialog dialog(log);
    }
    // Cleared only after the dialog is gone, so that nothing logged during its lifetime or
    // destruction counts.
    log.clear();
    Post(MQIncrementProgressMessage(1, ""));
    EXPECT_TRUE(log.empty());
}

TEST_F(MQProgressTest, NestedBeginsOpenTheDisplayOnce)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    MQProgressUpdater updater;
    // An End without a Begin must do nothing. If it were counted, the Begin after it would be
    // taken for a wrong level.
    updater.End();
    updater.Begin("Saving", true, 200, false);
    // A nested Begin only adds a level: its caption and its total of 10 are ignored, and the
    // display stays open until the outermost End.
    updater.Begin("Inner", true, 10, false);
    updater.End();
    EXPECT_EQ(factory.log, (Log{"open Saving 200"}));
    updater.End();
    // One End too many. The level must stay at 0, or the Begin below would not open a new display.
    updater.End();
    updater.Begin("Again", false, 5, false);
    EXPECT_EQ(factory.log, (Log{"open Saving 200", "close", "open Again 5"}));
}

// With a total of 200 one percent is 2. The values 1 and 2 are not more than 2 past the start, 3
// is shown, and 4 is only 1 past it. 250 is shown as 200.
TEST_F(MQProgressTest, OnlyChangesOfMoreThanOnePercentAreShownAndValuesAreCapped)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    MQProgressUpdater updater;
    updater.Begin("Saving", false, 200, false);
    for (int value : {1, 2, 3, 4, 250, 260})
        updater.SetProgress(value);
    updater.ShowMessage("Almost");
    // 260 is more than 1 % past the last value, so it is shown, capped again.
    EXPECT_EQ(factory.log, (Log{"open Saving 200", "value 3", "value 200", "value 200", "message Almost"}));
}

// A total of 0 gives no percentage to compare with, so even the value 0 is passed on.
TEST_F(MQProgressTest, AnEmptyTotalPassesEveryValueOn)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    MQProgressUpdater updater;
    updater.Begin("Reading", false, 0, false);
    updater.SetProgress(0);
    updater.SetProgress(1);
    EXPECT_EQ(factory.log, (Log{"open Reading 0", "value 0", "value 1"}));
}

TEST_F(MQProgressTest, AnUpdaterWithoutFactoryShowsNothing)
{
    // Makes sure that no factory is left, so the updater gets no implementation and its calls have
    // nothing to forward to.
    MQDialogFactory::DeleteInstance();
    MQProgressUpdater updater;
    EXPECT_EQ(updater.GetImp(), nullptr);
    updater.Begin("Reading", false, 10, false);
    updater.SetProgress(5);
    updater.End();
}

// Streams reach the updater through the sink the framework installs: the
// caption names the direction and positions count from where it began.
TEST_F(MQProgressTest, StreamsReportThroughTheInstalledUpdater)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    MQStreamProgressUpdater::Install();
    MQMemObject memory(0, 64);
    {
        MQOStream out(memory);
        // Written before the progress starts, so the stream is already at position 4 and absolute
        // positions would differ from those counted from the start.
        out << 7;
        // The total of 400 is 100 integers of four bytes each. The 8 written after StopProgress
        // must not be reported.
        out.StartProgress(400);
        for (int i = 0; i < 100; ++i)
            out << i;
        out.StopProgress();
        out << 8;
    }
    ASSERT_GE(factory.log.size(), 3u);
    EXPECT_EQ(factory.log.front(), "open Writing\xC9 400");
    // Every value lies inside the total: they count from the start.
    const auto values = std::count_if(factory.log.begin(), factory.log.end(), [](const std::string& line) {
        // The largest value allowed is 396, the position before the last of the 100 integers; a
        // count from the beginning of the stream would reach 400 there.
        return line.starts_with("value ") && std::stoi(line.substr(6)) <= 396;
    });
    // Together with the opening and the closing line this accounts for the whole log, so no value
    // lies above the limit.
    EXPECT_EQ(values, static_cast<long>(factory.log.size()) - 2);
    EXPECT_GT(values, 10);
    EXPECT_EQ(factory.log.back(), "close");

    factory.log.clear();
    {
        MQIStream in(memory);
        int value = 0;
        in >> value;
        // Without a total the rest of the stream is used: 102 integers make 408 bytes, and the 4
        // already read leave 404.
        in.StartProgress();
        while (!in.AtEnd())
            in >> value;
    }
    // The stream's end stops what was still running.
    ASSERT_GE(factory.log.size(), 2u);
    EXPECT_EQ(factory.log.front(), "open Reading\xC9 404");
    EXPECT_EQ(factory.log.back(), "close");
    // The sink is global, so it is taken out here; otherwise streams in later tests would still
    // report to it.
    MQStreamProgress::SetFactory({});
}

class CountingAction : public MQIncrementalActionTaker {
public:
    // Each step moves the counter by one; the last call may move it not at all.
    CountingAction(int steps, bool idleLastCall) : mSteps(steps), mIdleLast(idleLastCall) {}
    // Without the idle last call, three steps end on the third call, where 3 < 3 is false. With
    // it, five steps answer true five times, and a sixth call answers false and leaves the counter
    // alone.
    bool TakeStep(int* progress) override
    {
        if (mIdleLast && *progress == mSteps)
            return false;
        ++*progress;
        return mIdleLast || *progress < mSteps;
    }
    int GetTotalSteps() override { return mSteps; }
    void OnStopped() override {}

private:
    int mSteps;
    bool mIdleLast;
};

class StepObserver : public MQObserver {
public:
    StepObserver() { MQNotificationCenter::GetInstance().AddObserver(this, kIncrementProgress); }
    // Keeps the step counts in the order they arrive, including 0, and passes over messages of
    // another class under the same name.
    void Notify(const MQNotification& n) override
    {
        if (const auto* m = dynamic_cast<const MQIncrementProgressMessage*>(n.GetMessage()))
            steps.push_back(m->GetSteps());
    }
    std::vector<int> steps;
};

TEST_F(MQProgressTest, TheRunnerSizesItsBarToAllActionsAndReportsEveryStep)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    CountingAction three(3, false);
    CountingAction five(5, true);
    StepObserver observer;
    // The runner gets plain pointers to local objects, so the actions must outlive it and it must
    // not delete them.
    MQProgressRunner runner("Report", "Counting", std::vector<MQIncrementalActionTaker*>{&three, &five});
    EXPECT_EQ(factory.log, (Log{"dialog0.message Counting", "dialog0.min and count 0 8", "dialog0.range 0..8",
                                "dialog0.message Counting"}));
    EXPECT_EQ(runner.Run(), 0);
    // Eight steps of 1 come from three plus five, and the 0 at the end is the idle last call of
    // the second action, which is reported although nothing moved.
    EXPECT_EQ(observer.steps, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(factory.dialogs[0]->value, 8);
}

TEST_F(MQProgressTest, ARunnerOverNothingShowsAnEmptyBarAndDeliversNothing)
{
    MQTestDialogFactory& factory = MQTestDialogFactory::Install();
    StepObserver observer;
    {
        // The block ends the runner's life before the last check, which expects the dialog to be
        // deleted with it.
        MQProgressRunner runner("Report", "Nothing", std::vector<MQIncrementalActionTaker*>{});
        EXPECT_EQ(runner.GetTotal(), 0);
        EXPECT_EQ(runner.Run(), 0);
        EXPECT_TRUE(observer.steps.empty());
    }
    EXPECT_EQ(factory.log.back(), "dialog0.deleted");
}

TEST_F(MQProgressTest, AStoppedActionEndsAtOnceAndTheNextRuns)
{
    MQTestDialogFactory::Install();
    CountingAction stopped(4, false);
    CountingAction next(2, false);
    stopped.SetStopped(true);
    StepObserver observer;
    MQProgressRunner runner("Report", "Counting", std::vector<MQIncrementalActionTaker*>{&stopped, &next});
    // The total still counts the four steps of the stopped action, so the bar ends before its full
    // range.
    EXPECT_EQ(runner.GetTotal(), 6);
    runner.Run();
    // The stopped action reports a single 0. Had its TakeStep been called, the first entry would
    // be 1.
    EXPECT_EQ(observer.steps, (std::vector<int>{0, 1, 1}));
}

} // namespace
