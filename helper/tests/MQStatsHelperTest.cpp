// The helper program end to end: the real MQStatsHelper started over a
// socketpair by the application's connection, its database read back
// through SQLite.
#include "helper/MQEventStore.h"
#include "helper/MQMetrona.h"
#include "helper/XPCConnection.h"
#include "helper/XPCDictionary.h"

#include "helper/tests/HelperTestSupport.h"
#include "helper/tests/UsageStoreQuery.h"
#include "tests/support/MQTempFolder.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn, so that a helper started by hand sees the XDG_DATA_HOME that SetUp has
// set.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* kService = "com.marrowquill.MQStatsHelper";

// Points XDG_DATA_HOME at a temporary folder, which the helper inherits, so that its store lands
// where Database() looks for it and not among the user's own data.
class HelperProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        mHome = mFolder.Path();
        ::setenv("XDG_DATA_HOME", mHome.c_str(), 1);
        // Has to come before a test's first message, since that message starts the program.
        MQXPCChannel::SetServiceProgram(kService, MQSTATSHELPER_PATH);
    }
    void TearDown() override
    {
        MQXPCChannel::SetServiceProgram(kService, "");
        ::unsetenv("XDG_DATA_HOME");
    }

    fs::path Database() const { return mHome / "com.marrowquill.Marrowquill" / "Usage Events.sqlite"; }

    // The rows as text: sessions as "S<n> <app> <version> <build> [<language>]"
    // with " open" while open, events as "<name>@S<n>" or "<name>@-" for
    // none, in the order they were written.
    std::vector<std::string> Rows(const char* table) const
    {
        // In SQL 'S' || NULL is NULL, so IFNULL replaces the whole label of an event without a
        // session: Early becomes "Early@-".
        return QueryUsageStore(Database(), std::string(table) == "sessions"
                                               ? "SELECT 'S' || id || ' ' || app_id || ' ' || version || ' ' || build"
                                                 " || ' [' || language || ']'"
                                                 " || CASE WHEN stopped_utc IS NULL THEN ' open' ELSE '' END"
                                                 " FROM sessions ORDER BY id"
                                               : "SELECT CAST(name AS TEXT) || '@' || IFNULL('S' || session_id, '-')"
                                                 " FROM events ORDER BY id");
    }

    MQTempFolder mFolder;
    fs::path mHome;
};

// One step of a conversation with the helper.
struct Step {
    enum Kind { Send, SendWithReply, SendNumber, SendEmpty } kind;
    std::string name; // SendNumber: the name entry holds a number; SendEmpty: no entry
};

