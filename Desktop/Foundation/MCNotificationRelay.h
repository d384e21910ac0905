// The desktop's copy of every notification a centre dispatches, as a Qt
// signal that desktop objects connect to.
#pragma once

#include "Common/Foundation/MQNotificationMirror.h"
#include "Common/Foundation/MQSubject.h"

#include <QObject>
#include <QString>

class MQNotificationCenter;

class MCNotificationRelay : public QObject, public MQNotificationMirror {
    Q_OBJECT

public:
    // Becomes the centre's mirror until it is destroyed.
    explicit MCNotificationRelay(MQNotificationCenter& center, QObject* parent = nullptr);
    ~MCNotificationRelay() override;

    // The relay of the process centre, made on first use and owned by the
    // application object.
    static MCNotificationRelay& GetInstance();

    void MirrorNotification(const MQNotification& notification) override;
    // Only while a receiver is connected.
    bool IsMirroring() const override;

signals:
    // Emitted before the core observers are called, also while the centre
    // is disabled for notifications that are dispatched directly. Receivers
    // compare the subject with the one they care about.
    void notificationPosted(const QString& name, MQSubject* subject);

private:
    MQNotificationCenter& mCenter;
};
