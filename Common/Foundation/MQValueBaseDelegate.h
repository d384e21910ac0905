// Told when an observable value changes; the default one posts the
// value-change notification with the value as its subject.
#pragma once

#include <memory>

class MQSubject;

// The name of the notification the default delegate posts.
inline constexpr const char* kMQAttributeValueChangeNotification = "MQAttributeValueChangeNotification";

class MQValueBaseDelegate {
public:
    MQValueBaseDelegate() = default;
    MQValueBaseDelegate(const MQValueBaseDelegate&) = delete;
    MQValueBaseDelegate& operator=(const MQValueBaseDelegate&) = delete;
    virtual ~MQValueBaseDelegate();

    // Posts "MQAttributeValueChangeNotification" through the process centre.
    virtual void ValueChanged(MQSubject* value);

    // The process-wide default delegate, made once on first request and
    // kept until exit.
    static std::weak_ptr<MQValueBaseDelegate> GetDefault();
};
