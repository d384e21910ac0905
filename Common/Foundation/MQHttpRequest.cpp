// Forwards to the implementation that the factory made, if any.
#include "Common/Foundation/MQHttpRequest.h"

#include "Common/Foundation/MQHttpRequestFactory.h"

// Asks the installed factory once, at construction, for an implementation and passes later calls
// on to it. With no factory, or one that returns null, the pointer stays empty: IsReady and Send
// answer false and the status is 0.
MQHttpRequest::MQHttpRequest(const MQString& host, const MQString& path, const MQString& extra,
                             const MQString& body, int32_t post, MQHttpScheme scheme)
{
    if (MQHttpRequestFactory* factory = MQHttpRequestFactory::GetInstance())
        mImp = factory->NewRequest(host, path, extra, body, post, scheme);
}

// Delegates, so the factory is asked here too, with default strings.
MQHttpRequest::MQHttpRequest() : MQHttpRequest(MQString(), MQString(), MQString(), MQString(), 0) {}

MQHttpRequest::~MQHttpRequest() = default;

bool MQHttpRequest::IsReady()
{
    return mImp && mImp->IsReady();
}

bool MQHttpRequest::Send()
{
    return mImp && mImp->Send();
}

MQString MQHttpRequest::GetResult() const
{
    return mImp ? mImp->GetResult() : MQString();
}

int MQHttpRequest::GetStatus() const
{
    return mImp ? mImp->GetStatus() : 0;
}
