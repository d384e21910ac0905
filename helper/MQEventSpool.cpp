/*
 * Queues usage events in memory and writes them to the SQLite store from one background thread.
 * Callers reach the queue through Push, which takes mMutex only briefly; Run copies a batch from
 * the front, releases the mutex while Open and Write deal with the store, and erases the batch
 * only once it is committed. A failed batch therefore stays queued, in order, and is tried again
 * after a growing pause. Failures from opening and writing both end in Trouble, which decides what
 * is logged and moves a damaged file aside. The store and the session state belong to the writer
 * thread and have no lock.
 */
#include "helper/MQEventSpool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One transaction holds at most this many operations.
constexpr std::size_t kBatch = 5000;
constexpr std::chrono::milliseconds kFirstRetry{20};

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

MQEventSpool::MQEventSpool(std::string path, MQEventStore::SessionInfo info, std::ostream& log)
    : MQEventSpool(std::move(path), std::move(info), log, Options())
{
}

// The thread starts in the initializer list. mThread is declared last in the class, so the mutex,
// the queue and the flags that Run uses exist before it begins; keep it last.
MQEventSpool::MQEventSpool(std::string path, MQEventStore::SessionInfo info, std::ostream& log, Options options)
    : mPath(std::move(path)), mInfo(std::move(info)), mLog(log), mOptions(options), mThread([this] { Run(); })
{
}

// The join must come before mEvents is read without the lock. Unwritten starts and stops are not
// in that count.
MQEventSpool::~MQEventSpool()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
    }
    mChanged.notify_all();
    mThread.join();
    if (mEvents > 0)
        Tell(std::to_string(mEvents) + " usage events could not be stored in " + mPath + " and are lost.");
}

std::string MQEventSpool::DamagedName(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const std::string base = path + ".damaged-" + date;
    // The plain dated name is tried first, then the same name with -2, -3 and so on until one is
    // free, so an earlier damaged file is not overwritten.
    std::string name = base;
    for (int n = 2; Exists(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void MQEventSpool::Start(int64_t timeUtc) { Push({MQEventStore::Operation::Start, {}, timeUtc}); }

void MQEventSpool::AddEvent(std::string name, int64_t timeUtc)
{
    Push({MQEventStore::Operation::Event, std::move(name), timeUtc});
}

void MQEventSpool::Stop(int64_t timeUtc) { Push({MQEventStore::Operation::Stop, {}, timeUtc}); }

void MQEventSpool::Push(MQEventStore::Operation operation)
{
    bool tellDrop = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const bool event = operation.kind == MQEventStore::Operation::Event;
        // Starts and stops are few and keep the sessions whole.
        if (event && mEvents >= kMaxQueued) {
            // A dropped event never enters the queue. mDropTold limits the log to one line until
            // Run brings the count below the limit again.
            ++mDropped;
            tellDrop = !mDropTold;
            mDropTold = true;
        } else {
            // Only events count towards the limit, so the queue itself can be longer than
            // kMaxQueued by its starts and stops.
            mEvents += event ? 1 : 0;
            mQueue.push_back(std::move(operation));
        }
    }
    // Told after the mutex is released, so that a slow log does not hold up the queue.
    if (tellDrop)
        Tell("usage events are dropped: " + std::to_string(kMaxQueued) + " are waiting for " + mPath +
             " already.");
    mChanged.notify_all();
}

bool MQEventSpool::WaitUntilStored(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Batches leave the queue only after their commit, so an empty queue means everything is
    // stored. Operations pushed during the wait have to be stored too before this returns true.
    return mChanged.wait_for(lock, timeout, [&] { return mQueue.empty(); });
}

std::size_t MQEventSpool::QueuedCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

std::size_t MQEventSpool::DroppedCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDropped;
}

void MQEventSpool::Tell(const std::string& line)
{
    // Callers of Push and the writer thread can both log, so the log has a mutex of its own.
    std::lock_guard<std::mutex> lock(mLogMutex);
    mLog << "MQStatsHelper: " << line << std::endl;
}

void MQEventSpool::Run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mMutex);
    std::chrono::milliseconds pause = kFirstRetry;
    std::optional<Clock::time_point> giveUp;
    while (true) {
        mChanged.wait(lock, [&] { return mQuit || !mQueue.empty(); });
        // The limit is set once, when quitting is first noticed; later rounds keep it instead of
        // extending it.
        if (mQuit && !giveUp)
            giveUp = Clock::now() + mOptions.exitWait;
        // Quitting with an empty queue ends at once. Past the limit, whatever is still queued
        // stays there for the destructor to count.
        if (mQueue.empty() || (giveUp && Clock::now() >= *giveUp))
            break;
        const auto taken = mQueue.begin() + std::ptrdiff_t(std::min(mQueue.size(), kBatch));
        // A copy, not a move: if the store refuses the batch, the queue still holds all of it.
        const std::vector<MQEventStore::Operation> batch(mQueue.begin(), taken);
        lock.unlock();
        const bool stored = Open() && Write(batch);
        lock.lock();
        if (stored) {
            for (const MQEventStore::Operation& op : batch)
                mEvents -= op.kind == MQEventStore::Operation::Event ? 1 : 0;
            // While the mutex was free, Push could only add at the back, and nothing but this
            // thread erases. The first batch.size() entries are therefore still the ones just
            // written.
            mQueue.erase(mQueue.begin(), mQueue.begin() + std::ptrdiff_t(batch.size()));
            if (mEvents < kMaxQueued)
                mDropTold = false;
            pause = kFirstRetry;
            mChanged.notify_all();
            continue;
        }
        // Tried again after a pause, sooner once quitting has a limit.
        Clock::time_point retry = Clock::now() + pause;
        if (giveUp)
            retry = std::min(retry, *giveUp);
        // New events do not cut the pause short; only the first notice of quitting does, so that
        // the limit gets set. Once it is set, the pause runs its course, up to the limit at most.
        mChanged.wait_until(lock, retry, [&] { return mQuit && !giveUp; });
        // With the default limit of 1000 ms the pauses run 20, 40, 80, 160, 320, 640 and then 1000
        // ms.
        pause = std::min(pause * 2, mOptions.retryLimit);
    }
}

