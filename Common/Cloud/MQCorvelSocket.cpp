/*
 * Carries out requests to the service as blocking exchanges, each on its own thread. StartRequest
 * starts a thread for RunCorvelExchange, which opens a socket, lets the request write itself and
 * the reply read itself through it, and hands the socket to the completion. The asynchronous Asio
 * operations are made blocking by running the socket's own I/O context up to a deadline. A failed
 * or late step closes the connection, after which reads and writes move no more bytes.
 */
#include "Common/Cloud/MQCorvelSocket.h"

#include "Common/Cloud/MQCorvelBoostSocket.h"
#include "Common/Foundation/MQTlsClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace net = boost::asio;
using tcp = net::ip::tcp;
using boost::system::error_code;

namespace {

// The whole file becomes one entry. A file that cannot be opened gives the same empty list as an
// empty file name.
std::vector<std::string> ReadAuthorities(const std::string& caFile)
{
    if (caFile.empty())
        return {};
    std::ifstream in(caFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return {};
    return {text.str()};
}

net::ssl::context MakeContext(const std::string& caFile)
{
    net::ssl::context context(net::ssl::context::tls_client);
    MQTlsClient::Configure(context, ReadAuthorities(caFile));
    return context;
}

} // namespace

MQCorvelSocket::~MQCorvelSocket() = default;

// Built on Read, so a class whose Read calls ReadAppend, as MQCorvelBoostSocket's does, must
// override this too, or the two would call each other without end.
std::size_t MQCorvelSocket::ReadAppend(std::string& buffer, std::size_t count)
{
    const std::string more = Read(std::int64_t(count));
    buffer += more;
    return more.size();
}

MQCorvelSocketFactory::~MQCorvelSocketFactory() = default;

// The stream's TLS state copies the context's settings when it is made, so
// the context is complete before.
MQCorvelBoostSocket::MQCorvelBoostSocket(const MQCorvel::Timeouts& timeouts, const std::string& caFile)
    : mTimeouts(timeouts), mContext(MakeContext(caFile)), mStream(mIo, mContext)
{
}

MQCorvelBoostSocket::~MQCorvelBoostSocket() { Close(); }

bool MQCorvelBoostSocket::IsOpen() const { return mOpen && mStream.lowest_layer().is_open(); }

void MQCorvelBoostSocket::Close()
{
    mOpen = false;
    error_code ignored;
    // This overload reports errors instead of throwing, so a second Close, or one from the
    // destructor, raises nothing.
    mStream.lowest_layer().close(ignored);
}

// Runs one asynchronous step; past the deadline the connection is closed,
// which ends the step with an error.
template <class Start>
error_code MQCorvelBoostSocket::Run(Start start, Clock::time_point deadline)
{
    error_code result = net::error::would_block;
    bool done = false;
    // An I/O context that has run out of work stays stopped; without the restart the run below
    // would return at once.
    mIo.restart();
    start([&](const error_code& ec) {
        result = ec;
        done = true;
    });
    mIo.run_until(deadline);
    if (!done) {
        Close();
        // The handler refers to result and done in this frame, so it must have run before the
        // method returns. Its own error is then replaced by timed_out, which Open looks for.
        mIo.restart();
        mIo.run();
        result = net::error::timed_out;
    }
    return result;
}

MQCorvelBoostSocket::Clock::time_point MQCorvelBoostSocket::NextDeadline() const
{
    // With the default bounds, a read begun 290 s after the connection was made gets 10 s, not the
    // idle 30 s.
    return std::min(Clock::now() + mTimeouts.idle, mTotalDeadline);
}

MQCorvelBoostSocket::OpenResult MQCorvelBoostSocket::Open(const MQCorvel::Target& target)
{
    // The three steps share this deadline: with 5 s, a resolve of 2 s and a connect of 1 s leave 2
    // s for the handshake.
    const Clock::time_point deadline = Clock::now() + mTimeouts.connect;
    tcp::resolver resolver(mIo);
    tcp::resolver::results_type endpoints;
    const error_code resolved = Run(
        [&](auto done) {
            resolver.async_resolve(target.host, target.port,
                                   [&, done](const error_code& ec, tcp::resolver::results_type results) {
                                       endpoints = std::move(results);
                                       done(ec);
                                   });
        },
        deadline);
    if (resolved == net::error::timed_out)
        resolver.cancel();
    if (resolved || endpoints.empty())
        return OpenResult::kUnresolved;

    // Only the first address is tried.
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    mOpen = true;
    error_code ec = Run([&](auto done) { mStream.lowest_layer().async_connect(endpoint, done); }, deadline);
    if (!ec) {
        MQTlsClient::ExpectPeer(mStream.native_handle(), target.host);
        ec = Run([&](auto done) { mStream.async_handshake(net::ssl::stream_base::client, done); }, deadline);
    }
    if (ec) {
        Close();
        FailConnection();
        return OpenResult::kFailed;
    }
    // The total bound starts only here, and NextDeadline and ReadFill depend on it, so reads and
    // writes must follow a successful Open.
    mTotalDeadline = Clock::now() + mTimeouts.total;
    return OpenResult::kOpen;
}

// Builds a reply locally, so that a completion can learn of the failure from the reply as well as
// from the status.
void MQCorvelBoostSocket::FailConnection()
{
    mStatus = -1;
    mReply = MQCorvelData();
    mReply.AddHeader(MQCorvel::kAction, MQCorvel::kCannotConnect);
}

void MQCorvelBoostSocket::Exchange(const MQCorvelData& request)
{
    // Tells only that the connection was made; it stays 1 even when sending or reading then breaks
    // off.
    mStatus = 1;
    if (!IsOpen())
        return;
    request.SendTo(*this);
    mReply.ReadFrom(*this, mTimeouts.limits);
}

std::size_t MQCorvelBoostSocket::Write(std::string_view bytes)
{
    if (!IsOpen())
        return 0;
    std::size_t written = 0;
    const error_code ec = Run(
        [&](auto done) {
            net::async_write(mStream, net::buffer(bytes.data(), bytes.size()),
                             [&, done](const error_code& e, std::size_t n) {
                                 written = n;
                                 done(e);
                             });
        },
        NextDeadline());
    if (ec)
        Close();
    return written;
}

std::size_t MQCorvelBoostSocket::ReadSome(char* data, std::size_t size)
{
    if (!IsOpen())
        return 0;
    std::size_t got = 0;
    ++mReads;
    const error_code ec = Run(
        [&](auto done) {
            mStream.async_read_some(net::buffer(data, size), [&, done](const error_code& e, std::size_t n) {
                got = n;
                done(e);
            });
        },
        NextDeadline());
    // The peer's close, a stall or a failure: nothing more will come.
    if (ec)
        Close();
    return got;
}

std::string MQCorvelBoostSocket::ReadUntil(std::string_view delimiter, std::size_t limit)
{
    constexpr std::size_t kChunk = 64 * 1024;
    std::string received;
    std::size_t searched = 0;
    // The limit is checked before each read, so the result can pass it by up to a chunk less one
    // byte: with a limit of 100000, 99999 bytes still allow a read of 65536.
    while (received.size() < limit) {
        const std::size_t before = received.size();
        received.resize(before + kChunk);
        const std::size_t got = ReadSome(received.data() + before, kChunk);
        received.resize(before + got);
        if (got == 0)
            break;
        if (received.find(delimiter, searched) != std::string::npos)
            break;
        // A delimiter may be split between two reads, so the next search backs up by its length
        // less one: with a delimiter of 4 bytes and 10 received, it starts at 7.
        searched = received.size() >= delimiter.size() ? received.size() - delimiter.size() + 1 : 0;
    }
    return received;
}

std::string MQCorvelBoostSocket::Read(std::int64_t count)
{
    std::string bytes;
    // The test keeps a negative count from becoming a huge size in the cast.
    if (count > 0)
        ReadAppend(bytes, std::size_t(count));
    return bytes;
}

std::size_t MQCorvelBoostSocket::ReadAppend(std::string& buffer, std::size_t count)
{
    // The buffer takes the announced size once and is filled in place.
    const std::size_t start = buffer.size();
    // Resizing may move the buffer, so its old end is kept as an offset. If 400 of 1000 bytes
    // arrive behind 100 existing ones, the length goes from 100 to 1100 and back to 500.
    buffer.resize(start + count);
    const std::size_t have = ReadFill(buffer.data() + start, count);
    buffer.resize(start + have);
    return have;
}

std::size_t MQCorvelBoostSocket::ReadFill(char* data, std::size_t size)
{
    if (!IsOpen() || size == 0)
        return 0;
    // One run for the whole span, so a long body costs no run per record.
    // The idle bound is checked against the last progress by one watch timer
    // rather than a timer per read.
    Clock::time_point last = Clock::now();
    bool finished = false;
    bool stalled = false;
    std::size_t got = 0;
    error_code result;
    net::steady_timer watch(mIo);
    // Wakes at the due time set earlier and works it out anew: with an idle bound of 30 s and the
    // last bytes at 20 s, the check at 30 s finds 50 s due and waits on. finished is tested as
    // well because a wait that had already expired reports no error despite the cancel.
    std::function<void(const error_code&)> check = [&](const error_code& e) {
        if (e || finished)
            return;
        const Clock::time_point due = std::min(last + mTimeouts.idle, mTotalDeadline);
        if (Clock::now() >= due) {
            stalled = true;
            // Closing ends the pending read with an error, so its handler runs and the run below
            // can return.
            Close();
            return;
        }
        watch.expires_at(due);
        watch.async_wait(check);
    };
    mIo.restart();
    watch.expires_at(std::min(last + mTimeouts.idle, mTotalDeadline));
    watch.async_wait(check);
    net::async_read(
        mStream, net::buffer(data, size),
        [&](const error_code& e, std::size_t) -> std::size_t {
            if (e)
                return 0;
            last = Clock::now();
            ++mReads;
            // Caps the next read at 1 MiB. Asio asks before each read, which is why progress is
            // noted here; returning 0 ends the operation.
            return std::size_t(1) << 20;
        },
        [&](const error_code& e, std::size_t n) {
            got = n;
            result = e;
            finished = true;
            // Otherwise the run would last until the pending wait expired.
            watch.cancel();
        });
    mIo.run();
    if (result || stalled)
        Close();
    return got;
}

void RunCorvelExchange(const MQCorvel::Target& target, const MQCorvelData& request,
                       const MQCorvelSocketFactory::Completion& completion, const MQCorvel::Timeouts& timeouts)
{
    MQCorvelBoostSocket socket(timeouts, target.caFile);
    switch (socket.Open(target)) {
    case MQCorvelBoostSocket::OpenResult::kUnresolved:
        completion(nullptr);
        return;
    case MQCorvelBoostSocket::OpenResult::kFailed:
        // FailConnection has already set status and reply, so the socket goes to the completion as
        // it is.
        break;
    case MQCorvelBoostSocket::OpenResult::kOpen:
        socket.Exchange(request);
        break;
    }
    completion(&socket);
}

MQCorvelBoostSocketFactory::MQCorvelBoostSocketFactory(MQCorvel::Timeouts timeouts) : mTimeouts(timeouts) {}

MQCorvelBoostSocketFactory::~MQCorvelBoostSocketFactory() { WaitForWorkers(); }

// The caller must hold mMutex. A worker sets done as its last step, so these joins hardly wait;
// one still inside its completion is left alone, which lets a completion call StartRequest without
// joining its own thread.
void MQCorvelBoostSocketFactory::JoinFinished()
{
    auto finished = std::partition(mWorkers.begin(), mWorkers.end(), [](const Worker& w) { return !w.done->load(); });
    for (auto it = finished; it != mWorkers.end(); ++it)
        it->thread.join();
    mWorkers.erase(finished, mWorkers.end());
}

void MQCorvelBoostSocketFactory::StartRequest(const MQCorvel::Target& target, MQCorvelData request,
                                              Completion completion)
{
    std::lock_guard<std::mutex> lock(mMutex);
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([target, request = std::move(request), completion = std::move(completion),
                        timeouts = mTimeouts, done] {
        // No exception leaves the worker: an exchange that throws is one
        // that could not be made.
        try {
            RunCorvelExchange(target, request, completion, timeouts);
        } catch (...) {
            MQCorvelBoostSocket failed(timeouts, {});
            failed.FailConnection();
            completion(&failed);
        }
        done->store(true);
    });
    mWorkers.push_back({std::move(thread), std::move(done)});
}

void MQCorvelBoostSocketFactory::WaitForWorkers()
{
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The lock is released before joining, since a completion that calls StartRequest needs
        // the mutex and would otherwise block the very worker being waited for. Exchanges started
        // meanwhile are not waited for. Called from a completion, this would make a thread join
        // itself.
        workers.swap(mWorkers);
    }
    for (Worker& worker : workers)
        worker.thread.join();
}
