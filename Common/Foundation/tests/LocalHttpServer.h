// A small HTTP(S) server on 127.0.0.1 for the web request tests: it answers
// each request with what the test's handler returns, keeps what it received,
// and can make a throw-away self-signed certificate.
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
    static TestCertificate Make(const std::string& altNames)
    {
        TestCertificate result;
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Marrowquill Test"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altNames.c_str());
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
        X509_sign(cert, key, EVP_sha256());

        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        result.certificatePem = Drain(bio);
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        result.keyPem = Drain(bio);
        BIO_free(bio);
        X509_free(cert);
        EVP_PKEY_free(key);
        return result;
    }

private:
    static std::string Drain(BIO* bio)
    {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        std::string text(data, std::size_t(length));
        (void)BIO_reset(bio);
        return text;
    }
};

class LocalHttpServer {
public:
    // The handler gets the whole request (head and body) and returns the raw
    // answer; an empty optional leaves the connection open and unanswered.
    using Handler = std::function<std::optional<std::string>(const std::string& request)>;

    explicit LocalHttpServer(Handler handler, const TestCertificate* tls = nullptr)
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
        mIo.stop();
        mThread.join();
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
            try {
                if (mTls) {
                    auto stream = std::make_shared<boost::asio::ssl::stream<Socket&>>(*connection, *mTls);
                    stream->handshake(boost::asio::ssl::stream_base::server);
                    Serve(*stream, connection);
                } else {
                    Serve(*connection, connection);
                }
            } catch (const std::exception&) {
                // The client gave up (a refused certificate, for one).
            }
            Accept();
        });
    }

    template <class Stream>
    void Serve(Stream& stream, const std::shared_ptr<Socket>& connection)
    {
        boost::asio::streambuf buffer;
        boost::system::error_code ec;
        const std::size_t headEnd = boost::asio::read_until(stream, buffer, "\r\n\r\n", ec);
        if (ec)
            return;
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
        const std::optional<std::string> answer = mHandler(request);
        if (!answer) {
            mSilent.push_back(connection);
            return;
        }
        boost::asio::write(stream, boost::asio::buffer(*answer), ec);
        connection->shutdown(Socket::shutdown_both, ec);
        connection->close(ec);
    }

    static std::size_t ContentLength(const std::string& head)
    {
        const std::string key = "\r\nContent-Length: ";
        const std::size_t at = head.find(key);
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + key.size()));
    }

    Handler mHandler;
    boost::asio::io_context mIo;
    boost::asio::ip::tcp::acceptor mAcceptor;
    std::unique_ptr<boost::asio::ssl::context> mTls;
    std::vector<std::shared_ptr<Socket>> mSilent;
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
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