// Each case is one whole life of a helper: a new store, a conversation, a cancel, and a look at
// the rows after the program has ended.
TEST_F(HelperProgram, EveryMessageIsStoredAsTheTableSays)
{
    const std::string start = MQMetrona::kUAXPCStartEvent, stop = MQMetrona::kUAXPCStopEvent;
    // The part that follows "S1" or "S2" in a closed session's row. The brackets are empty because
    // the helper gives no language, and " open" is missing because every case must end with its
    // sessions closed.
    const std::string info = " 5704931126 10.0.0 38 []";
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Every case ends with a stop that wants a reply. Messages are handled in order, so the
        // last reply shows that the helper has been through all the earlier ones.
        std::vector<std::string> replies;
        // A second start closes the session before it: start, A, start, B, stop leaves S1 and S2,
        // neither open, with A in S1 and B in S2.
        std::vector<std::string> sessions;
        // Starts and stops leave no row here. A name that is a number or missing is stored as an
        // empty one, so its row reads "@S1".
        std::vector<std::string> events;
    } cases[] = {
        {"names are stored verbatim up to a zero byte",
         {{Step::Send, start},
          {Step::Send, "New"},
          {Step::Send, "Subcript"},
          {Step::Send, "tOGGLE cASE"},
          {Step::Send, "UAXPCStartEvent"},
          {Step::Send, std::string("Save\0junk", 9)},
          {Step::SendNumber, ""},
          {Step::SendEmpty, ""},
          {Step::SendWithReply, stop}},
         {stop},
         {"S1" + info},
         {"New@S1", "Subcript@S1", "tOGGLE cASE@S1", "UAXPCStartEvent@S1", "Save@S1", "@S1", "@S1"}},
        {"a second start restarts",
         {{Step::Send, start}, {Step::Send, "A"}, {Step::Send, start}, {Step::Send, "B"}, {Step::SendWithReply, stop}},
         {stop},
         {"S1" + info, "S2" + info},
         {"A@S1", "B@S2"}},
        {"a stop before any start stops nothing and is answered",
         {{Step::Send, "Early"}, {Step::SendWithReply, stop}, {Step::Send, start}, {Step::SendWithReply, stop}},
         {stop, stop},
         {"S1" + info},
         {"Early@-"}},
        {"a stop without reply handler is not answered",
         {{Step::Send, start}, {Step::Send, stop}, {Step::Send, "After"}, {Step::SendWithReply, stop}},
         {stop},
         {"S1" + info},
         {"After@-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // Without the previous case's store, session ids begin at 1 again, as the table expects.
        fs::remove_all(mHome / "com.marrowquill.Marrowquill", error);
        // Shared with the reply handlers, which run on the transport's thread and may outlive this
        // scope.
        auto replies = std::make_shared<Inbox>();
        pid_t pid = 0;
        // Does not pass for a normal exit in WIFEXITED, so a status that was never filled in fails
        // the test.
        int status = -1;
        {
            XPCConnection connection(kService);
            connection.SetEventHandler([](MQXPCRawObject) {});
            connection.Resume();
            for (const Step& s : c.steps) {
                // SendNumber starts from a named message too; the number then replaces the name
                // under the same key.
                XPCObject message = s.kind == Step::SendEmpty ? XPCObject::XPCDictionary() : NamedMessage(s.name);
                if (s.kind == Step::SendNumber)
                    XPCDictionary::SetInt64(message, MQMetrona::kEventNameKey, 12);
                if (s.kind == Step::SendWithReply)
                    connection.SendMessage(message, [replies](MQXPCRawObject r) { replies->Take(r); });
                else
                    connection.SendMessage(message);
            }
            // WaitFor gives up after its deadline and answers what has come, so a missing reply
            // shows as a difference between the lists and does not hang the test.
            EXPECT_EQ(replies->WaitFor(c.replies.size()), c.replies);
            MQXPCChannel& channel = *connection.Get()->channel;
            // Asked only now, because the program does not run before the first message has been
            // sent.
            pid = channel.GetPeerProcess();
            EXPECT_GT(pid, 0);
            // Losing us, the helper stops and ends with status 9.
            channel.Cancel();
            status = channel.WaitForPeerExit(std::chrono::seconds(30));
        }
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 9);
        // Read after the exit, when the helper can have nothing left to write.
        EXPECT_EQ(Rows("sessions"), c.sessions);
        EXPECT_EQ(Rows("events"), c.events);
    }
}

