// Two copies of the program as processes of their own (collab_peer) through
// the test router on loopback, with the clocks the peers keep.
//
// KeystrokeToGuest: the holder types 2,000 keys at 20 a second, then a
// burst of 500 at once; a key's time runs from its key press on the holder
// to the end of its replay on the guest (one monotonic clock for both
// processes). Counters: p50 and p99 of the paced keys and of the burst (ms),
// keys sent and replayed, whether the burst arrived whole and both texts
// are equal, the mean replay on the guest beside the mean local keystroke
// on the holder (us).
//
// ScriptOnJoin/PAGES: a script of that many pages hosted; from the host's
// Allow to the script installed and laid out on the guest, beside this
// process tree's local open and layout of the same bytes. Counters: join
// and local times (ms), their ratio, the share of the wire (the served
// packet's way less the parse the local open also pays), the XML's size.
#include "Desktop/Collaboration/tests/CollabPeerProcess.h"
#include "tests/support/MQTempFolder.h"
#include "tests/support/MQTestWampRouter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

using collabpeer::PeerProcess;
using mqtest::MQTestWampRouter;

std::vector<std::int64_t> Numbers(const std::string& line, std::size_t skip)
{
    std::istringstream in(line);
    std::string word;
    for (std::size_t i = 0; i < skip; ++i)
        in >> word;
    std::vector<std::int64_t> values;
    std::int64_t value = 0;
    while (in >> value)
        values.push_back(value);
    return values;
}

// The number after `index` words of an answer line.
std::int64_t Field(const std::string& line, std::size_t index)
{
    std::istringstream in(line);
    std::string word;
    for (std::size_t i = 0; i < index; ++i)
        in >> word;
    std::int64_t value = 0;
    in >> value;
    return value;
}

