/*
 * Runs one collaboration session over a WAMP router reached through TLS. The thread that calls run
 * connects and then drives mIO; a join thread joins the realm, subscribes and stays on as the
 * sender; a timer thread does pings and the idle check, and an idle prompt gets its own thread.
 * Publish and RequestLeave put items in one queue, so a leave goes out after the packets queued
 * before it. Stop signals the threads without waiting, and Shutdown joins them and then takes the
 * connection apart. Blocking waits poll mStopping, so that Stop can end them.
 */
#include "Common/Collaboration/MQPubSub.h"

#include <arpa/inet.h>
#include <iostream>  // autobahn's transport uses std::cerr without including it
#include <autobahn/wamp_rawsocket_transport.hpp>
#include <autobahn/wamp_session.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/version.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <deque>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace mq::io_service {

namespace {

using Tcp = boost::asio::ip::tcp;
using TlsStream = boost::asio::ssl::stream<Tcp::socket>;

// The socket the RawSocket transport runs over: its connect is the TCP
// connect followed by the TLS handshake, with the host name sent (SNI) and
// checked against the server's certificate.
class MQTlsSocket {
public:
    using endpoint_type = Tcp::endpoint;
    using executor_type = TlsStream::executor_type;

    // There is no stream until Configure has run. is_open and close allow for that; the other
    // members use mStream unchecked.
    explicit MQTlsSocket(boost::asio::io_context& io) : mIO(io) {}

    // Must run before the handshake, which uses the name or address set here. A host that parses
    // as an IP address is checked against the certificate's addresses; otherwise it is sent as
    // SNI, which carries names and not addresses, and checked as a name.
    void Configure(boost::asio::ssl::context& context, const std::string& host)
    {
        mStream = std::make_unique<TlsStream>(mIO, context);
        SSL* ssl = mStream->native_handle();
        boost::system::error_code notAddress;
        boost::asio::ip::make_address(host, notAddress);
        if (notAddress) {
            SSL_set_tlsext_host_name(ssl, host.c_str());
            // A wildcard must stand for a whole label: "*.example" may match, "ab*.example" does
            // not.
            SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            if (SSL_set1_host(ssl, host.c_str()) != 1)
                throw std::runtime_error("host name check");
        } else if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) != 1) {
            throw std::runtime_error("address check");
        }
    }

    executor_type get_executor() { return mStream->get_executor(); }
    bool is_open() const { return mStream && mStream->lowest_layer().is_open(); }
    void close()
    {
        boost::system::error_code ignored;
        if (mStream)
            mStream->lowest_layer().close(ignored);
    }

    // The transport sees one connect: its handler runs once, with the TCP error or with the
    // handshake's result. The callback holds a bare this, so the socket has to outlive a pending
    // connect.
    template <class Handler> void async_connect(const endpoint_type& endpoint, Handler handler)
    {
        mStream->lowest_layer().async_connect(endpoint, [this, handler](const boost::system::error_code& error) mutable {
            if (error) {
                handler(error);
                return;
            }
            // A frame goes out as a header and a body: without this the
            // body of a small one waits for the header's acknowledgement.
            boost::system::error_code ignored;
            // The error is dropped because failing to set this costs delay, not correctness.
            mStream->lowest_layer().set_option(Tcp::no_delay(true), ignored);
            mStream->async_handshake(boost::asio::ssl::stream_base::client,
                                     [handler](const boost::system::error_code& shaken) mutable { handler(shaken); });
        });
    }

    template <class Buffers, class Handler> void async_read_some(const Buffers& buffers, Handler&& handler)
    {
        mStream->async_read_some(buffers, std::forward<Handler>(handler));
    }
    template <class Buffers> std::size_t write_some(const Buffers& buffers) { return mStream->write_some(buffers); }
    // The form boost::asio::write uses in SendLoop, repeating it until the whole frame is out.
    template <class Buffers> std::size_t write_some(const Buffers& buffers, boost::system::error_code& error)
    {
        return mStream->write_some(buffers, error);
    }

    // Says goodbye to TLS and then TCP; whatever the peer does, the socket
    // ends up closed. The owner is kept alive until the goodbye is done.
    void Shutdown(std::shared_ptr<void> owner)
    {
        // Leave posts this call, so it may run after MQPubSub::Shutdown has already closed the
        // socket; then there is nothing to do.
        if (!is_open())
            return;
        // The result is not looked at: TCP is closed also when the TLS goodbye fails.
        mStream->async_shutdown([this, owner](const boost::system::error_code&) {
            boost::system::error_code ignored;
            mStream->lowest_layer().shutdown(Tcp::socket::shutdown_both, ignored);
            close();
        });
    }

private:
    boost::asio::io_context& mIO;
    std::unique_ptr<TlsStream> mStream;
};

// The base creates the socket without TLS settings, so the constructor body adds them before a
// connect can start.
class MQTlsTransport : public autobahn::wamp_rawsocket_transport<MQTlsSocket> {
public:
    MQTlsTransport(boost::asio::io_context& io, const Tcp::endpoint& endpoint, boost::asio::ssl::context& context,
                   const std::string& host)
        : wamp_rawsocket_transport<MQTlsSocket>(io, endpoint, false)
    {
        socket().Configure(context, host);
    }
    MQTlsSocket& Socket() { return socket(); }
};

