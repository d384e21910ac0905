// The usage-event seam.
#include "Common/Framework/MQUsageEventSender.h"

// Each event goes to the sender installed at that moment; none are queued.
MQUsageEventSender::~MQUsageEventSender() = default;

void SendUsageEvent(const MQString& eventName)
{
    if (MQUsageEventSender* sender = MQUsageEventSender::GetInstance())
        sender->Send(eventName);
}
