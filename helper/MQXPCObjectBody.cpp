#include "helper/MQXPCObjectBody.h"

#include "helper/MQXPCChannel.h"

namespace {

// Static errors keep a count that no release can bring to zero.
MQXPCRawObject MakeStaticError(const char* description)
{
    auto* body = new MQXPCObjectBody(MQXPCType::Error);
    body->refs = 1 << 30;
    body->description = description;
    return body;
}

} // namespace

const MQXPCRawObject kMQXPCErrorConnectionInvalid = MakeStaticError("Connection invalid");
const MQXPCRawObject kMQXPCErrorTerminationImminent = MakeStaticError("Termination imminent");
const MQXPCRawObject kMQXPCErrorTimedOut = MakeStaticError("Reply timed out");

MQXPCObjectBody::~MQXPCObjectBody()
{
    if (channel)
        channel->Cancel();
}

MQXPCRawObject MQXPCRetain(MQXPCRawObject object)
{
    if (object)
        object->refs.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void MQXPCRelease(MQXPCRawObject object)
{
    if (object && object->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete object;
}

MQXPCRawObject MQXPCDictionaryCreate() { return new MQXPCObjectBody(MQXPCType::Dictionary); }

MQXPCRawObject MQXPCDictionaryCreateReply(MQXPCRawObject message)
{
    if (!MQXPCIsDictionary(message) || message->kind != MQFrameKind::WantsReply || message->isReply ||
        message->origin.expired())
        return nullptr;
    auto* reply = new MQXPCObjectBody(MQXPCType::Dictionary);
    reply->kind = MQFrameKind::Reply;
    reply->serial = message->serial;
    reply->isReply = true;
    reply->origin = message->origin;
    return reply;
}

MQXPCRawObject MQXPCConnectionCreate(std::shared_ptr<MQXPCChannel> channel)
{
    auto* body = new MQXPCObjectBody(MQXPCType::Connection);
    body->channel = std::move(channel);
    return body;
}

bool MQXPCIsError(MQXPCRawObject object) { return object && object->type == MQXPCType::Error; }

bool MQXPCIsDictionary(MQXPCRawObject object) { return object && object->type == MQXPCType::Dictionary; }