// Stands between the transport and the session: it reads an event's
// "publisher" detail, which the session does not hand on, and keeps a
// message the session refuses from ending the read loop.
class MQEventTap : public autobahn::wamp_transport_handler {
public:
    MQEventTap(std::shared_ptr<autobahn::wamp_session> session, std::function<void(const std::string&)> log)
        : mSession(std::move(session)), mLog(std::move(log))
    {
    }

    void on_attach(const std::shared_ptr<autobahn::wamp_transport>& transport) override
    {
        if (mSession)
            static_cast<autobahn::wamp_transport_handler&>(*mSession).on_attach(transport);
    }
    void on_detach(bool wasClean, const std::string& reason) override
    {
        if (mSession)
            static_cast<autobahn::wamp_transport_handler&>(*mSession).on_detach(wasClean, reason);
    }
    void on_message(autobahn::wamp_message&& message) override
    {
        // Cleared for each message, so an event without a publisher does not inherit the one
        // before it.
        mHasPublisher = false;
        try {
            // A WAMP EVENT is the type, the subscription id, the publication id and the details
            // map, so the details are field 3 and at least 4 fields are needed. They are read
            // before the message is moved into the session, because the handlers made in subscribe
            // ask the tap for the publisher.
            if (message.size() >= 4 && message.is_field_type(0, msgpack::type::POSITIVE_INTEGER) &&
                message.field<int>(0) == int(autobahn::message_type::EVENT) &&
                message.is_field_type(3, msgpack::type::MAP)) {
                const msgpack::object& details = message.field(3);
                for (std::uint32_t i = 0; i < details.via.map.size; ++i) {
                    const msgpack::object_kv& entry = details.via.map.ptr[i];
                    // The types are checked first because as() throws on a mismatch, and the
                    // session would then not get the message.
                    if (entry.key.type == msgpack::type::STR && entry.key.as<std::string>() == "publisher" &&
                        entry.val.type == msgpack::type::POSITIVE_INTEGER) {
                        mPublisher = entry.val.as<std::uint64_t>();
                        mHasPublisher = true;
                    }
                }
            }
            // After Release there is no session, and messages are dropped.
            if (mSession)
                static_cast<autobahn::wamp_transport_handler&>(*mSession).on_message(std::move(message));
        } catch (const std::exception& error) {
            mLog(std::string("Message refused: ") + error.what());
        }
    }

    bool HasPublisher() const { return mHasPublisher; }
    std::uint64_t Publisher() const { return mPublisher; }
    void Release() { mSession.reset(); }

private:
    std::shared_ptr<autobahn::wamp_session> mSession;
    std::function<void(const std::string&)> mLog;
    bool mHasPublisher = false;
    // Has a meaning only while mHasPublisher is true.
    std::uint64_t mPublisher = 0;
};

std::string ThreadTag()
{
    std::ostringstream tag;
    tag << " (" << std::this_thread::get_id() << ")";
    return tag.str();
}

// A topic as the debug lines show it: the room id is the session's one
// secret and never written.
std::string ShownTopic(const std::string& topic)
{
    if (topic.rfind(kRoomTopicPrefix, 0) == 0)
        return std::string(kRoomTopicPrefix) + "<room>";
    // Matched anywhere in the topic, as RoomTopic does, so an id it passes through unchanged is
    // masked too.
    if (topic.find(kTestTopicPrefix) != std::string::npos)
        return std::string(kTestTopicPrefix) + "<room>";
    return topic;
}

std::size_t RoomTopicLength(const std::string& roomID)
{
    // Before a host has its id the topic is as long as a server's id makes it.
    const std::size_t topic = MQPubSub::RoomTopic(roomID).size();
    // An id of 10 characters counts as 32 and one of 40 as 40, so Publish's size limit is the same
    // before and after the server has given an id of up to 32.
    const std::size_t usual = std::string(kRoomTopicPrefix).size() + 32;
    return topic > usual ? topic : usual;
}

} // namespace

// The connection's objects. The context is declared first and so destroyed last, after the
// transport whose TLS stream was made from it.
struct MQPubSub::Wire {
    boost::asio::ssl::context context{boost::asio::ssl::context::tls_client};
    std::shared_ptr<MQTlsTransport> transport;
    std::shared_ptr<autobahn::wamp_session> session;
    std::shared_ptr<MQEventTap> tap;
    // Request ids for the PUBLISH messages SendLoop packs itself. Starting at 2 to the power 40
    // keeps them apart from the ids the session counts up from small numbers for its own calls,
    // and far below WAMP's limit of 2 to the power 53. The first one sent is 1099511627777.
    std::uint64_t publication = std::uint64_t(1) << 40;
};

