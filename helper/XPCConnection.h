// Owns, or borrows, one connection between the application and its helper.
// An owning wrapper cancels the connection when it goes; a borrowed one,
// made for one call around a connection that belongs to someone else,
// leaves it alone. Moving hands the connection over and leaves the source
// empty; wrappers are never copied. Every operation does nothing on an
// empty wrapper. Not synchronised: one thread at a time uses a wrapper.
#pragma once

#include "helper/MQXPCChannel.h"
#include "helper/XPCObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class XPCConnection {
public:
    // The object a handler gets is borrowed for the call
    // (XPCObject::XPCRetained keeps it longer).
    using EventHandler = std::function<void(MQXPCRawObject event)>;
    using ReplyHandler = std::function<void(MQXPCRawObject replyOrError)>;

    XPCConnection() = default;
    // A connection to the named service, on the default target queue (the
    // transport's own thread); owning; not yet resumed. The service's
    // program starts on the first message sent after Resume.
    explicit XPCConnection(const std::string& serviceName);
    XPCConnection(const XPCConnection&) = delete;
    XPCConnection& operator=(const XPCConnection&) = delete;
    // Takes the connection over as the other held it (a borrowed one stays
    // borrowed) and leaves the other empty.
    XPCConnection(XPCConnection&& other) noexcept;
    virtual ~XPCConnection();

    static std::unique_ptr<XPCConnection> CreateXPCConnection(const std::string& serviceName);
    // A wrapper around a connection that stays its owner's: no reference is
    // taken, and deleting the wrapper leaves the connection open.
    static std::unique_ptr<XPCConnection> XPCRetainedConnection(MQXPCRawObject connection);

    bool IsValid() const { return mConnection != nullptr; }
    MQXPCRawObject Get() const { return mConnection; }

    void SetEventHandler(EventHandler handler);
    void SetFinalizer(std::function<void()> finalizer);
    // Where event and reply handlers run, for instance the main thread's
    // queue; set before Resume.
    void SetTargetQueue(MQXPCChannel::Queue queue);
    void Resume();
    // Never blocks: a message that cannot be queued is dropped (a reply
    // handler then gets "connection invalid").
    void SendMessage(const XPCObject& message);
    // The handler runs once on the target queue with the reply or an error.
    void SendMessage(const XPCObject& message, ReplyHandler replyHandler);

private:
    MQXPCChannel* Channel() const;

    MQXPCRawObject mConnection = nullptr;
    intptr_t mBorrowed = 0;
};
