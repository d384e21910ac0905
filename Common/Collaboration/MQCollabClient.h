// The collaboration controller's link to the server: one client serves one
// session. It runs a publish/subscribe session on a thread of its own,
// encodes outgoing packets and maps their destinations to the session's
// send kinds, decodes received events into packets for its handler, keeps
// the room id and reports the session's state to a status handler.
#pragma once

#include "Common/Collaboration/MQCollabValues.h"
#include "Common/Collaboration/MQPubSub.h"
#include "Common/Foundation/MQClock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

class MQCollabClientBase : public std::enable_shared_from_this<MQCollabClientBase> {
public:
    using StatusHandler = std::function<void(mq::io_service::MQPubSubStatus&)>;

    explicit MQCollabClientBase(MQCollabPacketHandler* handler) : mPacketHandler(handler) {}
    MQCollabClientBase(const MQCollabClientBase&) = delete;
    MQCollabClientBase& operator=(const MQCollabClientBase&) = delete;
    virtual ~MQCollabClientBase();

    virtual void SendPacket(const MQCollabPacket& packet) = 0;
    virtual bool Connect(const MQNetworkIPAddress& address, StatusHandler handler) = 0;
    virtual bool IsConnected() const = 0;
    virtual void Disconnect() = 0;
    virtual void SetRoomID(const std::string& roomID) = 0;
    virtual std::string GetRoomID() const = 0;
    virtual std::uint64_t GetSessionID() const = 0;
    virtual void ListenForHostBroadcast() = 0;
    virtual void ListenForControlBroadcast() = 0;
    virtual bool IsHostExpired() const = 0;
    virtual bool IsControlExpired() const = 0;
    // A timer on the session's timer thread; null without a session.
    virtual std::unique_ptr<boost::asio::steady_timer> CreateTimer() = 0;
    MQCollabPacketHandler* GetPacketHandler() const { return mPacketHandler; }

private:
    MQCollabPacketHandler* const mPacketHandler;
};

class MQCollabClient : public MQCollabClientBase {
public:
    explicit MQCollabClient(MQCollabPacketHandler* handler, MQCollabTimings timings = {});
    ~MQCollabClient() override;

    // Without a session nothing is sent. Destinations outside 1 to 6 throw
    // std::runtime_error "Unhandled destination."; a packet too large for a
    // frame throws std::length_error. Neither queues anything.
    void SendPacket(const MQCollabPacket& packet) override;
    // Stops an earlier session and waits for its thread first.
    bool Connect(const MQNetworkIPAddress& address, StatusHandler handler) override;
    bool IsConnected() const override;
    // Leaves, waiting at most the leave time-out, and stops the session.
    void Disconnect() override;

    void SetRealm(const std::string& realm) { mRealm = realm; }
    // With a session, also hands the handler a local "roomName" packet.
    void SetRoomID(const std::string& roomID) override;
    std::string GetRoomID() const override;
    std::uint64_t GetSessionID() const override;

    // Answer the session's keep-alive from the time of the last host or
    // control broadcast instead of pinging the server; the later call wins.
    void ListenForHostBroadcast() override;
    void ListenForControlBroadcast() override;
    void MarkHostBroadcast() { mLastHostBroadcast = MQClock::CurrentSeconds(); }
    void MarkControlBroadcast() { mLastControlBroadcast = MQClock::CurrentSeconds(); }
    // More than the broadcast expiry (in whole seconds) since the mark.
    bool IsHostExpired() const override { return IsExpired(mLastHostBroadcast.load()); }
    bool IsControlExpired() const override { return IsExpired(mLastControlBroadcast.load()); }

    std::unique_ptr<boost::asio::steady_timer> CreateTimer() override;

    // Debug lines of the session (standard error); off unless set.
    void SetDebug(bool on) { mDebug = on; }

private:
    std::shared_ptr<mq::io_service::MQPubSub> Session() const;
    void ListenForBroadcast(bool host);
    bool IsExpired(std::int64_t mark) const;
    bool OnEvent(const mq::io_service::MQPubSub::EventDetails& details,
                 const mq::io_service::MQPubSub::Arguments& arguments);
    void RunSession(std::shared_ptr<mq::io_service::MQPubSub> session, StatusHandler handler);
    void StopSession();

    const MQCollabTimings mTimings;
    mutable std::mutex mSessionLock;
    std::shared_ptr<mq::io_service::MQPubSub> mSession;
    mutable std::mutex mRoomLock;
    std::string mRoomID;
    std::string mRealm;
    std::future<void> mConnection;
    std::unique_ptr<boost::promise<bool>> mKeepAliveAnswer;
    std::atomic<std::int64_t> mLastHostBroadcast;
    std::atomic<std::int64_t> mLastControlBroadcast;
    bool mDebug = false;
};