// The two work guards keep the services running while they have nothing to do; Stop lets go of
// them. The certificate is copied, so the caller's bytes need not last; a null pointer or length 0
// leaves it empty.
MQPubSub::MQPubSub(const MQCollabCertificate& certificate, std::string host, std::uint32_t port,
                   std::uint64_t leaveTimeoutMicroseconds, MQCollabTimings timings)
    : mIOWork(std::in_place, boost::asio::make_work_guard(mIO)),
      mTimerWork(std::in_place, boost::asio::make_work_guard(mTimerService)), mPingTimer(mTimerService),
      mIdleTimer(mTimerService),
      mCertificate(certificate.data && certificate.length ? std::string(certificate.data, certificate.length)
                                                          : std::string()),
      mHost(std::move(host)), mPort(port), mLeaveTimeout(leaveTimeoutMicroseconds), mTimings(timings),
      mWire(std::make_unique<Wire>())
{
}

// Must not run on a thread that Shutdown joins, so not from a callback made on one of them.
MQPubSub::~MQPubSub()
{
    Stop();
    Shutdown();
    // Anyone still waiting on RequestLeave gets an answer; this does nothing if one was given
    // before.
    ResolveLeave(false);
}

// An id that contains the test prefix is a complete topic already and is used as it stands.
std::string MQPubSub::RoomTopic(const std::string& roomID)
{
    if (roomID.find(kTestTopicPrefix) != std::string::npos)
        return roomID;
    return kRoomTopicPrefix + roomID;
}

void MQPubSub::DebugLog(const std::string& text) const
{
    if (!mDebug)
        return;
    // One write for the whole line, so that threads logging at the same time do not mix their
    // pieces.
    const std::string line = "[MQDEBUG]: " + text + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

// True means ready, which includes holding an exception, so the get that follows may throw.
// Waiting in steps of 20 ms lets Stop end the wait soon. Not for the I/O thread, which has to run
// to bring the answers.
template <class Future> bool MQPubSub::WaitFor(Future& future, std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (future.wait_for(boost::chrono::milliseconds(20)) == boost::future_status::ready)
            return true;
        // Asked once more, so an answer that came at the last moment still counts.
        if (mStopping || std::chrono::steady_clock::now() >= deadline)
            return future.is_ready();
    }
}

template <class Future> bool MQPubSub::WaitFor(Future& future) const
{
    // A year stands for no limit; the answer or Stop ends the wait. The largest milliseconds value
    // would overflow when added to the current time.
    return WaitFor(future, std::chrono::hours(24 * 365));
}

// Users copy a hook under the lock and call the copy, so a replaced hook may still be called once
// more.
void MQPubSub::SetPingHandlers(PresenceHook presence, PingOverride ping)
{
    std::lock_guard lock(mHookLock);
    mPresence = std::move(presence);
    mPingOverride = std::move(ping);
}

// Set before run to enter a known room; left empty, OnJoined asks the server for an id. subscribe
// and SendLoop each read it once, so a later change does not move a running session.
void MQPubSub::SetRoomID(const std::string& roomID)
{
    std::lock_guard lock(mRoomLock);
    mRoomID = roomID;
}

std::string MQPubSub::GetRoomID() const
{
    std::lock_guard lock(mRoomLock);
    return mRoomID;
}

// Has to come before Connect, since a TLS stream takes over the context's settings when it is
// created. A certificate that can't be parsed throws and ends as false, which run reports as a
// failed connect.
bool MQPubSub::initialize_ssl_context()
{
    boost::asio::ssl::context& context = mWire->context;
    try {
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        context.set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::no_sslv2 |
                            boost::asio::ssl::context::no_sslv3 | boost::asio::ssl::context::no_tlsv1 |
                            boost::asio::ssl::context::no_tlsv1_1);
        // A given certificate takes the place of the system's authorities, it does not add to
        // them.
        if (mCertificate.empty())
            context.set_default_verify_paths();
        else
            context.add_certificate_authority(boost::asio::buffer(mCertificate));
        context.set_verify_depth(2);
        // On a client verify_peer is what ends the handshake on a bad chain; the other flag has an
        // effect on servers only.
        context.set_verify_mode(boost::asio::ssl::verify_peer | boost::asio::ssl::verify_fail_if_no_peer_cert);
        if (mDebug) {
            // Shows the chain; the answer stays OpenSSL's own, host check
            // included.
            context.set_verify_callback([this](bool preverified, boost::asio::ssl::verify_context& verifying) {
                X509_STORE_CTX* store = verifying.native_handle();
                X509* certificate = X509_STORE_CTX_get_current_cert(store);
                char subject[256] = "";
                char issuer[256] = "";
                // There may be no current certificate, and then both names stay empty.
                if (certificate) {
                    X509_NAME_oneline(X509_get_subject_name(certificate), subject, sizeof subject);
                    X509_NAME_oneline(X509_get_issuer_name(certificate), issuer, sizeof issuer);
                }
                std::ostringstream lines;
                lines << "Subject: " << subject << "\nIssuer: " << issuer
                      << "\nDepth: " << X509_STORE_CTX_get_error_depth(store) << "\nVerified? " << preverified
                      << ThreadTag();
                DebugLog(lines.str());
                return preverified;
            });
        }
        return true;
    } catch (const std::exception& error) {
        DebugLog(std::string("add_certificate_authority: ") + error.what());
        return false;
    }
}

