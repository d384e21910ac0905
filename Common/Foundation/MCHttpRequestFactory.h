// Makes the Boost.Asio web requests.
#pragma once

#include "Common/Foundation/MCHttpRequest.h"
#include "Common/Foundation/MQHttpRequestFactory.h"

// Keeps one set of options, taken over at construction, and passes it along with the caller's
// host, path, body and scheme to each request; Install builds such a factory and registers it.
class MCHttpRequestFactory : public MQHttpRequestFactory {
public:
    explicit MCHttpRequestFactory(MCHttpRequestOptions options = {}) : mOptions(std::move(options)) {}

    std::unique_ptr<MQHttpRequestImp> NewRequest(const MQString& host, const MQString& path, const MQString& extra,
                                                 const MQString& body, int32_t post, MQHttpScheme scheme) override;

    static void Install(MCHttpRequestOptions options = {});

private:
    MCHttpRequestOptions mOptions;
};
