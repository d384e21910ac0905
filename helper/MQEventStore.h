// The local store of usage events: an SQLite file in the application's data
// folder, one row per helper session and one per event. Every call commits
// before it returns, so nothing the helper has read can be lost with it.
// Several helpers (one per running application) may share the file: it runs
// in WAL mode and waits for a busy writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class MQEventStore {
public:
    struct SessionInfo {
        std::string appId;
        std::string version;
        std::string build;
        std::string language;
    };

    // $XDG_DATA_HOME/com.marrowquill.Marrowquill/Usage Events.sqlite (the
    // folder made at mode 0700 when missing).
    static std::string DefaultPath();

    // Opens or creates the file (mode 0600) and its tables; MQException when
    // that fails.
    explicit MQEventStore(const std::string& path);
    MQEventStore(const MQEventStore&) = delete;
    MQEventStore& operator=(const MQEventStore&) = delete;
    ~MQEventStore();

    // Closes this store's open session first. Times are milliseconds since
    // 1970 UTC. MQException when the database refuses.
    void StartSession(const SessionInfo& info, int64_t startedUtc);
    // Closes the open session, if any, and folds the log into the file.
    void StopSession(int64_t stoppedUtc);
    // Belongs to the open session, or to none before the first start.
    void AddEvent(std::string_view name, int64_t value, int64_t timeUtc);

    bool HasOpenSession() const { return mSession != 0; }

    static int64_t NowUtc();

private:
    void Execute(const char* sql);
    [[noreturn]] void Fail(const char* what);

    sqlite3* mDb = nullptr;
    int64_t mSession = 0;
};