// Tries the resolved addresses in turn, each with the full time limit: two addresses at 5 seconds
// each can take 10. The name lookup itself blocks and does not notice Stop.
bool MQPubSub::Connect()
{
    try {
        Tcp::resolver resolver(mIO);
        const auto endpoints = resolver.resolve(mHost, std::to_string(mPort));
        for (const auto& entry : endpoints) {
            if (mStopping)
                break;
            auto transport = std::make_shared<MQTlsTransport>(mIO, entry.endpoint(), mWire->context, mHost);
            boost::future<void> connected = transport->connect();
            const auto deadline = std::chrono::steady_clock::now() + mTimings.connect;
            // run has not started the loop yet, so the connect moves forward only while this line
            // drives mIO.
            while (!mStopping && !connected.is_ready() && std::chrono::steady_clock::now() < deadline)
                mIO.run_one_for(std::chrono::milliseconds(20));
            if (connected.is_ready() && !connected.has_exception()) {
                mWire->transport = std::move(transport);
                return true;
            }
            if (connected.is_ready()) {
                // Ready, but not returned above, means it holds an exception; get brings it out
                // for the log.
                try {
                    connected.get();
                } catch (const std::exception& error) {
                    DebugLog(std::string("Could not connect: ") + error.what());
                }
            }
            // Closing aborts what is pending, and poll gives the aborted handlers their turn while
            // this transport still exists.
            transport->Socket().close();
            mIO.poll();
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("Could not connect: ") + error.what());
    }
    return false;
}

// Blocks until the session is over. The callbacks are stored before any thread starts, so the
// threads read them without a lock. One run per object: Stop ends the work guards and nothing here
// sets them up again.
void MQPubSub::run(const std::string& realm, OnSubscribed onSubscribed, OnEvent onEvent, GiveUp giveUp,
                   IdlePrompt idlePrompt)
{
    mRealm = realm;
    mOnSubscribed = std::move(onSubscribed);
    mOnEvent = std::move(onEvent);
    mGiveUp = std::move(giveUp);
    mIdlePrompt = std::move(idlePrompt);
    DebugLog("Running on " + std::to_string(BOOST_VERSION) + ThreadTag());

    if (!initialize_ssl_context() || !Connect()) {
        // Stopping during the connect counts as an end, not a failure. mOnFailure is not called on
        // this path, so the caller learns the result from mStatus.
        mStatus.exchange(mStopping ? kPubSubEnded : kPubSubConnectFailed);
        Shutdown();
        return;
    }
    DebugLog("Connected to server");
    mStatus.exchange(kPubSubConnected);

    // The library's own debug output shows whole messages, room ids among
    // them, so it stays off.
    mWire->session = std::make_shared<autobahn::wamp_session>(mIO, false);
    mWire->tap = std::make_shared<MQEventTap>(mWire->session, [this](const std::string& text) { DebugLog(text); });
    // The tap is attached in the session's place, so each message passes it first.
    mWire->transport->attach(mWire->tap);
    boost::future<void> started = mWire->session->start();
    // Joining waits for answers that the loop below has to read, so it needs a thread of its own.
    mJoinThread = std::thread([this] { OnJoined(); });

    DebugLog("Starting I/O loop ...");
    try {
        mIO.run();
    } catch (const std::exception& error) {
        DebugLog(std::string("I/O loop failed: ") + error.what());
        // Reported before Stop, because once mStopping is set the other threads keep their own
        // failures to themselves.
        Fail(kPubSubRunFailed);
        Stop();
    }
    DebugLog("I/O loop ended");
    Shutdown();
}

// The join thread's whole life: join, get a room id if there is none, then subscribe, which
// returns when sending is over. A wait that fails here means Stop was called, so it returns
// without reporting anything.
void MQPubSub::OnJoined()
{
    try {
        boost::future<std::uint64_t> joined = mWire->session->join(mRealm);
        if (!WaitFor(joined))
            return;
        const std::uint64_t id = joined.get();
        // SendLoop and Leave read 0 as not joined.
        mSessionID.store(id);
        if (id == 0) {
            Fail(kPubSubNoSessionID);
            return;
        }
        DebugLog("Session joined to realm with session ID " + std::to_string(id) + ThreadTag());
        // No room id means this side hosts and the server names the room. The inner try gives that
        // step its own status instead of kPubSubJoinFailed.
        if (GetRoomID().empty()) {
            try {
                boost::future<autobahn::wamp_call_result> called = mWire->session->call(kRoomIDProcedure);
                if (!WaitFor(called))
                    return;
                const std::vector<char> bytes = called.get().argument<std::vector<char>>(0);
                if (bytes.empty())
                    throw std::runtime_error("empty room id");
                SetRoomID(std::string(bytes.begin(), bytes.end()));
            } catch (const std::exception& error) {
                DebugLog(std::string("Could not get room ID. ") + error.what());
                Fail(kPubSubNoRoomID);
                return;
            }
        }
        subscribe();
    } catch (const std::exception& error) {
        DebugLog(std::string("Could not join: ") + error.what());
        // Errors from subscribe arrive here too. While stopping, aborted calls are expected and
        // not reported.
        if (!mStopping)
            Fail(kPubSubJoinFailed);
    }
}

