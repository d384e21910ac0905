// The notification record.
#include "Common/Foundation/MQNotification.h"

#include "Common/Foundation/MQMessage.h"

MQString MQNotification::GetName() const
{
    return mMessage ? mMessage->GetName() : MQString();
}

MQString MQNotification::GetParameter() const
{
    return mMessage ? mMessage->GetParameter() : MQString();
}