bool MQEventSpool::Open()
{
    // The second attempt is for a damaged file that Trouble has just moved aside. Other failures
    // return at once and leave the retry to Run.
    for (int attempt = 0; !mStore && attempt < 2; ++attempt) {
        try {
            mStore = std::make_unique<MQEventStore>(mPath, mOptions.busyWait, mOptions.vfs);
        } catch (const MQException& failure) {
            Trouble(failure);
            // A damaged file is out of the way now: a new store at once.
            if (MQEventStore::TroubleOf(failure) != MQEventStore::Trouble::Damaged)
                return false;
        }
    }
    return mStore != nullptr;
}

bool MQEventSpool::Write(const std::vector<MQEventStore::Operation>& batch)
{
    try {
        // A new store after damage: the session that was open goes on in it.
        if (mSessionOpen && !mStore->HasOpenSession()) {
            std::vector<MQEventStore::Operation> resumed{{MQEventStore::Operation::Start, {}, MQEventStore::NowUtc()}};
            resumed.insert(resumed.end(), batch.begin(), batch.end());
            mStore->Apply(resumed, mInfo);
        } else {
            mStore->Apply(batch, mInfo);
        }
    } catch (const MQException& failure) {
        Trouble(failure);
        return false;
    }
    // Taken from the store only after a commit, so a refused batch does not change what a
    // replacement store would have to resume.
    mSessionOpen = mStore->HasOpenSession();
    if (mTold && *mTold != MQEventStore::Trouble::Busy)
        Tell("the usage event store " + mPath + " takes events again.");
    mTold.reset();
    return true;
}

void MQEventSpool::Trouble(const MQException& failure)
{
    const MQEventStore::Trouble kind = MQEventStore::TroubleOf(failure);
    if (kind == MQEventStore::Trouble::Damaged) {
        MoveDamagedAside();
        return;
    }
    // Another helper writing is the ordinary case: not worth a line.
    if (kind != MQEventStore::Trouble::Busy && mTold != kind) {
        Tell(failure.GetMessage() + (kind == MQEventStore::Trouble::Full
                                         ? "; the events wait in memory until there is room."
                                         : "; the events wait in memory."));
    }
    mTold = kind;
}

void MQEventSpool::MoveDamagedAside()
{
    // Closes the connection first, so that SQLite no longer has the file open when it is renamed.
    mStore.reset();
    const std::string aside = DamagedName(mPath);
    if (std::rename(mPath.c_str(), aside.c_str()) != 0) {
        if (mTold != MQEventStore::Trouble::Damaged)
            Tell("the usage event store " + mPath + " is damaged and cannot be moved aside: " + std::strerror(errno));
        mTold = MQEventStore::Trouble::Damaged;
        return;
    }
    // Its log belongs to it; the shared index is rebuilt by a new store.
    std::rename((mPath + "-wal").c_str(), (aside + "-wal").c_str());
    ::unlink((mPath + "-shm").c_str());
    Tell("the usage event store " + mPath + " is damaged; moved aside as " + aside + ", a new one is started.");
    // Clears the trouble, so the next successful write does not also announce that the store takes
    // events again.
    mTold.reset();
}
