// Work called on every idle pass, in the order the handlers were made.
#pragma once

class MQIdleHandler {
public:
    // Appends the handler to the process-wide list.
    MQIdleHandler();
    MQIdleHandler(const MQIdleHandler&) = delete;
    MQIdleHandler& operator=(const MQIdleHandler&) = delete;
    // Takes the handler out of the list, also in the middle of a pass.
    virtual ~MQIdleHandler();

    // Must not throw.
    virtual void DoIdle() = 0;
    virtual bool NeedsIdle() { return false; }

    // Calls DoIdle of every handler in list order; handlers made during the
    // pass are called in the same pass, handlers destroyed during it are not.
    static void ProcessIdleHandlers();
    static bool AnyNeedsIdle();
};
