// The desktop notifier over queued invocations.
#include "Desktop/Foundation/MCNotifyMainThread.h"

#include "Common/Foundation/MQException.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

// The base class is given the client, and the controller is made before the check, so a throw here
// still frees it as a member already built.
MCNotifyMainThread::MCNotifyMainThread(MQObserver* client) : MQNotifyMainThread(client), mController(new QObject)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw MQException("There is no main event loop to hand work to");
    // A QObject belongs to the thread that made it, and only that thread may move it away, so the
    // move happens here. Afterwards its queued calls run on the main thread, whichever thread
    // called Notify.
    mController->moveToThread(app->thread());
}

MCNotifyMainThread::~MCNotifyMainThread() = default;

void MCNotifyMainThread::Notify()
{
    // Queued even when called on the main thread, so Notify returns before the callback runs.
    QMetaObject::invokeMethod(mController.get(), [this] { RunCallback(this); }, Qt::QueuedConnection);
}

MQNotifyMainThread* MCNotifyMainThreadFactory::Create(MQObserver* client)
{
    return new MCNotifyMainThread(client);
}

void MCNotifyMainThreadFactory::Install()
{
    // A factory already of this type is kept, so a second call changes nothing.
    if (!dynamic_cast<MCNotifyMainThreadFactory*>(MQNotifyMainThreadFactory::GetInstance()))
        SetInstance(std::make_unique<MCNotifyMainThreadFactory>());
}
