/*
 * Runs a WAMP router on a thread of its own and gives tests a blocking TLS client that can send it
 * raw bytes. An accepted connection passes the TLS handshake and the four-byte RawSocket
 * handshake, then loops over header and body; the router handles each decoded message and answers
 * through the connection's output queue. Connections, topics and hook settings belong to the
 * router's thread and have no lock, so test threads change them by posting work to that thread and
 * waiting for it. The logs and counters are read from test threads directly and are guarded by one
 * mutex. Destruction posts the shutdown to the router's thread and then joins it.
 */
#include "tests/support/MQTestWampRouter.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <msgpack.hpp>
#include <openssl/rand.h>
#include <sys/socket.h>

#include <algorithm>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

namespace mqtest {

namespace {

using Tcp = boost::asio::ip::tcp;
using TlsStream = boost::asio::ssl::stream<Tcp::socket>;

// WAMP message codes, fixed by the protocol: the first element of a message array. kError also
// carries the code of the request it answers, so a failed call is packed as 8, 48, request id.
enum : int {
    kHello = 1,
    kWelcome = 2,
    kAbort = 3,
    kGoodbye = 6,
    kError = 8,
    kPublish = 16,
    kPublished = 17,
    kSubscribe = 32,
    kSubscribed = 33,
    kEvent = 36,
    kCall = 48,
    kResult = 50,
};

constexpr std::size_t kMaxFrame = std::size_t(1) << 24;

// 128 random bits as 26 characters of A-Z and 2-7.
std::string MakeRoomID()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes");
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    // The loop works as a bit queue: a byte adds 8 bits at the low end of buffer and characters
    // leave 5 bits at a time from the high end. The first byte gives one character and leaves 3
    // bits, the second makes 11 bits, gives two characters and leaves 1.
    std::string id;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        // Bits already used are shifted out at the top; unsigned arithmetic makes that well
        // defined, and the mask with 31 hides any that remain.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            id += alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // 128 bits make 25 full characters and leave 3 bits, which are padded with two zero bits on
    // the right to form the 26th.
    if (bits > 0)
        id += alphabet[(buffer << (5 - bits)) & 31];
    return id;
}

// A RawSocket frame packed in place: four bytes for the header, then the
// message, so nothing is copied on the way out.
struct FrameBuffer {
    explicit FrameBuffer(std::size_t reserve = 256)
    {
        bytes.reserve(reserve + 4);
        // The first byte stays zero, which is the frame type of an ordinary message; the other
        // three are placeholders for the length.
        bytes.assign(4, '\0');
    }
    void write(const char* data, std::size_t size) { bytes.append(data, size); }
    // Writes the payload length, without the header, as 24 bits with the high byte first: 70000
    // becomes 01 11 70. The bytes are moved out, so call it once, after the last pack; the shared
    // result can then sit in several output queues at once.
    std::shared_ptr<const std::string> Finish()
    {
        const std::size_t size = bytes.size() - 4;
        bytes[1] = char((size >> 16) & 0xFF);
        bytes[2] = char((size >> 8) & 0xFF);
        bytes[3] = char(size & 0xFF);
        return std::make_shared<const std::string>(std::move(bytes));
    }
    std::string bytes;
};

using Packer = msgpack::packer<FrameBuffer>;

} // namespace

struct MQTestWampRouter::Imp {
    // One client. Its pending handlers hold a shared pointer to it, so it stays alive until the
    // last of them has finished, even after the router has dropped it from its set.
    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(Imp& router, Tcp::socket socket)
            : owner(router), stream(std::move(socket), router.context)
        {
        }

        Imp& owner;
        TlsStream stream;
        // Zero until HELLO is accepted, and also zero afterwards when the router is told to
        // welcome with a zero id; joined, not this field, tells whether a session is open.
        std::uint64_t sessionID = 0;
        bool joined = false;
        bool closed = false;
        // Asks Pump() to close once the queue has drained, so that a refusal still reaches the
        // client.
        bool closeAfterWrite = false;
        // Unsigned, so that the shifts that build the length don't sign-extend a byte of 0x80 or
        // more. It serves the RawSocket handshake as well as the frame headers, as only one read
        // is pending at a time.
        unsigned char header[4] = {};
        std::string body;
        // Frames waiting to go out, in order; while writing is set, the front one is in flight and
        // is removed only on completion.
        std::deque<std::shared_ptr<const std::string>> out;
        bool writing = false;
        // Topic ids as handed out by OnSubscribe, not topic names.
        std::set<std::uint64_t> subscriptions;

