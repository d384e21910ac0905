// A named message with one string parameter, carried by notifications and
// routed by message dispatchers.
#pragma once

#include "Common/Foundation/MQString.h"

class MQMessage {
public:
    MQMessage() = default;
    MQMessage(const MQMessage&) = default;
    MQMessage& operator=(const MQMessage&) = default;
    virtual ~MQMessage();

    // The message keeps its name for as long as it lives: observers read it
    // by reference, however often, without a copy.
    virtual const MQString& GetName() const = 0;
    virtual MQString GetParameter() const = 0;
};
