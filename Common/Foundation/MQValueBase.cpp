// The observable-value base.
#include "Common/Foundation/MQValueBase.h"

#include "Common/Foundation/MQValueBaseDelegate.h"

MQValueBase::~MQValueBase() = default;

void MQValueBase::AnnounceChange()
{
    // The locked pointer shares ownership for the whole call, so the delegate cannot be destroyed
    // halfway through ValueChanged.
    if (const std::shared_ptr<MQValueBaseDelegate> delegate = mDelegate.lock())
        delegate->ValueChanged(this);
}