        void Start()
        {
            stream.async_handshake(boost::asio::ssl::stream_base::server,
                                   [self = shared_from_this()](const boost::system::error_code& error) {
                                       if (error) {
                                           self->Close();
                                           return;
                                       }
                                       const char* name = SSL_get_servername(self->stream.native_handle(),
                                                                             TLSEXT_NAMETYPE_host_name);
                                       {
                                           // The name is logged only after a successful TLS
                                           // handshake, so a client that rejects the certificate
                                           // leaves no entry. The lock is needed because test
                                           // threads read this list.
                                           std::lock_guard lock(self->owner.logLock);
                                           self->owner.serverNames.push_back(name ? name : "");
                                       }
                                       self->ReadHandshake();
                                   });
        }

        void ReadHandshake()
        {
            boost::asio::async_read(stream, boost::asio::buffer(header, 4),
                                    [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                        if (error) {
                                            self->Close();
                                            return;
                                        }
                                        // A client opens with 0x7F, then a byte whose low half
                                        // names the serializer, where 2 is MessagePack. The high
                                        // half, the longest frame the client will take, is ignored
                                        // here.
                                        if (self->header[0] != 0x7F || (self->header[1] & 0x0F) != 0x02) {
                                            // Set before the send, so the flag is in place when
                                            // the write completes and Pump() finds the queue
                                            // empty. No further read is started on this path.
                                            self->closeAfterWrite = true;
                                            // The high half of the second byte is error code 1,
                                            // serializer unsupported. The explicit length of 4 is
                                            // needed because the text holds zero bytes, at which a
                                            // plain C string would end.
                                            self->SendRaw(std::string("\x7F\x10\x00\x00", 4));
                                            return;
                                        }
                                        // F in the high half announces frames of up to 2^24 bytes,
                                        // 2 confirms MessagePack. Handshake bytes go through
                                        // SendRaw() and so stay out of the counters.
                                        self->SendRaw(std::string("\x7F\xF2\x00\x00", 4));
                                        self->ReadHeader();
                                    });
        }

        void ReadHeader()
        {
            boost::asio::async_read(stream, boost::asio::buffer(header, 4),
                                    [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                        if (error) {
                                            self->Close();
                                            return;
                                        }
                                        // The first byte is the frame type; anything
                                        // above pong is a reserved bit or a length of
                                        // 2^24 or more.
                                        const int type = self->header[0];
                                        if (type > 2) {
                                            self->Close();
                                            return;
                                        }
                                        // Rebuilds the 24-bit length, high byte first: 01 11 70
                                        // gives 65536 + 4352 + 112 = 70000.
                                        const std::size_t length = (std::size_t(self->header[1]) << 16) |
                                                                   (std::size_t(self->header[2]) << 8) |
                                                                   std::size_t(self->header[3]);
                                        // The body buffer is reused from frame to frame. This is
                                        // possible because the next header is read only after the
                                        // current message has been handled completely.
                                        self->body.resize(length);
                                        self->ReadBody(type);
                                    });
        }

        void ReadBody(int type)
        {
            boost::asio::async_read(stream, boost::asio::buffer(body.data(), body.size()),
                                    [self = shared_from_this(), type](const boost::system::error_code& error,
                                                                       std::size_t) {
                                        if (error) {
                                            self->Close();
                                            return;
                                        }
                                        // Counted before the type is looked at, so pings and pongs
                                        // count as received frames too. The size excludes the four
                                        // header bytes, here and for sent frames.
                                        self->owner.Count(true, self->body.size());
                                        // Type 1 is a ping, returned as a type 2 pong with the
                                        // same payload; type 0 is a WAMP message. A pong from the
                                        // client is read and dropped.
                                        if (type == 1)
                                            self->SendFrame(2, self->body);
                                        else if (type == 0)
                                            self->owner.OnMessage(*self, self->body);
                                        // Handling the message may have closed the connection, and
                                        // then the read loop must end here.
                                        if (!self->closed)
                                            self->ReadHeader();
                                    });
        }

        // Queues bytes as they are, without counting them; SendFrame() counts first and then comes
        // through here.
        void SendRaw(std::string bytes)
        {
            out.push_back(std::make_shared<const std::string>(std::move(bytes)));
            Pump();
        }

