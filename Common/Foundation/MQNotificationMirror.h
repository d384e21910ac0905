// The platform's copy of every dispatched notification: the desktop side
// turns it into a Qt signal.
#pragma once

class MQNotification;

class MQNotificationMirror {
public:
    virtual ~MQNotificationMirror();

    // Called first in every dispatch, also while the centre is disabled.
    virtual void MirrorNotification(const MQNotification& notification) = 0;
    // False while no copy is wanted: a post that no observer hears then
    // costs nothing.
    virtual bool IsMirroring() const { return true; }
};
