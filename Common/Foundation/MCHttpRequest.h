// Web requests over Boost.Asio: plain HTTP, or HTTPS with the peer's
// certificate chain and host name checked.
#pragma once

#include "Common/Foundation/MQHttpRequestImp.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MCHttpRequestOptions {
    // For the whole exchange, redirects included.
    std::chrono::milliseconds timeout{2000};
    // PEM certificates trusted besides the system's authorities.
    std::vector<std::string> trustedCertificates;
    // Off, a redirect is the answer itself, with its status.
    bool followRedirects = true;
};

// Bounds on a streamed download.
struct MCHttpDownloadLimits {
    // The most body bytes taken, announced or not.
    std::uint64_t maxBytes = std::uint64_t(1) << 30;
    // Resolving, connecting, the TLS handshake and sending the request.
    std::chrono::milliseconds connectTimeout{60000};
    // Each wait for the answer's head or for more of its body.
    std::chrono::milliseconds idleTimeout{60000};
    // The body reaches the sink in pieces of at least this size (the last
    // one aside), however small the network's reads.
    std::size_t pieceSize = std::size_t(256) << 10;
};

struct MCHttpDownloadResult {
    enum class Outcome {
        kComplete,     // a 200 whose whole body the sink took
        kNoConnection, // no verified connection, or the request not sent
        kStatus,       // an answer other than 200; its status is kept
        kIncomplete,   // no usable head, a framing refused, a body cut short, stalled or too large
        kSinkFailed,   // the sink refused a piece
    };
    Outcome outcome = Outcome::kNoConnection;
    int status = 0;
    std::uint64_t bytes = 0;
    // What went wrong, for the log.
    std::string error;
    // Network reads, and pieces handed to the sink.
    std::uint64_t reads = 0;
    std::uint64_t pieces = 0;
};

class MCHttpRequest : public MQHttpRequestImp {
public:
    using Options = MCHttpRequestOptions;

    MCHttpRequest(const MQString& host, const MQString& path, const MQString& extra, const MQString& body,
                  int32_t post, MQHttpScheme scheme = MQHttpScheme::kHttp, Options options = {});

    bool IsReady() override { return true; }
    bool Send() override;

    // 0 leaves the result alone; a few statuses have a text of their own,
    // any other becomes its number.
    void SetResultFromStatus(int status);

    // The body of a GET streamed to the sink, on the calling thread, never
    // redirected. Only a 200 without Transfer-Encoding is taken, its length
    // announced within the limit or, without one, ended by a clean close.
    // The head hook learns the announced length (-1 for none) before any
    // body; false from the sink or the hook stops the download. The sink
    // takes the piece's bytes and may swap the vector for one of its own,
    // which the download then fills.
    using Sink = std::function<bool(std::vector<char>& piece)>;
    using HeadHook = std::function<bool(std::int64_t length)>;
    MCHttpDownloadResult Download(const MCHttpDownloadLimits& limits, const Sink& sink,
                                  const HeadHook& onHead = {});

private:
    Options mOptions;
};
