// One connection of this copy to the collaboration server: a WAMP session
// over RawSocket with MessagePack, inside TLS, over TCP. It joins the realm,
// obtains or takes the room id, subscribes to the broadcast and room topics,
// publishes queued packets, hands received events to its owner, pings the
// server, watches for long inactivity and leaves. It knows nothing of
// packet kinds.
//
// Threads: the owner's thread runs `run` and with it every socket read and
// write; a join thread joins, subscribes and then runs the send loop; a
// timer thread runs the ping and idle timers; each idle prompt has a thread
// of its own. All of them are joined before `run` returns.
#pragma once

#include "Common/Collaboration/MQCollabValues.h"

#include <boost/any.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/thread/future.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The times of a collaboration session; the defaults are the program's,
// tests shorten them.
struct MQCollabTimings {
    std::chrono::milliseconds pingInterval{10'000};
    std::chrono::milliseconds pingAnswer{2'000};
    std::chrono::milliseconds broadcastExpiry{20'000};
    std::chrono::milliseconds idleInterval{1'140'000};
    std::chrono::milliseconds countdown{60'000};
    std::chrono::milliseconds approval{60'000};
    std::chrono::milliseconds leave{5'000};
    // How long resolving, connecting and both handshakes may take.
    std::chrono::milliseconds connect{10'000};
};

namespace mq::io_service {

// What a session reports to its owner, who may overwrite it to answer.
enum MQPubSubStatus : int {
    kPubSubNothing = 0,
    kPubSubConnected = 1,
    kPubSubEnded = 2,
    kPubSubSubscribed = 3,
    kPubSubKeepSession = 4,
    kPubSubConnectFailed = 6,
    kPubSubNoSessionID = 7,
    kPubSubNoRoomID = 8,
    kPubSubPublishFailed = 10,
    kPubSubPingFailed = 11,
    kPubSubIdle = 12,
    kPubSubJoinFailed = 13,
    kPubSubRunFailed = 14,
};

inline constexpr const char* kRoomIDProcedure = "com.marrowquill.collab.get_room_id";
inline constexpr const char* kPingProcedure = "com.marrowquill.collab.still_there";
inline constexpr const char* kRoomTopicPrefix = "com.marrowquill.collab.private.";
inline constexpr const char* kTestTopicPrefix = "com.marrowquill.collab.test.unit.";
inline constexpr const char* kBroadcastTopic = "com.marrowquill.collab.broadcast";
inline constexpr const char* kGoodbyeReason = "wamp.error.close_realm";
inline constexpr const char* kRealm = "realm1";

// The largest RawSocket frame either side takes (2^24 bytes), and the
// largest packet offered for sending, which leaves room for the envelope.
inline constexpr std::size_t kMaxFrameBytes = std::size_t(1) << 24;
inline constexpr std::size_t kMaxPacketBytes = kMaxFrameBytes - 64;

// The send kinds of the queue: 0 everyone, 1 everyone else, 2 the
// receivers, 3 leave, 4 to 6 as 0 to 2 without counting as activity.
enum MQSendKind : int {
    kSendEveryone = 0,
    kSendOthers = 1,
    kSendReceivers = 2,
    kSendLeave = 3,
    kSendEveryoneQuietly = 4,
    kSendOthersQuietly = 5,
    kSendReceiversQuietly = 6,
};

class MQPubSub {
public:
    // Positional arguments carry byte vectors (std::vector<char>) only.
    using Arguments = std::vector<boost::any>;
    using KwArguments = std::map<std::string, boost::any>;
    // The details of an event that the session reads: "publisher".
    using EventDetails = std::map<std::string, std::uint64_t>;
    using OnSubscribed = std::function<void()>;
    using OnEvent = std::function<bool(const EventDetails&, const Arguments&, const KwArguments&)>;
    using GiveUp = std::function<bool()>;
    using IdlePrompt = std::function<void(boost::promise<bool>&)>;
    // Waits up to the ping answer time for the promise; on time-out the
    // promise holds the error "ping timed out".
    using PingWaiter = std::function<boost::shared_future<bool>(boost::promise<bool>&)>;
    using PresenceHook = std::function<void()>;
    using PingOverride = std::function<boost::shared_future<bool>(const PingWaiter&)>;

    // The certificate bytes stay the caller's and must outlive the session;
    // without any the system's trust store is used.
    MQPubSub(const MQCollabCertificate& certificate, std::string host, std::uint32_t port,
             std::uint64_t leaveTimeoutMicroseconds, MQCollabTimings timings = {});
    MQPubSub(const MQPubSub&) = delete;
    MQPubSub& operator=(const MQPubSub&) = delete;
    ~MQPubSub();

    // Runs the session on the calling thread until it is stopped or left.
    void run(const std::string& realm, OnSubscribed onSubscribed, OnEvent onEvent, GiveUp giveUp,
             IdlePrompt idlePrompt);

    void SetPingHandlers(PresenceHook presence, PingOverride ping);
    // Told of each failure that leaves the session useless while its I/O
    // loop still runs: 7, 8, 10, 13 (a join or subscribe error) and 14 (an
    // error out of the I/O loop). Set before `run`.
    void SetFailureHandler(std::function<void(int status)> onFailure) { mOnFailure = std::move(onFailure); }
    void SetRoomID(const std::string& roomID);
    std::string GetRoomID() const;
    std::uint64_t GetSessionID() const { return mSessionID.load(); }
    int GetStatus() const { return mStatus.load(); }
    void SetDebug(bool on) { mDebug = on; }

    // Queue one publication. A packet too large for a frame throws
    // std::length_error and nothing is queued; after Stop items are dropped.
    void Publish(int kind, Arguments arguments, KwArguments kwArguments);
    void Publish(int kind, std::vector<std::uint64_t> receivers, Arguments arguments, KwArguments kwArguments);

    boost::shared_future<bool> RequestLeave();
    // Stops the send queue, the timer service and the I/O loop, and answers
    // a pending idle prompt false.
    void Stop();

    // A timer on the session's timer thread, the caller's to keep.
    std::unique_ptr<boost::asio::steady_timer> MakeTimer();

    // The room topic of a room id: the id itself when it holds the test
    // topic prefix, otherwise the room topic prefix and the id.
    static std::string RoomTopic(const std::string& roomID);

    struct Wire;

private:
    struct SendItem {
        int kind = -1;
        std::vector<std::uint64_t> receivers;
        Arguments arguments;
        KwArguments kwArguments;
    };

    bool initialize_ssl_context();
    bool Connect();
    void OnJoined();
    void subscribe();
    void reset_server_ping();
    void reset_idle_check();
    void SendLoop();
    void Leave();
    void TimerLoop();
    void DebugLog(const std::string& text) const;

    void ArmPing();
    void OnPing();
    void ArmIdle();
    void StartIdlePrompt();
    void ResolveLeave(bool left);
    void Fail(int status);
    void ResolveIdlePrompt();
    void Shutdown();
    template <class Future> bool WaitFor(Future& future, std::chrono::milliseconds limit) const;
    template <class Future> bool WaitFor(Future& future) const;

    boost::asio::io_context mIO;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> mIOWork;
    boost::asio::io_context mTimerService;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> mTimerWork;
    std::mutex mServiceLock;
    boost::asio::steady_timer mPingTimer;
    boost::asio::steady_timer mIdleTimer;

    std::string mCertificate;
    const std::string mHost;
    const std::uint32_t mPort;
    const std::uint64_t mLeaveTimeout;
    const MQCollabTimings mTimings;
    std::string mRealm;

    std::atomic<std::uint64_t> mSessionID{0};
    mutable std::mutex mRoomLock;
    std::string mRoomID;
    std::atomic<bool> mSubscribed{false};
    std::atomic<int> mStatus{kPubSubNothing};
    std::atomic<bool> mStopping{false};
    int mMissedPings = 0;

    std::mutex mLeaveLock;
    std::optional<boost::promise<bool>> mLeavePromise;
    std::optional<boost::shared_future<bool>> mLeaveFuture;
    bool mLeaveResolved = false;

    std::mutex mIdleLock;
    std::optional<boost::promise<bool>> mIdlePromise;
    std::thread mIdleThread;

    std::mutex mQueueLock;
    std::condition_variable mQueueReady;
    std::deque<SendItem> mQueue;
    bool mRunning = true;

    OnSubscribed mOnSubscribed;
    OnEvent mOnEvent;
    GiveUp mGiveUp;
    IdlePrompt mIdlePrompt;
    std::function<void(int)> mOnFailure;
    std::mutex mHookLock;
    PresenceHook mPresence;
    PingOverride mPingOverride;
    bool mDebug = false;

    std::thread mJoinThread;
    std::thread mTimerThread;
    std::unique_ptr<Wire> mWire;
};

} // namespace mq::io_service
