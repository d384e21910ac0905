// Saving and opening a 480-page cloud project over TLS, against the test
// service on 127.0.0.1, each against its own parts done bare:
//   CommandSave     the save command a project's Save starts: the script
//                   written as a native document, sent as a new version,
//                   the reply taken on the main thread and the record stored.
//   BareSave        the same writing, then the same request bytes through a
//                   plain OpenSSL client and the reply read to its end.
//   CommandOpen     the download command with the opening completion: the
//                   reply read, the body checked, the copy replaced through a
//                   synced file, the record stored, the copy read into a new
//                   script document.
//   BareOpen        the same request through the plain client, the reply read
//                   to its end, and its body read into a new script document.
//   WriteCopy       the copy's synced replacement alone: what an open does
//                   that its bare parts do not.
//   Exchange        one exchange whose reply carries a 20 MB body (argument:
//                   MB) through the worker's socket.
//   BareExchange    the same request and reply through the plain client.
// Counters: bytes_sent (the body sent), content_length (what the request
// announced) and stored (what the service took) agree for a save; for an
// open and an exchange, body_read, content_length and written agree.
// The ratios are printed at the end, from the fastest repetition.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotifyMainThread.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "tests/support/MQQueuedNotifyFactory.h"
#include "tests/support/MQTestCorvelService.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using mqtest::TestCorvelService;

constexpr const char* kProject = "Bench.mqx";

// Workers queue their callbacks; the benchmark runs them as the main loop would.
using mqtest::QueuedNotifyFactory;

class StatusRecorder : public MQObserver {
public:
    void Notify(const MQNotification& notification) override { last = notification.GetParameter().str(); }
    std::string last;
};

class Platform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return kProject; }
};

// Everything the runs share: private folders, the service, the manager
// signed in, a 480-page script document and its native form.
struct World {
    World()
    {
        const std::filesystem::path home = std::filesystem::temp_directory_path() / ("mqcloudbench" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
        auto notify = std::make_unique<QueuedNotifyFactory>();
        queue = notify.get();
        MQNotifyMainThreadFactory::SetInstance(std::move(notify));
        MQCorvelSocketFactory::SetInstance(std::make_unique<MQCorvelBoostSocketFactory>());

        document = std::make_unique<MQSPDocument>(&platform);
        FillScreenplayScript(document->GetScript(), MakeScreenplayText(480));
        native = MQXMLDocumentFactory::Get().CreateForDocument(*document)->WriteToMemory();
        large.assign(std::size_t(20) << 20, 'x');

        service.AddUser("anna", "pw");
        service.SetHandler([this](const MQCorvelData& request) { return Answer(request); });
        const MQPreference preferences;
        preferences.SetString(MQString(kPrefCorvelHost), MQString("127.0.0.1"));
        preferences.SetString(MQString(kPrefCorvelPort), MQString(service.Port()));
        preferences.SetString(MQString(kPrefCorvelCAFile), MQString(service.AuthorityFile()));
        MQCorvelMgr::GetInstance().LoadSettings();
        MQCorvelMgr::GetInstance().SetCredentials("anna", "pw");
        CorvelProjectPrefs record{MQString(kProject)};
        record.SetFileID(MQString("5eed00000000abcd"));
        record.SetVersion(1);
        MQNotificationCenter::GetInstance().AddObserver(&status, MQString(MQCorvel::kCommandComplete));
    }

    MQCorvelData Answer(const MQCorvelData& request)
    {
        MQCorvelData reply;
        const std::string action = request.GetRawHeader(MQCorvel::kAction);
        reply.AddHeader(MQCorvel::kAction, MQCorvel::ResponseFor(action));
        if (action == MQCorvel::kSaveDocumentRequest) {
            stored = request.GetBody().size();
            announced = request.GetIntHeader(MQCorvel::kContentLength);
            reply.AddHeader(MQCorvel::kFilename, kProject);
            reply.AddHeader(MQCorvel::kFileVersion, 2);
            reply.AddHeader(MQCorvel::kDraftName, "");
            reply.AddHeader(MQCorvel::kFileSaveDate, "2027-03-05 14:07:09");
            reply.SetBody(MQCorvel::kYes);
        } else if (request.GetRawHeader(MQCorvel::kFileID) == "large") {
            reply.SetBody(large);
        } else {
            reply.AddHeader(MQCorvel::kFilename, kProject);
            reply.AddHeader(MQCorvel::kFileVersion, 2);
            reply.SetBody(native);
        }
        return reply;
    }

    MQCorvelData Request(const char* action, const std::string& fileID, std::string body) const
    {
        MQCorvelData request("anna", "pw", action, std::move(body));
        request.AddHeader(MQCorvel::kFileID, fileID);
        return request;
    }

    Platform platform;
    std::unique_ptr<MQSPDocument> document;
    std::string native;
    std::string large;
    TestCorvelService service;
    QueuedNotifyFactory* queue = nullptr;
    StatusRecorder status;
    std::size_t stored = 0;
    std::size_t announced = 0;
};

World& TheWorld()
{
    // Never destroyed: a long script taken apart at exit measures nothing.
    static World* world = new World;
    return *world;
}

// A plain OpenSSL client: connect, verify, write every byte, read to the end.
std::string BareExchange(const World& world, const std::string& wire)
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_load_verify_locations(context, world.service.AuthorityFile().c_str(), nullptr);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(world.service.Port())));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SSL* ssl = SSL_new(context);
        SSL_set_fd(ssl, fd);
        SSL_set1_host(ssl, "127.0.0.1");
        if (SSL_connect(ssl) == 1) {
            std::string_view rest = wire;
            while (!rest.empty()) {
                const int n = SSL_write(ssl, rest.data(), static_cast<int>(std::min<std::size_t>(rest.size(), 1 << 20)));
                if (n <= 0)
                    break;
                rest.remove_prefix(std::size_t(n));
            }
            char chunk[64 * 1024];
            for (int n; (n = SSL_read(ssl, chunk, sizeof chunk)) > 0;)
                reply.append(chunk, std::size_t(n));
        }
        SSL_free(ssl);
    }
    ::close(fd);
    SSL_CTX_free(context);
    ERR_clear_error();
    return reply;
}

