// Every request gets the factory's options.
#include "Common/Foundation/MCHttpRequestFactory.h"

// Gives each request its own copy of the factory's options, so requests share no settings object
// and a factory installed later changes nothing in those already made.
std::unique_ptr<MQHttpRequestImp> MCHttpRequestFactory::NewRequest(const MQString& host, const MQString& path,
                                                                   const MQString& extra, const MQString& body,
                                                                   int32_t post, MQHttpScheme scheme)
{
    return std::make_unique<MCHttpRequest>(host, path, extra, body, post, scheme, mOptions);
}

void MCHttpRequestFactory::Install(MCHttpRequestOptions options)
{
    SetInstance(std::make_unique<MCHttpRequestFactory>(std::move(options)));
}
