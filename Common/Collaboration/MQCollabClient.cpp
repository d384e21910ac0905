/*
 * Runs one publish/subscribe session at a time on a background task and links it to the packet
 * handler. Connect stores a new session and starts RunSession, whose callbacks report status
 * changes and pass incoming events to OnEvent; SendPacket publishes in the other direction. The
 * session pointer and the room ID each have their own lock, and methods work on a copy taken under
 * it. StopSession ends the session and waits for its task, which uses this object, so it has to
 * finish before the client is destroyed.
 */
#include "Common/Collaboration/MQCollabClient.h"

#include <iostream>
#include <stdexcept>

using mq::io_service::MQPubSub;
using mq::io_service::MQPubSubStatus;

MQCollabClientBase::~MQCollabClientBase() = default;

// Both broadcast marks start at the current time, so a new client does not count as expired before
// the first ping.
MQCollabClient::MQCollabClient(MQCollabPacketHandler* handler, MQCollabTimings timings)
    : MQCollabClientBase(handler), mTimings(timings), mRealm(mq::io_service::kRealm),
      mLastHostBroadcast(MQClock::CurrentSeconds()), mLastControlBroadcast(MQClock::CurrentSeconds())
{
}

MQCollabClient::~MQCollabClient() { StopSession(); }

// The returned shared_ptr keeps the session alive for the caller, even if Connect replaces
// mSession meanwhile.
std::shared_ptr<MQPubSub> MQCollabClient::Session() const
{
    std::lock_guard lock(mSessionLock);
    return mSession;
}

// Stop comes first, since the wait lasts until the run has ended. Don't call this, or Connect,
// from a status handler running on the background task: the task would wait for itself.
void MQCollabClient::StopSession()
{
    if (const auto session = Session())
        session->Stop();
    // Before the first Connect the future has no state, and waiting on it would be undefined.
    if (mConnection.valid())
        mConnection.wait();
}

// Tells only that Connect has stored a session, not that it is subscribed; Disconnect leaves the
// pointer in place.
bool MQCollabClient::IsConnected() const { return Session() != nullptr; }

std::uint64_t MQCollabClient::GetSessionID() const
{
    const auto session = Session();
    return session ? session->GetSessionID() : 0;
}

std::string MQCollabClient::GetRoomID() const
{
    std::lock_guard lock(mRoomLock);
    return mRoomID;
}

void MQCollabClient::SetRoomID(const std::string& roomID)
{
    {
        // The lock ends with this block, so the handler called below can use GetRoomID without
        // meeting a lock its own caller holds.
        std::lock_guard lock(mRoomLock);
        mRoomID = roomID;
    }
    if (MQCollabPacketHandler* handler = GetPacketHandler(); handler && IsConnected())
        handler->ReceivedPacket(MQCollabPacket(MQCollabKind::kRoomName, roomID, 0));
}

void MQCollabClient::SendPacket(const MQCollabPacket& packet)
{
    const auto session = Session();
    // Without a session the packet is dropped silently, whereas an unknown destination or an
    // oversized packet throws.
    if (!session)
        return;
    int kind = -1;
    switch (packet.GetDestination()) {
    case MQCollabDestination::kEveryone: kind = mq::io_service::kSendEveryone; break;
    case MQCollabDestination::kOthers: kind = mq::io_service::kSendOthers; break;
    case MQCollabDestination::kReceivers: kind = mq::io_service::kSendReceivers; break;
    case MQCollabDestination::kEveryoneQuietly: kind = mq::io_service::kSendEveryoneQuietly; break;
    case MQCollabDestination::kOthersQuietly: kind = mq::io_service::kSendOthersQuietly; break;
    case MQCollabDestination::kReceiversQuietly: kind = mq::io_service::kSendReceiversQuietly; break;
    default: throw std::runtime_error("Unhandled destination.");
    }
    // A name and payload that together come to exactly kMaxPacketBytes - 7 still pass; one byte
    // more throws.
    if (packet.GetName().size() + packet.GetPayload().size() + 7 > mq::io_service::kMaxPacketBytes)
        throw std::length_error("The packet is too large to send.");
    MQPubSub::Arguments arguments;
    arguments.emplace_back(MQNetworkPacket::Write(packet));
    if (kind == mq::io_service::kSendReceivers || kind == mq::io_service::kSendReceiversQuietly)
        session->Publish(kind, packet.GetReceivers(), std::move(arguments), {});
    else
        session->Publish(kind, std::move(arguments), {});
}

// The result is true even if the connection fails later; failures reach the caller through the
// status handler.
bool MQCollabClient::Connect(const MQNetworkIPAddress& address, StatusHandler handler)
{
    StopSession();
    static const MQCollabCertificate noCertificate;
    const MQCollabCertificate* certificate = address.GetCertificate();
    auto session = std::make_shared<MQPubSub>(certificate ? *certificate : noCertificate, address.GetHost(),
                                              std::uint32_t(address.GetPort()),
                                              std::uint64_t(mTimings.leave.count()) * 1000, mTimings);
    session->SetRoomID(GetRoomID());
    session->SetDebug(mDebug);
    session->SetFailureHandler([handler](int status) {
        MQPubSubStatus reported = MQPubSubStatus(status);
        handler(reported);
    });
    {
        // The session must be stored before the task starts: SetRoomID, called once subscribed,
        // announces the room only if IsConnected finds one.
        std::lock_guard lock(mSessionLock);
        mSession = session;
    }
    mConnection = std::async(std::launch::async, [this, session, handler] { RunSession(session, handler); });
    return true;
}

