// The local store of usage events: an SQLite file in the application's data
// folder, one row per helper session and one per event. Every call commits
// before it returns. Several helpers (one per running application) may share
// the file: it runs in WAL mode and waits a while for a busy writer.
#pragma once

#include "Common/Foundation/MQException.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

    // One step of a batch.
    struct Operation {
        enum Kind { Start, Event, Stop } kind;
        std::string name; // Event only
        int64_t timeUtc;
    };

    // What a failure (an MQException from this class, whose code is SQLite's
    // result code) means for the caller.
    enum class Trouble { Busy, Full, Damaged, Other };
    static Trouble TroubleOf(const MQException& failure);

    // How long a write waits for another helper's to end, by default.
    static constexpr std::chrono::milliseconds kBusyWait{5000};

    // $XDG_DATA_HOME/com.marrowquill.Marrowquill/Usage Events.sqlite (the
    // folder made at mode 0700 when missing).
    static std::string DefaultPath();

    // Opens or creates the file (mode 0600) and its tables; MQException when
    // that fails. vfs: SQLite's name of the file layer, null for the default.
    explicit MQEventStore(const std::string& path, std::chrono::milliseconds busyWait = kBusyWait,
                          const char* vfs = nullptr);
    MQEventStore(const MQEventStore&) = delete;
    MQEventStore& operator=(const MQEventStore&) = delete;
    ~MQEventStore();

    // Closes this store's open session first. Times are milliseconds since
    // 1970 UTC. MQException when the database refuses.
    void StartSession(const SessionInfo& info, int64_t startedUtc);
    // Closes the open session, if any, and folds the log into the file as
    // far as no reader holds it back (never waiting for one).
    void StopSession(int64_t stoppedUtc);
    // Belongs to the open session, or to none before the first start.
    void AddEvent(std::string_view name, int64_t value, int64_t timeUtc);
    // All of them in one transaction, or none (the store as it was);
    // starts carry info. MQException when the database refuses.
    void Apply(const std::vector<Operation>& operations, const SessionInfo& info);

    bool HasOpenSession() const { return mSession != 0; }

    static int64_t NowUtc();

private:
    void Execute(const char* sql);
    void InsertSession(const SessionInfo& info, int64_t startedUtc);
    void CloseSession(int64_t stoppedUtc);
    void Checkpoint();
    [[noreturn]] void Fail(const char* what);

    sqlite3* mDb = nullptr;
    int64_t mSession = 0;
};