        void SendFrame(int type, const char* payload, std::size_t size)
        {
            std::string frame;
            frame.reserve(size + 4);
            frame += char(type);
            frame += char((size >> 16) & 0xFF);
            frame += char((size >> 8) & 0xFF);
            frame += char(size & 0xFF);
            frame.append(payload, size);
            owner.Count(false, size);
            SendRaw(std::move(frame));
        }
        void SendFrame(int type, const std::string& payload) { SendFrame(type, payload.data(), payload.size()); }
        void SendMessage(FrameBuffer& message) { SendShared(message.Finish()); }
        // Takes a finished frame by shared pointer, so one event to many subscribers is packed
        // once and not copied per connection.
        void SendShared(std::shared_ptr<const std::string> frame)
        {
            owner.Count(false, frame->size() - 4);
            out.push_back(std::move(frame));
            Pump();
        }

        // Starts the next write if none is running. An Asio stream allows only one composed write
        // at a time, so senders just append to the queue and the completion handler calls back
        // here until it is empty.
        void Pump()
        {
            if (writing || closed)
                return;
            if (out.empty()) {
                if (closeAfterWrite)
                    Close();
                return;
            }
            writing = true;
            // The handler holds its own reference to the frame, which keeps the bytes valid until
            // the write ends.
            const auto next = out.front();
            boost::asio::async_write(stream, boost::asio::buffer(*next),
                                     [self = shared_from_this(), next](const boost::system::error_code& error,
                                                                        std::size_t) {
                                         self->writing = false;
                                         if (error) {
                                             self->Close();
                                             return;
                                         }
                                         self->out.pop_front();
                                         self->Pump();
                                     });
        }

