// The base of the handlers that observe the changes of one value.
#pragma once

#include "Common/Foundation/MQObserver.h"

class MQSubject;

class MQAttributeValueChangeNotificationHandlerBase : public MQObserver {
public:
    ~MQAttributeValueChangeNotificationHandlerBase() override;

    // Registers for "MQAttributeValueChangeNotification" about the value.
    void StartObserving(MQSubject* value);
    // Removes every registration of the handler, not only the value-change one.
    void StopObserving();
};