// Sends one start and 500 events and leaves without waiting for an answer. What is still queued on
// either side at the cancel must reach the store, and the helper must close the session itself, as
// no stop arrives.
TEST_F(HelperProgram, LostPeerCommitsEveryEventAndClosesTheSession)
{
    int status = -1;
    {
        auto connection = XPCConnection::CreateXPCConnection(kService);
        connection->Resume();
        connection->SendMessage(NamedMessage(MQMetrona::kUAXPCStartEvent));
        for (int i = 0; i < 500; ++i)
            connection->SendMessage(NamedMessage("Event " + std::to_string(i)));
        // Gone at once, without a stop: everything sent still lands.
        std::shared_ptr<MQXPCChannel> keep = connection->Get()->channel;
        // Destroying the wrapper cancels the connection. The extra pointer keeps the channel
        // alive, so that the exit can still be waited for.
        connection.reset();
        status = keep->WaitForPeerExit(std::chrono::seconds(30));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9);
    const std::vector<std::string> events = Rows("events");
    // Stops the test on a wrong count, because back() on an empty list is undefined.
    ASSERT_EQ(events.size(), 500u);
    // The names run from 0 to 499 and the rows come in the order written, so the last one sent
    // must be the last row.
    EXPECT_EQ(events.back(), "Event 499@S1");
    EXPECT_EQ(Rows("sessions"), std::vector<std::string>{"S1 5704931126 10.0.0 38 []"});

    // The folder and the file are private.
    struct stat info {};
    ASSERT_EQ(::stat(Database().parent_path().c_str(), &info), 0);
    // The mask drops the file type, which st_mode holds as well. 0700 leaves the folder to its
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(Database().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The helper is another process with its own timing: poll what it wrote,
// with a deadline.
template <typename F>
bool WaitUntil(F&& done)
{
    // 3,000 rounds with 10 ms of sleep make 30 s, plus the time that the checks themselves take.
    for (int i = 0; i < 3000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A last look, for a change that came during the final sleep.
    return done();
}

TEST_F(HelperProgram, TerminationClosesTheSessionAndKeepsRunning)
{
    XPCConnection connection(kService);
    connection.Resume();
    connection.SendMessage(NamedMessage(MQMetrona::kUAXPCStartEvent));
    connection.SendMessage(NamedMessage("Before"));
    // The stored row proves that the helper is up and has its signal handler installed. A SIGTERM
    // sent sooner could end the program or overtake the event.
    ASSERT_TRUE(WaitUntil([&] { return Rows("events") == std::vector<std::string>{"Before@S1"}; }));
    EXPECT_EQ(Rows("sessions"), std::vector<std::string>{"S1 5704931126 10.0.0 38 [] open"});

    ASSERT_EQ(::kill(connection.Get()->channel->GetPeerProcess(), SIGTERM), 0);
    // Polled, because kill returns before the helper has acted on the signal.
    EXPECT_TRUE(WaitUntil([&] { return Rows("sessions") == std::vector<std::string>{"S1 5704931126 10.0.0 38 []"}; }));

    // Still running: it stores and answers.
    auto replies = std::make_shared<Inbox>();
    connection.SendMessage(NamedMessage("After"));
    connection.SendMessage(NamedMessage(MQMetrona::kUAXPCStopEvent), [replies](MQXPCRawObject r) { replies->Take(r); });
    EXPECT_EQ(replies->WaitFor(1), std::vector<std::string>{MQMetrona::kUAXPCStopEvent});
    // The event after the signal has no session: SIGTERM closed S1, and no new start was sent. The
    // stop that follows finds nothing open and is answered all the same.
    EXPECT_EQ(Rows("events"), (std::vector<std::string>{"Before@S1", "After@-"}));
}

// Bytes that are no frames end the connection: the helper ends with status
// 9 and keeps what it had read before.
TEST_F(HelperProgram, GarbageEndsTheConnectionNeverTheProgram)
{
    struct Case {
        const char* name;
        // The strings are built with explicit lengths where they hold zero bytes; a plain literal
        // would end at the first of them.
        std::string bytes;
    } cases[] = {
        {"zero length", std::string(4, '\0')},
        {"huge length", "\xFF\xFF\xFF\xFF"},
        {"bad version", std::string("\0\0\0\x0e\x07\x01", 6) + std::string(12, '\0')},
        {"unknown tag", std::string("\0\0\0\x14\x01\x01", 6) + std::string(8, '\0') +
                            std::string("\0\0\0\x01\0\0\0\x01k\x09", 10)},
        {"short frame then end of file", std::string("\0\0\0\x20\x01\x01", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        fs::remove_all(mHome / "com.marrowquill.Marrowquill", error);
        int pair[2];
        // Close-on-exec keeps the test's own end out of the helper. If the helper inherited it,
        // the socket would stay open on that side and end of file would not arrive.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The duplicate made as descriptor 3 does not carry the close-on-exec flag and so survives
        // into the program.
        posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
        char* argv[] = {const_cast<char*>(MQSTATSHELPER_PATH), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, MQSTATSHELPER_PATH, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pair[1]);

        // A well-formed frame goes first, so that the row it leaves shows that the bad bytes cost
        // nothing that came before them.
        MQFrame good;
        good.body.SetString(MQMetrona::kEventNameKey, "Kept");
        const std::vector<unsigned char> bytes = MQEncodeFrame(good);
        // MSG_NOSIGNAL turns a write to a helper that has already gone into an error; SIGPIPE
        // would end the whole test program.
        ASSERT_EQ(::send(pair[0], bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        ::send(pair[0], c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        ::shutdown(pair[0], SHUT_WR);
        int status = 0;
        // The shutdown above tells the helper that no more bytes will come. The last case depends
        // on it: its frame is cut short, and only the end of file shows that the rest is missing.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(pair[0]);
        // The signal number has a meaning only when the program did not exit normally, which is
        // the one case in which this message is built.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 9);
        // No start was sent, so the event belongs to no session.
        EXPECT_EQ(Rows("events"), std::vector<std::string>{"Kept@-"});
    }
}

// While alive, what this process writes to standard error (and so what a
// helper it starts meanwhile writes there) goes to a file.
class StderrToFile {
public:
    // Descriptor 2 is saved in the initialiser list, before the body points it at the file.
    explicit StderrToFile(const fs::path& file)
        : mFile(file), mSaved(::dup(2))
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Restores this process only; a helper started meanwhile has its own descriptor and goes on
    // writing to the file.
    ~StderrToFile()
    {
        ::dup2(mSaved, 2);
        ::close(mSaved);
    }
    // A copy would restore and close the saved descriptor a second time.
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

private:
    fs::path mFile;
    int mSaved;
};

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts lines, not occurrences: a line with the word in it twice adds one.
int CountLines(const std::string& text, const std::string& word)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(word) != std::string::npos ? 1 : 0;
    return count;
}

// start, the events, a stop with its reply; answers how long the reply
// took, and the helper's exit status once we have gone.
struct Conversation {
    std::chrono::milliseconds replyTook{0};
    int status = -1;
};

// Runs one helper from its first message to its exit. beforeLeaving is called after the reply and
// before the cancel, while the helper is still connected.
Conversation Converse(const std::vector<std::string>& events, const std::function<void()>& beforeLeaving = {})
{
    Conversation result;
    auto replies = std::make_shared<Inbox>();
    XPCConnection connection(kService);
    connection.SetEventHandler([](MQXPCRawObject) {});
    connection.Resume();
    connection.SendMessage(NamedMessage(MQMetrona::kUAXPCStartEvent));
    for (const std::string& e : events)
        connection.SendMessage(NamedMessage(e));
    // The events are sent by now but perhaps not yet handled, so the measured time includes the
    // helper's work on them.
    const auto sent = std::chrono::steady_clock::now();
    connection.SendMessage(NamedMessage(MQMetrona::kUAXPCStopEvent), [replies](MQXPCRawObject r) { replies->Take(r); });
    EXPECT_EQ(replies->WaitFor(1), std::vector<std::string>{MQMetrona::kUAXPCStopEvent});
    result.replyTook =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    // The default argument is an empty function, and calling that would throw.
    if (beforeLeaving)
        beforeLeaving();
    MQXPCChannel& channel = *connection.Get()->channel;
    // Cancelled here and not left to the destructor, because the exit status has to be in the
    // result.
    channel.Cancel();
    result.status = channel.WaitForPeerExit(std::chrono::seconds(30));
    return result;
}

TEST_F(HelperProgram, ADamagedStoreIsMovedAsideToldOnceAndReplaced)
{
    // The stream below creates the file but not the folders above it.
    fs::create_directories(Database().parent_path());
    std::string garbage;
    for (int i = 0; i < 100; ++i)
        garbage += "this is not a database";
    // The temporary stream closes at the end of the statement, so all 2,200 bytes (100 times 22)
    // are in the file before a helper opens it.
    std::ofstream(Database(), std::ios::binary) << garbage;
    const fs::path errors = mHome / "stderr.txt";
    Conversation talk;
    {
        // In place before Converse starts the helper, which inherits descriptor 2 as it is at that
        // moment.
        StderrToFile capture(errors);
        talk = Converse({"Kept"});
    }
    ASSERT_TRUE(WIFEXITED(talk.status));
    EXPECT_EQ(WEXITSTATUS(talk.status), 9);
    EXPECT_EQ(Rows("events"), std::vector<std::string>{"Kept@S1"});
    EXPECT_EQ(Rows("sessions"), std::vector<std::string>{"S1 5704931126 10.0.0 38 []"});
    // Year, month and day take ten characters and the closing zero one more: 11 of the 16.
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    EXPECT_EQ(ReadAll(Database().string() + ".damaged-" + date), garbage);
    const std::string told = ReadAll(errors);
    EXPECT_EQ(CountLines(told, "damaged"), 1) << told;
    // The helper's messages carry its name, so a single such line means that it told of the damage
    // and of nothing else.
    EXPECT_EQ(CountLines(told, "MQStatsHelper"), 1) << told;
}

// Another connection holds the store's write lock: the helper answers at
// once and writes everything when the lock goes.
TEST_F(HelperProgram, AHeldLockDelaysTheEventsNeverTheAnswers)
{
    {
        // Creates the store and closes it again. The open below has no create flag and needs the
        // file to be there.
        MQEventStore setUp(MQEventStore::DefaultPath());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Database().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Shuts out other writers but not readers, as in SQLite's write-ahead mode; the callback below
    // still reads the events while the lock is held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::vector<std::string> events = {"A", "B", "C", "D", "E"};
    // The callback runs once the reply is in: the empty list shows that the answer did not wait
    // for the events to be written. Then it frees the lock, so that the helper can store them
    // before it ends.
    const Conversation talk = Converse(events, [&] {
        EXPECT_EQ(Rows("events"), std::vector<std::string>{});
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    // Inside the application's two seconds for its quit: the helper waits
    // half a second for the store, the rest is a loaded machine's.
    EXPECT_LT(talk.replyTook.count(), 2000);
    ASSERT_TRUE(WIFEXITED(talk.status));
    EXPECT_EQ(WEXITSTATUS(talk.status), 9);
    // All five belong to S1 and keep their order, although they were written only after the stop
    // had been answered.
    EXPECT_EQ(Rows("events"), (std::vector<std::string>{"A@S1", "B@S1", "C@S1", "D@S1", "E@S1"}));
    EXPECT_EQ(Rows("sessions"), std::vector<std::string>{"S1 5704931126 10.0.0 38 []"});
}

// Started with something else than a socket as descriptor 3, the helper
// ends without making a store.
TEST_F(HelperProgram, NoSocketMeansNoStore)
{
    struct Case {
        const char* name;
        const char* descriptor3; // opened as fd 3; null leaves it closed
    } cases[] = {
        {"a regular file", "file"},
        {"nothing open", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posix_spawn_file_actions_t actions;
        // These actions run in the child before the program starts. The second case closes
        // descriptor 3 explicitly, as the child could otherwise inherit one that this process has
        // open.
        posix_spawn_file_actions_init(&actions);
        const std::string file = (mHome / "fd3.txt").string();
        if (c.descriptor3)
            posix_spawn_file_actions_addopen(&actions, 3, file.c_str(), O_RDWR | O_CREAT, 0600);
        else
            posix_spawn_file_actions_addclose(&actions, 3);
        char* argv[] = {const_cast<char*>(MQSTATSHELPER_PATH), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, MQSTATSHELPER_PATH, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 9);
        // Looks for the folder and not just the file, so that even preparing a place for the store
        // counts as a failure.
        EXPECT_FALSE(fs::exists(Database().parent_path()));
    }
}

} // namespace

namespace {

// Two helpers (an old session's still writing, a new one's starting) open a
// store that does not exist yet at the same moment: each keeps its session.
TEST(EventStore, TwoStoresOpeningANewFileAtOnceBothKeepTheirEvents)
{
    MQTempFolder folder;
    int lost = 0;
    // A clash while the file is being created depends on timing, so one round could miss it; each
    // round uses a file of its own.
    for (int round = 0; round < 40; ++round) {
        const std::string path = (folder.Path() / ("store " + std::to_string(round) + ".sqlite")).string();
        std::atomic<int> ready{0};
        std::atomic<int> failed{0};
        // Each thread counts itself in and spins until the count is 2, so that both open the store
        // at nearly the same moment.
        const auto helper = [&](const char* event) {
            ++ready;
            while (ready.load() < 2) {
            }
            try {
                MQEventStore store(path);
                store.StartSession(MQEventStore::SessionInfo{"app", "1", "1", "en"}, MQEventStore::NowUtc());
                store.AddEvent(event, 0, MQEventStore::NowUtc());
                store.StopSession(MQEventStore::NowUtc());
            } catch (const MQException&) {
                // Counted here, since an exception that leaves a thread's function ends the whole
                // process.
                ++failed;
            }
        };
        std::thread first(helper, "First");
        std::thread second(helper, "Second");
        first.join();
        second.join();
        lost += failed.load();
        if (failed.load() == 0) {
            std::vector<std::string> events = QueryUsageStore(path, "SELECT CAST(name AS TEXT) FROM events");
            // Either thread may have written first, so the names are sorted before they are
            // compared.
            std::sort(events.begin(), events.end());
            EXPECT_EQ(events, (std::vector<std::string>{"First", "Second"})) << "round " << round;
        }
    }
    EXPECT_EQ(lost, 0) << "stores that could not be opened";
}

} // namespace
