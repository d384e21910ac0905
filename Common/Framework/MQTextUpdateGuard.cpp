// The text update guard.
#include "Common/Framework/MQTextUpdateGuard.h"

#include "Common/Foundation/MQException.h"
#include "TelaText/Common/MQTextInterface.h"

MQTextUpdateGuard::MQTextUpdateGuard(MQTextInterface* text, bool redraw) : mText(text), mRedraw(redraw)
{
    MQ_ASSERT(mText != nullptr);
    mText->BeginChanges();
}

MQTextUpdateGuard::~MQTextUpdateGuard()
{
    try {
        mText->EndChanges(mRedraw ? 1 : 0);
    } catch (...) {
        // Runs during unwinding too; the batch count is closed already.
    }
}
