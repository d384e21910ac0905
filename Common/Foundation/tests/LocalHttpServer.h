// A small HTTP(S) server on 127.0.0.1 for the web request tests: it answers
// each request with what the test's handler returns, keeps what it received,
// and can make throw-away certificates, self-signed or issued by a
// throw-away authority. Each connection has a thread of its own, so a long
// or stalled answer holds up no other.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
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

struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;

    // Self-signed, valid for an hour either side of now, for the given
    // subject-alternative-name list ("IP:127.0.0.1", "DNS:other.invalid").
    static TestCertificate Make(const std::string& altNames) { return Build(altNames, nullptr); }

    // An authority to trust, which issues the server's certificates.
    static TestCertificate MakeAuthority() { return Build("", nullptr); }
    // Issued by the authority for the names.
    TestCertificate Issue(const std::string& altNames) const { return Build(altNames, this); }

private:
    static TestCertificate Build(const std::string& altNames, const TestCertificate* issuer)
    {
        TestCertificate result;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        static std::atomic<long> serial{1};
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        const char* common = altNames.empty() ? "Marrowquill Test Authority" : "Marrowquill Test";
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common), -1, -1,
                                   0);
        X509* issuerCert = cert;
        EVP_PKEY* issuerKey = key;
        if (issuer) {
            BIO* in = BIO_new_mem_buf(issuer->certificatePem.data(), int(issuer->certificatePem.size()));
            issuerCert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
            BIO_free(in);
            in = BIO_new_mem_buf(issuer->keyPem.data(), int(issuer->keyPem.size()));
            issuerKey = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
            BIO_free(in);
        }
        X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuerCert, cert, nullptr, nullptr, 0);
        auto extend = [&](int nid, const char* value) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        };
        if (altNames.empty()) {
            extend(NID_basic_constraints, "critical,CA:TRUE");
            extend(NID_key_usage, "critical,keyCertSign,cRLSign");
            extend(NID_subject_key_identifier, "hash");
        } else {
            extend(NID_subject_alt_name, altNames.c_str());
            if (issuer) {
                extend(NID_basic_constraints, "critical,CA:FALSE");
                extend(NID_authority_key_identifier, "keyid");
            }
        }
        X509_sign(cert, issuerKey, EVP_sha256());

        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        result.certificatePem = Drain(bio);
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        result.keyPem = Drain(bio);
        BIO_free(bio);
        if (issuer) {
            X509_free(issuerCert);
            EVP_PKEY_free(issuerKey);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        return result;
    }

    static std::string Drain(BIO* bio)
    {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        std::string text(data, std::size_t(length));
        (void)BIO_reset(bio);
        return text;
    }
};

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