        // May be called repeatedly; only the first call acts. The socket is closed without a TLS
        // shutdown, so the client sees the connection cut. Pending operations then complete with
        // an error and their handlers come back here without effect.
        void Close()
        {
            if (closed)
                return;
            closed = true;
            boost::system::error_code ignored;
            stream.lowest_layer().close(ignored);
            // This drops the router's reference, so the caller must hold another one: the handlers
            // have self, and the loops over connections work on a copy of the set.
            owner.Forget(this);
        }
    };

    // Prepares TLS, the listener and the timer on the calling thread and starts the router's
    // thread last. The settings made here are therefore visible to that thread without a lock, and
    // a failure on the way throws before any thread exists.
    explicit Imp(Options options)
    {
        const TestCertificate leaf =
            options.certificate ? *options.certificate : Authority().Issue({"localhost"}, {"127.0.0.1"});
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        context.use_certificate_chain(boost::asio::buffer(leaf.certificatePem));
        context.use_private_key(boost::asio::buffer(leaf.keyPem), boost::asio::ssl::context::pem);
        // Port 0 lets the system pick a free port, so several routers can run side by side; the
        // real number is known only after the bind and is read back below.
        const Tcp::endpoint loopback(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(loopback.protocol());
        acceptor.bind(loopback);
        acceptor.listen();
        port = acceptor.local_endpoint().port();
        lifetime.expires_after(options.lifetime);
        // Cancelling the timer also runs this handler, but with an error, so only a real expiry
        // shuts the router down.
        lifetime.async_wait([this](const boost::system::error_code& error) {
            if (!error)
                Shut();
        });
        // Must come before the thread starts: io.run() returns at once when it has no work
        // pending.
        Accept();
        thread = std::thread([this] { io.run(); });
    }

    // If the lifetime has already run out, io is stopped and the posted call does not run; the
    // thread has then left run() and join() returns.
    ~Imp()
    {
        boost::asio::post(io, [this] { Shut(); });
        thread.join();
    }

    void Shut()
    {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        lifetime.cancel();
        for (auto& timer : lateAnswers)
            timer->cancel();
        // Close() erases the connection from connections through Forget(), which would invalidate
        // an iterator over the set itself; the copy also keeps the connections alive during the
        // loop.
        const auto open = connections;
        for (const auto& connection : open)
            connection->Close();
        io.stop();
    }

    // Handles one client and then queues itself for the next. Closing the acceptor in Shut()
    // completes the wait with an error, which ends the chain.
    void Accept()
    {
        acceptor.async_accept([this](const boost::system::error_code& error, Tcp::socket socket) {
            if (error)
                return;
            boost::system::error_code ignored;
            // Turns off Nagle's algorithm, so small frames leave at once and don't distort
            // timings. A failure here is ignored because the connection works without it.
            socket.set_option(Tcp::no_delay(true), ignored);
            auto connection = std::make_shared<Connection>(*this, std::move(socket));
            connections.insert(connection);
            connection->Start();
            Accept();
        });
    }

    // Searches by raw pointer, as the set is keyed by shared pointers. It also frees the session
    // id for reuse; for a connection that never joined the id is 0, which NewSessionID() never
    // hands out, so the erase does nothing.
    void Forget(Connection* connection)
    {
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            if (it->get() == connection) {
                liveIDs.erase(connection->sessionID);
                connections.erase(it);
                return;
            }
        }
    }

    void Count(bool received, std::size_t bytes)
    {
        std::lock_guard lock(logLock);
        if (received) {
            ++counters.framesReceived;
            counters.bytesReceived += bytes;
        } else {
            ++counters.framesSent;
            counters.bytesSent += bytes;
        }
    }

    std::uint64_t NewSessionID()
    {
        // WAMP ids run from 1 to 2^53, the range a double holds exactly. Zero is left out, so it
        // can stand for no session.
        std::uniform_int_distribution<std::uint64_t> range(1, std::uint64_t(1) << 53);
        std::uint64_t id = 0;
        do
            id = range(random);
        while (liveIDs.count(id));
        liveIDs.insert(id);
        return id;
    }

    // Decodes one message and dispatches on its code. Bytes that don't unpack, a message that
    // isn't an array starting with a non-negative integer, or a field of the wrong type close the
    // connection without an answer; an unknown code is ignored.
    void OnMessage(Connection& connection, const std::string& bytes)
    {
        // Bins in the unpacked object point into bytes, so nothing taken from it may be used after
        // the handler returns and the body buffer is refilled.
        msgpack::object_handle handle;
        try {
            // Bins stay in the frame they came in: no copy of a script.
            handle = msgpack::unpack(
                bytes.data(), bytes.size(),
                [](msgpack::type::object_type type, std::size_t, void*) { return type == msgpack::type::BIN; });
        } catch (const std::exception&) {
            connection.Close();
            return;
        }
        const msgpack::object& message = handle.get();
        if (message.type != msgpack::type::ARRAY || message.via.array.size == 0 ||
            message.via.array.ptr[0].type != msgpack::type::POSITIVE_INTEGER) {
            connection.Close();
            return;
        }
        const msgpack::object* field = message.via.array.ptr;
        const std::uint32_t count = message.via.array.size;
        try {
            switch (field[0].as<int>()) {
            case kHello: OnHello(connection, field[1].as<std::string>()); break;
            case kGoodbye: OnGoodbye(connection, count > 2 ? field[2].as<std::string>() : std::string()); break;
            case kCall: OnCall(connection, field[1].as<std::uint64_t>(), field[3].as<std::string>()); break;
            case kSubscribe: OnSubscribe(connection, field[1].as<std::uint64_t>(), field[3].as<std::string>()); break;
            case kPublish:
                // Positional and keyword arguments are optional in PUBLISH; null marks a missing
                // one, which is different from an empty one.
                OnPublish(connection, field[1].as<std::uint64_t>(), field[2], field[3].as<std::string>(),
                          count > 4 ? &field[4] : nullptr, count > 5 ? &field[5] : nullptr);
                break;
            default: break;
            }
        } catch (const std::exception&) {
            connection.Close();
        }
    }

    void OnHello(Connection& connection, const std::string& realm)
    {
        FrameBuffer buffer;
        Packer pack(buffer);
        if (realm != "realm1") {
            pack.pack_array(3);
            pack.pack(int(kAbort));
            pack.pack_map(0);
            pack.pack(std::string("wamp.error.no_such_realm"));
            connection.SendMessage(buffer);
            // Setting this after the send works because the write completes in a later handler on
            // this same thread, and only then does Pump() look at the flag.
            connection.closeAfterWrite = true;
            return;
        }
        connection.sessionID = welcomeZero ? 0 : NewSessionID();
        connection.joined = true;
        {
            std::lock_guard lock(logLock);
            sessionIDs.push_back(connection.sessionID);
        }
        pack.pack_array(3);
        pack.pack(int(kWelcome));
        pack.pack(connection.sessionID);
        pack.pack_map(1);
        pack.pack(std::string("roles"));
        pack.pack_map(2);
        pack.pack(std::string("broker"));
        pack.pack_map(1);
        pack.pack(std::string("features"));
        pack.pack_map(3);
        pack.pack(std::string("publisher_identification"));
        pack.pack(true);
        pack.pack(std::string("publisher_exclusion"));
        pack.pack(true);
        pack.pack(std::string("subscriber_blackwhite_listing"));
        pack.pack(true);
        pack.pack(std::string("dealer"));
        pack.pack_map(0);
        connection.SendMessage(buffer);
    }

    // Ends the session but leaves the socket open. Events stop at once, as Deliver() skips
    // connections that haven't joined; with answering switched off the client gets no reply and
    // has to cope by itself.
    void OnGoodbye(Connection& connection, const std::string& reason)
    {
        {
            std::lock_guard lock(logLock);
            goodbyes.push_back(reason);
        }
        connection.joined = false;
        connection.subscriptions.clear();
        if (!answerGoodbye)
            return;
        FrameBuffer buffer;
        Packer pack(buffer);
        pack.pack_array(3);
        pack.pack(int(kGoodbye));
        pack.pack_map(0);
        pack.pack(std::string("wamp.close.goodbye_and_out"));
        connection.SendMessage(buffer);
    }

    // Packs an ERROR of five elements: code, code of the failed request, its id, an empty detail
    // map and the error URI.
    static void PackError(Packer& pack, int request, std::uint64_t id, const std::string& uri)
    {
        pack.pack_array(5);
        pack.pack(int(kError));
        pack.pack(request);
        pack.pack(id);
        pack.pack_map(0);
        pack.pack(uri);
    }

    // Answers the two known procedures and reports an error for others. The call is logged first,
    // so it shows up even when it fails or is deliberately left unanswered.
    void OnCall(Connection& connection, std::uint64_t request, const std::string& procedure)
    {
        {
            std::lock_guard lock(logLock);
            calls.push_back(procedure + "@" + std::to_string(connection.sessionID));
        }
        FrameBuffer buffer;
        Packer pack(buffer);
        if (procedure == "com.marrowquill.collab.get_room_id") {
            if (failRoomID) {
                PackError(pack, kCall, request, "wamp.error.runtime_error");
            } else {
                const std::string id = MakeRoomID();
                {
                    std::lock_guard lock(logLock);
                    roomIDs.push_back(id);
                }
                pack.pack_array(4);
                pack.pack(int(kResult));
                pack.pack(request);
                pack.pack_map(0);
                pack.pack_array(1);
                // The id goes out as a bin, not a string, so a client must read its first result
                // as bytes.
                pack.pack_bin(std::uint32_t(id.size()));
                pack.pack_bin_body(id.data(), std::uint32_t(id.size()));
            }
            connection.SendMessage(buffer);
            return;
        }
        if (procedure == "com.marrowquill.collab.still_there") {
            // Queued answers are used up first, one per call; with the queue empty, pingThen
            // applies. Given kFalse, kNever and then kTrue, the calls get false, silence, and true
            // from the third on.
            PingAnswer answer = pingThen;
            if (!pingAnswers.empty()) {
                answer = pingAnswers.front();
                pingAnswers.pop_front();
            }
            if (answer == PingAnswer::kNever)
                return;
            pack.pack_array(4);
            pack.pack(int(kResult));
            pack.pack(request);
            pack.pack_map(0);
            pack.pack_array(1);
            // A late answer is also true; only its time differs.
            pack.pack(answer != PingAnswer::kFalse);
            if (answer == PingAnswer::kLate) {
                auto timer = std::make_shared<boost::asio::steady_timer>(io, lateDelay);
                // The handler doesn't own its timer, so the list must keep it alive, as destroying
                // a timer cancels its wait. Shut() uses the same list to cancel them.
                lateAnswers.push_back(timer);
                // The frame is finished now, since buffer is gone by the time the timer fires.
                auto message = buffer.Finish();
                timer->async_wait([self = connection.shared_from_this(), message](const boost::system::error_code& error) {
                    // The client may well have given up and disconnected during the delay; self
                    // keeps the object valid, and closed tells that there is nobody to answer.
                    if (!error && !self->closed)
                        self->SendShared(message);
                });
                return;
            }
            connection.SendMessage(buffer);
            return;
        }
        PackError(pack, kCall, request, "wamp.error.no_such_procedure");
        connection.SendMessage(buffer);
    }

    void OnSubscribe(Connection& connection, std::uint64_t request, const std::string& topic)
    {
        // A topic gets its id on first subscription and keeps it for the router's life: the first
        // is 1000, the second 1001. Entries are never removed, so the map's size can't yield the
        // same id twice. Subscribing again returns the same id and adds no second delivery, but it
        // is logged again.
        auto found = topics.find(topic);
        if (found == topics.end())
            found = topics.emplace(topic, topics.size() + 1000).first;
        connection.subscriptions.insert(found->second);
        {
            std::lock_guard lock(logLock);
            subscriptions.push_back(topic);
        }
        FrameBuffer buffer;
        Packer pack(buffer);
        pack.pack_array(3);
        pack.pack(int(kSubscribed));
        pack.pack(request);
        pack.pack(found->second);
        connection.SendMessage(buffer);
    }

    // Reads the options, logs the request, delivers the event and then acknowledges if asked. An
    // option of the wrong type throws to OnMessage(), which closes the connection before anything
    // is logged or delivered.
    void OnPublish(Connection& connection, std::uint64_t request, const msgpack::object& options,
                   const std::string& topic, const msgpack::object* arguments, const msgpack::object* kwArguments)
    {
        Publication publication;
        publication.publisher = connection.sessionID;
        publication.topic = topic;
        if (options.type == msgpack::type::MAP) {
            for (std::uint32_t i = 0; i < options.via.map.size; ++i) {
                const msgpack::object_kv& entry = options.via.map.ptr[i];
                const std::string key = entry.key.as<std::string>();
                if (key == "exclude_me")
                    publication.excludeMe = entry.val.as<bool>();
                else if (key == "disclose_me")
                    publication.discloseMe = entry.val.as<bool>();
                else if (key == "eligible")
                    publication.eligible = entry.val.as<std::vector<std::uint64_t>>();
                else if (key == "acknowledge")
                    publication.acknowledge = entry.val.as<bool>();
            }
        }
        // Only the first positional argument is measured, and only when it is a bin; otherwise
        // payloadBytes stays 0.
        if (arguments && arguments->type == msgpack::type::ARRAY && arguments->via.array.size > 0 &&
            arguments->via.array.ptr[0].type == msgpack::type::BIN)
            publication.payloadBytes = arguments->via.array.ptr[0].via.bin.size;
        {
            // Logged before delivery, so a test that has received the event already finds its
            // publication here.
            std::lock_guard lock(logLock);
            publications.push_back(publication);
        }
        const std::uint64_t publicationID = ++lastPublication;
        const std::optional<std::uint64_t> publisher =
            publication.discloseMe.value_or(false) ? std::optional<std::uint64_t>(connection.sessionID) : std::nullopt;
        // An absent exclude_me counts as true, so publishers don't get their own events by
        // default, while the log keeps it as absent. A missing eligible list means no filter; an
        // empty one lets nobody through.
        Deliver(topic, publicationID, publisher, arguments, kwArguments, publication.excludeMe.value_or(true) ? &connection : nullptr,
                publication.eligible ? &*publication.eligible : nullptr);
        if (publication.acknowledge) {
            FrameBuffer buffer;
            Packer pack(buffer);
            pack.pack_array(3);
            pack.pack(int(kPublished));
            pack.pack(request);
            pack.pack(publicationID);
            connection.SendMessage(buffer);
        }
    }

    // Packs the EVENT once and queues the same frame for the subscribers that pass the filters.
    // Arguments are repacked into the frame before it returns, so they need to live only for the
    // call. A topic without an id was never subscribed to, and nothing is sent.
    void Deliver(const std::string& topic, std::uint64_t publicationID, std::optional<std::uint64_t> publisher,
                 const msgpack::object* arguments, const msgpack::object* kwArguments, const Connection* excluded,
                 const std::vector<std::uint64_t>* eligible)
    {
        const auto found = topics.find(topic);
        if (found == topics.end())
            return;
        // Room for the bins plus 256 bytes for the rest, so that a large payload doesn't make the
        // buffer grow and copy while packing.
        std::size_t size = 256;
        if (arguments && arguments->type == msgpack::type::ARRAY)
            for (std::uint32_t i = 0; i < arguments->via.array.size; ++i)
                if (arguments->via.array.ptr[i].type == msgpack::type::BIN)
                    size += arguments->via.array.ptr[i].via.bin.size;
        FrameBuffer buffer(size);
        Packer pack(buffer);
        // The count must match what is packed below: 4 elements without arguments, 5 with them, 6
        // with keyword arguments too. Keyword arguments alone are dropped, since their place in
        // the array comes after the positional ones.
        pack.pack_array(4 + (arguments ? 1 : 0) + (arguments && kwArguments ? 1 : 0));
        pack.pack(int(kEvent));
        pack.pack(found->second);
        pack.pack(publicationID);
        pack.pack_map(publisher ? 1 : 0);
        if (publisher) {
            pack.pack(std::string("publisher"));
            pack.pack(*publisher);
        }
        if (arguments) {
            pack.pack(*arguments);
            if (kwArguments)
                pack.pack(*kwArguments);
        }
        const auto frame = buffer.Finish();
        const auto open = connections;
        for (const auto& connection : open) {
            // The publisher is recognised by its connection, not its session id, so exclusion also
            // works when sessions were welcomed with id 0.
            if (!connection->joined || connection.get() == excluded || !connection->subscriptions.count(found->second))
                continue;
            if (eligible && std::find(eligible->begin(), eligible->end(), connection->sessionID) == eligible->end())
                continue;
            connection->SendShared(frame);
        }
    }

    boost::asio::io_context io;
    boost::asio::ssl::context context{boost::asio::ssl::context::tls_server};
    Tcp::acceptor acceptor{io};
    boost::asio::steady_timer lifetime{io};
    std::uint16_t port = 0;
    std::set<std::shared_ptr<Connection>> connections;
    // Ids handed out by NewSessionID() and still in use, kept to avoid giving one to two clients.
    std::set<std::uint64_t> liveIDs;
    std::map<std::string, std::uint64_t> topics;
    std::uint64_t lastPublication = 0;
    std::mt19937_64 random{std::random_device{}()};

    // Hook settings, touched on the router's thread only.
    std::deque<PingAnswer> pingAnswers;
    PingAnswer pingThen = PingAnswer::kTrue;
    std::chrono::milliseconds lateDelay{std::chrono::seconds(5)};
    std::vector<std::shared_ptr<boost::asio::steady_timer>> lateAnswers;
    bool failRoomID = false;
    bool welcomeZero = false;
    bool answerGoodbye = true;

    // Guards the logs and counters below, written on the router's thread and copied out by test
    // threads. It is mutable so that const access can lock it.
    mutable std::mutex logLock;
    std::vector<Publication> publications;
    std::vector<std::string> calls;
    std::vector<std::string> subscriptions;
    std::vector<std::string> goodbyes;
    std::vector<std::string> roomIDs;
    std::vector<std::uint64_t> sessionIDs;
    std::vector<std::string> serverNames;
    Counters counters;

    std::thread thread;
};

