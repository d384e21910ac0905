// Web requests over Boost.Asio: plain HTTP, or HTTPS with the peer's
// certificate chain and host name checked.
#pragma once

#include "Common/Foundation/MQHttpRequestImp.h"

#include <chrono>
#include <string>
#include <vector>

struct MCHttpRequestOptions {
    // For the whole exchange, redirects included.
    std::chrono::milliseconds timeout{2000};
    // PEM certificates trusted besides the system's authorities.
    std::vector<std::string> trustedCertificates;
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

private:
    Options mOptions;
};
