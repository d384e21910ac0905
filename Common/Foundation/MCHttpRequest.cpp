// One blocking exchange at a time: each step runs the I/O context until it
// completes or the request's deadline passes, so a dead server costs at most
// the time-out and never a hung thread.
#include "Common/Foundation/MCHttpRequest.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Foundation/MQTlsClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 5;
constexpr std::uint64_t kBodyLimit = 16u * 1024u * 1024u;

// The descriptions the platform URL loader gave, so callers see familiar texts.
constexpr const char* kBadURL = "unsupported URL";
constexpr const char* kTimedOut = "The request timed out.";
constexpr const char* kHostNotFound = "A server with the specified hostname could not be found.";
constexpr const char* kCannotConnect = "Could not connect to the server.";
constexpr const char* kSecureFailed = "An SSL error has occurred and a secure connection to the server cannot be made.";
constexpr const char* kBadCertificate = "The certificate for this server is invalid";
constexpr const char* kBadResponse = "cannot parse response";
constexpr const char* kTooLarge = "resource exceeds maximum size";
constexpr const char* kTooManyRedirects = "too many HTTP redirects";
constexpr const char* kInsecureRedirect = "The server redirected the secure request to an insecure address.";

struct Address {
    MQHttpScheme scheme = MQHttpScheme::kHttp;
    std::string host;      // without brackets
    std::string port;
    std::string authority; // as written, for the Host header
    std::string target;    // path and query, never empty
};

// Printable ASCII only: a control character or blank could split the
// request line or add headers.
bool IsURLText(std::string_view text)
{
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::optional<Address> ParseURL(std::string_view url)
{
    if (!IsURLText(url))
        return std::nullopt;
    Address address;
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        address.scheme = MQHttpScheme::kHttp;
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        address.scheme = MQHttpScheme::kHttps;
        rest = url.substr(8);
    } else {
        return std::nullopt;
    }
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, end);
    std::string_view target = rest.substr(end);
    target = target.substr(0, std::min(target.find('#'), target.size()));
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty())
            return std::nullopt;
    }
    if (host.empty())
        return std::nullopt;
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535)
            return std::nullopt;
    }
    address.host = std::string(host);
    address.port = port.empty() ? (address.scheme == MQHttpScheme::kHttps ? "443" : "80") : std::string(port);
    address.authority = std::string(authority);
    address.target = target.empty() ? "/" : (target.front() == '?' ? "/" + std::string(target) : std::string(target));
    return address;
}

std::string SchemeText(MQHttpScheme scheme)
{
    return scheme == MQHttpScheme::kHttps ? "https" : "http";
}

// A Location header taken against the address that gave it.
std::optional<Address> Redirected(const Address& from, std::string_view location)
{
    if (StartsWithNoCase(location, "http://") || StartsWithNoCase(location, "https://"))
        return ParseURL(location);
    if (location.starts_with("//"))
        return ParseURL(SchemeText(from.scheme) + ":" + std::string(location));
    std::string target(location);
    if (!location.starts_with("/")) {
        const std::string path = from.target.substr(0, from.target.find('?'));
        target = path.substr(0, path.rfind('/') + 1) + target;
    }
    return ParseURL(SchemeText(from.scheme) + "://" + from.authority + target);
}

