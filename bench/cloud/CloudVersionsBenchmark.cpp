// Comparing two versions of a 120-page project and filling the version
// history with 500 versions, against the test service on 127.0.0.1:
//   CompareVersions   the history window's Compare: both downloads sent at
//                     once, each version read as it arrives, the comparison
//                     run and written for the new window.
//   DownloadLonger    one download of the longer version alone, through the
//                     same command.
//   CompareAlone      reading both versions and the comparison, with no
//                     network: what Compare adds to its downloads.
//   HistoryFill       a 500-line version list read and shown: the window
//                     builds one row of four cells a version.
//   ListParse         the same list read alone.
// The service answers each request after 150 ms, as a distant one would.
// Counters: most_at_once (connections the service served together; 2 when
// the downloads overlap), versions (rows shown). The ratios are printed at
// the end, from the fastest repetition:
//   CompareVersions / (DownloadLonger + CompareAlone), HistoryFill / ListParse
// (also by CPU time, which the machine's load does not stretch).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Cloud/MQCorvelCompareVersions.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Cloud/MQCorvelVersionHistoryDialog.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotifyMainThread.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "tests/support/MQQueuedNotifyFactory.h"
#include "tests/support/MQTestCorvelService.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using mqtest::TestCorvelService;
using namespace std::chrono_literals;

using QueuedMain = mqtest::QueuedNotifyFactory;

// Keeps the comparison's text where a window would open.
class BenchApp : public MQApp {
public:
    BenchApp() { RegisterInstance(); }
    MQString GetDefaultFontName() override { return "Courier Marrowquill"; }
    MQString GetVersion() override { return "10.0.0"; }
    bool PlatformTitlesUndoItems() override { return false; }
    uint32_t GetFileSignature() override { return 0xC5C5C5C5; }
    uint32_t GetOldFileSignature() override { return 0xC5999999; }
    bool IsCommandDisabled(int32_t) override { return false; }
    MQDocument* GetActiveDocument() override { return nullptr; }
    std::shared_ptr<MQDocument> GetActiveDocumentHolder() override { return {}; }
    bool OpenExistingDocument(const MQFileSpec&) override { return false; }
    MQPlatformDocument* OpenDocumentFromXML(const std::string& text) override
    {
        opened = text.size();
        ++openings;
        return &platform;
    }
    MQNullPlatformDocument platform;
    std::size_t opened = 0;
    int openings = 0;
};

// The history window's work without a screen: the rows it builds, as the
// desktop window does.
class RowsWindow : public MQCorvelVersionHistoryDialog {
public:
    void Show(const std::string& project) override { SetProject(project); }
    void SetTitle(const std::string&) override {}
    void SetVersions(const MQCorvelVersionList& versions) override
    {
        rows = MQCorvel::VersionRows(versions);
        KeepVersions(versions);
    }
    std::int32_t GetSelectedCount() const override { return 0; }
    void EnableViewReadOnly(bool) override {}
    void EnableVersionList(bool) override {}
    void EnableMakeCurrent(bool) override {}
    void EnableEditComment(bool) override {}
    void EnableCompare(bool) override {}
    std::vector<MQCorvel::CorvelTableRow> rows;
};

struct World {
    World()
    {
        const std::filesystem::path home =
            std::filesystem::temp_directory_path() / ("mqversionsbench" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
        auto notify = std::make_unique<QueuedMain>();
        queue = notify.get();
        MQNotifyMainThreadFactory::SetInstance(std::move(notify));
        MQCorvelSocketFactory::SetInstance(std::make_unique<MQCorvelBoostSocketFactory>());

        // Version 2 is version 1 with every twentieth paragraph rewritten.
        // Neither is taken apart: a long script's teardown at exit measures
        // nothing.
        auto* first = new MQSPDocument(&platform);
        FillScreenplayScript(first->GetScript(), MakeScreenplayText(120));
        older = MQXMLDocumentFactory::Get().CreateForDocument(*first)->WriteToMemory();
        auto* second = new MQSPDocument(&secondPlatform);
        const ScreenplayText text = MakeScreenplayText(120);
        FillScreenplayScript(second->GetScript(), text);
        // From the end, so that the offsets before stay good.
        for (std::size_t i = (text.paragraphs.size() - 1) / 20 * 20 + 1; i-- > 0;)
            if (i % 20 == 0) {
                const ScreenplayParagraph& p = text.paragraphs[i];
                second->GetScript().GetText().InsertText(MQString(" REWRITTEN"), MQRangeSpec(p.start + p.length - 1));
            }
        newer = MQXMLDocumentFactory::Get().CreateForDocument(*second)->WriteToMemory();
        for (int v = 500; v >= 1; --v)
            list += std::to_string(v) + "\tDraft " + std::to_string(v % 7) + "\tComment on version " +
                    std::to_string(v) + "\t2027-01-01 10:00:00\r\n";

        service.AddUser("anna", "pw");
        service.SetReplyDelay(150ms);
        service.SetHandler([this](const MQCorvelData& request) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, MQCorvel::ResponseFor(request.GetRawHeader(MQCorvel::kAction)));
            reply.SetBody(request.GetRawHeader(MQCorvel::kFileVersion) == "2" ? newer : older);
            return reply;
        });
        const MQPreference preferences;
        preferences.SetString(MQString(kPrefCorvelHost), MQString("127.0.0.1"));
        preferences.SetString(MQString(kPrefCorvelPort), MQString(service.Port()));
        preferences.SetString(MQString(kPrefCorvelCAFile), MQString(service.AuthorityFile()));
        MQCorvelMgr::GetInstance().LoadSettings();
        MQCorvelMgr::GetInstance().SetCredentials("anna", "pw");
    }

    void RunUntilIdle()
    {
        while (MQCorvelSendCommand::HasPendingRequests())
            queue->RunNext();
    }

    BenchApp app;
    MQNullPlatformDocument platform;
    MQNullPlatformDocument secondPlatform;
    std::string older;
    std::string newer;
    std::string list;
    TestCorvelService service;
    QueuedMain* queue = nullptr;
};

