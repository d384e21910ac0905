#include "helper/MQEventStore.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a write waits for another helper's to end.
constexpr std::chrono::milliseconds kBusyWait{5000};

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

std::string MQEventStore::DefaultPath()
{
    const std::filesystem::path folder =
        MQPosixDirectoryFactory::BaseFolder("XDG_DATA_HOME", ".local/share") / "com.marrowquill.Marrowquill";
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw MQFileException("The usage event folder cannot be made: " + folder.string());
    return (folder / "Usage Events.sqlite").string();
}

int64_t MQEventStore::NowUtc()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

MQEventStore::MQEventStore(const std::string& path)
{
    // Made private before SQLite opens it; its log files take the same mode.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw MQFileException("The usage event store cannot be opened: " + path);
    ::fchmod(fd, 0600);
    ::close(fd);
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK)
        Fail("open");
    sqlite3_busy_timeout(mDb, static_cast<int>(kBusyWait.count()));
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, app_id TEXT NOT NULL,"
            " version TEXT NOT NULL, build TEXT NOT NULL, language TEXT NOT NULL,"
            " started_utc INTEGER NOT NULL, stopped_utc INTEGER)");
    Execute("CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY,"
            " session_id INTEGER REFERENCES sessions(id), time_utc INTEGER NOT NULL,"
            " name BLOB NOT NULL, value INTEGER NOT NULL)");
}

MQEventStore::~MQEventStore() { sqlite3_close_v2(mDb); }

void MQEventStore::Fail(const char* what)
{
    const std::string message = mDb ? sqlite3_errmsg(mDb) : "out of memory";
    throw MQException(std::string("The usage event store failed (") + what + "): " + message);
}

void MQEventStore::Execute(const char* sql)
{
    // Two helpers opening a new store at once race to set it up: the one
    // that loses the switch to the write-ahead log is told the store is busy
    // at once, past the busy handler, and would then drop every event. The
    // set-up is tried again for as long as a busy write would wait.
    const auto until = std::chrono::steady_clock::now() + kBusyWait;
    for (;;) {
        const int result = sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return;
        const int primary = result & 0xff;
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= until)
            Fail(sql);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void MQEventStore::StartSession(const SessionInfo& info, int64_t startedUtc)
{
    if (mSession != 0)
        StopSession(startedUtc);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb,
                           "INSERT INTO sessions(app_id, version, build, language, started_utc)"
                           " VALUES(?, ?, ?, ?, ?)",
                           -1, &raw, nullptr) != SQLITE_OK)
        Fail("prepare session");
    Statement s(raw);
    sqlite3_bind_text(raw, 1, info.appId.data(), int(info.appId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, info.version.data(), int(info.version.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 3, info.build.data(), int(info.build.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 4, info.language.data(), int(info.language.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(raw, 5, startedUtc);
    if (sqlite3_step(raw) != SQLITE_DONE)
        Fail("start session");
    mSession = sqlite3_last_insert_rowid(mDb);
}

void MQEventStore::StopSession(int64_t stoppedUtc)
{
    if (mSession == 0)
        return;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb, "UPDATE sessions SET stopped_utc = ? WHERE id = ?", -1, &raw, nullptr) !=
        SQLITE_OK)
        Fail("prepare stop");
    Statement s(raw);
    sqlite3_bind_int64(raw, 1, stoppedUtc);
    sqlite3_bind_int64(raw, 2, mSession);
    if (sqlite3_step(raw) != SQLITE_DONE)
        Fail("stop session");
    mSession = 0;
    // Another helper reading or writing may keep the log from being folded
    // in; that is not an error, the next checkpoint does it.
    sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void MQEventStore::AddEvent(std::string_view name, int64_t value, int64_t timeUtc)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb, "INSERT INTO events(session_id, time_utc, name, value) VALUES(?, ?, ?, ?)", -1,
                           &raw, nullptr) != SQLITE_OK)
        Fail("prepare event");
    Statement s(raw);
    if (mSession != 0)
        sqlite3_bind_int64(raw, 1, mSession);
    else
        sqlite3_bind_null(raw, 1);
    sqlite3_bind_int64(raw, 2, timeUtc);
    // A zero-length blob needs a non-null pointer, or it binds as NULL.
    sqlite3_bind_blob(raw, 3, name.empty() ? "" : name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(raw, 4, value);
    if (sqlite3_step(raw) != SQLITE_DONE)
        Fail("add event");
}