void MQCollabClient::RunSession(std::shared_ptr<MQPubSub> session, StatusHandler handler)
{
    // The shared_ptr parameter keeps the session alive for the whole run. The callbacks capture
    // the raw pointer, so they add no reference from the session to itself.
    MQPubSub* pubSub = session.get();
    try {
        pubSub->run(
            mRealm,
            [this, pubSub, handler] {
                MQPubSubStatus status = mq::io_service::kPubSubSubscribed;
                // The subscribed status is reported before the room name packet goes out.
                handler(status);
                SetRoomID(pubSub->GetRoomID());
            },
            [this](const MQPubSub::EventDetails& details, const MQPubSub::Arguments& arguments,
                   const MQPubSub::KwArguments&) { return OnEvent(details, arguments); },
            [handler] {
                MQPubSubStatus status = mq::io_service::kPubSubPingFailed;
                handler(status);
                return int(status) > 5;
            },
            [handler](boost::promise<bool>& answer) {
                MQPubSubStatus status = mq::io_service::kPubSubIdle;
                handler(status);
                // The status handler answers by changing the status it was given: the answer is
                // true only if it now reads kPubSubKeepSession.
                answer.set_value(status == mq::io_service::kPubSubKeepSession);
            });
    } catch (const std::exception& error) {
        // Caught here because the future is only waited on, so an exception stored in it would go
        // unnoticed. The return prevents a second report below.
        std::cerr << error.what() << '\n';
        MQPubSubStatus status = mq::io_service::kPubSubRunFailed;
        handler(status);
        return;
    }
    MQPubSubStatus status = MQPubSubStatus(pubSub->GetStatus());
    // A run that returns normally is reported only for statuses up to kPubSubConnectFailed; higher
    // ones end without a call.
    if (int(status) <= mq::io_service::kPubSubConnectFailed)
        handler(status);
}

bool MQCollabClient::OnEvent(const MQPubSub::EventDetails& details, const MQPubSub::Arguments& arguments)
{
    try {
        if (arguments.empty())
            throw std::runtime_error("An event without a packet.");
        // Throws if the argument holds another type; the catch below turns that, like an
        // unreadable packet, into a refused event.
        const auto& bytes = boost::any_cast<const std::vector<char>&>(arguments.front());
        const auto publisher = details.find("publisher");
        MQCollabPacket packet = MQNetworkPacket::Read(bytes);
        packet.SetPublisher(publisher == details.end() ? 0 : publisher->second);
        // An event marked as a broadcast may carry only a broadcast message; other kinds are
        // refused before they reach the handler.
        if (details.count("broadcast") != 0 && packet.GetName() != MQCollabKind::kBroadcastMessage)
            return false;
        MQCollabPacketHandler* handler = GetPacketHandler();
        return handler && handler->HandleIncomingPacket(packet);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return false;
    }
}

void MQCollabClient::Disconnect()
{
    const auto session = Session();
    if (!session)
        return;
    try {
        boost::shared_future<bool> left = session->RequestLeave();
        // The wait is bounded, so a leave that gets no reply delays the stop by no more than the
        // leave time. Unlike StopSession, this does not wait for the background task.
        left.wait_for(boost::chrono::milliseconds(mTimings.leave.count()));
    } catch (...) {
        // Leaving is best effort: the session stops all the same.
    }
    session->Stop();
}

bool MQCollabClient::IsExpired(std::int64_t mark) const
{
    // Whole seconds, rounded down: 45500 ms gives 45, so a mark 45 seconds old is still valid and
    // one 46 seconds old has expired.
    const std::int64_t expiry = mTimings.broadcastExpiry.count() / 1000;
    return MQClock::CurrentSeconds() - mark > expiry;
}

void MQCollabClient::ListenForHostBroadcast() { ListenForBroadcast(true); }
void MQCollabClient::ListenForControlBroadcast() { ListenForBroadcast(false); }

void MQCollabClient::ListenForBroadcast(bool host)
{
    const auto session = Session();
    if (!session)
        return;
    // The handlers belong to the current session, so they must be set again after each Connect.
    session->SetPingHandlers(
        [this] {
            const std::int64_t now = MQClock::CurrentSeconds();
            mLastHostBroadcast = now;
            mLastControlBroadcast = now;
        },
        [this, host](const MQPubSub::PingWaiter& wait) {
            if (MQCollabPacketHandler* handler = GetPacketHandler())
                handler->ReceivedPacket(MQCollabPacket(MQCollabKind::kBroadcast, MQCollabDestination::kEveryoneQuietly));
            // Held as a member so that the promise outlives this call, and answered before wait is
            // given it. The next ping replaces it.
            mKeepAliveAnswer = std::make_unique<boost::promise<bool>>();
            mKeepAliveAnswer->set_value(host ? !IsHostExpired() : !IsControlExpired());
            return wait(*mKeepAliveAnswer);
        });
}

std::unique_ptr<boost::asio::steady_timer> MQCollabClient::CreateTimer()
{
    const auto session = Session();
    // Null without a session, so callers must check the result before using the timer.
    return session ? session->MakeTimer() : nullptr;
}
