// The main-thread hand-off over the Qt event loop: queued invocations on the
// application object, which lives on the main thread.
#include "Common/Foundation/MQMainQueue.h"

#include "Common/Foundation/MQException.h"
#include "Desktop/Foundation/MCRunLogged.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <exception>
#include <future>

namespace {

QCoreApplication* MainApplication()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw MQException("There is no main event loop to hand work to");
    return app;
}


} // namespace

void RunOnMainQueueAsync(const std::function<void()>& work)
{
    QCoreApplication* app = MainApplication();
    QMetaObject::invokeMethod(app, [work] {
        // Nothing may leave an event handler, and nobody waits for the task.
        MCRunLogged("A task on the main thread", work);
    }, Qt::QueuedConnection);
}

void RunOnMainQueueSync(const std::function<void()>& work)
{
    QCoreApplication* app = MainApplication();
    if (QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        app,
        [&work, &error] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

void RunWhilePumpingRunLoop(const std::function<void(std::atomic<bool>* done)>& task)
{
    std::atomic<bool> done{false};
    std::future<void> result = std::async(std::launch::async, [&task, &done] {
        struct SetDone {
            std::atomic<bool>& flag;
            ~SetDone() { flag = true; }
        } setDone{done};
        task(&done);
    });
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Sleeps at most 2 ms, and not at all once the task has ended.
        if (!done)
            result.wait_for(std::chrono::milliseconds(2));
    }
    result.get();
}
