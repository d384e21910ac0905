// The socket of one exchange over Boost.Asio, inside TLS. It lives on the
// worker thread's stack; every step runs its I/O context until the step
// completes or its bound passes, and a step that overruns closes the
// connection.
#pragma once

#include "Common/Cloud/MQCorvelSocket.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>

class MQCorvelBoostSocket : public MQCorvelSocket {
public:
    enum class OpenResult { kOpen, kUnresolved, kFailed };

    MQCorvelBoostSocket(const MQCorvel::Timeouts& timeouts, const std::string& caFile);
    ~MQCorvelBoostSocket() override;

    // Resolves, connects to the first address and checks the peer within
    // the connect bound; a failure sets the status to -1.
    OpenResult Open(const MQCorvel::Target& target);
    // Sends the request and reads the reply; the status becomes 1.
    void Exchange(const MQCorvelData& request);
    // A made-up reply for an exchange that never reached the service.
    void FailConnection();

    MQCorvelData* GetReply() override { return &mReply; }
    std::int32_t GetStatus() const override { return mStatus; }
    bool IsOpen() const override;
    std::size_t Write(std::string_view bytes) override;
    std::string ReadUntil(std::string_view delimiter, std::size_t limit) override;
    std::string Read(std::int64_t count) override;
    std::size_t ReadAppend(std::string& buffer, std::size_t count) override;

    // Network reads made so far.
    std::size_t GetReadCount() const { return mReads; }

private:
    using Clock = std::chrono::steady_clock;
    template <class Start>
    boost::system::error_code Run(Start start, Clock::time_point deadline);
    Clock::time_point NextDeadline() const;
    std::size_t ReadSome(char* data, std::size_t size);
    // Until the span is full, the peer closes or a bound passes.
    std::size_t ReadFill(char* data, std::size_t size);
    void Close();

    MQCorvel::Timeouts mTimeouts;
    boost::asio::io_context mIo;
    boost::asio::ssl::context mContext;
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> mStream;
    MQCorvelData mReply;
    std::int32_t mStatus = 0;
    bool mOpen = false;
    Clock::time_point mTotalDeadline;
    std::size_t mReads = 0;
};
