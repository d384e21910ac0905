// The default value delegate.
#include "Common/Foundation/MQValueBaseDelegate.h"

#include "Common/Foundation/MQNotificationCenter.h"

#include <mutex>

MQValueBaseDelegate::~MQValueBaseDelegate() = default;

void MQValueBaseDelegate::ValueChanged(MQSubject* value)
{
    MQNotificationCenter::GetInstance().PostNotification(kMQAttributeValueChangeNotification, value);
}

std::weak_ptr<MQValueBaseDelegate> MQValueBaseDelegate::GetDefault()
{
    static std::shared_ptr<MQValueBaseDelegate> delegate;
    static std::once_flag once;
    // call_once makes simultaneous first callers wait for one construction. The static shared
    // pointer keeps the object alive, so the weak pointer returned can still be locked after this
    // function ends.
    std::call_once(once, [] { delegate = std::make_shared<MQValueBaseDelegate>(); });
    return delegate;
}