std::string BodyOf(const std::string& reply)
{
    const std::size_t end = reply.find(MQCorvel::kHeaderEnd);
    return end == std::string::npos ? std::string() : reply.substr(end + MQCorvel::kHeaderEnd.size());
}

std::unique_ptr<MQSPDocument> ReadScript(std::unique_ptr<MQXMLDocument> reader, MQPlatformDocument& platform)
{
    auto script = std::make_unique<MQSPDocument>(&platform);
    if (reader)
        reader->ReadInto(*script);
    return script;
}

void SaveCounters(benchmark::State& state, const World& world, std::size_t sent)
{
    state.counters["bytes_sent"] = static_cast<double>(sent);
    state.counters["content_length"] = static_cast<double>(world.announced);
    state.counters["stored"] = static_cast<double>(world.stored);
    if (sent != world.announced || sent != world.stored)
        state.SkipWithError("the bytes sent are not the bytes stored");
}

void BM_CommandSave(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        MQCorvelSendSaveCommand::Start(world.document.get(), "", "");
        world.queue->RunNext();
        if (world.status.last != MQCorvel::kProjectSavedSuccessfully) {
            state.SkipWithError(("the save ended with " + world.status.last).c_str());
            break;
        }
    }
    SaveCounters(state, world, world.native.size());
}

void BM_BareSave(benchmark::State& state)
{
    World& world = TheWorld();
    std::size_t sent = 0;
    for (auto _ : state) {
        std::string text = MQXMLDocumentFactory::Get().CreateForDocument(*world.document)->WriteToMemory();
        sent = text.size();
        MQCorvelData request = world.Request(MQCorvel::kSaveDocumentRequest, "5eed00000000abcd", std::move(text));
        benchmark::DoNotOptimize(BareExchange(world, request.Serialize()));
    }
    SaveCounters(state, world, sent);
}

void OpenCounters(benchmark::State& state, std::size_t read, std::size_t announced, std::size_t written)
{
    state.counters["body_read"] = static_cast<double>(read);
    state.counters["content_length"] = static_cast<double>(announced);
    state.counters["written"] = static_cast<double>(written);
    if (read != announced || read != written)
        state.SkipWithError("the bytes read are not the bytes announced");
}