MQTestWampRouter::MQTestWampRouter() : MQTestWampRouter(Options{}) {}
MQTestWampRouter::MQTestWampRouter(Options options) : mImp(std::make_unique<Imp>(std::move(options))) {}
// Defined here, where Imp is complete, because the unique pointer needs the full type to delete
// it.
MQTestWampRouter::~MQTestWampRouter() = default;

std::uint16_t MQTestWampRouter::Port() const { return mImp->port; }

namespace {
// Runs the action on the router's thread and waits up to five seconds for it, which lets hooks
// touch unlocked state. Don't call it from that thread: it would block the very loop that has to
// run the action.
template <class Action> void OnRouter(MQTestWampRouter::Imp& imp, Action action)
{
    std::promise<void> done;
    boost::asio::post(imp.io, [&] {
        action();
        done.set_value();
    });
    done.get_future().wait_for(std::chrono::seconds(5));
}
} // namespace

void MQTestWampRouter::SetPingAnswers(std::vector<PingAnswer> answers, PingAnswer then)
{
    // Replaces answers still queued from an earlier call rather than adding to them.
    OnRouter(*mImp, [&] {
        mImp->pingAnswers.assign(answers.begin(), answers.end());
        mImp->pingThen = then;
    });
}

void MQTestWampRouter::SetLateDelay(std::chrono::milliseconds delay)
{
    // Applies to late answers scheduled from now on; timers already running keep their old delay.
    OnRouter(*mImp, [&] { mImp->lateDelay = delay; });
}

