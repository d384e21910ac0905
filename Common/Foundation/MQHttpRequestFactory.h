// Makes the platform's web requests.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQHttpRequestImp.h"

#include <memory>

// Turns the fields of one request into a platform implementation that the caller owns;
// MQHttpRequest finds the installed factory through GetInstance and treats a null result as a
// request that is not ready.
class MQHttpRequestFactory : public MQAbstractSingleton<MQHttpRequestFactory> {
public:
    MQHttpRequestFactory() = default;
    ~MQHttpRequestFactory() override;

    virtual std::unique_ptr<MQHttpRequestImp> NewRequest(const MQString& host, const MQString& path,
                                                         const MQString& extra, const MQString& body,
                                                         int32_t post, MQHttpScheme scheme) = 0;
};
