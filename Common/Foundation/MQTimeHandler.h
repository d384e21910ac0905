// Work that asks to be called at a processor-clock time, once or
// repeatedly, optionally only after the user has paused for a while.
#pragma once

#include "Common/Foundation/MQClock.h"

class MQTimeHandler {
public:
    MQTimeHandler() = default;
    MQTimeHandler(const MQTimeHandler&) = delete;
    MQTimeHandler& operator=(const MQTimeHandler&) = delete;
    // Unschedules the handler.
    virtual ~MQTimeHandler();

    // Called by the scheduler when the entry is due; must not throw.
    virtual void HandleTime() = 0;

    // Adds or updates this handler's one entry. A period of 0 makes it a
    // one-shot; the entry is due only once idleDelay ticks have passed since
    // the last input event.
    void Schedule(MQTicks next, MQTicks period, MQTicks idleDelay);
    void ScheduleOnce(MQTicks time) { Schedule(time, 0, 0); }
    void Unschedule();
    bool IsScheduled() const;
    // The next time of the active entry; 0 when there is none.
    MQTicks GetNextTime() const;

    // One scheduler pass: calls every due handler. Requests made by the
    // handlers during the pass are applied when it ends, removals first.
    // A nested call returns at once.
    static void ProcessTimeHandlers();
};