void MQTestWampRouter::FailRoomID(bool fail)
{
    OnRouter(*mImp, [&] { mImp->failRoomID = fail; });
}

void MQTestWampRouter::WelcomeWithZeroID(bool zero)
{
    OnRouter(*mImp, [&] { mImp->welcomeZero = zero; });
}

void MQTestWampRouter::AnswerGoodbye(bool answer)
{
    OnRouter(*mImp, [&] { mImp->answerGoodbye = answer; });
}

void MQTestWampRouter::KillConnections()
{
    OnRouter(*mImp, [&] {
        const auto open = mImp->connections;
        for (const auto& connection : open)
            connection->Close();
    });
}

void MQTestWampRouter::InjectEvent(const std::string& topic, std::variant<std::vector<char>, std::string> argument,
                                   std::optional<std::uint64_t> publisher)
{
    OnRouter(*mImp, [&] {
        // Owns the memory of the objects built below, so it must outlive Deliver(), which packs
        // them before returning.
        msgpack::zone zone;
        std::vector<msgpack::object> arguments;
        if (const auto* bytes = std::get_if<std::vector<char>>(&argument))
            arguments.push_back(msgpack::object(*bytes, zone));
        else
            arguments.push_back(msgpack::object(std::get<std::string>(argument), zone));
        const msgpack::object list(arguments, zone);
        // Takes its id from the same counter as real publications. With nobody excluded and no
        // eligible list, it reaches each joined subscriber of the topic, but it isn't added to the
        // publications log.
        mImp->Deliver(topic, ++mImp->lastPublication, publisher, &list, nullptr, nullptr, nullptr);
    });
}

