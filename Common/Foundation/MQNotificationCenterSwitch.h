// Turns the notification centre on or off for a scope and gives it back
// the state it had, on every exit, exceptions included.
#pragma once

#include "Common/Foundation/MQNotificationCenter.h"

class MQNotificationCenterSwitch {
public:
    explicit MQNotificationCenterSwitch(bool disabled)
        : mCenter(MQNotificationCenter::GetInstance()), mWasDisabled(mCenter.IsDisabled())
    {
        mCenter.SetDisabled(disabled);
    }
    ~MQNotificationCenterSwitch() { mCenter.SetDisabled(mWasDisabled); }
    MQNotificationCenterSwitch(const MQNotificationCenterSwitch&) = delete;
    MQNotificationCenterSwitch& operator=(const MQNotificationCenterSwitch&) = delete;

private:
    MQNotificationCenter& mCenter;
    bool mWasDisabled;
};