void BM_CommandOpen(benchmark::State& state)
{
    World& world = TheWorld();
    Platform platform;
    std::size_t read = 0;
    for (auto _ : state) {
        std::unique_ptr<MQSPDocument> opened;
        MQCorvelDownloadFileCommand::Start(
            "5eed00000000abcd", kProject,
            [&](const std::string& contents, const std::string&) {
                read = contents.size();
                opened = ReadScript(MQXMLDocumentFactory::Get().OpenFile(MQCorvel::CorvelCopySpec(kProject)), platform);
            },
            [] {});
        world.queue->RunNext();
        if (!opened || world.status.last != MQCorvel::kProjectDownloaded) {
            state.SkipWithError(("the open ended with " + world.status.last).c_str());
            break;
        }
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    OpenCounters(state, read, world.native.size(),
                 std::filesystem::file_size(MQCorvel::CorvelCopySpec(kProject).GetNativePath()));
}

void BM_BareOpen(benchmark::State& state)
{
    World& world = TheWorld();
    Platform platform;
    const std::string wire = world.Request(MQCorvel::kOpenFileRequest, "5eed00000000abcd", "").Serialize();
    std::size_t read = 0;
    for (auto _ : state) {
        const std::string body = BodyOf(BareExchange(world, wire));
        read = body.size();
        std::unique_ptr<MQSPDocument> opened = ReadScript(MQXMLDocumentFactory::Get().OpenString(body), platform);
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    OpenCounters(state, read, world.native.size(), read);
}

// The part of an open that its bare parts lack: the copy replaced through a
// synced sibling file.
void BM_WriteCopy(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
        MQCorvel::WriteCorvelCopy(kProject, world.native);
    state.counters["written"] = static_cast<double>(std::filesystem::file_size(MQCorvel::CorvelCopySpec(kProject).GetNativePath()));
}

void BM_Exchange(benchmark::State& state)
{
    World& world = TheWorld();
    const MQCorvelData request = world.Request(MQCorvel::kOpenFileRequest, "large", "");
    std::size_t read = 0;
    std::size_t announced = 0;
    for (auto _ : state) {
        RunCorvelExchange(
            MQCorvelMgr::GetInstance().GetTarget(), request,
            [&](MQCorvelSocket* socket) {
                read = socket ? socket->GetReply()->GetBody().size() : 0;
                announced = socket ? socket->GetReply()->GetIntHeader(MQCorvel::kContentLength) : 0;
            },
            MQCorvel::Timeouts{});
    }
    OpenCounters(state, read, announced, world.large.size());
}

void BM_BareExchange(benchmark::State& state)
{
    World& world = TheWorld();
    const std::string wire = world.Request(MQCorvel::kOpenFileRequest, "large", "").Serialize();
    std::size_t read = 0;
    for (auto _ : state)
        read = BodyOf(BareExchange(world, wire)).size();
    OpenCounters(state, read, world.large.size(), world.large.size());
}

double Fastest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_CommandSave)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BareSave)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CommandOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WriteCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Exchange)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BareExchange)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);

// The command over its bare parts, by CPU and wall time of the fastest run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "min")
                continue;
            std::string name = run.benchmark_name();
            if (aggregate)
                name = name.substr(0, name.rfind('_'));
            Keep& kept = mKept[name];
            if (!aggregate && kept.fromMin)
                continue;
            kept = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), aggregate};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ratio = [this](const char* command, const char* bare) {
            const auto a = mKept.find(command);
            const auto b = mKept.find(bare);
            if (a == mKept.end() || b == mKept.end() || b->second.real <= 0)
                return;
            std::printf("%s / %s: %.2f (wall), %.2f (cpu)\n", command, bare, a->second.real / b->second.real,
                        b->second.cpu > 0 ? a->second.cpu / b->second.cpu : 0.0);
        };
        ratio("BM_CommandSave/real_time", "BM_BareSave/real_time");
        ratio("BM_CommandOpen/real_time", "BM_BareOpen/real_time");
        ratio("BM_Exchange/real_time", "BM_BareExchange/real_time");
    }

private:
    struct Keep {
        double real = 0;
        double cpu = 0;
        bool fromMin = false;
    };
    std::map<std::string, Keep> mKept;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(nullptr);
    // The shared world, its service threads and its long script are left to
    // the system: taking them apart at exit measures nothing.
    std::_Exit(0);
}
