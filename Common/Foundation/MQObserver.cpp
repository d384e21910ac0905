// The observer interface.
#include "Common/Foundation/MQObserver.h"

#include "Common/Foundation/MQNotificationCenter.h"

// Ends an observer's registrations as the last step of its destruction.
MQObserver::~MQObserver()
{
    MQNotificationCenter::ForgetObserver(this);
}
