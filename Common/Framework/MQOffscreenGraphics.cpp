// Off-screen graphics.
#include "Common/Framework/MQOffscreenGraphics.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQOffscreenGraphicsFactory.h"
#include "Common/Framework/MQOffscreenGraphicsImp.h"

MQOffscreenGraphics::MQOffscreenGraphics(MQGraphics* target)
    : mImp(MQOffscreenGraphicsFactory::Get().NewOffscreenGraphicsImp(target))
{
    // Checked once here, so that GetGraphics can use the pointer without a test of its own.
    MQ_ASSERT(mImp != nullptr);
}

MQOffscreenGraphics::~MQOffscreenGraphics() = default;

MQGraphics* MQOffscreenGraphics::GetGraphics() const
{
    // The pointer belongs to the implementation's side; callers only borrow it.
    return mImp->GetGraphics();
}
