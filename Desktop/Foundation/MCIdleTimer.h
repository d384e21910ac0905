// The application's repeating half-second timer: on each tick at which the
// user is idle it runs the idle pass (due time handlers, then idle handlers).
#pragma once

#include <QPointer>

#include <functional>

class QTimer;

class MCIdleTimer {
public:
    static constexpr int kIntervalMilliseconds = 500;

    // The idle pass is the application object's idle entry. The timer
    // belongs to the application object; MQException without one.
    explicit MCIdleTimer(std::function<void()> idlePass);
    MCIdleTimer(const MCIdleTimer&) = delete;
    MCIdleTimer& operator=(const MCIdleTimer&) = delete;
    ~MCIdleTimer();

    // One tick: waits while a modal dialog or popup is up, otherwise asks
    // IsUserIdle and runs the idle pass when it answers true. Returns
    // whether the pass ran.
    bool Tick();

    QTimer* GetTimer() const;

private:
    std::function<void()> mIdlePass;
    QPointer<QTimer> mTimer;
};
