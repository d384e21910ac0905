// Usage events sent from worker threads, handed to the main thread and on
// to the real helper. Also run under ThreadSanitizer in a build of its own.
#include "Common/Shell/MQUsageReporting.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Shell/tests/ShellTestMainQueue.h"
#include "helper/MQXPCChannel.h"
#include "helper/tests/UsageStoreQuery.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(UsageReportingThreads, EventsFromWorkerThreadsGoOutOnceEachBeforeTheStop)
{
    const MQTempFolder folder;
    const fs::path& home = folder.Path();
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    MQManualPeriodicActionFactory::Install();
    MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, MQSTATSHELPER_PATH);
    ResetUsageReportingForTesting();

    StartUsageHelper();
    constexpr int kThreads = 6, kEach = 100;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                SendUsageEvent("W" + std::to_string(t) + "-" + std::to_string(i));
        });
    // The main thread keeps sending while the workers run.
    for (int i = 0; i < kEach; ++i) {
        SendUsageEvent("Main-" + std::to_string(i));
        PumpMainQueueUntil([] { return false; }, std::chrono::milliseconds(0));
    }
    for (std::thread& w : workers)
        w.join();
    bool quit = false;
    // The stop goes out behind what the workers handed over.
    ASSERT_TRUE(StopUsageHelperForQuit([&] { quit = true; }));
    ASSERT_TRUE(PumpMainQueueUntil([&] { return quit; }, std::chrono::seconds(20)));

    const fs::path file = home / "data" / "com.marrowquill.Marrowquill" / "Usage Events.sqlite";
    std::vector<std::string> names =
        QueryUsageStore(file, "SELECT CAST(name AS TEXT) FROM events WHERE session_id IS NOT NULL");
    EXPECT_EQ(names.size(), size_t((kThreads + 1) * kEach));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

    ResetUsageReportingForTesting();
    MQXPCChannel::SetServiceProgram(kUsageHelperServiceName, "");
}

} // namespace
