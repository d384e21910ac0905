// What an observer receives: the message, the subject it is about and an
// optional data-stream payload.
#pragma once

#include "Common/Foundation/MQString.h"

#include <memory>

class MQIDataStream;
class MQMessage;
class MQSubject;

class MQNotification {
public:
    // The message and subject are not owned: the poster keeps them alive for
    // the whole delivery. A null subject means no particular subject.
    MQNotification(const MQMessage* message, MQSubject* subject) : mMessage(message), mSubject(subject) {}
    MQNotification(const MQMessage* message, MQSubject* subject, std::shared_ptr<MQIDataStream> payload)
        : mMessage(message), mSubject(subject), mPayload(std::move(payload))
    {
    }

    const MQMessage* GetMessage() const { return mMessage; }
    MQSubject* GetSubject() const { return mSubject; }
    const std::shared_ptr<MQIDataStream>& GetPayload() const { return mPayload; }

    // The message's own name, valid while the delivery runs (observers
    // compare it many times a key); empty when there is no message.
    const MQString& GetName() const;
    MQString GetParameter() const;

private:
    const MQMessage* mMessage = nullptr;
    MQSubject* mSubject = nullptr;
    std::shared_ptr<MQIDataStream> mPayload;
};
