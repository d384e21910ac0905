// A small HTTP(S) server on 127.0.0.1 for the web request tests: it answers
// each request with what the test's handler returns, keeps what it received,
// and serves the throw-away certificates of tests/support. Each connection
// has a thread of its own, so a long or stalled answer holds up no other.
#pragma once

#include "tests/support/MQTestCertificate.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mqtest {

// What a streamed answer sends: the bytes given, then a body made by
// repeating a pattern, then either the end of the connection or a stall
// that holds it open until the server goes.
struct StreamedAnswer {
    std::string head;
    std::shared_ptr<const std::string> pattern;
    std::uint64_t patternBytes = 0;
    bool stall = false;
    // TLS: end with a close_notify; off, the connection is just cut.
    bool cleanClose = true;
};

class LocalHttpServer {
public:
    // The handler gets the whole request (head and body) and returns the raw
    // answer; an empty optional leaves the connection open and unanswered.
    using Handler = std::function<std::optional<std::string>(const std::string& request)>;
    using StreamHandler = std::function<std::optional<StreamedAnswer>(const std::string& request)>;

    explicit LocalHttpServer(Handler handler, const TestCertificate* tls = nullptr)
        : LocalHttpServer(
              StreamHandler([handler = std::move(handler)](const std::string& request) -> std::optional<StreamedAnswer> {
                  std::optional<std::string> answer = handler(request);
                  if (!answer)
                      return std::nullopt;
                  StreamedAnswer streamed;
                  streamed.head = std::move(*answer);
                  streamed.cleanClose = false;
                  return streamed;
              }),
              tls)
    {
    }

    LocalHttpServer(StreamHandler handler, const TestCertificate* tls)
        : mHandler(std::move(handler)),
          mAcceptor(mIo, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
    {
        if (tls) {
            mTls = std::make_unique<boost::asio::ssl::context>(boost::asio::ssl::context::tls_server);
            mTls->use_certificate(boost::asio::buffer(tls->certificatePem), boost::asio::ssl::context::pem);
            mTls->use_private_key(boost::asio::buffer(tls->keyPem), boost::asio::ssl::context::pem);
        }
        Accept();
        mThread = std::thread([this] { mIo.run(); });
    }

    ~LocalHttpServer()
    {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
            // Wakes a connection still waiting for its request.
            for (const std::shared_ptr<Socket>& socket : mSockets)
                ::shutdown(socket->native_handle(), SHUT_RDWR);
        }
        mStop.notify_all();
        mIo.stop();
        mThread.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mMutex);
            connections.swap(mConnections);
        }
        for (std::thread& connection : connections)
            connection.join();
    }

    unsigned short Port() const { return mAcceptor.local_endpoint().port(); }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }

    std::vector<std::string> Requests() const
    {
        std::lock_guard lock(mMutex);
        return mRequests;
    }

    // A port on 127.0.0.1 that nothing listens on: bound, then released.
    static unsigned short ClosedPort()
    {
        boost::asio::io_context io;
        boost::asio::ip::tcp::acceptor acceptor(io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
        const unsigned short port = acceptor.local_endpoint().port();
        acceptor.close();
        return port;
    }

private:
    using Socket = boost::asio::ip::tcp::socket;

    void Accept()
    {
        mAcceptor.async_accept([this](const boost::system::error_code& ec, Socket socket) {
            if (ec)
                return;
            auto connection = std::make_shared<Socket>(std::move(socket));
            std::lock_guard lock(mMutex);
            if (mStopping)
                return;
            mSockets.push_back(connection);
            mConnections.emplace_back([this, connection] { Handle(connection); });
            Accept();
        });
    }

    void Handle(const std::shared_ptr<Socket>& connection)
    {
        try {
            if (mTls) {
                boost::asio::ssl::stream<Socket&> stream(*connection, *mTls);
                stream.handshake(boost::asio::ssl::stream_base::server);
                if (Serve(stream, connection)) {
                    boost::system::error_code ec;
                    stream.shutdown(ec);
                }
            } else {
                Serve(*connection, connection);
            }
        } catch (const std::exception&) {
            // The client gave up (a refused certificate, for one).
        }
        // Closed with the server, so that its descriptor stays this socket's.
        boost::system::error_code ec;
        connection->shutdown(Socket::shutdown_both, ec);
    }

    // True when the answer asks for a clean TLS close.
    template <class Stream>
    bool Serve(Stream& stream, const std::shared_ptr<Socket>&)
    {
        boost::asio::streambuf buffer;
        boost::system::error_code ec;
        const std::size_t headEnd = boost::asio::read_until(stream, buffer, "\r\n\r\n", ec);
        if (ec)
            return false;
        std::string request(boost::asio::buffers_begin(buffer.data()), boost::asio::buffers_end(buffer.data()));
        const std::size_t length = ContentLength(request.substr(0, headEnd));
        if (request.size() < headEnd + length) {
            boost::asio::read(stream, buffer, boost::asio::transfer_exactly(headEnd + length - request.size()), ec);
            request.assign(boost::asio::buffers_begin(buffer.data()), boost::asio::buffers_end(buffer.data()));
        }
        {
            std::lock_guard lock(mMutex);
            mRequests.push_back(request);
        }
        const std::optional<StreamedAnswer> answer = mHandler(request);
        if (!answer) {
            WaitForStop();
            return false;
        }
        boost::asio::write(stream, boost::asio::buffer(answer->head), ec);
        std::uint64_t left = answer->patternBytes;
        while (!ec && left > 0 && answer->pattern && !answer->pattern->empty()) {
            const std::size_t piece = std::size_t(std::min<std::uint64_t>(left, answer->pattern->size()));
            boost::asio::write(stream, boost::asio::buffer(answer->pattern->data(), piece), ec);
            left -= piece;
        }
        if (answer->stall) {
            WaitForStop();
            return false;
        }
        return !ec && answer->cleanClose;
    }

    void WaitForStop()
    {
        std::unique_lock lock(mMutex);
        mStop.wait(lock, [this] { return mStopping; });
    }

    static std::size_t ContentLength(const std::string& head)
    {
        const std::string key = "\r\nContent-Length: ";
        const std::size_t at = head.find(key);
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + key.size()));
    }

    StreamHandler mHandler;
    boost::asio::io_context mIo;
    boost::asio::ip::tcp::acceptor mAcceptor;
    std::unique_ptr<boost::asio::ssl::context> mTls;
    mutable std::mutex mMutex;
    std::condition_variable mStop;
    bool mStopping = false;
    std::vector<std::shared_ptr<Socket>> mSockets;
    std::vector<std::string> mRequests;
    std::vector<std::thread> mConnections;
    std::thread mThread;
};

// A complete answer with the given status line and body.
inline std::string HttpAnswer(const std::string& status, const std::string& body,
                              const std::string& extraHeaders = "")
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body;
}

} // namespace mqtest