void MQPubSub::subscribe()
{
    // mTimerWork keeps this thread's loop alive while no timer is set.
    mTimerThread = std::thread([this] { TimerLoop(); });

    const auto makeHandler = [this](bool broadcast) -> autobahn::wamp_event_handler {
        // Runs on the I/O thread, so mOnEvent must not wait for an answer from the server: none
        // could arrive meanwhile. Its result says whether the event was activity; without an
        // mOnEvent it counts as such.
        return [this, broadcast](const autobahn::wamp_event& event) {
            EventDetails details;
            if (mWire->tap && mWire->tap->HasPublisher())
                details["publisher"] = mWire->tap->Publisher();
            // The owner lets only the service's messages in through the
            // program-wide topic.
            if (broadcast)
                details["broadcast"] = 1;
            Arguments arguments;
            if (event.number_of_arguments() > 0) {
                // Only a bin is a packet; a string or anything else leaves the
                // owner no argument, and it drops the event.
                const msgpack::object first = event.argument<msgpack::object>(0);
                if (first.type == msgpack::type::BIN)
                    arguments.emplace_back(std::vector<char>(first.via.bin.ptr, first.via.bin.ptr + first.via.bin.size));
            }
            const KwArguments kwArguments;
            if (!mOnEvent || mOnEvent(details, arguments, kwArguments))
                reset_idle_check();
        };
    };
    // This answer is not waited for: the room's subscription alone decides whether the session
    // goes on.
    boost::future<autobahn::wamp_subscription> broadcast =
        mWire->session->subscribe(kBroadcastTopic, makeHandler(true));
    const std::string topic = RoomTopic(GetRoomID());
    boost::future<autobahn::wamp_subscription> room = mWire->session->subscribe(topic, makeHandler(false));
    if (!WaitFor(room))
        return;
    // Throws if the server refused, which OnJoined reports as a failed join.
    const autobahn::wamp_subscription subscription = room.get();
    DebugLog("subscribed to channel " + ShownTopic(topic) + " with subscription ID " + std::to_string(subscription.id()) +
             ThreadTag());
    if (mOnSubscribed)
        mOnSubscribed();
    // Has to be set before SendLoop, which gives up at its first item otherwise. What Publish has
    // queued so far waits until then.
    mSubscribed = true;
    PresenceHook presence;
    {
        std::lock_guard lock(mHookLock);
        // Copied and called outside the lock, so a hook may itself call SetPingHandlers.
        presence = mPresence;
    }
    if (presence)
        presence();
    reset_server_ping();
    SendLoop();
}

void MQPubSub::Publish(int kind, Arguments arguments, KwArguments kwArguments)
{
    Publish(kind, {}, std::move(arguments), std::move(kwArguments));
}

// Callable from any thread. An oversized packet throws here, to the caller, before it is queued;
// once Stop has run, a packet that fits is dropped silently.
void MQPubSub::Publish(int kind, std::vector<std::uint64_t> receivers, Arguments arguments, KwArguments kwArguments)
{
    std::size_t bytes = 0;
    for (const boost::any& argument : arguments) {
        if (const auto* data = boost::any_cast<std::vector<char>>(&argument))
            bytes += data->size();
    }
    // The frame holds the packet, the topic, the receivers and at most 64
    // bytes of envelope.
    const std::size_t frame = bytes + RoomTopicLength(GetRoomID()) + 9 * receivers.size() + 64;
    if (bytes > kMaxPacketBytes || frame > kMaxFrameBytes)
        throw std::length_error("The packet is too large to send.");
    std::lock_guard lock(mQueueLock);
    if (!mRunning)
        return;
    mQueue.push_back({kind, std::move(receivers), std::move(arguments), std::move(kwArguments)});
    mQueueReady.notify_one();
}

