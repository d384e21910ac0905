// The platform side of one web request: what to send and, once sent, the
// answer or the error text.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

// "http" is the form the update server has always answered; "https" adds
// certificate and host-name checks.
enum class MQHttpScheme : int32_t { kHttp = 0, kHttps = 1 };

class MQHttpRequestImp {
public:
    MQHttpRequestImp(const MQString& host, const MQString& path, const MQString& extra, const MQString& body,
                     int32_t post, MQHttpScheme scheme = MQHttpScheme::kHttp);
    MQHttpRequestImp(const MQHttpRequestImp&) = delete;
    MQHttpRequestImp& operator=(const MQHttpRequestImp&) = delete;
    virtual ~MQHttpRequestImp();

    virtual bool IsReady() = 0;
    // True when an answer came back, whatever its status; the result then
    // holds the answer's text, otherwise the error's description.
    virtual bool Send() = 0;

    const MQString& GetHost() const { return mHost; }
    const MQString& GetBody() const { return mBody; }
    const MQString& GetResult() const { return mResult; }
    const MQString& GetPath() const { return mPath; }
    const MQString& GetExtra() const { return mExtra; }
    bool IsPost() const { return mPost != 0; }
    MQHttpScheme GetScheme() const { return mScheme; }
    // The answer's HTTP status once one came back, else 0.
    int GetStatus() const { return mStatus; }

protected:
    void SetResult(const MQString& result) { mResult = result; }
    void SetStatus(int status) { mStatus = status; }

private:
    MQString mHost;
    MQString mBody;
    MQString mResult;
    MQString mPath;
    MQString mExtra;
    int32_t mPost = 0;
    MQHttpScheme mScheme = MQHttpScheme::kHttp;
    int mStatus = 0;
};
