/*
 * Stores sessions and their events in an SQLite database in write-ahead log mode. The constructor
 * creates the file and its tables; after that Apply is the main way in, turning a list of starts,
 * events and stops into one transaction that is kept or undone as a whole. mSession links the
 * steps: InsertSession sets it to the new row, AddEvent files events under it, and CloseSession
 * returns it to 0, which means that no session is open. Failures are thrown as MQException
 * carrying an SQLite code, which TroubleOf sorts into the kinds a caller can act on.
 */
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

struct StatementDeleter {
    // Runs on every way out of a scope, including when Fail throws after the statement is
    // prepared.
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

std::string MQEventStore::DefaultPath()
{
    const std::filesystem::path folder =
        MQPosixDirectoryFactory::BaseFolder("XDG_DATA_HOME", ".local/share") / "com.marrowquill.Marrowquill";
    std::error_code error;
    // The error is not looked at here: if the parent folder is still missing, the mkdir below
    // fails and reports it.
    std::filesystem::create_directories(folder.parent_path(), error);
    // Only the last folder is made private to the user. One that exists already is accepted with
    // the mode it has.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw MQFileException("The usage event folder cannot be made: " + folder.string());
    return (folder / "Usage Events.sqlite").string();
}

int64_t MQEventStore::NowUtc()
{
    using namespace std::chrono;
    // Milliseconds since the system clock's epoch. This is wall-clock time, so it can step back
    // when the clock is set.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

MQEventStore::Trouble MQEventStore::TroubleOf(const MQException& failure)
{
    // Extended SQLite codes keep the primary code in the low byte. SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY, so all the variants of a code land in the same case.
    switch (failure.GetCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Trouble::Busy;
    case SQLITE_FULL:
        return Trouble::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Trouble::Damaged;
    default:
        return Trouble::Other;
    }
}

MQEventStore::MQEventStore(const std::string& path, std::chrono::milliseconds busyWait, const char* vfs)
{
    // Made private before SQLite opens it; its log files take the same mode.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // A full disk can already stop the file from being created, so it gets the code that
        // TroubleOf reports as Full.
        const int code = errno == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN;
        throw MQException("The usage event store cannot be opened: " + path, code);
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, vfs) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and that has to be
        // closed too.
        sqlite3_close_v2(mDb);
        mDb = nullptr;
        throw MQException("The usage event store failed (open): " + path, SQLITE_CANTOPEN);
    }
    // From here on results carry extended codes, which is why Execute and TroubleOf mask them
    // before comparing.
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, static_cast<int>(busyWait.count()));
    try {
        // SQLite reads the file lazily, so one that is not a database usually shows itself in
        // these statements rather than in the open call above.
        Execute("PRAGMA journal_mode=WAL");
        // In write-ahead log mode, FULL syncs the log at each commit, so a committed batch
        // survives a power loss.
        Execute("PRAGMA synchronous=FULL");
        // The tables are made only when missing, so an existing store keeps its rows. stopped_utc
        // stays NULL until the session is closed.
        Execute("CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, app_id TEXT NOT NULL,"
                " version TEXT NOT NULL, build TEXT NOT NULL, language TEXT NOT NULL,"
                " started_utc INTEGER NOT NULL, stopped_utc INTEGER)");
        Execute("CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY,"
                " session_id INTEGER REFERENCES sessions(id), time_utc INTEGER NOT NULL,"
                " name BLOB NOT NULL, value INTEGER NOT NULL)");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection must be closed
        // here.
        sqlite3_close_v2(mDb);
        throw;
    }
}

// An open session is not closed here; its stopped_utc stays NULL unless a stop was applied before.
MQEventStore::~MQEventStore() { sqlite3_close_v2(mDb); }

