// Notifications mirrored as Qt signals.
#include "Desktop/Foundation/MCNotificationRelay.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>

// Registers itself as the centre's mirror and re-emits what the centre passes to it as a Qt
// signal. The centre is held by reference and must outlive the relay, whose destructor still calls
// it.
MCNotificationRelay::MCNotificationRelay(MQNotificationCenter& center, QObject* parent)
    : QObject(parent), mCenter(center)
{
    mCenter.SetMirror(this);
}

MCNotificationRelay::~MCNotificationRelay()
{
    // Another mirror may have been set since; that one is left in place.
    if (mCenter.GetMirror() == this)
        mCenter.SetMirror(nullptr);
}

MCNotificationRelay& MCNotificationRelay::GetInstance()
{
    // The QPointer turns null when the application object deletes the relay, so a later call makes
    // a new one instead of returning a dangling reference.
    static QPointer<MCNotificationRelay> relay;
    if (!relay) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            throw MQException("The notification relay needs the application object");
        relay = new MCNotificationRelay(MQNotificationCenter::GetInstance(), app);
    }
    return *relay;
}

bool MCNotificationRelay::IsMirroring() const
{
    // The signal is looked up once, as this is asked for each notification.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MCNotificationRelay::notificationPosted);
    return isSignalConnected(signal);
}

void MCNotificationRelay::MirrorNotification(const MQNotification& notification)
{
    // Every notification of the program passes here; its name is turned
    // into a QString only for a receiver.
    if (!IsMirroring())
        return;
    emit notificationPosted(QString::fromStdString(MQMacRoman::ToUtf8(notification.GetName().str())),
                            notification.GetSubject());
}
