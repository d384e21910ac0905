// The observed-object base.
#include "Common/Foundation/MQSubject.h"

#include "Common/Foundation/MQNotificationCenter.h"

MQSubject::~MQSubject()
{
    MQNotificationCenter::ForgetSubject(this);
}