void MQEventStore::Fail(const char* what)
{
    // Text and code are copied at once, because the next call on the connection, such as the
    // rollback in Apply, can replace them.
    const std::string message = sqlite3_errmsg(mDb);
    const int code = sqlite3_extended_errcode(mDb);
    throw MQException(std::string("The usage event store failed (") + what + "): " + message, code);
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
        // Only busy and locked results are worth another try; anything else fails at once, and so
        // do these when the time is up.
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= until)
            Fail(sql);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void MQEventStore::StartSession(const SessionInfo& info, int64_t startedUtc)
{
    // A batch of one. If a session is open already, Apply closes it at the new start time.
    Apply({{Operation::Start, {}, startedUtc}}, info);
}

void MQEventStore::StopSession(int64_t stoppedUtc)
{
    if (mSession == 0)
        return;
    // The session details may be empty, because a stop does not read them.
    Apply({{Operation::Stop, {}, stoppedUtc}}, {});
}

// Within Apply this insert belongs to the batch's transaction; called alone it commits by itself.
void MQEventStore::AddEvent(std::string_view name, int64_t value, int64_t timeUtc)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb, "INSERT INTO events(session_id, time_utc, name, value) VALUES(?, ?, ?, ?)", -1,
                           &raw, nullptr) != SQLITE_OK)
        Fail("prepare event");
    Statement s(raw);
    // An event outside a session is kept with a NULL session_id, since 0 would not name a real
    // session row.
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

void MQEventStore::Apply(const std::vector<Operation>& operations, const SessionInfo& info)
{
    // The steps below change mSession before the commit, so the old value is kept for the way
    // back. Say session 4 is open and the batch is a stop, a start and an event: 4 is closed, 5 is
    // inserted and the event gets 5. If the commit then fails, the rows are undone and mSession
    // must be 4 again.
    const int64_t session = mSession;
    // IMMEDIATE: a busy store refuses the batch here, before any of it.
    if (sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("begin");
    bool stopped = false;
    try {
        for (const Operation& op : operations) {
            switch (op.kind) {
            case Operation::Start:
                // A start without a stop before it ends the open session at the moment the new one
                // begins, so at most one session is open through this object.
                if (mSession != 0)
                    CloseSession(op.timeUtc);
                InsertSession(info, op.timeUtc);
                break;
            case Operation::Event:
                AddEvent(op.name, 0, op.timeUtc);
                break;
            case Operation::Stop:
                // Must come before CloseSession, which sets mSession to 0. A stop with no session
                // open writes nothing and asks for no checkpoint.
                stopped = stopped || mSession != 0;
                if (mSession != 0)
                    CloseSession(op.timeUtc);
                break;
            }
        }
        // A failed commit can leave the transaction open, so it takes the same rollback as a
        // failed step.
        if (sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("commit");
    } catch (...) {
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        mSession = session;
        throw;
    }
    // Runs after the commit, since a checkpoint cannot run inside a write transaction. Tied to a
    // session's end, it is not repeated for every batch of events.
    if (stopped)
        Checkpoint();
}

void MQEventStore::InsertSession(const SessionInfo& info, int64_t startedUtc)
{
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
    // Read straight after the insert, before another insert on this connection can replace it.
    mSession = sqlite3_last_insert_rowid(mDb);
}

void MQEventStore::CloseSession(int64_t stoppedUtc)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb, "UPDATE sessions SET stopped_utc = ? WHERE id = ?", -1, &raw, nullptr) !=
        SQLITE_OK)
        Fail("prepare stop");
    Statement s(raw);
    sqlite3_bind_int64(raw, 1, stoppedUtc);
    sqlite3_bind_int64(raw, 2, mSession);
    if (sqlite3_step(raw) != SQLITE_DONE)
        Fail("stop session");
    // Cleared only once the row is updated; if the update fails, the session still counts as open.
    mSession = 0;
}

void MQEventStore::Checkpoint()
{
    // Passive: folds in what no reader holds back and never waits; another
    // helper's reader is not an error, a later checkpoint does the rest.
    sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}
