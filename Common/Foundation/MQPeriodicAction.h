// Work driven by its own platform timer at a fixed rate or after a delay.
#pragma once

class MQPeriodicAction {
public:
    virtual ~MQPeriodicAction();

    virtual void DoPeriodicAction() = 0;
    // True when the action must run even while the user types or holds a key.
    virtual bool MustRunNow() const { return false; }
    virtual bool HasPendingWork() const { return true; }
};
