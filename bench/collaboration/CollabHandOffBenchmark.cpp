// The hand-off of received packets to the main thread: 10,000 "chat"
// packets queued by the client's thread and drained on the main thread,
// beside the same handler calls made directly on the main thread. The
// handler reads each chat line and appends it to a transcript, as the chat
// window does. Counters: packets queued and drained, the deepest drain.
#include "Common/Collaboration/MQCollabController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <thread>

namespace {

// Both benchmarks handle this many packets an iteration, and HandOff also ends its wait on this
// number, so it must stay equal to what ChatLines returns.
constexpr int kPackets = 10000;

// A connected client that sends nowhere.
class QuietClient : public MQCollabClientBase {
public:
    using MQCollabClientBase::MQCollabClientBase;
    void SendPacket(const MQCollabPacket&) override {}
    bool Connect(const MQNetworkIPAddress&, StatusHandler) override { return true; }
    bool IsConnected() const override { return true; }
    void Disconnect() override {}
    void SetRoomID(const std::string&) override {}
    std::string GetRoomID() const override { return {}; }
    std::uint64_t GetSessionID() const override { return 1; }
    void ListenForHostBroadcast() override {}
    void ListenForControlBroadcast() override {}
    bool IsHostExpired() const override { return false; }
    bool IsControlExpired() const override { return false; }
    std::unique_ptr<boost::asio::steady_timer> CreateTimer() override { return nullptr; }
};

std::vector<MQCollabPacket> ChatLines()
{
    std::vector<MQCollabPacket> packets;
    for (int i = 0; i < kPackets; ++i) {
        MQCollabPacket packet(MQCollabKind::kChat, MQCollabDestination::kOthers);
        // The name goes in before the line, and Transcript::Show must unpack them in that same
        // order. The remainder gives four names in turn: packet 5 comes from "Writer1".
        MQNetworkPacket::PackPayload(packet, std::string("Writer") + std::to_string(i % 4),
                                     "Line " + std::to_string(i) + ": shall we cut the bar scene to one page?");
        packets.push_back(std::move(packet));
    }
    return packets;
}

// The count of lines doubles as HandOff's sign that an iteration is done, so Show must raise it
// once for each packet.
struct Transcript {
    std::string text;
    std::int64_t lines = 0;
    bool Show(const MQCollabPacket& packet)
    {
        std::string name;
        std::string line;
        MQNetworkPacket::UnpackPayload(packet, name, line);
        text += name;
        text += ": ";
        text += line;
        text += '\n';
        ++lines;
        return true;
    }
};

void Direct(benchmark::State& state)
{
    const std::vector<MQCollabPacket> packets = ChatLines();
    std::int64_t handled = 0;
    for (auto _ : state) {
        Transcript transcript;
        for (const MQCollabPacket& packet : packets)
            transcript.Show(packet);
        handled += transcript.lines;
        benchmark::DoNotOptimize(transcript.text.data());
    }
    // The sum is divided by the iterations: 3 iterations handle 30,000 packets and report 10,000.
    state.counters["handled"] = benchmark::Counter(double(handled) / double(state.iterations()));
}

void HandOff(benchmark::State& state)
{
    const std::vector<MQCollabPacket> packets = ChatLines();
    auto controller = std::make_shared<MQCollabController>(
        MQCollabTimings{}, [](MQCollabPacketHandler* handler) { return std::make_shared<QuietClient>(handler); });
    controller->SetState(MQCollabSessionState::Running);
    std::int64_t queued = 0;
    std::int64_t drained = 0;
    for (auto _ : state) {
        Transcript transcript;
        // The processor holds a reference to this iteration's transcript, so it is replaced before
        // the network thread starts, and no packet may be processed after that transcript is gone.
        controller->SetPacketProcessor([&transcript](const MQCollabPacket& packet) { return transcript.Show(packet); });
        // The thread starts and is joined inside the timed loop, so its cost is part of each
        // hand-off. It borrows the packets and the controller by reference.
        std::thread network([&] {
            for (const MQCollabPacket& packet : packets)
                controller->HandleIncomingPacket(packet);
        });
        // The main thread sleeps until a drain task arrives, as in the program.
        while (transcript.lines < kPackets)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A std::thread destroyed while still joinable ends the process, so the join must come
        // before the end of the iteration, even though every line has been shown by now.
        network.join();
        queued += kPackets;
        drained += transcript.lines;
        benchmark::DoNotOptimize(transcript.text.data());
    }
    // Checked after the timed loop, so it costs the measurement nothing. A depth of 1 is a plain
    // drain; 2 would mean that one drain ran inside another.
    if (queued != drained || controller->GetQueuedPacketCount() != 0 || controller->GetDrainDepth() > 1)
        state.SkipWithError("packets were lost, left or drained in a nested drain");
    state.counters["queued"] = benchmark::Counter(double(queued) / double(state.iterations()));
    state.counters["drained"] = benchmark::Counter(double(drained) / double(state.iterations()));
    state.counters["drain_depth"] = double(controller->GetDrainDepth());
    controller->SetState(MQCollabSessionState::Ended);
}

BENCHMARK(Direct)->Unit(benchmark::kMillisecond);
// Without UseRealTime the library picks the number of iterations by the main thread's CPU time.
// Time spent asleep in the event loop, and the network thread's own work, show only in the wall
// time.
BENCHMARK(HandOff)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // HandOff's event loop needs the application object, so it is made before any benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