// Sends one item at a time and waits for its write, so packets leave in the order they were
// queued.
void MQPubSub::SendLoop()
{
    DebugLog("Start sending.");
    const std::string topic = RoomTopic(GetRoomID());
    while (mStatus.load() != kPubSubEnded) {
        SendItem item;
        {
            std::unique_lock lock(mQueueLock);
            mQueueReady.wait(lock, [this] { return !mRunning || !mQueue.empty(); });
            // Stop also wakes the wait; items still in the queue are then not sent.
            if (!mRunning || !mSubscribed)
                break;
            item = std::move(mQueue.front());
            mQueue.pop_front();
        }
        if (item.kind == kSendLeave) {
            // Leave sets kPubSubEnded, so the loop condition ends the loop after the continue.
            Leave();
            DebugLog("Left session.");
            continue;
        }
        if (item.kind < kSendEveryone || item.kind > kSendReceiversQuietly)
            continue;

        // The PUBLISH is packed here, not by the library, which has no
        // disclose_me or eligible. The envelope is packed around the packet
        // bytes, which go to the socket from where they are: pieces of
        // envelope and packets alternate in one gathered write on the I/O
        // thread.
        auto publication = std::make_shared<SendItem>(std::move(item));
        auto pieces = std::make_shared<std::deque<msgpack::sbuffer>>();
        std::vector<const std::vector<char>*> bodies;
        {
            msgpack::sbuffer& head = pieces->emplace_back(topic.size() + 9 * publication->receivers.size() + 128);
            // Room for the RawSocket frame header. Its first byte stays 0, an ordinary message;
            // the other three take the length once it is known.
            const char header[4] = {};
            head.write(header, 4);
            msgpack::packer<msgpack::sbuffer> pack(head);
            // For a quiet kind to be routed like its plain one, their values must differ by 4.
            const int mode = publication->kind % 4;
            // The six parts are type, request id, options, topic, arguments and keyword arguments.
            pack.pack_array(6);
            pack.pack(int(autobahn::message_type::PUBLISH));
            pack.pack(++mWire->publication);
            pack.pack_map(2);
            if (mode == kSendReceivers) {
                pack.pack(std::string("eligible"));
                pack.pack(publication->receivers);
            } else {
                pack.pack(std::string("exclude_me"));
                // WAMP leaves the publisher out unless told otherwise, so false has to be sent for
                // a packet that should come back to this client as well.
                pack.pack(mode == kSendOthers);
            }
            // Asks the router to name the publisher in the event, which is what MQEventTap reads
            // at the receiver.
            pack.pack(std::string("disclose_me"));
            pack.pack(true);
            pack.pack(topic);
            // Arguments of another type are skipped, as in Publish's count. The pointers lead into
            // publication, which must stay unchanged until the write is done.
            for (const boost::any& argument : publication->arguments)
                if (const auto* data = boost::any_cast<std::vector<char>>(&argument))
                    bodies.push_back(data);
            pack.pack_array(std::uint32_t(bodies.size()));
        }
        for (const std::vector<char>* body : bodies) {
            // The bin header ends the current piece and the body follows it on the wire, so the
            // next piece starts after the body. One body gives two pieces and three buffers, two
            // bodies three pieces and five buffers.
            msgpack::packer<msgpack::sbuffer>(pieces->back()).pack_bin(std::uint32_t(body->size()));
            pieces->emplace_back(16);
        }
        msgpack::packer<msgpack::sbuffer>(pieces->back()).pack_map(0);
        std::vector<boost::asio::const_buffer> gathered;
        std::size_t length = 0;
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            gathered.emplace_back((*pieces)[i].data(), (*pieces)[i].size());
            if (i < bodies.size())
                gathered.emplace_back(bodies[i]->data(), bodies[i]->size());
        }
        for (const boost::asio::const_buffer& part : gathered)
            length += part.size();
        // The length on the wire does not count the 4 header bytes.
        length -= 4;
        // Publish estimated, this is the exact size. The packet is dropped and the session goes
        // on.
        if (length >= kMaxFrameBytes) {
            DebugLog("Refused a packet too large for a frame.");
            continue;
        }
        char* prefix = pieces->front().data();
        // Most significant byte first: a length of 1000 is 0x0003E8 and gives 0, 3, 0xE8. gathered
        // points at this same memory, so the frame is complete once these are set.
        prefix[1] = char((length >> 16) & 0xFF);
        prefix[2] = char((length >> 8) & 0xFF);
        prefix[3] = char(length & 0xFF);
        auto sent = std::make_shared<boost::promise<void>>();
        boost::future<void> done = sent->get_future();
        std::shared_ptr<MQTlsTransport> transport = mWire->transport;
        // The session writes its own messages on the I/O thread; writing there too keeps two
        // frames from mixing on the TLS stream.
        boost::asio::post(mIO, [this, publication, pieces, gathered, sent, transport] {
            try {
                if (!transport->is_connected() || mSessionID.load() == 0)
                    throw std::runtime_error("session not joined");
                boost::asio::write(transport->Socket(), gathered);
                sent->set_value();
            } catch (...) {
                // Carries the error back to the sending thread, where done.get throws it again.
                sent->set_exception(boost::current_exception());
            }
        });
        bool published = false;
        if (WaitFor(done)) {
            try {
                done.get();
                published = true;
            } catch (const std::exception& error) {
                DebugLog(std::string("Could not publish: ") + error.what());
            }
        }
        // A failed write ends the sending for good; during a stop it is expected and not reported.
        if (!published) {
            if (!mStopping)
                Fail(kPubSubPublishFailed);
            break;
        }
        // The quiet kinds lie above kSendReceivers and leave the idle timer alone.
        if (publication->kind <= kSendReceivers)
            reset_idle_check();
    }
    DebugLog("No longer sending.");
}