std::vector<MQTestWampRouter::Publication> MQTestWampRouter::Publications() const
{
    // Returns a copy taken under the lock, as do the other log getters, so the caller can walk it
    // while the router goes on appending.
    std::lock_guard lock(mImp->logLock);
    return mImp->publications;
}

std::vector<std::string> MQTestWampRouter::Calls() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->calls;
}

std::vector<std::string> MQTestWampRouter::Subscriptions() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->subscriptions;
}

std::vector<std::string> MQTestWampRouter::GoodbyeReasons() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->goodbyes;
}

std::vector<std::string> MQTestWampRouter::RoomIDs() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->roomIDs;
}

std::vector<std::uint64_t> MQTestWampRouter::SessionIDs() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->sessionIDs;
}

std::vector<std::string> MQTestWampRouter::ServerNames() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->serverNames;
}

MQTestWampRouter::Counters MQTestWampRouter::GetCounters() const
{
    std::lock_guard lock(mImp->logLock);
    return mImp->counters;
}

// The condition is tested before the clock, so it runs at least once even with a limit of zero. It
// runs on the caller's thread, and a slow condition can overrun the limit.
bool MQTestWampRouter::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The order matters: members are destroyed in reverse, so the stream goes before the context and
// the io_context it was built on.
struct MQTestRawSocketClient::Imp {
    boost::asio::io_context io;
    boost::asio::ssl::context context{boost::asio::ssl::context::tls_client};
    std::unique_ptr<TlsStream> stream;
};

