// Forwards the changes of one attribute value to the object that shows it
// (an item box, one of its controls): registered from construction to
// destruction, so a destroyed owner hears nothing. What the owner is told
// is defined for each owner type, by specialising Notify.
#pragma once

#include "Common/Foundation/MQAttributeValueChangeNotificationHandlerBase.h"

class MQNotification;
class MQSubject;

template <class Owner>
class MQAttributeValueChangeNotificationHandler : public MQAttributeValueChangeNotificationHandlerBase {
public:
    // The owner is not owned and outlives the handler.
    MQAttributeValueChangeNotificationHandler(Owner* owner, MQSubject* value) : mOwner(owner)
    {
        StartObserving(value);
    }
    MQAttributeValueChangeNotificationHandler(const MQAttributeValueChangeNotificationHandler&) = delete;
    MQAttributeValueChangeNotificationHandler& operator=(const MQAttributeValueChangeNotificationHandler&) = delete;
    ~MQAttributeValueChangeNotificationHandler() override
    {
        try {
            StopObserving();
        } catch (...) {
            // The base's destructor removes what is left.
        }
    }

    void Notify(const MQNotification& notification) override;
    Owner* GetOwner() const { return mOwner; }

private:
    Owner* mOwner;
};