// Called by SendLoop on the join thread when it reaches the leave item.
void MQPubSub::Leave()
{
    // With the I/O loop stopped no goodbye can be exchanged, so this counts as left.
    if (mIO.stopped()) {
        mStatus.exchange(kPubSubEnded);
        ResolveLeave(true);
        return;
    }
    bool left = false;
    try {
        if (mSessionID.load() == 0)
            throw autobahn::no_session_error();
        boost::future<std::string> goodbye = mWire->session->leave(kGoodbyeReason);
        // The limit is in microseconds: 1500000 gives 1500 ms. Anything under 1000 gives 0, which
        // still waits one step of 20 ms.
        if (WaitFor(goodbye, std::chrono::milliseconds(mLeaveTimeout / 1000)) && !goodbye.has_exception()) {
            goodbye.get();
            left = true;
            std::shared_ptr<MQTlsTransport> transport = mWire->transport;
            // The captured transport keeps the socket alive even after Shutdown has dropped its
            // own reference.
            boost::asio::post(mIO, [transport] { transport->Socket().Shutdown(transport); });
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("Could not leave: ") + error.what());
    }
    Stop();
    mStatus.exchange(kPubSubEnded);
    // Comes last, so whoever waits for the answer finds the status already at kPubSubEnded.
    ResolveLeave(left);
}

// Does not wait: the caller gets a future that tells whether the goodbye was completed. Repeated
// calls share one future.
boost::shared_future<bool> MQPubSub::RequestLeave()
{
    {
        std::lock_guard lock(mServiceLock);
        // Timers go first, so that no further ping or idle prompt starts while leaving. The lock
        // is shared with Stop, which resets the same guard.
        mTimerWork.reset();
        mTimerService.stop();
    }
    boost::shared_future<bool> future;
    {
        std::lock_guard lock(mLeaveLock);
        if (!mLeaveFuture) {
            mLeavePromise.emplace();
            mLeaveFuture = mLeavePromise->get_future().share();
        }
        future = *mLeaveFuture;
    }
    // Relies on the order of the status values: from kPubSubConnectFailed upwards there is taken
    // to be nothing to leave.
    if (mStatus.load() >= kPubSubConnectFailed) {
        mStatus.exchange(kPubSubEnded);
        ResolveLeave(true);
        return future;
    }
    {
        std::lock_guard lock(mQueueLock);
        // Test and push share one lock with Stop, so the item can't slip in after the queue was
        // shut. Before the join is done it waits in the queue.
        if (mRunning) {
            mQueue.push_back({kSendLeave, {}, {}, {}});
            mQueueReady.notify_one();
            return future;
        }
    }
    // Stopped already: there is nothing left to leave, and no one to wait for.
    ResolveLeave(mStatus.load() == kPubSubEnded);
    return future;
}

void MQPubSub::ResolveLeave(bool left)
{
    std::lock_guard lock(mLeaveLock);
    // The first answer stands; setting a promise twice would throw. Without a request there is no
    // promise and nothing happens.
    if (mLeavePromise && !mLeaveResolved) {
        mLeavePromise->set_value(left);
        mLeaveResolved = true;
    }
}

// The status is set first so that mOnFailure can read it. The callback may run on the join thread,
// so it must not destroy this object there.
void MQPubSub::Fail(int status)
{
    mStatus.exchange(status);
    if (mOnFailure)
        mOnFailure(status);
}

// May be called from any thread and more than once; it waits for no thread, which is Shutdown's
// part.
void MQPubSub::Stop()
{
    mStopping = true;
    {
        // Changed under the queue's lock, so SendLoop can't test the old value and then miss the
        // wake-up.
        std::lock_guard lock(mQueueLock);
        mRunning = false;
    }
    mQueueReady.notify_all();
    {
        std::lock_guard lock(mServiceLock);
        mIOWork.reset();
        mIO.stop();
        mTimerWork.reset();
        mTimerService.stop();
    }
    ResolveIdlePrompt();
}

// Runs from run and again from the destructor; the second pass finds nothing left to join or
// release. The join thread goes first because it creates the timer thread, which in turn creates
// the idle thread.
void MQPubSub::Shutdown()
{
    Stop();
    if (mJoinThread.joinable())
        mJoinThread.join();
    if (mTimerThread.joinable())
        mTimerThread.join();
    {
        std::unique_lock lock(mIdleLock);
        if (mIdleThread.joinable()) {
            // The idle thread takes mIdleLock to clear its promise, so joining it with the lock
            // held would hang.
            std::thread prompt = std::move(mIdleThread);
            lock.unlock();
            prompt.join();
        }
    }
    // The transport, its reader and the session hold one another: the tap
    // lets go of the session, and the aborted reads let go of the transport.
    if (mWire->tap)
        mWire->tap->Release();
    if (mWire->transport)
        mWire->transport->Socket().close();
    mWire->session.reset();
    mWire->tap.reset();
    mWire->transport.reset();
    // A stopped service runs nothing, so it is restarted for the aborted handlers to run and drop
    // their references.
    mIO.restart();
    mIO.poll();
}

std::unique_ptr<boost::asio::steady_timer> MQPubSub::MakeTimer()
{
    return std::make_unique<boost::asio::steady_timer>(mTimerService);
}

