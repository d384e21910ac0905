// The plain message: a name and a parameter.
#pragma once

#include "Common/Foundation/MQMessage.h"

// Carries a name and a parameter, both moved in at construction and not changed afterwards; the
// name is lent by reference, while the parameter is returned as a copy.
class MQGenericMessage : public MQMessage {
public:
    explicit MQGenericMessage(MQString name) : mName(std::move(name)) {}
    MQGenericMessage(MQString name, MQString parameter) : mName(std::move(name)), mParameter(std::move(parameter)) {}
    ~MQGenericMessage() override;

    const MQString& GetName() const override { return mName; }
    MQString GetParameter() const override { return mParameter; }

private:
    MQString mName;
    MQString mParameter;
};
