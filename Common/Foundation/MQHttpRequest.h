// One web request: construct, IsReady, Send, then GetResult whatever Send
// answered.
#pragma once

#include "Common/Foundation/MQHttpRequestImp.h"

#include <memory>

class MQHttpRequest {
public:
    // The host may carry ":port"; the path begins with its own "/" and is
    // appended to the host unchanged.
    MQHttpRequest(const MQString& host, const MQString& path, const MQString& extra, const MQString& body,
                  int32_t post, MQHttpScheme scheme = MQHttpScheme::kHttp);
    MQHttpRequest();
    MQHttpRequest(const MQHttpRequest&) = delete;
    MQHttpRequest& operator=(const MQHttpRequest&) = delete;
    virtual ~MQHttpRequest();

    // False when no factory made an implementation.
    bool IsReady();
    // Blocks for up to the request's time-out.
    bool Send();
    MQString GetResult() const;
    // The answer's HTTP status, 0 when none came back.
    int GetStatus() const;

private:
    std::unique_ptr<MQHttpRequestImp> mImp;
};