// Pings wait for their answers on this thread, so the idle timer can't fire during one.
void MQPubSub::TimerLoop()
{
    DebugLog("Starting timer loop ...");
    try {
        mTimerService.run();
    } catch (const std::exception& error) {
        DebugLog(std::string("Timer service ERROR: ") + error.what());
    }
    mPingTimer.cancel();
    mIdleTimer.cancel();
    // RequestLeave ends this loop before Stop is called, and an open prompt is answered here
    // already.
    ResolveIdlePrompt();
    DebugLog("Timer loop ended");
}

void MQPubSub::reset_server_ping()
{
    boost::asio::post(mTimerService, [this] { ArmPing(); });
}

void MQPubSub::ArmPing()
{
    // Setting a new time cancels the old wait, whose handler then gets an error and does nothing,
    // so there is one ping pending at most.
    mPingTimer.expires_after(mTimings.pingInterval);
    mPingTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error)
            OnPing();
    });
}

void MQPubSub::OnPing()
{
    // Handed to the override to wait for its own promise. On a timeout the promise gets an
    // exception, so the future is ready in any case; if the answer slips in first, it stands.
    const PingWaiter waiter = [this](boost::promise<bool>& promise) {
        boost::shared_future<bool> answer = promise.get_future().share();
        if (!WaitFor(answer, mTimings.pingAnswer)) {
            try {
                promise.set_exception(std::runtime_error("ping timed out"));
            } catch (const boost::promise_already_satisfied&) {
            }
        }
        return answer;
    };
    PingOverride override;
    {
        std::lock_guard lock(mHookLock);
        override = mPingOverride;
    }
    bool answered = false;
    try {
        if (mIO.stopped()) {
            answered = false;
        } else if (override) {
            boost::shared_future<bool> answer = override(waiter);
            answered = WaitFor(answer, mTimings.pingAnswer) && answer.get();
        } else {
            boost::future<autobahn::wamp_call_result> called = mWire->session->call(kPingProcedure);
            // A late answer, a false one and an error all count as a missed ping.
            answered = WaitFor(called, mTimings.pingAnswer) && called.get().argument<bool>(0);
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("Ping failed: ") + error.what());
        answered = false;
    }
    // Stop cut the wait short, so this is not a miss.
    if (mStopping)
        return;
    if (answered) {
        mMissedPings = 0;
        ArmPing();
        return;
    }
    // Two misses in a row are let pass and the third acts; an answer in between starts the count
    // at 0 again.
    if (++mMissedPings <= 2) {
        ArmPing();
        return;
    }
    mStatus.exchange(kPubSubPingFailed);
    // Without a callback the session stops. If mGiveUp answers false it goes on with the count
    // kept, so the next miss, the fourth, asks again.
    if (!mGiveUp || mGiveUp()) {
        Stop();
        return;
    }
    PresenceHook presence;
    {
        std::lock_guard lock(mHookLock);
        presence = mPresence;
    }
    if (presence)
        presence();
    ArmPing();
}

void MQPubSub::reset_idle_check()
{
    // Posted because activity is seen on the I/O and join threads, while the timer is handled on
    // the timer thread.
    boost::asio::post(mTimerService, [this] { ArmIdle(); });
}

void MQPubSub::ArmIdle()
{
    // Each activity starts the full interval anew: with 10 minutes, activity after 3 moves the
    // prompt to minute 13.
    mIdleTimer.expires_after(mTimings.idleInterval);
    mIdleTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error)
            StartIdlePrompt();
    });
}

void MQPubSub::StartIdlePrompt()
{
    std::unique_lock lock(mIdleLock);
    // One question at a time: activity during a prompt does not ask again.
    if (mIdlePromise || mStopping)
        return;
    // The former thread cleared mIdlePromise as its last use of mIdleLock, so joining it with the
    // lock held can't hang.
    if (mIdleThread.joinable())
        mIdleThread.join();
    mIdlePromise.emplace();
    boost::shared_future<bool> answer = mIdlePromise->get_future().share();
    // A thread of its own, so that pings continue while the question is open.
    mIdleThread = std::thread([this, answer]() mutable {
        try {
            if (mIdlePrompt)
                mIdlePrompt(*mIdlePromise);
        } catch (const std::exception& error) {
            DebugLog(std::string("Idle prompt failed: ") + error.what());
        }
        // Stop, an exception and a false answer all mean no.
        const bool keep = WaitFor(answer) && !answer.has_exception() && answer.get();
        {
            std::lock_guard done(mIdleLock);
            // Cleared under the lock, so ResolveIdlePrompt can't be using the promise meanwhile.
            // From here on a new prompt is possible.
            mIdlePromise.reset();
        }
        // After a no the timer stays unset until the next activity.
        if (keep && !mStopping)
            reset_idle_check();
    });
}

// Answers an open prompt with no, which frees the idle thread from its wait; an answer already
// given stands.
void MQPubSub::ResolveIdlePrompt()
{
    std::lock_guard lock(mIdleLock);
    if (!mIdlePromise)
        return;
    try {
        mIdlePromise->set_value(false);
    } catch (const boost::promise_already_satisfied&) {
    }
}

} // namespace mq::io_service
