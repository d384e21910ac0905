// One exchange with the cloud project service per worker thread: resolve,
// connect and handshake under one deadline, write the request, read the
// reply under idle and total bounds, hand the socket to the completion.
#pragma once

#include "Common/Cloud/MQCorvelData.h"
#include "Common/Foundation/MQAbstractSingleton.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class MQCorvelSocket {
public:
    virtual ~MQCorvelSocket();

    virtual MQCorvelData* GetReply() = 0;
    // 0 not finished, 1 connected (request sent, reply read), -1 no connection.
    virtual std::int32_t GetStatus() const = 0;
    virtual bool IsOpen() const = 0;
    // Writes every byte unless the connection fails; the count written.
    virtual std::size_t Write(std::string_view bytes) = 0;
    // Everything received until the delimiter has arrived, the peer closed,
    // a bound passed or at least limit bytes came, bytes after the
    // delimiter included.
    virtual std::string ReadUntil(std::string_view delimiter, std::size_t limit) = 0;
    // Up to count more bytes; fewer when the connection ends first.
    virtual std::string Read(std::int64_t count) = 0;
    // Up to count more bytes appended to the buffer, which grows in place;
    // the count appended.
    virtual std::size_t ReadAppend(std::string& buffer, std::size_t count);
};

namespace MQCorvel {

inline constexpr const char* kDefaultPort = "59781";

// Where the service is and whom to trust besides the system's authorities.
struct Target {
    std::string host;
    std::string port = kDefaultPort;
    // A PEM file of authorities; empty for none.
    std::string caFile;
};

struct Timeouts {
    // Resolving, connecting and the TLS handshake together.
    std::chrono::milliseconds connect{5000};
    // Each wait for more of the reply, and the write.
    std::chrono::milliseconds idle{30000};
    // From the connect to the last byte of the reply.
    std::chrono::milliseconds total{300000};
    ReadLimits limits;
};

} // namespace MQCorvel

class MQCorvelSocketFactory : public MQAbstractSingleton<MQCorvelSocketFactory> {
public:
    // Runs on the worker thread; a null socket when the host did not resolve.
    // The socket lives only while the completion runs.
    using Completion = std::function<void(MQCorvelSocket*)>;

    ~MQCorvelSocketFactory() override;

    // Starts one exchange on a worker thread of its own and returns at once.
    virtual void StartRequest(const MQCorvel::Target& target, MQCorvelData request, Completion completion) = 0;

protected:
    MQCorvelSocketFactory() = default;
};

class MQCorvelBoostSocketFactory : public MQCorvelSocketFactory {
public:
    explicit MQCorvelBoostSocketFactory(MQCorvel::Timeouts timeouts = {});
    // Waits for every worker.
    ~MQCorvelBoostSocketFactory() override;

    void StartRequest(const MQCorvel::Target& target, MQCorvelData request, Completion completion) override;

    // Blocks until every exchange started so far has ended.
    void WaitForWorkers();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void JoinFinished();

    MQCorvel::Timeouts mTimeouts;
    std::mutex mMutex;
    std::vector<Worker> mWorkers;
};

// The worker thread's body: one whole exchange, then the completion.
void RunCorvelExchange(const MQCorvel::Target& target, const MQCorvelData& request,
                       const MQCorvelSocketFactory::Completion& completion, const MQCorvel::Timeouts& timeouts);

// Lets a caller block until a worker's completion has signalled once.
template <class T>
class MQWaitForSignal {
public:
    explicit MQWaitForSignal(T value) : mValue(std::move(value)) {}

    void Signal(T value)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mValue = std::move(value);
            mSignalled = true;
        }
        mCondition.notify_one();
    }

    T Wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mCondition.wait(lock, [this] { return mSignalled; });
        return mValue;
    }

private:
    T mValue;
    bool mSignalled = false;
    std::mutex mMutex;
    std::condition_variable mCondition;
};
