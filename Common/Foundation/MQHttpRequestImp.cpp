// The request's fields, copied once.
#include "Common/Foundation/MQHttpRequestImp.h"

// Keeps the request's fields for a platform subclass, which reports its outcome through SetResult
// and SetStatus; the status starts at 0.
MQHttpRequestImp::MQHttpRequestImp(const MQString& host, const MQString& path, const MQString& extra,
                                   const MQString& body, int32_t post, MQHttpScheme scheme)
    : mHost(host), mBody(body), mPath(path), mExtra(extra), mPost(post), mScheme(scheme)
{
}

MQHttpRequestImp::~MQHttpRequestImp() = default;
