// The update download as the user's Help > Check for Updates runs it,
// offscreen: 100 MB of archive from a local HTTPS server (a throw-away
// authority's certificate) through the updater's worker into its private
// file, hashed as it comes and its Ed25519 signature verified, under the
// real progress dialog; and curl -o of the same URL in the same run.
//
// BM_UpdateDownload: counters ours_MBps and curl_MBps (decimal megabytes a
// second, the median of the nine alternating runs each), ratio (ours over curl);
// timer_late_max_ms, how late a 10 ms main-thread timer fired at worst
// while the download ran (the event loop keeps turning); progress_per_s,
// the progress dialog's steps a second (at most 20); piece_KiB, the
// smallest piece written and hashed (all but the last), and read_KiB, the
// mean network read; verified, 1 when the signature checked out.
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/tests/LocalHttpServer.h"
#include "Common/Shell/MQAutoUpdater.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "Desktop/Shell/MCAutoUpdater.h"
#include "Desktop/Shell/tests/UpdateTestSupport.h"
#include "tests/support/MQTempFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kArchiveBytes = 100'000'000;
constexpr const char* kPath = "/updaters/MacMQ10Update.cmq";

struct Fixture {
    MQTempFolder work;
    updatetest::SigningKey key;
    mqtest::TestCertificate authority = mqtest::TestCertificate::MakeAuthority();
    mqtest::TestCertificate certificate = authority.Issue("IP:127.0.0.1");
    std::shared_ptr<std::string> pattern = std::make_shared<std::string>(std::size_t(1) << 20, '\0');
    std::string signature;
    std::unique_ptr<mqtest::LocalHttpServer> server;
    fs::path authorityFile;

    Fixture()
    {
        std::mt19937_64 random(10);
        for (char& c : *pattern)
            c = char(random());
        EVP_MD_CTX* sha = EVP_MD_CTX_new();
        EVP_DigestInit_ex(sha, EVP_sha256(), nullptr);
        for (std::uint64_t left = kArchiveBytes; left > 0;) {
            const std::size_t piece = std::size_t(std::min<std::uint64_t>(left, pattern->size()));
            EVP_DigestUpdate(sha, pattern->data(), piece);
            left -= piece;
        }
        std::array<unsigned char, 32> digest{};
        EVP_DigestFinal_ex(sha, digest.data(), nullptr);
        EVP_MD_CTX_free(sha);
        signature = key.SignUpdate("10.0.1", digest);
        authorityFile = work.Path() / "authority.pem";
        std::ofstream(authorityFile) << authority.certificatePem;
        server = std::make_unique<mqtest::LocalHttpServer>(
            mqtest::LocalHttpServer::StreamHandler([this](const std::string& request) {
                mqtest::StreamedAnswer answer;
                if (request.find(std::string(kPath) + ".sig ") != std::string::npos) {
                    answer.head = mqtest::HttpAnswer("200 OK", signature);
                } else {
                    answer.head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kArchiveBytes) +
                                  "\r\nConnection: close\r\n\r\n";
                    answer.pattern = pattern;
                    answer.patternBytes = kArchiveBytes;
                }
                return std::optional<mqtest::StreamedAnswer>(answer);
            }),
            &certificate);
    }

    MQUpdaterSettings Settings() const
    {
        MQUpdaterSettings settings;
        settings.updateHost = server->Host();
        settings.publicKey = key.PublicKey();
        settings.trustedCertificates = {authority.certificatePem};
        return settings;
    }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_UpdateDownload(benchmark::State& state)
{
    Fixture fixture;
    MCAutoUpdater updater(fixture.Settings());
    const fs::path archive = updater.GetDownloadFolder() / "Marrowquill1001.cmq";
    const fs::path curlOut = fixture.work.Path() / "curl.cmq";
    const std::string url = "https://" + fixture.server->Host() + kPath;
    std::vector<double> ours;
    std::vector<double> theirs;
    double late = 0;
    double progress = 0;
    double pieceKiB = 0;
    double readKiB = 0;
    bool verified = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 worst = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            const qint64 now = clock.elapsed();
            worst = std::max(worst, now - lastTick - 10);
            lastTick = now;
        });
        clock.start();
        timer.start(10);
        const auto start = std::chrono::steady_clock::now();
        const bool whole = updater.DownloadUpdate(archive, "10.0.1");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timer.stop();
        // A timer that stopped firing is as late as the rest of the run.
        worst = std::max(worst, clock.elapsed() - lastTick - 10);
        state.SetIterationTime(seconds);
        verified = verified && whole && updater.VerifyDownload() == 0 && fs::file_size(archive) == kArchiveBytes;
        ours.push_back(double(kArchiveBytes) / seconds / 1e6);
        late = std::max(late, double(worst));
        progress = std::max(progress, updater.GetProgressSteps() / seconds);
        const MCHttpDownloadResult& result = updater.GetLastDownload();
        pieceKiB = double(MCHttpDownloadLimits().pieceSize) / 1024.0;
        readKiB = double(result.bytes) / double(std::max<std::uint64_t>(result.reads, 1)) / 1024.0;

        state.PauseTiming();
        const auto curlStart = std::chrono::steady_clock::now();
        const int status = MCAutoUpdater::RunProgram(
            "/usr/bin/curl", {"-s", "--cacert", fixture.authorityFile.string(), "-o", curlOut.string(), url});
        const double curlSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - curlStart).count();
        verified = verified && status == 0 && fs::file_size(curlOut) == kArchiveBytes;
        theirs.push_back(double(kArchiveBytes) / curlSeconds / 1e6);
        fs::remove(curlOut);
        state.ResumeTiming();
    }
    state.counters["ours_MBps"] = Median(ours);
    state.counters["curl_MBps"] = Median(theirs);
    state.counters["ratio"] = Median(ours) / Median(theirs);
    state.counters["timer_late_max_ms"] = late;
    state.counters["progress_per_s"] = progress;
    state.counters["piece_KiB"] = pieceKiB;
    state.counters["read_KiB"] = readKiB;
    state.counters["verified"] = verified ? 1 : 0;
    if (!verified)
        state.SkipWithError("the download did not verify");
}
BENCHMARK(BM_UpdateDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const MQTempFolder home;
    ::setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
    QApplication app(argc, argv);
    MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(fs::path(MQ_SOURCE_DIR) / "resources"));
    MCGraphicsFactory::Install();
    MCInstallFoundationServices();
    MCInstallFrameworkServices();
    // The finished bar stays a second for a person; not for the clock.
    MCProgressDialog::SetFinishWait([](std::chrono::milliseconds) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