World& TheWorld()
{
    static World* world = new World;
    return *world;
}

MQCorvelVersion Version(int number)
{
    return MQCorvelVersion(std::to_string(number) + "\t\t\t2027-01-01 10:00:00", '\t');
}

void BM_CompareVersions(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        MQCorvelCompareVersions::Run("Bench.mqx", Version(2), Version(1));
        world.RunUntilIdle();
    }
    state.counters["most_at_once"] = world.service.MostAtOnce();
    state.counters["written"] = static_cast<double>(world.app.opened);
}

void BM_DownloadLonger(benchmark::State& state)
{
    World& world = TheWorld();
    std::size_t received = 0;
    for (auto _ : state) {
        (new MQCorvelCompareVersionDownload(
             "Bench.mqx", Version(2),
             [&](const std::string& text) {
                 received = text.size();
                 return true;
             },
             [] {}))
            ->Send();
        world.RunUntilIdle();
    }
    state.counters["body_read"] = static_cast<double>(received);
}

void BM_CompareAlone(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        auto* comparison = new MQCorvelCompareVersions("Bench.mqx", Version(2), Version(1), DeleteCompareVersions);
        comparison->OnFirstVersionDownloaded(world.newer);
        comparison->OnSecondVersionDownloaded(world.older);
    }
    state.counters["written"] = static_cast<double>(world.app.opened);
}

void BM_HistoryFill(benchmark::State& state)
{
    World& world = TheWorld();
    RowsWindow window;
    for (auto _ : state) {
        MQCorvelVersionList versions;
        ParseCorvelVersionList(versions, world.list);
        window.SetVersions(versions);
        benchmark::DoNotOptimize(window.rows.data());
    }
    state.counters["versions"] = static_cast<double>(window.rows.size());
}

void BM_ListParse(benchmark::State& state)
{
    World& world = TheWorld();
    std::size_t count = 0;
    for (auto _ : state) {
        MQCorvelVersionList versions;
        ParseCorvelVersionList(versions, world.list);
        count = versions.size();
        benchmark::DoNotOptimize(versions.data());
    }
    state.counters["versions"] = static_cast<double>(count);
}

double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(BM_CompareVersions)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DownloadLonger)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CompareAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_HistoryFill)->Unit(benchmark::kMicrosecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ListParse)->Unit(benchmark::kMicrosecond)->UseRealTime()->ComputeStatistics("min", Fastest);

// Keeps each benchmark's fastest repetition for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "min") {
                fastest[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> fastest;
    // The fastest repetition's CPU time: on a loaded machine the wall time
    // of work that never waits says more about the load than the work.
    std::map<std::string, double> cpu;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& f = reporter.fastest;
    if (f.count("BM_CompareVersions") && f.count("BM_DownloadLonger") && f.count("BM_CompareAlone"))
        std::printf("compare / (longer download + comparison alone): %.2f\n",
                    f["BM_CompareVersions"] / (f["BM_DownloadLonger"] + f["BM_CompareAlone"]));
    if (f.count("BM_HistoryFill") && f.count("BM_ListParse"))
        std::printf("history fill / list parse: %.2f (CPU time %.2f)\n", f["BM_HistoryFill"] / f["BM_ListParse"],
                    reporter.cpu["BM_HistoryFill"] / reporter.cpu["BM_ListParse"]);
    benchmark::Shutdown();
    std::fflush(nullptr);
    // The shared world and its service threads are left to the system: the
    // library's cleanup at exit would take their TLS state from under them.
    std::_Exit(0);
}
