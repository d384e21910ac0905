// Where feature-usage events go: the application's sender to the helper
// program installs itself here; without one, events are dropped.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

class MQUsageEventSender : public MQAbstractSingleton<MQUsageEventSender> {
public:
    ~MQUsageEventSender() override;

    // Must not throw: usage reporting never fails the action it reports.
    virtual void Send(const MQString& eventName) = 0;
};

// Reports one feature use through the installed sender, or does nothing.
void SendUsageEvent(const MQString& eventName);
