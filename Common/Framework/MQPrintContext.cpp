// Print context handles.
#include "Common/Framework/MQPrintContext.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQNullPrintContextImp.h"

// Wraps a job implementation that is never null, the null context standing in, so the forwarding
// methods need no test.
MQPrintContext::MQPrintContext() : mImp(std::make_shared<MQNullPrintContextImp>()) {}

MQPrintContext::MQPrintContext(std::unique_ptr<MQPrintContextImp> imp)
    : mImp(imp ? std::shared_ptr<MQPrintContextImp>(std::move(imp)) : std::make_shared<MQNullPrintContextImp>())
{
}

MQRect MQPrintContext::GetPaperSize()
{
    MQRect rect = mImp->GetPaperRect();
    rect.origin = kZeroPoint;
    return rect;
}

MQGraphics MQPrintContext::GetGraphics()
{
    MQGraphics graphics = mImp->GetGraphics();
    // The origin is set on each call, so page drawing need not add the printable area's offset
    // itself.
    graphics.SetOrigin(mImp->GetPageOrigin());
    return graphics;
}
