/*
 * Checks that Notify called on a worker thread reaches its client as empty callbacks on the main
 * thread, and that they wait for the event loop. The client records what arrives and on which
 * thread. The first test runs a loop until the expected count is reached; the second deletes the
 * notifier before events are processed and expects silence.
 */
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQObserver.h"
#include "Desktop/Foundation/MCNotifyMainThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>
#include <thread>

namespace {

// A client as the network clients are: it counts the empty callbacks it
// receives and quits the loop after the expected number.
class Client : public MQObserver {
public:
    void Notify(const MQNotification& n) override
    {
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        empty = empty && n.GetMessage() == nullptr && n.GetSubject() == nullptr && !n.GetPayload();
        if (++calls == expected && loop)
            loop->quit();
    }
    int calls = 0;
    int expected = 0;
    bool onMain = true;
    bool empty = true;
    QEventLoop* loop = nullptr;
};

TEST(MCNotifyMainThread, EveryNotifyFromAWorkerIsOneCallbackOnTheMainThread)
{
    MCNotifyMainThreadFactory::Install();
    Client client;
    std::unique_ptr<MQNotifyMainThread> notifier(MQNotifyMainThreadFactory::GetInstance()->Create(&client));
    QEventLoop loop;
    client.loop = &loop;
    client.expected = 2;
    std::thread worker([&] {
        notifier->Notify();
        notifier->Notify();
    });
    // With the worker finished and no loop run yet, a count of zero shows that Notify does not
    // call the client from the worker.
    worker.join();
    EXPECT_EQ(client.calls, 0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.quit(); });
    // Ends the loop after 30 seconds if a callback is lost, so the count check fails instead of
    // the test hanging.
    guard.start(30000);
    loop.exec();
    EXPECT_EQ(client.calls, 2);
    EXPECT_TRUE(client.onMain);
    EXPECT_TRUE(client.empty);
}

TEST(MCNotifyMainThread, CallbacksOfADeletedNotifierAreDropped)
{
    Client client;
    auto notifier = std::make_unique<MCNotifyMainThread>(&client);
    std::thread worker([&] { notifier->Notify(); });
    worker.join();
    notifier.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(client.calls, 0);
}

} // namespace
