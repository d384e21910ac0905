// What the notification centre calls: receives the notifications an
// observer has registered for.
#pragma once

class MQNotification;

class MQObserver {
public:
    MQObserver() = default;
    MQObserver(const MQObserver&) = default;
    MQObserver& operator=(const MQObserver&) = default;
    // Removes every registration of the observer from every centre, so that
    // a destroyed observer is never called, also by a delivery in progress.
    virtual ~MQObserver();

    // Must not throw.
    virtual void Notify(const MQNotification& notification) = 0;
};