double PercentileMs(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

struct Session {
    Session()
    {
        MQTestWampRouter::Options options;
        options.lifetime = std::chrono::minutes(30);
        router = std::make_unique<MQTestWampRouter>(options);
        const auto authority = folder.Write("ca.pem", MQTestWampRouter::Authority().certificatePem);
        host = std::make_unique<PeerProcess>(router->Port(), authority, "Quinn", folder.Path() / "Quinn");
        guest = std::make_unique<PeerProcess>(router->Port(), authority, "Anna", folder.Path() / "Anna");
    }
    bool Join(const std::string& share)
    {
        const std::string room = host->Ask(share, 300000);
        if (room.rfind("room ", 0) != 0)
            return false;
        hosted = room;
        std::istringstream words(room);
        std::string word;
        std::string id;
        words >> word >> id;
        return guest->Ask("join " + id, 300000) == "joined Anna";
    }

    MQTempFolder folder;
    std::unique_ptr<MQTestWampRouter> router;
    std::unique_ptr<PeerProcess> host;
    std::unique_ptr<PeerProcess> guest;
    std::string hosted;
};

// The keys of one run: pressed on the holder, replayed on the guest.
void Latencies(Session& session, int count, double rate, std::vector<double>& ms, double& localUs,
               double& replayUs, std::int64_t& replayed)
{
    session.guest->Send("arrivals " + std::to_string(count));
    const std::string sent = session.host->Ask("keys " + std::to_string(count) + " " + std::to_string(rate), 600000);
    const std::string arrived = session.guest->ReadLine(600000);
    const std::vector<std::int64_t> pressed = Numbers(sent, 2);
    const std::vector<std::int64_t> replays = Numbers(arrived, 3);
    localUs = double(Field(sent, 1)) / 1000.0;
    replayUs = double(Field(arrived, 1)) / 1000.0;
    replayed = Field(arrived, 2);
    ms.clear();
    for (std::size_t i = 0; i < std::min(pressed.size(), replays.size()); ++i)
        ms.push_back(double(replays[i] - pressed[i]) / 1e6);
}

void BM_KeystrokeToGuest(benchmark::State& state)
{
    for (auto _ : state) {
        Session session;
        if (!session.Join("host INT. HOUSE - DAY")) {
            state.SkipWithError("no session");
            return;
        }
        session.host->Ask("enter");
        std::vector<double> paced;
        std::vector<double> burst;
        double localUs = 0;
        double replayUs = 0;
        double burstLocalUs = 0;
        double burstReplayUs = 0;
        std::int64_t pacedReplayed = 0;
        std::int64_t burstReplayed = 0;
        Latencies(session, 2000, 20, paced, localUs, replayUs, pacedReplayed);
        Latencies(session, 500, 0, burst, burstLocalUs, burstReplayUs, burstReplayed);
        const std::string hostText = session.host->Ask("text");
        const bool equal = session.guest->AskUntil("text", hostText, 30000);
        if (!equal) {
            const std::string guestText = session.guest->Ask("text");
            std::size_t at = 0;
            while (at < hostText.size() && at < guestText.size() && hostText[at] == guestText[at])
                ++at;
            std::cerr << "texts part at " << at << " of " << hostText.size() << "/" << guestText.size() << ": host \""
                      << hostText.substr(at > 20 ? at - 20 : 0, 60) << "\" guest \""
                      << guestText.substr(at > 20 ? at - 20 : 0, 60) << "\"\n";
        }
        state.counters["p50_ms"] = PercentileMs(paced, 0.50);
        state.counters["p99_ms"] = PercentileMs(paced, 0.99);
        state.counters["burst_p50_ms"] = PercentileMs(burst, 0.50);
        state.counters["burst_p99_ms"] = PercentileMs(burst, 0.99);
        state.counters["keys_sent"] = double(paced.size() + burst.size());
        state.counters["keys_replayed"] = double(pacedReplayed + burstReplayed);
        state.counters["burst_whole"] = burstReplayed == 500 ? 1 : 0;
        state.counters["texts_equal"] = equal ? 1 : 0;
        state.counters["local_key_us"] = localUs;
        state.counters["replay_us"] = replayUs;
        state.counters["replay_vs_local"] = localUs > 0 ? replayUs / localUs : 0;
        session.host->Ask("quit");
        session.guest->Ask("quit");
    }
}
BENCHMARK(BM_KeystrokeToGuest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ScriptOnJoin(benchmark::State& state)
{
    const int pages = int(state.range(0));
    for (auto _ : state) {
        Session session;
        if (!session.Join("generate " + std::to_string(pages))) {
            state.SkipWithError("no session");
            return;
        }
        const std::vector<std::int64_t> local = Numbers(session.host->Ask("localopen", 300000), 1);
        const std::string hostTiming = session.host->Ask("timing");
        const std::string guestTiming = session.guest->Ask("timing");
        // "timing allowed A shared S loaded L installed I"
        const std::int64_t allowed = Field(hostTiming, 2);
        const std::int64_t shared = Field(hostTiming, 4);
        const std::int64_t loaded = Field(guestTiming, 6);
        const std::int64_t installed = Field(guestTiming, 8);
        const double joinMs = double(installed - allowed) / 1e6;
        const double localMs = local.empty() ? 0 : double(local[0]) / 1e6;
        const double parseMs = local.size() > 1 ? double(local[1]) / 1e6 : 0;
        const double wireMs = std::max(0.0, double(loaded - shared) / 1e6 - parseMs);
        // "room ID pages P bytes B"
        state.counters["pages"] = double(Field(session.hosted, 3));
        state.counters["xml_bytes"] = double(Field(session.hosted, 5));
        state.counters["join_ms"] = joinMs;
        state.counters["local_open_ms"] = localMs;
        state.counters["join_vs_local"] = localMs > 0 ? joinMs / localMs : 0;
        state.counters["wire_share"] = joinMs > 0 ? wireMs / joinMs : 0;
        state.counters["xml_equal"] = session.guest->Ask("xml") == session.host->Ask("xml") ? 1 : 0;
        session.host->Ask("quit");
        session.guest->Ask("quit");
    }
}
BENCHMARK(BM_ScriptOnJoin)->Arg(120)->Arg(480)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
