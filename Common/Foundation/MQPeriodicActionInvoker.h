// Owns the platform timer that drives one periodic action; deleting the
// invoker stops the timer. It does not own the action.
#pragma once

class MQPeriodicAction;

class MQPeriodicActionInvoker {
public:
    MQPeriodicActionInvoker() = default;
    MQPeriodicActionInvoker(const MQPeriodicActionInvoker&) = delete;
    MQPeriodicActionInvoker& operator=(const MQPeriodicActionInvoker&) = delete;
    virtual ~MQPeriodicActionInvoker();

    // The rule every timer applies when it fires: the action runs when it
    // must run now, or when the user is not typing (the last input was not
    // a key, or the user has become idle) and no key is held down. Returns
    // whether it ran.
    static bool TakeAction(MQPeriodicAction& action, bool keyUp);
};
