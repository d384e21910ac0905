// Notifications mirrored as Qt signals.
#include "Desktop/Foundation/MCNotificationRelay.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>

MCNotificationRelay::MCNotificationRelay(MQNotificationCenter& center, QObject* parent)
    : QObject(parent), mCenter(center)
{
    mCenter.SetMirror(this);
}

MCNotificationRelay::~MCNotificationRelay()
{
    if (mCenter.GetMirror() == this)
        mCenter.SetMirror(nullptr);
}

MCNotificationRelay& MCNotificationRelay::GetInstance()
{
    static QPointer<MCNotificationRelay> relay;
    if (!relay) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            throw MQException("The notification relay needs the application object");
        relay = new MCNotificationRelay(MQNotificationCenter::GetInstance(), app);
    }
    return *relay;
}

void MCNotificationRelay::MirrorNotification(const MQNotification& notification)
{
    // Every notice of a key passes here: without a receiver its name is not
    // converted for nothing.
    if (!isSignalConnected(QMetaMethod::fromSignal(&MCNotificationRelay::notificationPosted)))
        return;
    emit notificationPosted(QString::fromStdString(MQMacRoman::ToUtf8(notification.GetName().str())),
                            notification.GetSubject());
}
