// The notification record.
#include "Common/Foundation/MQNotification.h"

#include "Common/Foundation/MQMessage.h"

// Answers from the message, or with empty strings without one; the static gives the returned
// reference something lasting.
const MQString& MQNotification::GetName() const
{
    static const MQString none;
    return mMessage ? mMessage->GetName() : none;
}

MQString MQNotification::GetParameter() const
{
    return mMessage ? mMessage->GetParameter() : MQString();
}
