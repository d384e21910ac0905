// Keeps the helper's usage events in memory until the store takes them, so
// that a store that is busy (another helper writing), full or damaged never
// holds up the connection: a thread of its own writes what has queued up in
// one transaction whenever the store will take it. Each kind of trouble is
// told once on the log until writing works again; a damaged file is moved
// aside and a new store started in its place.
#pragma once

#include "helper/MQEventStore.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class MQEventSpool {
public:
    // Events beyond this many unwritten ones are dropped (and counted).
    static constexpr std::size_t kMaxQueued = 10000;
    // What the first write of a batch waits for a busy store before the batch
    // is tried again later.
    static constexpr std::chrono::milliseconds kBusyWait{100};

    struct Options {
        std::chrono::milliseconds busyWait = kBusyWait;
        // The longest pause between tries at a store that refuses.
        std::chrono::milliseconds retryLimit{1000};
        // How long the destructor goes on trying with events still queued.
        std::chrono::milliseconds exitWait{5000};
        const char* vfs = nullptr; // SQLite's file layer, null for the default
    };

    // log: where trouble is told, one line each time.
    MQEventSpool(std::string path, MQEventStore::SessionInfo info, std::ostream& log);
    MQEventSpool(std::string path, MQEventStore::SessionInfo info, std::ostream& log, Options options);
    // Writes what it can within exitWait; says how many events are lost.
    ~MQEventSpool();
    MQEventSpool(const MQEventSpool&) = delete;
    MQEventSpool& operator=(const MQEventSpool&) = delete;

    // Never wait for the store.
    void Start(int64_t timeUtc);
    void AddEvent(std::string name, int64_t timeUtc);
    void Stop(int64_t timeUtc);

    // Waits until everything queued so far is in the store, at most timeout;
    // true when it is.
    bool WaitUntilStored(std::chrono::milliseconds timeout);

    std::size_t QueuedCount() const;
    std::size_t DroppedCount() const;

    // "<path>.damaged-<YYYY-MM-DD>", with "-2", "-3" … when that is taken.
    static std::string DamagedName(const std::string& path);

private:
    void Push(MQEventStore::Operation operation);
    void Run();
    // Opens the store when it is not open; false when it cannot be now.
    bool Open();
    // Writes the batch; false when the store refused it (told once).
    bool Write(const std::vector<MQEventStore::Operation>& batch);
    void Trouble(const MQException& failure);
    void MoveDamagedAside();
    void Tell(const std::string& line);

    const std::string mPath;
    const MQEventStore::SessionInfo mInfo;
    std::ostream& mLog;
    const Options mOptions;

    // The writer thread's own.
    std::unique_ptr<MQEventStore> mStore;
    // Whether the last committed operation left a session open in the
    // store: a new store after damage opens one again.
    bool mSessionOpen = false;
    std::optional<MQEventStore::Trouble> mTold;
    std::mutex mLogMutex;

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<MQEventStore::Operation> mQueue;
    std::size_t mEvents = 0; // events among the queued
    std::size_t mDropped = 0;
    bool mDropTold = false;
    bool mWriting = false; // a batch taken from the queue is being written
    bool mQuit = false;
    std::thread mThread;
};
