// The bare round trip of collaboration packets through the router on
// loopback: one client publishes to everyone, itself included, and waits
// for each packet to come back before sending the next. Measured for chat
// lines and for 2 MB scripts, beside a raw TLS echo of a frame of the same
// size through the same router process (its RawSocket ping and pong).
#include "Common/Collaboration/MQCollabClient.h"
#include "tests/support/MQTestWampRouter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
using mqtest::MQTestWampRouter;

// Counts the echoes as they come in and wakes the benchmark thread, which sleeps in WaitFor. The
// lock covers the counts and the expected index together, so a woken waiter sees the bytes and
// order of the packet it waited for.
class EchoHandler : public MQCollabPacketHandler {
public:
    void ReceivedPacket(const MQCollabPacket&) override {}
    bool HandleIncomingPacket(const MQCollabPacket& packet) override
    {
        std::lock_guard lock(mLock);
        // Names are "p" and a running number, as RoundTrips builds them; "p17" gives 17. A name
        // with no digits after its first character would make stoul throw.
        const std::uint32_t index = std::uint32_t(std::stoul(packet.GetName().substr(1)));
        if (index != mExpected)
            ++mReordered;
        // The expectation follows the packet that came, not the one that was missed, so one swap
        // counts more than once: 0, 2, 1, 3 adds three, for the 2, the 1 and the 3.
        mExpected = index + 1;
        ++mReceived;
        mBytes += packet.GetPayload().size();
        mArrived.notify_all();
        return true;
    }
    // The count is the total since the handler was made, not the number still to come. The
    // predicate is tested before sleeping, so an echo that arrived ahead of this call is not
    // missed. False means that 30 seconds passed first.
    bool WaitFor(std::uint64_t count)
    {
        std::unique_lock lock(mLock);
        return mArrived.wait_for(lock, std::chrono::seconds(30), [&] { return mReceived >= count; });
    }
    // These three take no lock. RoundTrips reads them after its last WaitFor, when no echo is
    // outstanding.
    std::uint64_t Received() const { return mReceived; }
    std::uint64_t Bytes() const { return mBytes; }
    std::uint64_t Reordered() const { return mReordered; }

private:
    std::mutex mLock;
    std::condition_variable mArrived;
    std::uint32_t mExpected = 0;
    std::uint64_t mReceived = 0;
    std::uint64_t mBytes = 0;
    std::uint64_t mReordered = 0;
};

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

// The order of the members matters: the client is built after the router, the handler and the
// certificate text it depends on, and is destroyed before them.
struct Session {
    MQTestWampRouter router;
    EchoHandler handler;
    std::string pem = MQTestWampRouter::Authority().certificatePem;
    MQCollabClient client{&handler};
    std::atomic<bool> joined{false};

    Session()
    {
        // The record is built from a pointer into pem and its length. As a member declared before
        // the client, pem keeps those bytes in place for as long as the client lives.
        auto record = std::make_unique<MQCollabCertificate>(MQCollabCertificate{pem.data(), std::uint32_t(pem.size())});
        const MQNetworkIPAddress address(record, "127.0.0.1", router.Port());
        client.Connect(address, [this](mq::io_service::MQPubSubStatus& status) {
            if (status == mq::io_service::kPubSubSubscribed)
                joined = true;
        });
        // The result of the wait is not kept here; RoundTrips looks at joined itself and skips the
        // run when it is still false.
        MQTestWampRouter::WaitUntil([this] { return joined.load(); });
    }
    // Runs before any member is destroyed, so the handler and the joined flag still exist while
    // the client disconnects.
    ~Session() { client.Disconnect(); }
};

// Sends `count` packets of `bytes` payload one after another; each waits
// for its own echo.
void RoundTrips(benchmark::State& state, std::size_t count, std::size_t bytes, bool compareRaw)
{
    Session session;
    if (!session.joined) {
        state.SkipWithError("no session");
        return;
    }
    const std::string payload(bytes, 's');
    std::vector<double> latencies;
    // Never reset between iterations, because the handler's expected index and its total run on
    // for the whole session.
    std::uint64_t sent = 0;
    std::uint64_t sentBytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = Clock::now();
            // The name takes the number before it is raised: the first packet is "p0", and the
            // wait below is then for a total of 1. Building the packet from the payload is inside
            // the timed part.
            session.client.SendPacket(MQCollabPacket("p" + std::to_string(sent), payload, 1));
            ++sent;
            sentBytes += payload.size();
            if (!session.handler.WaitFor(sent)) {
                state.SkipWithError("a packet did not come back");
                return;
            }
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            latencies.push_back(took);
            seconds += took;
        }
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.50) * 1000;
    state.counters["p99_ms"] = Percentile(latencies, 0.99) * 1000;
    // Payload bytes are counted once, though each travels to the router and back, and a MB is
    // 1,000,000 bytes. Twenty scripts make 41,943,040 bytes; in 2 seconds that is about 21 MB a
    // second.
    state.counters["MB_per_s"] = double(sentBytes) / seconds / 1e6;
    state.counters["packets_sent"] = double(sent);
    state.counters["packets_received"] = double(session.handler.Received());
    state.counters["bytes_sent"] = double(sentBytes);
    state.counters["bytes_received"] = double(session.handler.Bytes());
    state.counters["reordered"] = double(session.handler.Reordered());
    // Read before the raw echo starts, so the pings below cannot add to these frame counts.
    const auto counters = session.router.GetCounters();
    state.counters["router_frames_in"] = double(counters.framesReceived);
    state.counters["router_frames_out"] = double(counters.framesSent);

    if (compareRaw) {
        // The same frame size as a published packet, echoed as RawSocket
        // ping and pong by the router process.
        const std::size_t frame = bytes + 128;
        std::string ping(4, '\0');
        ping[0] = 1;
        // The length goes in three bytes, highest first. For a 2 MB script the frame is 2,097,280
        // bytes, 0x200080, written as 20 00 80. Three bytes hold at most 16,777,215, which bounds
        // the payload size this comparison can take.
        ping[1] = char((frame >> 16) & 0xFF);
        ping[2] = char((frame >> 8) & 0xFF);
        ping[3] = char(frame & 0xFF);
        ping += std::string(frame, 'r');
        mqtest::MQTestRawSocketClient raw(session.router.Port());
        // The explicit length of 4 is needed because the string holds zero bytes, where a plain C
        // string would end. The four-byte answer is read off next, so that it is not taken for the
        // start of the first pong.
        raw.Send(std::string("\x7F\xF2\x00\x00", 4));
        raw.Receive(4);
        std::vector<double> echoes;
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = Clock::now();
            raw.Send(ping);
            // A pong carries the ping's payload behind a header of the same four bytes, so the
            // whole answer is as long as what was sent.
            if (!raw.Receive(ping.size(), std::chrono::seconds(30))) {
                state.SkipWithError("no pong");
                return;
            }
            echoes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.counters["raw_echo_p50_ms"] = Percentile(echoes, 0.50) * 1000;
        state.counters["ratio_to_raw"] = Percentile(latencies, 0.50) / Percentile(echoes, 0.50);
    }
}

void BM_ChatRoundTrip(benchmark::State& state) { RoundTrips(state, 1000, 40, false); }
void BM_ScriptRoundTrip(benchmark::State& state) { RoundTrips(state, 20, 2 * 1024 * 1024, true); }

// One iteration already holds all 1,000 round trips, and the percentiles come from those, not from
// repeated iterations.
BENCHMARK(BM_ChatRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScriptRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