bool IsRedirect(unsigned status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The answer of one connection, or the description of why there is none.
struct Outcome {
    std::string error;
    http::response<http::string_body> response;
};

class Exchange {
public:
    Exchange(const MCHttpRequest::Options& options, Clock::time_point deadline)
        : mOptions(options), mDeadline(deadline)
    {
    }

    void SetDeadline(Clock::time_point deadline) { mDeadline = deadline; }

    MCHttpDownloadResult Download(const Address& address, const http::request<http::string_body>& request,
                                  const MCHttpDownloadLimits& limits, const MCHttpRequest::Sink& sink,
                                  const MCHttpRequest::HeadHook& onHead)
    {
        MCHttpDownloadResult result;
        tcp::socket socket(mIo);
        if (std::string error = Connect(address, socket); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
        if (address.scheme == MQHttpScheme::kHttp) {
            StreamBody(socket, socket, request, limits, sink, onHead, result);
        } else {
            net::ssl::context context(net::ssl::context::tls_client);
            net::ssl::stream<tcp::socket&> stream(socket, MakeContext(context));
            result.error = Handshake(address, stream);
            if (result.error.empty())
                StreamBody(stream, socket, request, limits, sink, onHead, result);
        }
        error_code ignored;
        socket.close(ignored);
        return result;
    }

    Outcome Run(const Address& address, const http::request<http::string_body>& request)
    {
        Outcome outcome;
        tcp::socket socket(mIo);
        if (std::string error = Connect(address, socket); !error.empty()) {
            outcome.error = std::move(error);
            return outcome;
        }
        if (address.scheme == MQHttpScheme::kHttp) {
            outcome.error = Transfer(socket, socket, request, outcome.response);
        } else {
            net::ssl::context context(net::ssl::context::tls_client);
            net::ssl::stream<tcp::socket&> stream(socket, MakeContext(context));
            outcome.error = Handshake(address, stream);
            if (outcome.error.empty())
                outcome.error = Transfer(stream, socket, request, outcome.response);
        }
        error_code ignored;
        socket.close(ignored);
        return outcome;
    }

private:
    // Runs until the operation's handler has stored its status; past the
    // deadline the operation is cancelled and reported as timed out.
    template <class Start, class Cancel>
    error_code Wait(Start start, Cancel cancel)
    {
        std::optional<error_code> status;
        start([&status](const error_code& ec) { status = ec; });
        mIo.restart();
        mIo.run_until(mDeadline);
        if (!status) {
            mTimedOut = true;
            cancel();
            mIo.restart();
            mIo.run();
        }
        return status.value_or(net::error::operation_aborted);
    }

    std::string Describe(const error_code& ec) const
    {
        if (mTimedOut)
            return kTimedOut;
        if (ec == net::error::host_not_found || ec == net::error::host_not_found_try_again ||
            ec == net::error::no_data || ec == net::error::no_recovery)
            return kHostNotFound;
        if (ec == net::error::connection_refused || ec == net::error::network_unreachable ||
            ec == net::error::host_unreachable || ec == net::error::timed_out)
            return kCannotConnect;
        if (ec == http::error::body_limit || ec == http::error::buffer_overflow)
            return kTooLarge;
        if (ec.category() == http::make_error_code(http::error::bad_target).category())
            return kBadResponse;
        if (ec.category() == net::error::get_ssl_category() ||
            ec.category() == net::ssl::error::get_stream_category())
            return kSecureFailed;
        return ec.message();
    }

    std::string Connect(const Address& address, tcp::socket& socket)
    {
        std::vector<tcp::endpoint> endpoints;
        if (error_code ec = Resolve(address, endpoints))
            return Describe(ec);
        const error_code ec = Wait(
            [&](auto done) {
                net::async_connect(socket, endpoints, [done](const error_code& e, const tcp::endpoint&) { done(e); });
            },
            [&] {
                error_code ignored;
                socket.close(ignored);
            });
        return ec ? Describe(ec) : std::string();
    }

    // A numeric address needs no look-up. A name is looked up on a thread of
    // its own, which the request leaves behind when the deadline passes: the
    // system's look-up cannot be cancelled.
    error_code Resolve(const Address& address, std::vector<tcp::endpoint>& endpoints)
    {
        const unsigned short port = static_cast<unsigned short>(std::stoi(address.port));
        error_code notAddress;
        const net::ip::address numeric = net::ip::make_address(address.host, notAddress);
        if (!notAddress) {
            endpoints.emplace_back(numeric, port);
            return {};
        }
        struct Lookup {
            std::mutex mutex;
            std::condition_variable done;
            bool finished = false;
            error_code ec;
            std::vector<tcp::endpoint> endpoints;
        };
        auto lookup = std::make_shared<Lookup>();
        std::thread([lookup, host = address.host, service = address.port] {
            net::io_context io;
            tcp::resolver resolver(io);
            error_code ec;
            const tcp::resolver::results_type results = resolver.resolve(host, service, ec);
            std::lock_guard lock(lookup->mutex);
            lookup->ec = ec;
            for (const auto& entry : results)
                lookup->endpoints.push_back(entry.endpoint());
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
        std::unique_lock lock(lookup->mutex);
        if (!lookup->done.wait_until(lock, mDeadline, [&] { return lookup->finished; })) {
            mTimedOut = true;
            return net::error::timed_out;
        }
        endpoints = lookup->endpoints;
        return lookup->ec;
    }

    net::ssl::context& MakeContext(net::ssl::context& context)
    {
        return MQTlsClient::Configure(context, mOptions.trustedCertificates);
    }

    std::string Handshake(const Address& address, net::ssl::stream<tcp::socket&>& stream)
    {
        SSL* ssl = stream.native_handle();
        MQTlsClient::ExpectPeer(ssl, address.host);
        const error_code ec =
            Wait([&](auto done) { stream.async_handshake(net::ssl::stream_base::client, done); },
                 [&] {
                     error_code ignored;
                     stream.next_layer().close(ignored);
                 });
        if (!ec)
            return {};
        const long verify = SSL_get_verify_result(ssl);
        if (!mTimedOut && verify != X509_V_OK)
            return std::string(kBadCertificate) + " (" + X509_verify_cert_error_string(verify) + ").";
        return Describe(ec);
    }

    template <class Stream>
    std::string Transfer(Stream& stream, tcp::socket& socket, const http::request<http::string_body>& request,
                         http::response<http::string_body>& response)
    {
        auto close = [&] {
            error_code ignored;
            socket.close(ignored);
        };
        error_code ec = Wait(
            [&](auto done) { http::async_write(stream, request, [done](const error_code& e, std::size_t) { done(e); }); },
            close);
        if (ec)
            return Describe(ec);

        // Interim replies (1xx, such as "100 Continue") come before the
        // answer and are passed over; the deadline bounds how many.
        boost::beast::flat_buffer buffer;
        for (;;) {
            http::response_parser<http::string_body> parser;
            parser.body_limit(kBodyLimit);
            ec = Wait(
                [&](auto done) {
                    http::async_read(stream, buffer, parser, [done](const error_code& e, std::size_t) { done(e); });
                },
                close);
            // A TLS peer that closes without notice ends a body that runs to the close.
            if (ec == net::ssl::error::stream_truncated && !parser.is_done() && parser.is_header_done() &&
                parser.need_eof())
                parser.put_eof(ec);
            else if (ec == net::ssl::error::stream_truncated && parser.is_done())
                ec = {};
            if (ec)
                return Describe(ec);
            if (parser.get().result_int() / 100 != 1) {
                response = parser.release();
                return {};
            }
        }
    }

    // Sends the request under the connect deadline, then gives every wait
    // for data the idle limit. A body with a length ends there; one without
    // ends only at a clean close, so a cut-off TLS stream is never taken
    // for the whole.
    template <class Stream>
    void StreamBody(Stream& stream, tcp::socket& socket, const http::request<http::string_body>& request,
                const MCHttpDownloadLimits& limits, const MCHttpRequest::Sink& sink,
                const MCHttpRequest::HeadHook& onHead, MCHttpDownloadResult& result)
    {
        using Result = MCHttpDownloadResult;
        auto close = [&] {
            error_code ignored;
            socket.close(ignored);
        };
        error_code ec = Wait(
            [&](auto done) { http::async_write(stream, request, [done](const error_code& e, std::size_t) { done(e); }); },
            close);
        if (ec) {
            result.error = Describe(ec);
            return;
        }
        result.outcome = Result::Outcome::kIncomplete;
        boost::beast::flat_buffer buffer;
        http::response_parser<http::empty_body> parser;
        parser.body_limit(limits.maxBytes);
        mDeadline = Clock::now() + limits.idleTimeout;
        ec = Wait(
            [&](auto done) {
                http::async_read_header(stream, buffer, parser, [done](const error_code& e, std::size_t) { done(e); });
            },
            close);
        if (ec) {
            result.error = Describe(ec);
            return;
        }
        const auto& head = parser.get();
        result.status = int(head.result_int());
        if (result.status != 200) {
            result.outcome = Result::Outcome::kStatus;
            result.error = "HTTP status " + std::to_string(result.status);
            return;
        }
        if (head.find(http::field::transfer_encoding) != head.end()) {
            result.error = "a transfer encoding is not taken";
            return;
        }
        const boost::optional<std::uint64_t> announced = parser.content_length();
        const std::optional<std::uint64_t> length =
            announced ? std::optional<std::uint64_t>(*announced) : std::nullopt;
        if (length && *length > limits.maxBytes) {
            result.error = kTooLarge;
            return;
        }
        if (onHead && !onHead(length ? std::int64_t(*length) : -1)) {
            result.outcome = Result::Outcome::kSinkFailed;
            return;
        }

        const std::uint64_t wanted = length.value_or(limits.maxBytes);
        // What came with the head; bytes past an announced length are not the body's.
        const std::size_t early = buffer.data().size();
        if (!length && early > wanted) {
            result.error = kTooLarge;
            return;
        }
        const std::size_t kept = std::size_t(std::min<std::uint64_t>(early, wanted));
        constexpr std::size_t kReadSize = 64u << 10;
        const std::size_t capacity = std::max<std::size_t>(limits.pieceSize, 1) + std::max(kReadSize, kept);
        // Filled in place and handed over whole; the sink may swap in a
        // buffer of its own, so nothing is copied on the way.
        std::vector<char> piece(capacity);
        std::size_t filled = kept;
        if (kept > 0)
            std::memcpy(piece.data(), buffer.data().data(), kept);
        result.bytes = kept;
        buffer.consume(buffer.size());
        auto hand = [&] {
            if (filled == 0)
                return true;
            ++result.pieces;
            piece.resize(filled);
            const bool taken = sink(piece);
            piece.resize(capacity);
            filled = 0;
            return taken;
        };

        // Each wait fills a whole read (TLS gives a record at a time) straight
        // into the piece, and the idle limit starts again for the next.
        while (result.bytes < wanted || !length) {
            if (filled >= limits.pieceSize && !hand()) {
                result.outcome = Result::Outcome::kSinkFailed;
                return;
            }
            const std::size_t want =
                length ? std::size_t(std::min<std::uint64_t>(kReadSize, wanted - result.bytes)) : kReadSize;
            const std::size_t at = filled;
            std::size_t got = 0;
            mDeadline = Clock::now() + limits.idleTimeout;
            ec = Wait(
                [&](auto done) {
                    net::async_read(stream, net::buffer(piece.data() + at, want),
                                    [done, &got](const error_code& e, std::size_t n) {
                                        got = n;
                                        done(e);
                                    });
                },
                close);
            filled += got;
            ++result.reads;
            if (!length && result.bytes + got > limits.maxBytes) {
                result.error = kTooLarge;
                return;
            }
            result.bytes += got;
            if (ec == net::error::eof && !length) {
                // A clean close ends a body that runs to the close.
                break;
            }
            if (ec) {
                result.error = Describe(ec);
                return;
            }
        }
        if (!hand()) {
            result.outcome = Result::Outcome::kSinkFailed;
            return;
        }
        result.outcome = Result::Outcome::kComplete;
    }

    const MCHttpRequest::Options& mOptions;
    Clock::time_point mDeadline;
    net::io_context mIo;
    bool mTimedOut = false;
};

http::request<http::string_body> MakeRequest(const Address& address, bool post, const std::string& body)
{
    http::request<http::string_body> request(post ? http::verb::post : http::verb::get, address.target, 11);
    request.set(http::field::host, address.authority);
    request.set(http::field::user_agent, "Marrowquill/10");
    request.set(http::field::accept, "*/*");
    request.set(http::field::connection, "close");
    request.set(http::field::cache_control, "no-cache");
    if (post || !body.empty()) {
        request.set(http::field::content_type, "application/x-www-form-urlencoded");
        request.body() = body;
        request.prepare_payload();
    }
    return request;
}

// The answer is read as ASCII; anything else does not decode and gives "".
std::string DecodeASCII(const std::string& bytes)
{
    for (unsigned char c : bytes) {
        if (c >= 0x80)
            return {};
    }
    return bytes;
}

} // namespace

MCHttpRequest::MCHttpRequest(const MQString& host, const MQString& path, const MQString& extra,
                             const MQString& body, int32_t post, MQHttpScheme scheme, Options options)
    : MQHttpRequestImp(host, path, extra, body, post, scheme), mOptions(std::move(options))
{
}

bool MCHttpRequest::Send()
{
    // Nothing is inserted between host and path, as in the address text.
    const std::string url = SchemeText(GetScheme()) + "://" + GetHost().str() + GetPath().str();
    std::optional<Address> address = ParseURL(url);
    if (!address) {
        SetResult(MQString(kBadURL));
        return false;
    }
    bool post = IsPost();
    std::string body(GetBody().c_str(), std::strlen(GetBody().c_str()));

    const Clock::time_point deadline = Clock::now() + mOptions.timeout;
    for (int redirects = 0;; ++redirects) {
        Exchange exchange(mOptions, deadline);
        Outcome outcome = exchange.Run(*address, MakeRequest(*address, post, body));
        if (!outcome.error.empty()) {
            SetResult(MQString(outcome.error));
            return false;
        }
        const unsigned status = outcome.response.result_int();
        SetStatus(int(status));
        const auto location = outcome.response.find(http::field::location);
        if (mOptions.followRedirects && IsRedirect(status) && location != outcome.response.end()) {
            if (redirects == kMaxRedirects) {
                SetResult(MQString(kTooManyRedirects));
                return false;
            }
            std::optional<Address> next = Redirected(*address, std::string_view(location->value().data(), location->value().size()));
            if (!next) {
                SetResult(MQString(kBadURL));
                return false;
            }
            if (address->scheme == MQHttpScheme::kHttps && next->scheme == MQHttpScheme::kHttp) {
                SetResult(MQString(kInsecureRedirect));
                return false;
            }
            if (status == 303 || ((status == 301 || status == 302) && post)) {
                post = false;
                body.clear();
            }
            address = std::move(next);
            continue;
        }
        SetResult(MQString(DecodeASCII(outcome.response.body())));
        return true;
    }
}

MCHttpDownloadResult MCHttpRequest::Download(const MCHttpDownloadLimits& limits, const Sink& sink,
                                             const HeadHook& onHead)
{
    const std::string url = SchemeText(GetScheme()) + "://" + GetHost().str() + GetPath().str();
    const std::optional<Address> address = ParseURL(url);
    if (!address) {
        MCHttpDownloadResult result;
        result.error = kBadURL;
        return result;
    }
    Exchange exchange(mOptions, Clock::now() + limits.connectTimeout);
    return exchange.Download(*address, MakeRequest(*address, false, std::string()), limits, sink, onHead);
}

void MCHttpRequest::SetResultFromStatus(int status)
{
    switch (status) {
    case 0:
        return;
    case 405:
        SetResult(MQString("The page cannot be displayed"));
        return;
    case 502:
        SetResult(MQString("Error in CGI Application"));
        return;
    case -1:
    case -3259:
        SetResult(MQString("Could not connect to server."));
        return;
    default:
        SetResult(MQString(status));
        return;
    }
}