MQTestRawSocketClient::MQTestRawSocketClient(std::uint16_t port) : mImp(std::make_unique<Imp>())
{
    mImp->context.add_certificate_authority(boost::asio::buffer(MQTestWampRouter::Authority().certificatePem));
    mImp->context.set_verify_mode(boost::asio::ssl::verify_peer);
    // Created only now because an SSL object takes over the verify mode from its context when it
    // is made; later changes to the context would not reach it.
    mImp->stream = std::make_unique<TlsStream>(mImp->io, mImp->context);
    // Makes the handshake also check that the certificate names this IP address, not just that the
    // authority signed it. No host name is set, so the router logs an empty server name for this
    // client.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(mImp->stream->native_handle()), "127.0.0.1");
    // Connecting and the handshake throw on failure, so a constructed client is ready to send its
    // RawSocket handshake.
    mImp->stream->lowest_layer().connect(Tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    mImp->stream->lowest_layer().set_option(Tcp::no_delay(true));
    mImp->stream->handshake(boost::asio::ssl::stream_base::client);
}

MQTestRawSocketClient::~MQTestRawSocketClient()
{
    boost::system::error_code ignored;
    mImp->stream->lowest_layer().close(ignored);
}

void MQTestRawSocketClient::Send(const std::string& bytes) { boost::asio::write(*mImp->stream, boost::asio::buffer(bytes)); }

std::optional<std::string> MQTestRawSocketClient::Receive(std::size_t count, std::chrono::milliseconds limit)
{
    timeval timeout{};
    timeout.tv_sec = limit.count() / 1000;
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 µs.
    timeout.tv_usec = (limit.count() % 1000) * 1000;
    ::setsockopt(mImp->stream->lowest_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string bytes(count, '\0');
    boost::system::error_code error;
    // Reads until the buffer is full. If an error comes first, the bytes that had already arrived
    // are dropped with it, so ask for no more than the router is due to send.
    boost::asio::read(*mImp->stream, boost::asio::buffer(bytes), error);
    if (error)
        return std::nullopt;
    return bytes;
}

} // namespace mqtest
