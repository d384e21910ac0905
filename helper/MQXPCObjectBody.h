// The reference-counted objects that the message wrappers hold: the local
// stand-in for the system's XPC objects (dictionaries, errors, connections),
// carried over a Unix-domain socket in frames.
#pragma once

#include "Common/Foundation/MQFrame.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class MQXPCChannel;

enum class MQXPCType : uint8_t { Dictionary, Error, Connection };

struct MQXPCObjectBody {
    explicit MQXPCObjectBody(MQXPCType t) : type(t) {}
    ~MQXPCObjectBody();

    std::atomic<int> refs{1};
    const MQXPCType type;
    // Dictionary: its entries; for a received message also how it came, so
    // that a reply can be made for it.
    MQFrameDictionary dictionary;
    MQFrameKind kind = MQFrameKind::Message;
    uint64_t serial = 0;
    bool isReply = false; // made by MQXPCDictionaryCreateReply
    std::weak_ptr<MQXPCChannel> origin;
    // Error: what happened.
    std::string description;
    // Connection: the channel; the last release cancels it.
    std::shared_ptr<MQXPCChannel> channel;
};

using MQXPCRawObject = MQXPCObjectBody*;

// Null-tolerant; the static errors below are never freed.
MQXPCRawObject MQXPCRetain(MQXPCRawObject object);
void MQXPCRelease(MQXPCRawObject object);

MQXPCRawObject MQXPCDictionaryCreate();
// A new dictionary that answers message on the channel it came from; null
// when message is not a received message that wants a reply.
MQXPCRawObject MQXPCDictionaryCreateReply(MQXPCRawObject message);
MQXPCRawObject MQXPCConnectionCreate(std::shared_ptr<MQXPCChannel> channel);

bool MQXPCIsError(MQXPCRawObject object);
bool MQXPCIsDictionary(MQXPCRawObject object);

// End of file, an I/O or protocol error, or a cancel: nothing more arrives.
extern const MQXPCRawObject kMQXPCErrorConnectionInvalid;
// The helper has been asked to end (SIGTERM).
extern const MQXPCRawObject kMQXPCErrorTerminationImminent;
// A reply did not arrive in time.
extern const MQXPCRawObject kMQXPCErrorTimedOut;
