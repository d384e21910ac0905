/*
 * Exercises the main queue with real threads: work handed over without waiting, work waited for,
 * and a task run while the main loop is kept going. Queued work runs only while the main thread
 * handles events, so the tests run a loop, process events once, or leave that to the pumping call.
 * Failures of async work stay inside the queue, while those of sync work and pumped tasks are
 * raised at the caller. Results sit in the tests' locals, captured by reference, so queued work
 * has to finish before a test returns.
 */
#include "Common/Foundation/MQMainQueue.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Runs the main event loop until quit; the long guard only ends a hung test.
void RunMainLoop(QEventLoop& loop)
{
    QTimer guard;
    guard.setSingleShot(true);
    // The loop is the context object, and both it and the guard live on this thread, so the
    // handler runs inside exec. The failure is recorded before quitting, which lets the test end
    // with a report instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] {
        ADD_FAILURE() << "the main loop was never quit";
        loop.quit();
    });
    guard.start(30000);
    loop.exec();
}

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(MCMainQueue, AsyncWorkFromWorkersRunsOnTheMainThread)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 25;
    QEventLoop loop;
    int ran = 0;  // touched on the main thread only
    bool allOnMain = true;
    std::vector<int> seen(kWorkers, 0);

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                // The worker and item numbers are copied, since the task may run after the
                // worker's loop has moved on or ended. The rest refers to locals of the test,
                // which outlive the last task.
                RunOnMainQueueAsync([&, w, i] {
                    allOnMain = allOnMain && OnMainThread();
                    // Work of one worker keeps its order.
                    EXPECT_EQ(seen[w], i);
                    // Holds the number expected next from this worker: after item 0 it is 1. The
                    // order between different workers is left open.
                    seen[w] = i + 1;
                    // The hundredth task, 4 times 25, ends the loop. The plain counter is enough
                    // because the tasks run one after another on one thread.
                    if (++ran == kWorkers * kEach)
                        loop.quit();
                });
            }
        });
    }
    RunMainLoop(loop);
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(ran, kWorkers * kEach);
    EXPECT_TRUE(allOnMain);
}

TEST(MCMainQueue, AsyncOnTheMainThreadRunsLaterAndFailuresStayInside)
{
    bool ran = false;
    // The failing task is queued first, so the second one running shows that the exception neither
    // left processEvents nor stopped the queue.
    RunOnMainQueueAsync([] { throw MQException("bad result"); });
    RunOnMainQueueAsync([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(MCMainQueue, SyncWaitsForTheMainThreadAndRaisesItsFailure)
{
    QEventLoop loop;
    int value = 0;
    bool workerSawValue = false;
    bool workerCaught = false;
    std::thread worker([&] {
        RunOnMainQueueSync([&] {
            EXPECT_TRUE(OnMainThread());
            value = 42;
        });
        // A plain int can be read here only because the sync call returns after the main thread
        // has written it.
        workerSawValue = value == 42;
        try {
            RunOnMainQueueSync([] { throw MQException("refused", 7); });
        } catch (const MQException& e) {
            // Message and code are both compared, as the exception has to cross from the main
            // thread to the worker whole.
            workerCaught = e.GetMessage() == "refused" && e.GetCode() == 7;
        }
        // Quitting goes through the queue as well, so it runs on the main thread, inside the loop
        // it ends.
        RunOnMainQueueAsync([&loop] { loop.quit(); });
    });
    // The loop must run before the join: the worker is blocked until the main thread takes its
    // task, so joining first would leave each waiting for the other.
    RunMainLoop(loop);
    worker.join();
    EXPECT_TRUE(workerSawValue);
    EXPECT_TRUE(workerCaught);

    // On the main thread it runs at once instead of waiting on itself.
    bool ran = false;
    RunOnMainQueueSync([&ran] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(MCMainQueue, PumpingKeepsTheMainLoopLiveUntilTheTaskIsDone)
{
    bool timerFired = false;
    // A timer of 0 milliseconds still fires only when events are handled, so it shows that
    // ordinary events get through while pumping.
    QTimer::singleShot(0, QCoreApplication::instance(), [&timerFired] { timerFired = true; });
    int fromMain = 0;
    RunWhilePumpingRunLoop([&](std::atomic<bool>* done) {
        // Only a live main loop can answer this.
        RunOnMainQueueSync([&] { fromMain = OnMainThread() ? 1 : -1; });
        *done = true;
    });
    EXPECT_EQ(fromMain, 1);
    EXPECT_TRUE(timerFired);
}

TEST(MCMainQueue, PumpingEndsAndRaisesWhenTheTaskFails)
{
    struct Case {
        const char* name;
        std::function<void(std::atomic<bool>*)> task;
        bool raises;
    };
    // The flag alone does not decide the end: a task that returns without setting it must end the
    // wait too, and one that throws after setting it must still have its failure raised.
    const Case cases[] = {
        {"sets the flag at once", [](std::atomic<bool>* done) { *done = true; }, false},
        {"never sets the flag", [](std::atomic<bool>*) {}, false},
        {"throws before the flag", [](std::atomic<bool>*) { throw MQException("lost connection"); }, true},
        {"throws after the flag",
         [](std::atomic<bool>* done) {
             *done = true;
             throw MQException("lost connection");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.raises) {
            // Caught by hand because the message is compared too, not just the type.
            try {
                RunWhilePumpingRunLoop(c.task);
                ADD_FAILURE() << "nothing raised";
            } catch (const MQException& e) {
                EXPECT_EQ(e.GetMessage(), "lost connection");
            }
        } else {
            EXPECT_NO_THROW(RunWhilePumpingRunLoop(c.task));
        }
    }
}

} // namespace
