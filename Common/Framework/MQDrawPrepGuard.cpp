// The drawing preparation guard.
#include "Common/Framework/MQDrawPrepGuard.h"

#include "Common/Framework/MQDrawPrepMgr.h"

MQDrawPrepGuard::MQDrawPrepGuard(MQDrawPrepMgr* manager, bool armed) : mManager(manager), mArmed(armed)
{
    if (mManager && mArmed)
        mManager->PrepareForDrawing();
}

MQDrawPrepGuard::~MQDrawPrepGuard()
{
    if (!mManager || !mArmed)
        return;
    try {
        mManager->FinishDrawing();
    } catch (...) {
        // Runs during unwinding too; a failed redraw is redone by the next one.
    }
}
