/*
 * Passes each operation on to the channel inside the connection object. Channel() turns an empty
 * wrapper into a null pointer, which every forwarding call tests, and mBorrowed decides whether
 * the destructor may touch the connection.
 */
#include "helper/XPCConnection.h"

#include <utility>

XPCConnection::XPCConnection(const std::string& serviceName)
    : mConnection(MQXPCConnectionCreate(MQXPCChannel::CreateForService(serviceName)))
{
}

// The flag travels with the pointer: without it the new holder of a borrowed connection would
// cancel and release it.
XPCConnection::XPCConnection(XPCConnection&& other) noexcept
    : mConnection(std::exchange(other.mConnection, nullptr)), mBorrowed(std::exchange(other.mBorrowed, 0))
{
}

XPCConnection::~XPCConnection()
{
    // Cancelled explicitly, since the release ends the connection only when it is the last one.
    if (mConnection && !mBorrowed) {
        Channel()->Cancel();
        MQXPCRelease(mConnection);
    }
}

std::unique_ptr<XPCConnection> XPCConnection::CreateXPCConnection(const std::string& serviceName)
{
    return std::make_unique<XPCConnection>(serviceName);
}

std::unique_ptr<XPCConnection> XPCConnection::XPCRetainedConnection(MQXPCRawObject connection)
{
    auto wrapper = std::make_unique<XPCConnection>();
    // Anything but a connection, null included, gives an empty wrapper and not a null pointer, so
    // the result can be used unchecked.
    if (connection && connection->type == MQXPCType::Connection) {
        wrapper->mConnection = connection;
        wrapper->mBorrowed = 1;
    }
    return wrapper;
}

MQXPCChannel* XPCConnection::Channel() const { return mConnection ? mConnection->channel.get() : nullptr; }

void XPCConnection::SetEventHandler(EventHandler handler)
{
    if (MQXPCChannel* c = Channel())
        c->SetEventHandler(std::move(handler));
}

void XPCConnection::SetFinalizer(std::function<void()> finalizer)
{
    if (MQXPCChannel* c = Channel())
        c->SetFinalizer(std::move(finalizer));
}

void XPCConnection::SetTargetQueue(MQXPCChannel::Queue queue)
{
    if (MQXPCChannel* c = Channel())
        c->SetTargetQueue(std::move(queue));
}

void XPCConnection::Resume()
{
    if (MQXPCChannel* c = Channel())
        c->Resume();
}

void XPCConnection::SendMessage(const XPCObject& message)
{
    if (MQXPCChannel* c = Channel())
        c->Send(message.Get());
}

void XPCConnection::SendMessage(const XPCObject& message, ReplyHandler replyHandler)
{
    if (MQXPCChannel* c = Channel())
        c->Send(message.Get(), std::move(replyHandler));
}
