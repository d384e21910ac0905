// Observing one value's changes through the process centre.
#include "Common/Foundation/MQAttributeValueChangeNotificationHandlerBase.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQValueBaseDelegate.h"

// Ties a handler to the process-wide notification centre, which does the bookkeeping: the class
// itself keeps no record of the value it observes.
MQAttributeValueChangeNotificationHandlerBase::~MQAttributeValueChangeNotificationHandlerBase() = default;

void MQAttributeValueChangeNotificationHandlerBase::StartObserving(MQSubject* value)
{
    MQNotificationCenter::GetInstance().AddObserver(this, kMQAttributeValueChangeNotification, value);
}

void MQAttributeValueChangeNotificationHandlerBase::StopObserving()
{
    // Naming no notification is what widens the removal to all the handler's registrations.
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}
