// The store and the queue in front of it when the file cannot take the
// events: a full disk, a reader that holds the log, a damaged file.
#include "helper/MQEventSpool.h"
#include "helper/MQEventStore.h"

#include "helper/tests/FullDiskVfs.h"
#include "helper/tests/UsageStoreQuery.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const MQEventStore::SessionInfo kInfo{"app", "1", "2", ""};

// The lines of a log that contain word.
int LinesWith(const std::string& log, const std::string& word)
{
    std::istringstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(word) != std::string::npos ? 1 : 0;
    return count;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override { FullDiskVfs::Register(); }
    void TearDown() override { FullDiskVfs::Full() = false; }

    MQEventSpool::Options Options() const
    {
        MQEventSpool::Options options;
        options.vfs = FullDiskVfs::kName;
        options.retryLimit = std::chrono::milliseconds(50);
        return options;
    }

    MQTempFolder mFolder;
    std::string mPath = (mFolder.Path() / "Usage Events.sqlite").string();
};

// Events that a full disk refused are written once there is room again, up
// to the in-memory limit; each trouble is told once.
TEST_F(FullDisk, RefusedEventsAreStoredWhenRoomReturnsUpToTheLimit)
{
    struct Case {
        const char* name;
        int events;
        std::size_t stored;
        std::size_t dropped;
        int dropLines;
    } cases[] = {
        {"3,000 events wait for room", 3000, 3000, 0, 0},
        {"past the limit the newest are dropped", int(MQEventSpool::kMaxQueued) + 500, MQEventSpool::kMaxQueued, 500,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(mPath);
        std::ostringstream log;
        {
            MQEventSpool spool(mPath, kInfo, log, Options());
            spool.Start(1);
            ASSERT_TRUE(spool.WaitUntilStored(std::chrono::seconds(10)));
            FullDiskVfs::Full() = true;
            for (int i = 0; i < c.events; ++i)
                spool.AddEvent("E" + std::to_string(i), 2);
            spool.Stop(3);
            // It keeps trying meanwhile, and is refused each time.
            EXPECT_FALSE(spool.WaitUntilStored(std::chrono::milliseconds(300)));
            EXPECT_EQ(spool.DroppedCount(), c.dropped);
            FullDiskVfs::Full() = false;
            EXPECT_TRUE(spool.WaitUntilStored(std::chrono::seconds(20)));
            EXPECT_EQ(spool.QueuedCount(), 0u);
        }
        EXPECT_EQ(QueryUsageStore(mPath, "SELECT COUNT(*) FROM events WHERE session_id = 1"),
                  std::vector<std::string>{std::to_string(c.stored)});
        EXPECT_EQ(QueryUsageStore(mPath, "SELECT COUNT(*) FROM sessions WHERE stopped_utc = 3"),
                  std::vector<std::string>{"1"});
        EXPECT_EQ(LinesWith(log.str(), "full"), 1) << log.str();
        EXPECT_EQ(LinesWith(log.str(), "takes events again"), 1) << log.str();
        EXPECT_EQ(LinesWith(log.str(), "dropped"), c.dropLines) << log.str();
    }
}

// A helper that quits while the disk is still full says what it loses.
TEST_F(FullDisk, QuittingWhileFullTellsTheLoss)
{
    std::ostringstream log;
    {
        MQEventSpool::Options options = Options();
        options.exitWait = std::chrono::milliseconds(200);
        MQEventSpool spool(mPath, kInfo, log, options);
        FullDiskVfs::Full() = true;
        spool.Start(1);
        spool.AddEvent("A", 2);
        spool.AddEvent("B", 2);
    }
    EXPECT_EQ(LinesWith(log.str(), "2 usage events could not be stored"), 1) << log.str();
}

// A reader holding the log open no longer holds up a stop for the busy time.
TEST(EventStore, StopDoesNotWaitForAReader)
{
    MQTempFolder folder;
    const std::string path = (folder.Path() / "store.sqlite").string();
    MQEventStore store(path);
    store.StartSession(kInfo, 1);
    store.AddEvent("Before", 0, 2);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "SELECT COUNT(*) FROM events", nullptr, nullptr, nullptr), SQLITE_OK);

    store.AddEvent("During", 0, 3);
    const auto started = Clock::now();
    store.StopSession(4);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    EXPECT_LT(took.count(), 1000);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(QueryUsageStore(path, "SELECT COUNT(*) FROM sessions WHERE stopped_utc = 4"),
              std::vector<std::string>{"1"});
}

// A batch either lands whole or leaves the store as it was.
TEST(EventStore, ARefusedBatchLeavesNothing)
{
    FullDiskVfs::Register();
    MQTempFolder folder;
    const std::string path = (folder.Path() / "store.sqlite").string();
    {
        MQEventStore store(path, MQEventStore::kBusyWait, FullDiskVfs::kName);
        store.StartSession(kInfo, 1);
        FullDiskVfs::Full() = true;
        using Op = MQEventStore::Operation;
        try {
            store.Apply({{Op::Event, "A", 2}, {Op::Stop, {}, 3}, {Op::Start, {}, 4}}, kInfo);
            ADD_FAILURE() << "a full disk took the batch";
        } catch (const MQException& failure) {
            EXPECT_EQ(MQEventStore::TroubleOf(failure), MQEventStore::Trouble::Full);
        }
        FullDiskVfs::Full() = false;
        // The session the refused batch would have closed is still the open one.
        EXPECT_TRUE(store.HasOpenSession());
        store.Apply({{Op::Event, "B", 5}}, kInfo);
    }
    EXPECT_EQ(QueryUsageStore(path, "SELECT CAST(name AS TEXT) || '@' || session_id FROM events"),
              std::vector<std::string>{"B@1"});
    EXPECT_EQ(QueryUsageStore(path, "SELECT COUNT(*) FROM sessions"), std::vector<std::string>{"1"});
}

// A file that is no database is moved aside, and a new store keeps the
// events; the session that was open goes on in it.
TEST(EventSpool, ADamagedFileIsMovedAsideAndANewStoreStarted)
{
    MQTempFolder folder;
    const std::string path = (folder.Path() / "Usage Events.sqlite").string();
    std::string garbage;
    for (int i = 0; i < 100; ++i)
        garbage += "this is not a database";
    std::ofstream(path, std::ios::binary) << garbage;
    std::ostringstream log;
    {
        MQEventSpool spool(path, kInfo, log);
        spool.Start(1);
        spool.AddEvent("A", 2);
        spool.Stop(3);
        EXPECT_TRUE(spool.WaitUntilStored(std::chrono::seconds(10)));
    }
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    const std::string aside = path + ".damaged-" + date;
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    EXPECT_EQ(QueryUsageStore(path, "SELECT CAST(name AS TEXT) || '@' || session_id FROM events"),
              std::vector<std::string>{"A@1"});
    EXPECT_EQ(LinesWith(log.str(), "damaged"), 1) << log.str();
}

} // namespace
