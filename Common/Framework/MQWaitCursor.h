// Scope guard that shows the busy cursor while it lives; guards nest.
#pragma once

class MQWaitCursor {
public:
    // True when a guard begins, false when it ends; installed by the platform.
    using BusyCursorHook = void (*)(bool busy);

    MQWaitCursor();
    MQWaitCursor(const MQWaitCursor&) = delete;
    MQWaitCursor& operator=(const MQWaitCursor&) = delete;
    virtual ~MQWaitCursor();

    // Null for none.
    static void SetBusyCursorHook(BusyCursorHook hook);

private:
    // The hook that began, so that its end reaches the same one.
    BusyCursorHook mHook;
};
